#pragma once

#include <string>
#include <vector>

#include "console/station_view.h"
#include "platform/clock.h"

namespace vantrel::testing {

// Records what the station tells its view, one text per event.
class RecordingView : public StationView {
 public:
  void TextChanged(const std::string& control, const std::string& text) override {
    events.push_back(control + ": " + text);
  }
  void CheckChanged(const std::string& control, bool checked) override {
    events.push_back(control + ": " + (checked ? "1" : "0"));
  }
  void LineAppended(const std::string& control, const std::string& line) override {
    events.push_back(control + " += " + line);
  }
  void LinesCleared(const std::string& control) override { events.push_back(control + " cleared"); }
  void DirectoryChanged(const std::string& control, const std::string& directory,
                        const std::vector<std::string>&) override {
    events.push_back(control + ": " + directory);
  }
  void EntriesChanged(const std::string& control,
                      const std::vector<std::string>& entries) override {
    events.push_back(control + ": " + std::to_string(entries.size()) + " entries");
  }
  void PeriodChanged(const std::string& timer, std::uint32_t periodMs) override {
    events.push_back(timer + ": " + std::to_string(periodMs) + " ms");
  }
  void Launched(const std::string& path) override { events.push_back("launch: " + path); }
  void Note(const std::string& message) override {
    notes.push_back(message);
    events.push_back("note: " + message);
  }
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
