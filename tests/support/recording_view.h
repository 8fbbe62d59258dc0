/*
 * Turns the station's calls to its view into strings that a test can compare. Calls that change a
 * control, launch, note, check an upload or repaint add to one list in the order they came, so a
 * test can check sequence as well as content. Errors and the status text stay out of that list.
 */
#pragma once

#include <string>
#include <vector>

#include "console/station_view.h"
#include "platform/clock.h"

namespace vantrel::testing {

// Records what the station tells its view, one text per event.
class RecordingView : public StationView {
  static std::string Named(ControlId control) { return std::string(ControlName(control)); }

 public:
  void TextChanged(ControlId control, const std::string& text) override {
    events.push_back(Named(control) + ": " + text);
  }
  // A ticked box gives the same text as a field set to "1": only the control's name tells the two
  // apart.
  void CheckChanged(ControlId control, bool checked) override {
    events.push_back(Named(control) + ": " + (checked ? "1" : "0"));
  }
  void LineAppended(ControlId control, const std::string& line) override {
    events.push_back(Named(control) + " += " + line);
  }
  void LinesCleared(ControlId control) override { events.push_back(Named(control) + " cleared"); }
  void DirectoryChanged(ControlId control, const std::string& directory,
                        const std::vector<std::string>&) override {
    events.push_back(Named(control) + ": " + directory);
  }
  // Only the count is kept, so two different lists of three entries leave the same event.
  void EntriesChanged(ControlId control, const std::vector<std::string>& entries) override {
    events.push_back(Named(control) + ": " + std::to_string(entries.size()) + " entries");
  }
  void PeriodChanged(ControlId timer, std::uint32_t periodMs) override {
    events.push_back(Named(timer) + ": " + std::to_string(periodMs) + " ms");
  }
  void Launched(const std::string& path) override { events.push_back("launch: " + path); }
  void Note(const std::string& message) override {
    notes.push_back(message);
    events.push_back("note: " + message);
  }
  // Each message replaces the one before, so a test sees just the newest.
  void Status(const std::string& message) override { status = message; }
  void UploadChecked(const std::string& line) override {
    checks.push_back(line);
    events.push_back(line);
  }
  void Repaint() override { events.push_back("repaint"); }
  void ShowError(const std::string& title, const std::string& message) override {
    errors.push_back(title + ": " + message);
  }

  std::vector<std::string> events;
  std::vector<std::string> errors;
  std::vector<std::string> notes;
  std::vector<std::string> checks;
  std::string status;
};

}  // namespace vantrel::testing
