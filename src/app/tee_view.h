/*
 * Passes each view call on to two other views, in the caller's thread and always in the same
 * order. It keeps no state beyond the two references and changes no argument, so both views get
 * the same sequence of calls. A call added to StationView needs its own pair of calls here to
 * reach both.
 */
#pragma once

#include "console/station_view.h"

namespace vantrel {

// Tells two views everything, the first first: a window and the program's
// log on stdout.
class TeeView : public StationView {
 public:
  // Both views are borrowed, not owned, and must outlive this object.
  TeeView(StationView& first, StationView& second) : first_(first), second_(second) {}

  // The second view is told only after the first returns: a slow first view delays it, and an
  // exception from the first keeps the call from it.
  void TextChanged(ControlId control, const std::string& text) override {
    first_.TextChanged(control, text);
    second_.TextChanged(control, text);
  }
  void CheckChanged(ControlId control, bool checked) override {
    first_.CheckChanged(control, checked);
    second_.CheckChanged(control, checked);
  }
  void LineAppended(ControlId control, const std::string& line) override {
    first_.LineAppended(control, line);
    second_.LineAppended(control, line);
  }
  void LinesCleared(ControlId control) override {
    first_.LinesCleared(control);
    second_.LinesCleared(control);
  }
  void DirectoryChanged(ControlId control, const std::string& directory,
                        const std::vector<std::string>& subfolders) override {
    first_.DirectoryChanged(control, directory, subfolders);
    second_.DirectoryChanged(control, directory, subfolders);
  }
  void EntriesChanged(ControlId control, const std::vector<std::string>& entries) override {
    first_.EntriesChanged(control, entries);
    second_.EntriesChanged(control, entries);
  }
  void PeriodChanged(ControlId timer, std::uint32_t periodMs) override {
    first_.PeriodChanged(timer, periodMs);
    second_.PeriodChanged(timer, periodMs);
  }
  void Launched(const std::string& path) override {
    first_.Launched(path);
    second_.Launched(path);
  }
  void Note(const std::string& message) override {
    first_.Note(message);
    second_.Note(message);
  }
  void Status(const std::string& message) override {
    first_.Status(message);
    second_.Status(message);
  }
  void UploadChecked(const std::string& line) override {
    first_.UploadChecked(line);
    second_.UploadChecked(line);
  }
  void Repaint() override {
    first_.Repaint();
    second_.Repaint();
  }
  void ShowError(const std::string& title, const std::string& message) override {
    first_.ShowError(title, message);
    second_.ShowError(title, message);
  }
  // Begin and end both go to the first view first; the end does not unwind in reverse order.
  void TaskBegan() override {
    first_.TaskBegan();
    second_.TaskBegan();
  }
  void TaskEnded() override {
    first_.TaskEnded();
    second_.TaskEnded();
  }
  void ReportWritten(const std::string& path, const std::filesystem::path& hostPath) override {
    first_.ReportWritten(path, hostPath);
    second_.ReportWritten(path, hostPath);
  }

 private:
  // References cannot be rebound, so the pair and its order are fixed for the object's life.
  StationView& first_;
  StationView& second_;
};

}  // namespace vantrel
