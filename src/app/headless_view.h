#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/station_view.h"
#include "platform/clock.h"

namespace vantrel {

// Shows the station as lines of text on stdout, each beginning with the
// station clock's time; failures on stderr. Within a task, a control that
// shows a value (an edit box, the check box, a directory view, a file list)
// gets one line, with its value at the task's end, and none when that is the
// value it last showed: a 12-hour night is not thousands of lines of a
// directory view going to the base folder and back. Every other line (list
// lines, launches, notes, the status, the report) stays; all in the order of
// their first change.
class HeadlessView : public StationView {
 public:
  HeadlessView(StationClock& clock, std::FILE* out, std::FILE* err);

  void TextChanged(ControlId control, const std::string& text) override;
  void CheckChanged(ControlId control, bool checked) override;
  void LineAppended(ControlId control, const std::string& line) override;
  void LinesCleared(ControlId control) override;
  void DirectoryChanged(ControlId control, const std::string& directory,
                        const std::vector<std::string>& subfolders) override;
  void EntriesChanged(ControlId control, const std::vector<std::string>& entries) override;
  void PeriodChanged(ControlId timer, std::uint32_t periodMs) override;
  void Launched(const std::string& path) override;
  void Note(const std::string& message) override;
  void Status(const std::string& message) override;
  void UploadChecked(const std::string& line) override;
  void Repaint() override;
  void ShowError(const std::string& title, const std::string& message) override;
  void ReportWritten(const std::string& path, const std::filesystem::path& hostPath) override;
  void TaskBegan() override;
  void TaskEnded() override;

 private:
  // A line of the task in hand: for a control's value, the control.
  struct Pending {
    std::optional<ControlId> control;
    std::string text;
    LocalTime at;
  };
  void Print(const std::string& text);
  void PrintAt(LocalTime at, const std::string& text);
  void ShowValue(ControlId control, const std::string& value);

  StationClock& clock_;
  std::FILE* out_;
  std::FILE* err_;
  // The examined entry changes once per directory entry; only the value a
  // repaint would show is printed.
  std::optional<std::string> pendingEdit6_;
  std::string status_;
  std::string reportShown_;
  bool inTask_ = false;
  std::vector<Pending> pending_;
  std::map<ControlId, std::string> shown_;  // each control's value as last printed
};

}  // namespace vantrel
