/*
 * Holds the station window as compile-time data, one table row per control, with lookups by id and
 * by name over it. Lookup by id is plain indexing, so the rows must stand in the order of
 * ControlId. The assertions below check that order, the label references and the row count during
 * compilation, so a slip in editing stops the build. What the lookups hand out points into static
 * storage and stays valid for the whole run.
 */
#include "console/control_table.h"

#include <array>

namespace vantrel {
namespace {

using K = ControlKind;

// The fitted layout stretches only the width: at a scale of 1.1, 627 becomes 690 (689.7 rounded
// up), while the height stays 754.
constexpr WindowLayout kWindow{"Vantrel", 627, 754, "MS Sans Serif", 8, -11};

// Rows follow the enum, not the numbers in the names or the places on screen: Edit7 comes right
// after Label13. The array takes its size from the rows, so a new control needs its enumerator and
// its row at the same position. A timer's last number is its period in milliseconds, so 120000 is
// two minutes.
constexpr std::array kControls{
    ControlEntry{
        ControlId::Label1, "Label1", K::Label, "Log of read Metrec.log", "", {16, 336, 107, 13}},
    ControlEntry{ControlId::Label2, "Label2", K::Label, "Állomás neve:", "", {8, 32, 66, 13}},
    ControlEntry{ControlId::Label3, "Label3", K::Label, "Pontos idő:", "", {8, 8, 53, 13}},
    ControlEntry{ControlId::Label4, "Label4", K::Label, "File vizsgálat(s)", "", {432, 40, 71, 13}},
    ControlEntry{ControlId::Label5, "Label5", K::Label, "Feltöltés(s)", "", {432, 16, 50, 13}},
    ControlEntry{ControlId::Label6, "Label6", K::Label, "Log of Uploads", "", {24, 528, 72, 13}},
    ControlEntry{
        ControlId::Label7, "Label7", K::Label, "Upload könyvtár tartalma", "", {472, 96, 118, 13}},
    ControlEntry{ControlId::Label8, "Label8", K::Label, "Actual Meteor", "", {328, 32, 66, 13}},
    ControlEntry{ControlId::Label9, "Label9", K::Label, "Metrec copied:", "", {8, 56, 71, 13}},
    ControlEntry{
        ControlId::Label10, "Label10", K::Label, "Aktuális dátum:", "", {144, 128, 72, 13}},
    ControlEntry{ControlId::Label11, "Label11", K::Label, "Alap könyvtár", "", {8, 128, 65, 13}},
    ControlEntry{ControlId::Label12,
                 "Label12",
                 K::Label,
                 "IItt nézi végig a dátumos  könyvtárakat",
                 "",
                 {8, 232, 183, 13}},
    ControlEntry{ControlId::Label13,
                 "Label13",
                 K::Label,
                 "Ha létezik napi könyvtár, ez a teljes elérési útja:",
                 "",
                 {8, 272, 223, 13}},
    ControlEntry{ControlId::Edit7, "Edit7", K::Edit, "Edit7", "Label3", {80, 8, 129, 21}},
    ControlEntry{ControlId::Edit10, "Edit10", K::Edit, "", "Label2", {80, 32, 129, 21}},
    ControlEntry{ControlId::Edit9, "Edit9", K::Edit, "Edit9", "Label9", {80, 56, 129, 21}},
    ControlEntry{ControlId::CheckBox1, "CheckBox1", K::CheckBox, "Pause", "", {328, 8, 97, 17}},
    ControlEntry{ControlId::Edit13, "Edit13", K::Edit, "0", "Label8", {320, 56, 49, 21}},
    ControlEntry{ControlId::Edit11, "Edit11", K::Edit, "60", "Label5", {512, 8, 57, 21}},
    ControlEntry{ControlId::Edit12, "Edit12", K::Edit, "30", "Label4", {512, 32, 57, 21}},
    ControlEntry{
        ControlId::Edit1, "Edit1", K::Edit, "c:\\metrec\\data", "Label11", {8, 144, 129, 21}},
    ControlEntry{ControlId::Edit2, "Edit2", K::Edit, "Edit2", "Label10", {144, 144, 145, 21}},
    ControlEntry{ControlId::Edit3, "Edit3", K::Edit, "Edit3", "", {144, 168, 145, 21}},
    ControlEntry{ControlId::Edit6, "Edit6", K::Edit, "Edit6", "Label12", {8, 248, 121, 21}},
    ControlEntry{ControlId::Edit5, "Edit5", K::Edit, "Edit5", "Label13", {8, 288, 281, 21}},
    ControlEntry{
        ControlId::Edit8, "Edit8", K::Edit, "c:\\Vantrel\\upload\\", "Label7", {472, 112, 129, 21}},
    ControlEntry{ControlId::DirectoryListBox1,
                 "DirectoryListBox1",
                 K::DirectoryListBox,
                 "",
                 "",
                 {320, 136, 145, 97}},
    ControlEntry{
        ControlId::FileListBox1, "FileListBox1", K::FileListBox, "", "", {320, 240, 145, 97}},
    ControlEntry{ControlId::DirectoryListBox2,
                 "DirectoryListBox2",
                 K::DirectoryListBox,
                 "",
                 "",
                 {472, 136, 129, 97}},
    ControlEntry{
        ControlId::FileListBox2, "FileListBox2", K::FileListBox, "", "", {472, 240, 129, 97}},
    ControlEntry{ControlId::ListBox2, "ListBox2", K::ListBox, "", "Label1", {16, 352, 585, 161}},
    ControlEntry{ControlId::ListBox3, "ListBox3", K::ListBox, "", "Label6", {16, 544, 585, 153}},
    ControlEntry{ControlId::Timer1, "Timer1", K::Timer, "", "", {}, 120000},
    ControlEntry{ControlId::Timer2, "Timer2", K::Timer, "", "", {}, 60000},
    ControlEntry{ControlId::Timer3, "Timer3", K::Timer, "", "", {}, 5000},
};

// Row i must carry the id whose value is i. With Edit7 (13) and Edit10 (14) swapped, row 13 would
// hold 14 and the build would stop.
constexpr bool EachControlStandsAtItsId() {
  for (std::size_t index = 0; index < kControls.size(); ++index)
    if (static_cast<std::size_t>(kControls[index].id) != index) return false;
  return true;
}
static_assert(EachControlStandsAtItsId());

// A label reference is a plain string, so a misspelt one, or one that names an edit box, would
// otherwise go unnoticed.
constexpr bool EachLabelNamesALabel() {
  for (const ControlEntry& control : kControls) {
    // An empty reference is allowed: labels, timers and some boxes, such as Edit3, have no
    // describing label.
    if (control.label.empty()) continue;
    bool found = false;
    for (const ControlEntry& label : kControls)
      found = found || (label.name == control.label && label.kind == ControlKind::Label);
    if (!found) return false;
  }
  return true;
}
static_assert(EachLabelNamesALabel());
// The order check alone would pass a table that lacks its last rows. Timer3 is 34, so there must
// be 35 rows. An enumerator added after Timer3 must take its place here, or a forgotten row for it
// would not be noticed.
static_assert(static_cast<std::size_t>(ControlId::Timer3) + 1 == kControls.size());

}  // namespace

const WindowLayout& StationWindowLayout() {
  return kWindow;
}

std::span<const ControlEntry> StationControls() {
  return kControls;
}

// The index is not checked: the id must be a declared enumerator, since a number cast from
// elsewhere could read past the table.
const ControlEntry& Control(ControlId id) {
  return kControls[static_cast<std::size_t>(id)];
}

std::string_view ControlName(ControlId id) {
  return Control(id).name;
}

// The match is exact, letter case included: "Edit13" is found, "edit13" is not.
std::optional<ControlId> FindControlId(std::string_view name) {
  for (const ControlEntry& control : kControls)
    if (control.name == name) return control.id;
  return std::nullopt;
}

}  // namespace vantrel
