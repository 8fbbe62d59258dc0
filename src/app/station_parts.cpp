/*
 * Builds the parts a station works with from the options, and tells the operator through the form
 * which settings keep uploads from working. The constructor settles the upload host once: a usable
 * name stays in ftpHost, a faulty one moves to rejectedHost with its reason in hostFault. MakeForm
 * and the reports only read that outcome, so the reports can run whenever a form exists.
 */
#include "app/station_parts.h"

#include <cstdio>
#include <utility>

#include "console/failure_text.h"
#include "console/station_paths.h"
#include "platform/settings_file.h"
#include "platform/station_error.h"
#include "platform/text_file.h"
#include "publish/upload_names.h"

namespace vantrel {
namespace {

constexpr const char* kKitHost = "ftp.example.org";

std::optional<std::string> ReadFtpHost(const std::filesystem::path& settingsFile) {
  return ReadIniValue(settingsFile, "Upload", "FtpHost");
}

}  // namespace

StationParts::StationParts(const Options& options)
    : clock(options.timeScale, options.startTime),
      drive(DriveC::Locate(options.driveC)),
      fileSystem(drive),
      launcher(drive, options.batchRunner),
      title(ProgramTitle(options.executable)) {
  // A host from the options wins even when it is empty: the settings file is then not read, the
  // name check below is skipped, and the report says that no server is set.
  ftpHost = options.ftpHost ? options.ftpHost : ReadFtpHost(fileSystem.HostPath(kSettingsFile));
  if (ftpHost && !ftpHost->empty()) {
    hostFault = HostNameFault(*ftpHost);
    // Takes the faulty name out and leaves ftpHost unset in one step, so MakeForm hands the form
    // an empty host and never the rejected one.
    if (hostFault) rejectedHost = *std::exchange(ftpHost, std::nullopt);
  }
}

std::unique_ptr<TForm1> StationParts::MakeForm(StationView& view, Waiter* waiter) {
  // Without a waiter of its own, the form waits on the station's clock.
  return std::make_unique<TForm1>(StationServices{clock, waiter ? *waiter : clock, launcher,
                                                  fileSystem, dateTimeText, view, title,
                                                  ftpHost.value_or("")});
}

void StationParts::ReportSettingsProblems(TForm1& form) const {
  ReportUploadHostProblems(form);
  ReportKitPlaceholders(form);
}

void StationParts::ReportUploadHostProblems(TForm1& form) const {
  // The fault is looked at first because a rejected name also leaves ftpHost unset and would
  // otherwise be told as missing.
  if (hostFault) {
    form.ReportFailure("The upload server \"" + rejectedHost +
                       "\" (FtpHost in section [Upload] of " + kSettingsFile +
                       ", or --ftp-host) is not a host name: " + *hostFault +
                       "; uploads go to no host");
  } else if (!ftpHost || ftpHost->empty()) {
    form.ReportFailure(std::string("No upload server is set: FtpHost in section [Upload] of ") +
                       kSettingsFile + " is missing; uploads go to no host");
  }
}

// The kit's files hold placeholders until the operator fills in the real
// server and account: uploads fail until then.
void StationParts::ReportKitPlaceholders(TForm1& form) const {
  // An unset optional equals no text, so a missing or rejected host, reported already, gets no
  // second report here.
  if (ftpHost == kKitHost) {
    form.ReportFailure(std::string("The upload server is still the station kit's placeholder ") +
                       kKitHost + " (FtpHost in section [Upload] of " + kSettingsFile + ")");
  }
  // The script's name follows what Edit10 holds at this moment: with "7" there, the file looked at
  // is C:\Vantrel\Script_7.txt.
  for (const std::string& file : {std::string("C:\\Vantrel\\login.cfg"),
                                  "C:\\Vantrel\\Script_" + form.Edit10.Text() + ".txt"}) {
    std::string text;
    try {
      TextReader reader(fileSystem.HostPath(file));
      while (!reader.Eof()) text += reader.ReadLine() + "\n";
    } catch (const StationError&) {
      continue;  // a missing file shows when the upload script runs
    }
    std::string found;
    // Finds are joined in this order, so a file with the last two gives "STATION_USER, CHANGE_ME".
    // The search minds case and also matches inside a longer word.
    for (const char* placeholder : {kKitHost, "STATION_USER", "CHANGE_ME"})
      if (text.find(placeholder) != std::string::npos)
        found += (found.empty() ? "" : ", ") + std::string(placeholder);
    if (!found.empty())
      form.ReportFailure(file + " still holds the station kit's placeholders (" + found +
                         "): uploads fail until they are replaced");
  }
}

}  // namespace vantrel
