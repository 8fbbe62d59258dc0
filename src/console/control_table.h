#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vantrel {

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
const ControlEntry* FindControl(std::string_view name);

}  // namespace vantrel
