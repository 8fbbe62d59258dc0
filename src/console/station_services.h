#pragma once

#include <functional>
#include <string>

#include "console/station_health.h"
#include "console/station_settings.h"
#include "console/station_view.h"
#include "console/task_poster.h"
#include "platform/background_work.h"
#include "platform/clock.h"
#include "platform/date_time_text.h"
#include "platform/file_system.h"
#include "platform/folder_watch.h"
#include "platform/ftp_connection.h"
#include "platform/launcher.h"

namespace vantrel {

// Everything outside the station, handed to it by the program's entry; the
// station's settings come beside them.
// Filled by name (designated initializers), never by position: two of its
// texts side by side would swap unseen.
struct StationServices {
  StationClock& clock;
  Waiter& waiter;
  Launcher& launcher;
  FileSystem& fileSystem;
  DateTimeText& dateTimeText;
  StationView& view;
  // Hands work from another thread to the station's (an upload check's
  // outcome, a site upload's end).
  TaskPoster& poster;
  std::string title = "Vantrel";
  std::string ftpHost;
  std::string version{};
  // Why the upload server that was set cannot stand in the upload script;
  // nothing is published while there is a reason.
  std::string hostFault{};
  // Opens connections to the upload server for the upload check.
  FtpConnector* ftp = nullptr;
  // Runs the work with the upload server (the upload check, the site
  // uploads) off the station's thread, and waits for it at its own end;
  // none: each on a thread of its own that nobody waits for.
  BackgroundRunner* background = nullptr;
  // Tells of the snapshots MetRec writes into tonight's folder ([Upload]
  // OnSnapshot=1); none: the upload ticks come at their period only.
  FolderWatch* folderWatch = nullptr;
  // How a station is set up on a drive that has none, as the operator does
  // it here ("vantrel --init-station NAME").
  std::string setUpCommand = "vantrel --init-station NAME";
  // The status as it goes up to the web site.
  std::function<std::string(const StationHealth&)> statusText{};
};

}  // namespace vantrel
