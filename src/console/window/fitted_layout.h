#pragma once

#include <functional>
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
// neighbour. With the font meant (everything fits), the factor is 1 and the
// places are the layout's own.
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

}  // namespace vantrel
