#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console/control_table.h"

namespace vantrel {

// What a front-end is told of the station: every change of a control, by the
// control's id, and the requests to repaint and to show a failure. A view
// overrides what it shows; the rest it is told goes by.
class StationView {
 public:
  virtual ~StationView() = default;
  virtual void TextChanged(ControlId /*control*/, const std::string& /*text*/) {}
  virtual void CheckChanged(ControlId /*control*/, bool /*checked*/) {}
  virtual void LineAppended(ControlId /*control*/, const std::string& /*line*/) {}
  virtual void LinesCleared(ControlId /*control*/) {}
  virtual void DirectoryChanged(ControlId /*control*/, const std::string& /*directory*/,
                                const std::vector<std::string>& /*subfolders*/) {}
  virtual void EntriesChanged(ControlId /*control*/, const std::vector<std::string>& /*entries*/) {}
  virtual void PeriodChanged(ControlId /*timer*/, std::uint32_t /*periodMs*/) {}
  virtual void Launched(const std::string& /*path*/) {}
  // Something the operator should know, once.
  virtual void Note(const std::string& /*message*/) {}
  // What the station waits for now ("" when nothing): a standing line.
  virtual void Status(const std::string& /*message*/) {}
  // The outcome of an upload check: "upload check: meteor 5 on the server".
  virtual void UploadChecked(const std::string& /*line*/) {}
  virtual void Repaint() {}
  virtual void ShowError(const std::string& /*title*/, const std::string& /*message*/) {}
  // A task (start-up, a tick, an operator's edit, the close) begins and ends:
  // what changed between the two is what it did.
  virtual void TaskBegan() {}
  virtual void TaskEnded() {}
  // The night report was (re)written: its path as the station names it, and on this host.
  virtual void ReportWritten(const std::string& /*path*/,
                             const std::filesystem::path& /*hostPath*/) {}
};

}  // namespace vantrel
