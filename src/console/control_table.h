#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vantrel {

// Every control of the station window, in the order of its table.
enum class ControlId : std::uint8_t {
  Label1,
  Label2,
  Label3,
  Label4,
  Label5,
  Label6,
  Label7,
  Label8,
  Label9,
  Label10,
  Label11,
  Label12,
  Label13,
  Edit7,
  Edit10,
  Edit9,
  CheckBox1,
  Edit13,
  Edit11,
  Edit12,
  Edit1,
  Edit2,
  Edit3,
  Edit6,
  Edit5,
  Edit8,
  DirectoryListBox1,
  FileListBox1,
  DirectoryListBox2,
  FileListBox2,
  ListBox2,
  ListBox3,
  Timer1,
  Timer2,
  Timer3,
};

enum class ControlKind { Label, Edit, CheckBox, ListBox, DirectoryListBox, FileListBox, Timer };

struct ControlPlace {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// One control of the station window. `text` is a label's or the check box's
// caption, or an edit box's start text; `label` names the label that
// describes the control. Timers have no place and a start period.
struct ControlEntry {
  ControlId id;
  std::string_view name;
  ControlKind kind;
  std::string_view text;
  std::string_view label;
  ControlPlace place;
  std::uint32_t periodMs = 0;
};

struct WindowLayout {
  std::string_view caption;
  int width;
  int height;
  std::string_view fontName;
  int fontPoints;
  int fontHeight;
};

const WindowLayout& StationWindowLayout();
std::span<const ControlEntry> StationControls();
const ControlEntry& Control(ControlId id);
std::string_view ControlName(ControlId id);
// The control of that name, when there is one ("Edit13").
std::optional<ControlId> FindControlId(std::string_view name);

}  // namespace vantrel
