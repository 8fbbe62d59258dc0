#include "app/check_upload.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "console/station_paths.h"
#include "console/upload_check.h"
#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "platform/shown_text.h"

namespace vantrel {
namespace {

// What the check prints holds the server's words and names: never a control
// byte of theirs, nor the password, even where the server repeats it.
struct CheckReport {
  void Say(const std::string& line) const {
    std::fputs((ShownText(WithoutSecret(line, password)) + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
  int Fails(const std::string& line) const {
    Say(line);
    Say("The upload settings do not work yet.");
    return 1;
  }
  std::string password;
};

}  // namespace

int CheckUploadSettings(const Options& given) {
  CheckReport report;
  const Configuration config = Configure(given);
  const Options& options = config.options;
  for (const std::string& line : config.told) report.Say(line);
  HostFileSystem fileSystem{DriveC(DriveC::Locate(options.driveC))};
  const StationSettings& settings = config.settings.station;
  for (const std::string& problem : config.settings.problems)
    report.Say(std::string(kSettingsFile) + ": " + problem);

  const std::string host =
      options.ftpHost ? *options.ftpHost : config.settings.ftpHost.value_or("");
  if (host.empty())
    return report.Fails(std::string("No upload server is set: FtpHost in section [Upload] of ") +
                        kSettingsFile + " is missing.");
  const UploadAccount read = ReadUploadAccount(fileSystem, fileSystem.HostPath(kLoginFile), host);
  if (!read.login) return report.Fails(read.fault + ".");
  const auto& login = read.login;
  const auto& account = read.account;
  report.password = login->password;
  if (!account)
    return report.Fails("FtpHost=" + host + " in " + kSettingsFile + " is not a host name.");
  report.Say("Upload server: " + HostText(*account) + " (FtpHost in " + kSettingsFile + ").");
  report.Say("Account: " + account->user + " (" + kLoginFile + ").");
  if (!EqualsIgnoreCase(login->host, account->host))
    report.Say(std::string("Note: ") + kLoginFile + " names the host " + login->host +
               ", to which ncftpput uploads.");

  SystemFtpConnector connector;
  try {
    const auto connection =
        connector.Open(*account, std::chrono::seconds(settings.verifyTimeoutSeconds));
    connection->LogIn();
    report.Say("Connected to " + HostText(*account) + " and logged in as " + account->user + ".");
    std::vector<std::string> names;
    const FtpAnswer listed = connection->List(names);
    if (!listed.done) {
      report.Say(HostText(*account) + " does not let " + account->user +
                 " list the login folder (" + listed.reply +
                 "): uploads may work, but the station's upload check sees little.");
    } else {
      std::string shown;
      for (std::size_t i = 0; i < names.size() && i < 10; ++i) shown += (i ? ", " : "") + names[i];
      report.Say("The login folder holds " + std::to_string(names.size()) +
                 (names.size() == 1 ? " file" : " files") +
                 (names.empty() ? "." : ": " + shown + (names.size() > 10 ? ", ..." : "") + "."));
    }
  } catch (const FtpFailure& failure) {
    return report.Fails(FtpFailureText(failure, *account, settings.verifyTimeoutSeconds) + ".");
  }
  report.Say(
      settings.verifyUpload
          ? "The upload settings work; each upload is checked on the server ([Upload] Verify=1)."
          : std::string("The upload settings work. [Upload] Verify=1 in ") + kSettingsFile +
                " has each upload checked on the server.");
  return 0;
}

}  // namespace vantrel
