#include "console/window/form_inspector.h"

#include <stdexcept>
#include <string>

#include "console/window/tform1.h"

namespace vantrel {
namespace {

[[noreturn]] void NotOfKind(ControlId control, const char* kind) {
  throw std::invalid_argument("control " + std::to_string(static_cast<int>(control)) + " is no " +
                              kind);
}

}  // namespace

const std::string& FormInspector::Text(ControlId edit) const {
  switch (edit) {
    case ControlId::Edit1:
      return form_.Edit1.Text();
    case ControlId::Edit2:
      return form_.Edit2.Text();
    case ControlId::Edit3:
      return form_.Edit3.Text();
    case ControlId::Edit5:
      return form_.Edit5.Text();
    case ControlId::Edit6:
      return form_.Edit6.Text();
    case ControlId::Edit7:
      return form_.Edit7.Text();
    case ControlId::Edit8:
      return form_.Edit8.Text();
    case ControlId::Edit9:
      return form_.Edit9.Text();
    case ControlId::Edit10:
      return form_.Edit10.Text();
    case ControlId::Edit11:
      return form_.Edit11.Text();
    case ControlId::Edit12:
      return form_.Edit12.Text();
    case ControlId::Edit13:
      return form_.Edit13.Text();
    default:
      NotOfKind(edit, "edit box");
  }
}

const std::vector<std::string>& FormInspector::Lines(ControlId list) const {
  switch (list) {
    case ControlId::ListBox2:
      return form_.ListBox2.Items();
    case ControlId::ListBox3:
      return form_.ListBox3.Items();
    default:
      NotOfKind(list, "list box");
  }
}

bool FormInspector::Checked(ControlId checkBox) const {
  if (checkBox != ControlId::CheckBox1) NotOfKind(checkBox, "check box");
  return form_.CheckBox1.Checked();
}

const std::string& FormInspector::Directory(ControlId list) const {
  switch (list) {
    case ControlId::DirectoryListBox1:
      return form_.DirectoryListBox1.Directory();
    case ControlId::DirectoryListBox2:
      return form_.DirectoryListBox2.Directory();
    default:
      NotOfKind(list, "directory list");
  }
}

const StationTimer& FormInspector::Timer(ControlId timer) const {
  switch (timer) {
    case ControlId::Timer1:
      return form_.Timer1;
    case ControlId::Timer2:
      return form_.Timer2;
    case ControlId::Timer3:
      return form_.Timer3;
    default:
      NotOfKind(timer, "timer");
  }
}

}  // namespace vantrel
