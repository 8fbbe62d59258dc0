#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/scaled_clock.h"
#include "app/settings_file.h"
#include "console/pipeline/kit_placeholders.h"
#include "console/station_paths.h"
#include "console/window/tform1.h"
#include "platform/date_time_text.h"
#include "platform/file_system.h"
#include "platform/folder_watch.h"
#include "platform/ftp_connection.h"
#include "platform/launcher.h"
#include "platform/worker_threads.h"

namespace vantrel {

// Why the upload host set cannot be used, as the station and --check-upload
// tell it: "upload server \"HOST\" (FtpHost in …, or --ftp-host) is not a
// host name: FAULT".
std::string HostRefusalText(const std::string& host, const std::string& fault);

// The real outside world of a station, built from the options.
class StationSetup {
 public:
  explicit StationSetup(const Options& options);
  explicit StationSetup(Configuration config);

  // The station window's state, seen through `view`; waits go to `waiter`
  // (the clock's own sleep when null); work from other threads is posted to
  // `poster`.
  std::unique_ptr<TForm1> MakeForm(StationView& view, TaskPoster& poster, Waiter* waiter = nullptr);
  // What every front-end does to start the station, once its form is made:
  // tells the set-up notes (the drive to `log`, the others to the form)...
  void TellStartNotes(TForm1& form, StationView& log) const;
  // ...then, as the loop's first task, runs start-up: the form's own, then
  // `started` (a window shows itself), then ReportSettingsProblems.
  void StartUp(TForm1& form, const std::function<void()>& started = {});
  // Reports, once, what keeps the station from working fully: no usable
  // upload host, the kit's placeholders left in its files.
  void ReportSettingsProblems(TForm1& form);
  // Tells, among the start notes, where other accounts may read the password.
  void TellLooseRights();
  // "drive C: is …", for the front-end to show at start; empty when a start
  // note tells it already (DriveC= of the settings file moved it).
  std::string DriveNote() const;

  std::vector<std::string> startNotes;  // what start-up tells the operator of the set-up
  Options options;                      // as given, completed from the settings file
  ScaledClock clock;
  DriveC drive;
  HostFileSystem fileSystem;
  HostLauncher launcher;
  SystemDateTimeText dateTimeText;
  std::optional<std::string> ftpHost;    // a usable host name, when set
  std::optional<std::string> hostFault;  // what is wrong with the host name set
  std::string rejectedHost;
  std::string title;
  StationSettings settings;
  std::vector<std::string> settingsProblems;
  SystemFtpConnector ftp;  // the upload check's connections
  // The work with the upload server off the station's thread, waited for
  // once the station is gone.
  WorkerThreads workers;
  std::unique_ptr<FolderWatch> folderWatch = MakeHostFolderWatch();  // tonight's snapshots

 private:
  void ReportUploadHostProblems(TForm1& form);
  // Why the host set cannot be used, for the form; empty when it can.
  std::string HostFaultText() const;
  void ReportKitPlaceholders(TForm1& form);
  void TellLoginHost(TForm1& form);
};

}  // namespace vantrel
