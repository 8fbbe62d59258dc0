#include <cstdio>
#include <optional>
#include <string>

#include "console/failure_text.h"
#include "console/station_paths.h"
#include "console/tform1.h"
#include "platform/station_error.h"
#include "publish/upload_names.h"

namespace vantrel {

void TForm1::RunTask(const std::function<void()>& task) {
  if (taskRunning_) return task();  // started from within a task: part of that task
  taskRunning_ = true;
  services_.view.TaskBegan();
  std::optional<std::string> failure;
  try {
    task();
  } catch (const std::exception& error) {
    failure = error.what();
  }
  taskRunning_ = false;
  if (failure) ReportFailure(*failure);
  KeepProgress();
  services_.view.TaskEnded();
}

void TForm1::ReportFailure(const std::string& message) {
  services_.view.ShowError(services_.title, FailureMessage(message));
  JournalLine("failure: " + FailureMessage(message));
  UpdateNightReport();
}

void TForm1::Note(const std::string& message) {
  services_.view.Note(message);
  JournalLine("note: " + message);
}

void TForm1::JournalLine(const std::string& text, const std::vector<std::string>& more) {
  persistence_.JournalLine(text, more);
}

void TForm1::Start() {
  JournalLine("start");
  RunTask([this] { FormCreate(); });
}

void TForm1::Close() {
  JournalLine("close");
  RunTask([this] { FormClose(); });
  // A close inside a running task (a second stop request) ends the program
  // before that task does: what it showed is shown now.
  services_.view.TaskEnded();
}

void TForm1::RunDueTimers(const std::function<bool()>& stop) {
  scheduler_.RunDueTimers(stop);
}

std::optional<std::int64_t> TForm1::NextDueMs() const {
  return scheduler_.NextDueMs();
}

bool TForm1::OperatorEdit(ControlId control, const std::string& text) {
  if (control == ControlId::CheckBox1) {
    if (text != "0" && text != "1") return false;
    CheckBox1.SetChecked(text == "1");
    return true;
  }
  TEdit* edit = FindEdit(control);
  if (!edit) return false;
  RunTask([&] {
    if (const auto fault = EditFault(*edit, text)) {
      edit->ShowAgain();
      throw StationError(CannotStandText(edit->Name() + ":", text, *fault) + "; " + edit->Name() +
                         " keeps \"" + edit->Text() + "\"");
    }
    edit->SetText(text);
    if (edit == &Edit13) publisher_.LastTyped(text);
  });
  return true;
}

bool TForm1::AcceptsOperatorEdit(ControlId control, const std::string& text) {
  if (control == ControlId::CheckBox1) return text == "0" || text == "1";
  return FindEdit(control) != nullptr;
}

// The boxes whose text reaches the upload script's command lines or a file
// name: the base directory (the night directory is made of it), the night
// directory, the upload folder and the station name.
std::optional<std::string> TForm1::EditFault(const TEdit& edit, const std::string& text) const {
  if (&edit == &Edit10) return StationNameFault(text);
  if (&edit == &Edit1 || &edit == &Edit5 || &edit == &Edit8) return FolderPathFault(text);
  return std::nullopt;
}

TEdit* TForm1::FindEdit(ControlId id) {
  for (TEdit* edit : {&Edit1, &Edit2, &Edit3, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9, &Edit10,
                      &Edit11, &Edit12, &Edit13}) {
    if (edit->Id() == id) return edit;
  }
  return nullptr;
}

}  // namespace vantrel
