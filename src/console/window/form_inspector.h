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

// What a look from outside reads of the window: its controls, found by their
// names; none for a name of another kind.
class ShownControls {
 public:
  virtual ~ShownControls() = default;
  virtual const TEdit* FindEdit(ControlId id) const = 0;
  virtual const TListBox* FindList(ControlId id) const = 0;
  virtual const TCheckBox* FindCheckBox(ControlId id) const = 0;
  virtual const DirectoryView* FindDirectoryList(ControlId id) const = 0;
  virtual const StationTimer* FindTimer(ControlId id) const = 0;
};

// The window read by its controls' names, as a look from outside (the
// tests) reads it, rather than through the form's fields. Each throws
// std::invalid_argument for a control of another kind.
class FormInspector {
 public:
  explicit FormInspector(const ShownControls& controls) : controls_(controls) {}
  // The window's controls as it shows them (TForm1::Shown).
  explicit FormInspector(const TForm1& form);

  // An edit box's text.
  const std::string& Text(ControlId edit) const;
  // A list box's lines.
  const std::vector<std::string>& Lines(ControlId list) const;
  bool Checked(ControlId checkBox) const;
  // A directory list's folder.
  const std::string& Directory(ControlId list) const;
  const StationTimer& Timer(ControlId timer) const;

 private:
  const ShownControls& controls_;
};

}  // namespace vantrel
