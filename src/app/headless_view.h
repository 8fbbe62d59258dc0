#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "console/station_view.h"
#include "platform/clock.h"

namespace vantrel {

// Shows the station as lines of text: one line per change on stdout, each
// beginning with the station clock's time; failures on stderr.
class HeadlessView : public StationView {
 public:
  HeadlessView(StationClock& clock, std::FILE* out, std::FILE* err);

  void TextChanged(const std::string& control, const std::string& text) override;
  void CheckChanged(const std::string& control, bool checked) override;
  void LineAppended(const std::string& control, const std::string& line) override;
  void LinesCleared(const std::string& control) override;
  void DirectoryChanged(const std::string& control, const std::string& directory,
                        const std::vector<std::string>& subfolders) override;
  void EntriesChanged(const std::string& control, const std::vector<std::string>& entries) override;
  void PeriodChanged(const std::string& timer, std::uint32_t periodMs) override;
  void Launched(const std::string& path) override;
  void Note(const std::string& message) override;
  void Status(const std::string& message) override;
  void Repaint() override;
  void ShowError(const std::string& title, const std::string& message) override;
  void ReportWritten(const std::string& path, const std::filesystem::path& hostPath) override;

 private:
  void Print(const std::string& text);

  StationClock& clock_;
  std::FILE* out_;
  std::FILE* err_;
  // The examined entry changes once per directory entry; only the value a
  // repaint would show is printed.
  std::optional<std::string> pendingEdit6_;
  std::string status_;
  std::string reportShown_;
};

}  // namespace vantrel
