/*
 * Changes the controls' contents and tells the view of each change; setting an edit box or check
 * box to what it already holds does nothing.
 */
#include "console/window/controls.h"

namespace vantrel {

void TEdit::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  view_.TextChanged(id_, text_);
  // Runs last, so the handler reads the new text.
  if (onChange_) onChange_();
}

void TCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  view_.CheckChanged(id_, checked_);
}

void TListBox::Add(const std::string& line) {
  items_.push_back(line);
  view_.LineAppended(id_, line);
}

void TListBox::Clear() {
  items_.clear();
  view_.LinesCleared(id_);
}

}  // namespace vantrel
