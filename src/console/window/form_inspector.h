#pragma once

#include <string>
#include <vector>

#include "console/control_table.h"

namespace vantrel {

class DirectoryView;
class StationTimer;
class TCheckBox;
class TEdit;
class TListBox;
class TForm1;

// The window read by its controls' names, as a look from outside (the
// tests) reads it, rather than through the form's fields. Each throws
// std::invalid_argument for a control of another kind.
class FormInspector {
 public:
  explicit FormInspector(const TForm1& form) : controls_(form) {}

  // An edit box's text.
  const std::string& Text(ControlId edit) const;
  // A list box's lines.
  const std::vector<std::string>& Lines(ControlId list) const;
  bool Checked(ControlId checkBox) const;
  // A directory list's folder.
  const std::string& Directory(ControlId list) const;
  const StationTimer& Timer(ControlId timer) const;

 private:
  const TForm1& controls_;
};

}  // namespace vantrel
