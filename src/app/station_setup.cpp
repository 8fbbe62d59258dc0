/*
 * Turns the options and the settings file into the objects a station runs on, makes its form and
 * tells the operator what is amiss in the set-up. Construction comes before any form exists, so
 * what it finds is kept: start notes, settings problems and the verdict on the upload host. Once
 * MakeForm has made the form, TellStartNotes passes the notes on, and StartUp starts the form and
 * then reports the problems as failures. A rejected host name is moved out of ftpHost, so later
 * steps treat it as no host at all.
 */
#include "app/station_setup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/init_station_notes.h"
#include "app/nearest_name.h"
#include "app/status_file.h"
#include "console/pipeline/upload_check.h"
#include "console/station_paths.h"
#include "console/window/failure_text.h"
#include "platform/drive_c_host.h"
#include "platform/environment.h"
#include "platform/host_folders.h"
#include "platform/private_folder.h"
#include "platform/station_error.h"
#include "platform/text/ascii_case.h"
#include "platform/text/text_encoding.h"
#include "platform/text_file.h"
#include "publish/upload_names.h"

namespace vantrel {
namespace {

// Wine runs the scripts on its own drive C:, which the scripts' paths name.
std::optional<std::string> OtherWineDrive(const std::filesystem::path& drive,
                                          const std::string& batchRunner) {
  // The runner counts as Wine when "wine" stands anywhere in its command, in lower case. With no
  // Wine drive found, or when both paths lead to the same folder, there is nothing to tell.
  const std::filesystem::path wineDrive = WineDriveCRoot();
  if (batchRunner.find("wine") == std::string::npos || wineDrive.empty()) return std::nullopt;
  if (SameHostFolder(wineDrive, drive)) return std::nullopt;
  return "the batch runner's Wine has its drive C: at " + Utf8FromPath(wineDrive) +
         " (WINEPREFIX), not at " + Utf8FromPath(drive) +
         ": the scripts run there and read and write that drive's files";
}

}  // namespace

std::string HostRefusalText(const std::string& host, const std::string& fault) {
  return "upload server \"" + host + "\" (FtpHost in section [Upload] of " + kSettingsFile +
         ", or --ftp-host) is not a host name: " + fault;
}

// Configure has to finish before the first member is made, since the clock, the drive and the
// launcher are built from the options it completes.
StationSetup::StationSetup(const Options& given) : StationSetup(Configure(given)) {}

// The initialisers read the member `options`, not config.options, which has been moved from by
// then. This relies on the order of declaration in the class: options before clock and drive, and
// drive before fileSystem and launcher.
StationSetup::StationSetup(Configuration config)
    : startNotes(std::move(config.told)),
      options(std::move(config.options)),
      clock(options.timeScale, options.startTime),
      drive(DriveC::Locate(options.driveC)),
      fileSystem(drive),
      launcher(drive, options.batchRunner),
      title(ProgramTitle(options.executable)) {
  // Added behind the notes that came with the configuration, so the operator reads those first.
  if (auto other = OtherWineDrive(drive.root(), options.batchRunner)) startNotes.push_back(*other);
  TellLooseRights();
  // A host in the options hides the one in the settings file, even when it is empty; an empty name
  // skips the check below and is reported as no server set.
  ftpHost = options.ftpHost ? options.ftpHost : config.settings.ftpHost;
  settings = config.settings.station;
  settingsProblems = std::move(config.settings.problems);
  if (ftpHost && !ftpHost->empty()) {
    hostFault = HostNameFault(*ftpHost);
    // Keeps the faulty name for the messages only: ftpHost becomes unset, and the form is given an
    // empty host together with the reason.
    if (hostFault) rejectedHost = *std::exchange(ftpHost, std::nullopt);
  }
}

std::unique_ptr<TForm1> StationSetup::MakeForm(StationView& view, TaskPoster& poster,
                                               Waiter* waiter) {
  // The connector, the workers and the folder watch are lent as plain pointers and stay owned by
  // this object, which therefore has to outlive the form.
  StationServices services{.clock = clock,
                           .waiter = waiter ? *waiter : clock,
                           .launcher = launcher,
                           .fileSystem = fileSystem,
                           .dateTimeText = dateTimeText,
                           .view = view,
                           .poster = poster,
                           .title = title,
                           .ftpHost = ftpHost.value_or(""),
                           .version = VANTREL_VERSION,
                           .hostFault = HostFaultText(),
                           .ftp = &ftp,
                           .background = &workers,
                           .folderWatch = folderWatch.get(),
                           .setUpCommand = SetUpStationCommand(),
                           .statusText = StatusJson};
  return std::make_unique<TForm1>(std::move(services), settings);
}

std::string StationSetup::DriveNote() const {
  // A note is known by its opening words, so rewording such a note would make the drive be told
  // twice.
  for (const std::string& note : startNotes)
    if (note.starts_with("drive C: is ")) return "";
  // The system's own drive C: needs no note.
  if (DriveWords(Utf8FromPath(drive.root())) == "drive C:") return "";
  return "drive C: is " + Utf8FromPath(drive.root());
}

// The station's folder and its login file hold the upload password.
void StationSetup::TellLooseRights() {
  // The folder gets 700 because its owner needs the execute bit to enter it; the file needs only
  // 600.
  const struct {
    const char* name;
    const char* mode;
  } kept[] = {{"C:\\Vantrel\\", "700"}, {kLoginFile, "600"}};
  for (const auto& file : kept) {
    const auto host = fileSystem.HostPath(file.name);
    if (const auto mode = OpenToOthers(host))
      startNotes.push_back(std::string(file.name) + " may be read by other accounts (its mode is " +
                           *mode + "), and it holds the upload password: chmod " + file.mode +
                           " '" + Utf8FromPath(host) + "' keeps it to " + PrivateFolderHolders());
  }
}

void StationSetup::TellStartNotes(TForm1& form, StationView& log) const {
  if (const std::string note = DriveNote(); !note.empty()) log.Note(note);
  for (const std::string& note : startNotes) form.Note(note);
}

// The failures come after `started`, so a window is already on show when they are reported.
void StationSetup::StartUp(TForm1& form, const std::function<void()>& started) {
  form.Start();
  if (started) started();
  ReportSettingsProblems(form);
}

void StationSetup::ReportSettingsProblems(TForm1& form) {
  for (const std::string& problem : settingsProblems)
    form.ReportFailure(std::string(kSettingsFile) + ": " + problem);
  ReportUploadHostProblems(form);
  ReportKitPlaceholders(form);
  // The two hosts are compared only when uploads are verified, as the note speaks of where that
  // check looks.
  if (settings.verifyUpload) TellLoginHost(form);
}

// The upload check logs in to FtpHost with the login file's user; ncftpput
// goes to the login file's host.
void StationSetup::TellLoginHost(TForm1& form) {
  // With no usable host there is nothing to compare, and the missing or rejected host has its own
  // report.
  if (!ftpHost || ftpHost->empty()) return;
  const UploadAccount read =
      ReadUploadAccount(fileSystem, fileSystem.HostPath(kLoginFile), *ftpHost);
  // Ends without a note when no account could be read, or when both names are the same apart from
  // case, which host names do not distinguish.
  if (!read.account || EqualsIgnoreCase(read.login->host, read.account->host)) return;
  form.Note(std::string(kLoginFile) + " names the host " + read.login->host + ", and FtpHost in " +
            kSettingsFile + " names " + read.account->host + ": the upload check looks on " +
            read.account->host);
}

// Begins with a small "the" so that the form can set it inside a sentence;
// ReportUploadHostProblems writes its own capital.
std::string StationSetup::HostFaultText() const {
  if (!hostFault) return "";
  return "the " + HostRefusalText(rejectedHost, *hostFault);
}

void StationSetup::ReportUploadHostProblems(TForm1& form) {
  // Tested before the missing host: a rejected name leaves ftpHost unset too, and the second
  // branch would wrongly tell the operator that FtpHost is missing.
  if (hostFault) {
    form.ReportFailure("The " + HostRefusalText(rejectedHost, *hostFault) +
                       "; nothing is published until it is mended");
  } else if (!ftpHost || ftpHost->empty()) {
    form.ReportFailure(std::string("No upload server is set: FtpHost in section [Upload] of ") +
                       kSettingsFile + " is missing; uploads go to no host");
  }
}

// The kit's files hold placeholders until the operator fills in the real
// server and account: nothing is published until then, as the first tick
// would tell; told here at once.
void StationSetup::ReportKitPlaceholders(TForm1& form) {
  // Counted only for the grammar of the message: 1 gives "until it is replaced", 2 gives "until
  // they are replaced".
  int placeholders = 0;
  const std::string fault =
      KitPlaceholderFault(fileSystem, ftpHost.value_or(""), form.StationName(), &placeholders);
  if (fault.empty()) return;
  std::string shown = fault;
  // The fault is not empty here, so there is a first character. The cast to unsigned char matters
  // because toupper is undefined for negative values, which a plain char may hold.
  shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
  form.ReportFailure(shown + "; nothing is published until " +
                     (placeholders == 1 ? "it is" : "they are") + " replaced");
  // The form receives the fault as it came, without the capital and the ending added for the
  // failure report.
  form.TellPublishingHeld(fault);
}

}  // namespace vantrel
