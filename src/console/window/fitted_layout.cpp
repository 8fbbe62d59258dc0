/*
 * Finds the one factor by which the window's lefts and widths must grow for its texts to fit, and
 * applies it. FitLayout measures the captions and clock texts and keeps the largest ratio of
 * needed to given width; Place and WindowWidth then scale by it, leaving tops and heights alone.
 */
#include "console/window/fitted_layout.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

ControlPlace FittedLayout::Place(const ControlPlace& place) const {
  // Rounded up, so a width never falls below what its text needs: 25 at a scale of 1.25 becomes
  // 32, not 31.
  const auto scaled = [this](int value) { return static_cast<int>(std::ceil(value * scale)); };
  return {scaled(place.left), place.top, scaled(place.width), place.height};
}

int FittedLayout::WindowWidth() const {
  return static_cast<int>(std::ceil(StationWindowLayout().width * scale));
}

// The last moment is a Wednesday in September, the longest English names of a weekday and a month.
std::vector<LocalTime> WidestClockMoments() {
  return {FromCivil(2026, 12, 28, 23, 58, 58), FromCivil(2026, 12, 28, 10, 58, 58),
          FromCivil(2026, 9, 30, 20, 48, 48)};
}

std::optional<int> NextControlLeft(const ControlEntry& label) {
  const ControlPlace& at = label.place;
  std::optional<int> next;
  for (const ControlEntry& other : StationControls()) {
    const ControlPlace& place = other.place;
    if (other.kind == ControlKind::Timer || other.id == label.id || place.left <= at.left) continue;
    // The rows need only overlap: a label at top 10, 20 high, shares its row with a control at top
    // 29 but not with one at 30.
    const bool sameRow = place.top < at.top + at.height && at.top < place.top + place.height;
    if (sameRow && (!next || place.left < *next)) next = place.left;
  }
  return next;
}

FittedLayout FitLayout(const std::function<int(std::string_view)>& textWidth,
                       const std::vector<std::string>& clockTexts) {
  double scale = 1.0;
  const auto fit = [&scale](int needed, int width) {
    // A text of 75 in a width of 60 raises the scale to 1.25; one that fits leaves it, as it never
    // drops below 1. A width of zero is passed over, which avoids dividing by it.
    if (width > 0) scale = std::max(scale, static_cast<double>(needed) / width);
  };
  for (const ControlEntry& control : StationControls()) {
    switch (control.kind) {
      case ControlKind::Label:
        fit(textWidth(control.text), control.place.width);
        if (const auto next = NextControlLeft(control))
          fit(textWidth(control.text) + kCaptionGap, *next - control.place.left);
        break;
      case ControlKind::CheckBox:
        fit(textWidth(control.text) + kCheckBoxFrame, control.place.width);
        break;
      default:
        break;
    }
  }
  for (const std::string& clock : clockTexts)
    fit(textWidth(clock) + kEditFrame, Control(ControlId::Edit7).place.width);
  return {scale};
}

}  // namespace vantrel
