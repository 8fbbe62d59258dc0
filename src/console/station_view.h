#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console/control_table.h"

namespace vantrel {

// What a front-end is told of the station: every change of a control, by the
// control's id, and the requests to repaint and to show a failure.
class StationView {
 public:
  virtual ~StationView() = default;
  virtual void TextChanged(ControlId control, const std::string& text) = 0;
  virtual void CheckChanged(ControlId control, bool checked) = 0;
  virtual void LineAppended(ControlId control, const std::string& line) = 0;
  virtual void LinesCleared(ControlId control) = 0;
  virtual void DirectoryChanged(ControlId control, const std::string& directory,
                                const std::vector<std::string>& subfolders) = 0;
  virtual void EntriesChanged(ControlId control, const std::vector<std::string>& entries) = 0;
  virtual void PeriodChanged(ControlId timer, std::uint32_t periodMs) = 0;
  virtual void Launched(const std::string& path) = 0;
  // Something the operator should know, once.
  virtual void Note(const std::string& message) = 0;
  // What the station waits for now ("" when nothing): a standing line.
  virtual void Status(const std::string& message) = 0;
  // The outcome of an upload check: "upload check: meteor 5 on the server".
  virtual void UploadChecked(const std::string& line) { (void)line; }
  virtual void Repaint() = 0;
  virtual void ShowError(const std::string& title, const std::string& message) = 0;
  // A task (start-up, a tick, an operator's edit, the close) begins and ends:
  // what changed between the two is what it did.
  virtual void TaskBegan() {}
  virtual void TaskEnded() {}
  // The night report was (re)written: its path as the station names it, and on this host.
  virtual void ReportWritten(const std::string& path, const std::filesystem::path& hostPath) {
    (void)path;
    (void)hostPath;
  }
};

}  // namespace vantrel
