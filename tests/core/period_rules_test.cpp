/*
 * Types texts into Edit11 and Edit12, the seconds between upload ticks (Timer1) and check ticks
 * (Timer2), and looks at the period each timer then runs with. An accepted text sets the timer at
 * once; a rejected one adds an error to the view and leaves the old period running. Untouched, the
 * timers run at 120 s and 60 s and count from the station's construction, even before Start, and
 * the expected due times build on that.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::VirtualStation;

// A number below the minimum is raised, not rejected: the box itself is rewritten to 30 and no
// error is shown, even for a negative one.
TEST(UploadPeriod, BelowThirtyBecomesThirty) {
  VirtualStation station;
  station.form().OperatorEdit(ControlId::Edit11, "10");
  EXPECT_EQ(station.look().Text(ControlId::Edit11), "30");
  EXPECT_EQ(station.look().Timer(ControlId::Timer1).Period(), 30000u);
  EXPECT_TRUE(station.view.errors.empty());
  station.form().OperatorEdit(ControlId::Edit11, "-7");
  EXPECT_EQ(station.look().Text(ControlId::Edit11), "30");
  station.form().OperatorEdit(ControlId::Edit11, "45");
  EXPECT_EQ(station.look().Timer(ControlId::Timer1).Period(), 45000u);
}

TEST(UploadPeriod, TypingDigitByDigitIntoAnEmptiedBox) {
  VirtualStation station;
  TForm1& form = station.form();
  form.OperatorEdit(ControlId::Edit11, "");
  EXPECT_EQ(station.view.errors,
            std::vector<std::string>{"Vantrel: Edit11: '' is not a valid integer value."});
  EXPECT_EQ(station.look().Timer(ControlId::Timer1).Period(), 120000u);
  // Each edit replaces the whole text and is judged at once, so a lone 9 already turns into 30
  // before another digit could follow.
  form.OperatorEdit(ControlId::Edit11, "9");
  EXPECT_EQ(station.look().Text(ControlId::Edit11), "30");
  EXPECT_EQ(station.look().Timer(ControlId::Timer1).Period(), 30000u);
  form.OperatorEdit(ControlId::Edit11, "300");
  EXPECT_EQ(station.look().Timer(ControlId::Timer1).Period(), 300000u);
}

// At 50 s, typing the current 120 leaves the tick due at 120000 ms. Typing 90 counts afresh from
// the moment of the edit: 50000 + 90000 = 140000.
TEST(UploadPeriod, ANewPeriodRestartsTheCountdownTheSameDoesNot) {
  VirtualStation station;
  station.RunFor(50000);
  station.form().OperatorEdit(ControlId::Edit11, "120");
  EXPECT_EQ(station.look().Timer(ControlId::Timer1).NextDue(), 120000);
  station.form().OperatorEdit(ControlId::Edit11, "90");
  EXPECT_EQ(station.look().Timer(ControlId::Timer1).NextDue(), 140000);
}

// The settings' period is typed into Edit11 once the station has started,
// under the box's rules.
TEST(UploadPeriod, TheSettingIsTypedIntoTheBoxAtStart) {
  // Start-up takes 15 s of simulated time before the setting is typed, so a changed period counts
  // from 15000: a setting of 10 becomes 30 and is due at 45000. A setting of 120 equals the
  // running period and leaves the original countdown alone, hence 120000 without the 15000.
  for (const auto& [setting, shown, firstTickMs] :
       {std::tuple{10, "30", 15000 + 30000}, std::tuple{45, "45", 15000 + 45000},
        std::tuple{60, "60", 15000 + 60000}, std::tuple{120, "120", 120000}}) {
    StationSettings settings;
    settings.uploadPeriodSeconds = setting;
    VirtualStation station(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", settings);
    station.LayOutStation("HUBU1");
    station.form().Start();
    EXPECT_EQ(station.look().Text(ControlId::Edit11), shown);
    EXPECT_EQ(station.look().Timer(ControlId::Timer1).NextDue(), firstTickMs) << setting;
  }
}

// Zero is a valid period for Edit12 and means no tick at all: NextDue is empty, and after ten
// minutes Edit2 still has its initial text. The 30 s minimum of Edit11 does not apply here, so 5
// is taken as typed and counted from the edit.
TEST(CheckPeriod, ZeroStopsTheCheckTickAndFiveRestartsIt) {
  VirtualStation station;
  station.form().OperatorEdit(ControlId::Edit12, "0");
  EXPECT_FALSE(station.look().Timer(ControlId::Timer2).NextDue());
  station.RunFor(600000);
  EXPECT_EQ(station.look().Text(ControlId::Edit2), "Edit2");
  station.form().OperatorEdit(ControlId::Edit12, "5");
  EXPECT_EQ(station.look().Timer(ControlId::Timer2).Period(), 5000u);
  EXPECT_EQ(station.look().Timer(ControlId::Timer2).NextDue(), station.NowMs() + 5000);
}

// The upper limit follows from milliseconds in 32 bits: 4294967 s is 4294967000 ms, which fits
// below 4294967296, while 4294968 s would not. Below zero the boxes differ: Edit12 rejects -5,
// whereas Edit11 raises a negative number to its minimum.
TEST(Periods, OutOfRangeValuesFailAndKeepThePeriod) {
  VirtualStation station;
  station.form().OperatorEdit(ControlId::Edit12, "-5");
  station.form().OperatorEdit(ControlId::Edit12, "4294968");
  station.form().OperatorEdit(ControlId::Edit11, "4294968");
  station.form().OperatorEdit(ControlId::Edit12, "abc");
  EXPECT_EQ(station.view.errors,
            (std::vector<std::string>{
                "Vantrel: Edit12: '-5' is not a valid period in seconds (0 to 4294967)",
                "Vantrel: Edit12: '4294968' is not a valid period in seconds (0 to 4294967)",
                "Vantrel: Edit11: '4294968' is not a valid period in seconds (0 to 4294967)",
                "Vantrel: Edit12: 'abc' is not a valid integer value.",
            }));
  EXPECT_EQ(station.look().Timer(ControlId::Timer1).Period(), 120000u);
  EXPECT_EQ(station.look().Timer(ControlId::Timer2).Period(), 60000u);
  station.form().OperatorEdit(ControlId::Edit12, "4294967");
  EXPECT_EQ(station.look().Timer(ControlId::Timer2).Period(), 4294967000u);
}

// OperatorEdit returns whether the edit was accepted. It is false both for a text the check box
// cannot take and for a control that holds no editable text, such as a list or a timer.
TEST(OperatorEdits, NameOnlyEditableControls) {
  VirtualStation station;
  EXPECT_TRUE(station.form().OperatorEdit(ControlId::CheckBox1, "1"));
  EXPECT_TRUE(station.look().Checked(ControlId::CheckBox1));
  EXPECT_FALSE(station.form().OperatorEdit(ControlId::CheckBox1, "yes"));
  EXPECT_FALSE(station.form().OperatorEdit(ControlId::ListBox2, "x"));
  EXPECT_FALSE(station.form().OperatorEdit(ControlId::Timer1, "x"));
  // An edit typed on the terminal names its control: only the window's own names.
  EXPECT_EQ(FindControlId("Edit13"), ControlId::Edit13);
  // A name outside the known controls gives nullopt, and so does a known one in other letter case,
  // unlike file names on the station's drive.
  EXPECT_EQ(FindControlId("Edit4"), std::nullopt);
  EXPECT_EQ(FindControlId("edit13"), std::nullopt);
}

}  // namespace
}  // namespace vantrel
