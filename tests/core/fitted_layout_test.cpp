/*
 * The window layout is tried with made-up font measures, so the results don't depend on installed
 * fonts. Each case fits the layout to one font and clock text, compares the resulting scale with a
 * hand-worked one, then walks the station's controls to see that captions fit, keep their gaps and
 * overlap nothing.
 */
#include "console/window/fitted_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vantrel {
namespace {

// A font that writes each caption `factor` times as wide as its place.
auto FontWider(double factor) {
  std::map<std::string, int> widths;
  for (const ControlEntry& control : StationControls())
    if (control.kind == ControlKind::Label)
      widths[std::string(control.text)] = static_cast<int>(control.place.width * factor);
  // The map is captured by copy because the returned function outlives this call. Texts that are
  // no label's caption, such as the clock, measure 5 per character: the 22-character time is 110
  // wide.
  return [widths](std::string_view text) {
    const auto known = widths.find(std::string(text));
    return known != widths.end() ? known->second : static_cast<int>(text.size()) * 5;
  };
}

// Edges that merely touch don't count: a place ending at 10 and another starting at 10 are apart.
bool Overlap(const ControlPlace& a, const ControlPlace& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

TEST(FittedLayout, KeepsThePlacesWhereEverythingFitsAndGrowsAsOneWhereNot) {
  const struct {
    const char* font;
    double factor;
    std::string clock;
    double scale;
  } cases[] = {
      // "Metrec copied:" is 71 wide and 72 from Edit9: 74 with its gap.
      {"a font a tenth narrower", 0.9, "2026. 12. 14. 21:09:41", 1.0},
      {"the font meant", 1.0, "2026. 12. 14. 21:09:41", 74.0 / 72},
      {"a font a fifth wider", 1.2, "2026. 12. 14. 21:09:41", (71 * 1.2 + kCaptionGap) / 72},
      // Edit7 is 129 wide, 8 of it its frame: a clock 160 wide needs 168.
      {"a clock text wider than Edit7", 1.0, std::string(32, 'x'), 168.0 / 129},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    const auto font = FontWider(c.factor);
    const FittedLayout fitted = FitLayout(font, {"12:00", c.clock});
    // The tolerance absorbs the whole-number widths: 71 * 1.2 is cut from 85.2 to 85, which moves
    // the scale by about 0.003.
    EXPECT_NEAR(fitted.scale, c.scale, 0.01);
    // Each caption fits its place, and no label runs under another control.
    for (const ControlEntry& label : StationControls()) {
      if (label.kind != ControlKind::Label) continue;
      const ControlPlace place = fitted.Place(label.place);
      EXPECT_LE(font(label.text), place.width) << label.name;
      // Fitting stretches sideways only, so a label's top stays put.
      EXPECT_EQ(place.top, label.place.top);
      if (const auto next = NextControlLeft(label)) {
        const int nextLeft = fitted.Place({*next, 0, 0, 0}).left;
        EXPECT_GE(nextLeft - (place.left + font(label.text)), kCaptionGap) << label.name;
      }
      for (const ControlEntry& other : StationControls()) {
        if (other.id == label.id || other.kind == ControlKind::Timer) continue;
        EXPECT_FALSE(Overlap(place, fitted.Place(other.place))) << label.name << ", " << other.name;
      }
    }
    EXPECT_LE(font(c.clock) + kEditFrame, fitted.Place(Control(ControlId::Edit7).place).width);
    // Exact comparison works here since 1.0 is the case's own literal, not a computed scale.
    if (c.scale == 1.0) {
      EXPECT_EQ(fitted.WindowWidth(), StationWindowLayout().width);
      EXPECT_EQ(fitted.Place(Control(ControlId::Edit9).place).left, 80);
    }
  }
}

}  // namespace
}  // namespace vantrel
