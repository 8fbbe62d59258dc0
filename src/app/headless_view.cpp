#include "app/headless_view.h"

#include "gui/station_text.h"

namespace vantrel {
namespace {

// Lines are UTF-8, the station's single-byte text shown as the window shows it.
std::string ShownAsUtf8(const std::string& bytes) {
  return ShowStationText(bytes).toStdString();
}

}  // namespace

HeadlessView::HeadlessView(StationClock& clock, std::FILE* out, std::FILE* err)
    : clock_(clock), out_(out), err_(err) {}

void HeadlessView::Print(const std::string& text) {
  const CivilFields now = ToCivil(clock_.Now());
  std::fprintf(out_, "%02d:%02d:%02d %s\n", now.hour, now.minute, now.second,
               ShownAsUtf8(text).c_str());
  std::fflush(out_);
}

void HeadlessView::TextChanged(const std::string& control, const std::string& text) {
  if (control == "Edit7") return;
  if (control == "Edit6") {
    pendingEdit6_ = text;
    return;
  }
  Print(control + ": " + text);
}

void HeadlessView::CheckChanged(const std::string& control, bool checked) {
  Print(control + ": " + (checked ? "1" : "0"));
}

void HeadlessView::LineAppended(const std::string& control, const std::string& line) {
  Print(control + " += " + line);
}

void HeadlessView::LinesCleared(const std::string& control) {
  Print(control + " cleared");
}

void HeadlessView::DirectoryChanged(const std::string& control, const std::string& directory,
                                    const std::vector<std::string>&) {
  Print(control + ": " + directory);
}

void HeadlessView::EntriesChanged(const std::string& control,
                                  const std::vector<std::string>& entries) {
  Print(control + ": " + std::to_string(entries.size()) + " entries");
}

void HeadlessView::PeriodChanged(const std::string& timer, std::uint32_t periodMs) {
  Print(timer + ": " + std::to_string(periodMs) + " ms");
}

void HeadlessView::Launched(const std::string& path) {
  Print("launch: " + path);
}

void HeadlessView::Note(const std::string& message) {
  Print("note: " + message);
}

void HeadlessView::Repaint() {
  if (pendingEdit6_) {
    Print("Edit6: " + *pendingEdit6_);
    pendingEdit6_.reset();
  }
}

void HeadlessView::ShowError(const std::string& title, const std::string& message) {
  std::fprintf(err_, "%s: %s\n", ShownAsUtf8(title).c_str(), ShownAsUtf8(message).c_str());
  std::fflush(err_);
}

}  // namespace vantrel
