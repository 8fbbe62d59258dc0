#include "app/headless_view.h"

#include <cstdio>

#include "platform/text/shown_text.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

// The station's text for a terminal, in UTF-8, with control characters (a
// NUL, an escape sequence's ESC, C1 controls) written out as \xNN, so that
// log text can neither cut a line nor drive the terminal; a line longer than
// a screenful is cut, saying how much was left out.
std::string ShownAsUtf8(const std::string& bytes) {
  return ShownText(StationTextAsUtf8(bytes), 1000);
}

std::string Named(ControlId control) {
  return std::string(ControlName(control));
}

}  // namespace

HeadlessView::HeadlessView(StationClock& clock, std::FILE* out, std::FILE* err)
    : clock_(clock), out_(out), err_(err) {}

void HeadlessView::PrintAt(LocalTime at, const std::string& text) {
  const CivilFields when = ToCivil(at);
  std::fprintf(out_, "%02d:%02d:%02d %s\n", when.hour, when.minute, when.second,
               ShownAsUtf8(text).c_str());
  std::fflush(out_);
}

void HeadlessView::Print(const std::string& text) {
  if (inTask_)
    pending_.push_back({std::nullopt, text, clock_.Now()});
  else
    PrintAt(clock_.Now(), text);
}

void HeadlessView::ShowValue(ControlId control, const std::string& value) {
  if (!inTask_) {
    const auto shown = shown_.find(control);
    if (shown != shown_.end() && shown->second == value) return;
    shown_[control] = value;
    PrintAt(clock_.Now(), Named(control) + ": " + value);
    return;
  }
  for (Pending& line : pending_) {
    if (line.control == control) {
      line.text = value;
      return;
    }
  }
  pending_.push_back({control, value, clock_.Now()});
}

void HeadlessView::TaskBegan() {
  inTask_ = true;
}

void HeadlessView::TaskEnded() {
  inTask_ = false;
  for (const Pending& line : pending_) {
    if (!line.control) {
      PrintAt(line.at, line.text);
      continue;
    }
    const auto shown = shown_.find(*line.control);
    if (shown != shown_.end() && shown->second == line.text) continue;
    shown_[*line.control] = line.text;
    PrintAt(line.at, Named(*line.control) + ": " + line.text);
  }
  pending_.clear();
}

void HeadlessView::TextChanged(ControlId control, const std::string& text) {
  if (control == ControlId::Edit7) return;
  if (control == ControlId::Edit6) {
    pendingEdit6_ = text;
    return;
  }
  ShowValue(control, text);
}

void HeadlessView::CheckChanged(ControlId control, bool checked) {
  ShowValue(control, checked ? "1" : "0");
}

void HeadlessView::LineAppended(ControlId control, const std::string& line) {
  Print(Named(control) + " += " + line);
}

void HeadlessView::LinesCleared(ControlId control) {
  Print(Named(control) + " cleared");
}

void HeadlessView::DirectoryChanged(ControlId control, const std::string& directory,
                                    const std::vector<std::string>&) {
  ShowValue(control, directory);
}

void HeadlessView::EntriesChanged(ControlId control, const std::vector<std::string>& entries) {
  ShowValue(control, std::to_string(entries.size()) + " entries");
}

void HeadlessView::PeriodChanged(ControlId timer, std::uint32_t periodMs) {
  Print(Named(timer) + ": " + std::to_string(periodMs) + " ms");
}

void HeadlessView::Launched(const std::string& path) {
  Print("launch: " + path);
}

void HeadlessView::Note(const std::string& message) {
  Print("note: " + message);
}

// A standing line: printed when it changes to something new.
void HeadlessView::Status(const std::string& message) {
  if (message == status_) return;
  status_ = message;
  if (!message.empty()) Print("status: " + message);
}

void HeadlessView::UploadChecked(const std::string& line) {
  Print(line);
}

void HeadlessView::Repaint() {
  if (pendingEdit6_) {
    ShowValue(ControlId::Edit6, *pendingEdit6_);
    pendingEdit6_.reset();
  }
}

// Once a night: the report's path stays the same all night.
void HeadlessView::ReportWritten(const std::string& path, const std::filesystem::path& hostPath) {
  if (path == reportShown_) return;
  reportShown_ = path;
  Print("report: " + path + " (" + Utf8FromPath(hostPath) + ")");
}

// The error box's caption follows the executable's name; a line on the
// terminal has the program's one prefix, as every other line of it.
void HeadlessView::ShowError(const std::string&, const std::string& message) {
  std::fprintf(err_, "Vantrel: %s\n", ShownAsUtf8(message).c_str());
  std::fflush(err_);
}

}  // namespace vantrel
