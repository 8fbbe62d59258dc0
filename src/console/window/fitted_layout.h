#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/control_table.h"
#include "platform/local_time.h"

namespace vantrel {

// The station window laid out for the font that the system gives, which may
// write wider than the one the layout was made for: every left edge and
// width grows by one factor, the smallest that lets each caption and the
// clock's longest text fit at their places, so that nothing runs under its
// neighbour, and that leaves kCaptionGap between a caption and the control
// to its right. With the font meant the layout's captions end a pixel short
// of their boxes: the factor is a little over 1 for the gap.
struct FittedLayout {
  double scale = 1.0;
  ControlPlace Place(const ControlPlace& place) const;
  int WindowWidth() const;
};

// `textWidth` measures a text in the window's font; `clockTexts` are the
// clock's texts in the user's format at moments that write it widest.
FittedLayout FitLayout(const std::function<int(std::string_view)>& textWidth,
                       const std::vector<std::string>& clockTexts);

// Moments whose clock texts are the widest in any format: two-digit days,
// months and hours, morning and evening.
std::vector<LocalTime> WidestClockMoments();

// What an edit box's frame and margins take of its width; a check box's box.
inline constexpr int kEditFrame = 8;
inline constexpr int kCheckBoxFrame = 20;
// The least room between a caption's end and the control to its right.
inline constexpr int kCaptionGap = 3;

// The left edge of the nearest control to the right of `label`, on its row;
// nothing when none is there.
std::optional<int> NextControlLeft(const ControlEntry& label);

}  // namespace vantrel
