#include "console/control_table.h"

#include <array>

namespace vantrel {
namespace {

using K = ControlKind;

constexpr WindowSpec kWindow{"Vantrel", 627, 754, "MS Sans Serif", 8, -11};

constexpr std::array kControls{
    ControlSpec{"Label1", K::Label, "Log of read Metrec.log", "", {16, 336, 107, 13}},
    ControlSpec{"Label2", K::Label, "Állomás neve:", "", {8, 32, 66, 13}},
    ControlSpec{"Label3", K::Label, "Pontos idő:", "", {8, 8, 53, 13}},
    ControlSpec{"Label4", K::Label, "File vizsgálat(s)", "", {432, 40, 71, 13}},
    ControlSpec{"Label5", K::Label, "Feltöltés(s)", "", {432, 16, 50, 13}},
    ControlSpec{"Label6", K::Label, "Log of Uploads", "", {24, 528, 72, 13}},
    ControlSpec{"Label7", K::Label, "Upload könyvtár tartalma", "", {472, 96, 118, 13}},
    ControlSpec{"Label8", K::Label, "Actual Meteor", "", {328, 32, 66, 13}},
    ControlSpec{"Label9", K::Label, "Metrec copied:", "", {8, 56, 71, 13}},
    ControlSpec{"Label10", K::Label, "Aktuális dátum:", "", {144, 128, 72, 13}},
    ControlSpec{"Label11", K::Label, "Alap könyvtár", "", {8, 128, 65, 13}},
    ControlSpec{
        "Label12", K::Label, "IItt nézi végig a dátumos  könyvtárakat", "", {8, 232, 183, 13}},
    ControlSpec{"Label13",
                K::Label,
                "Ha létezik napi könyvtár, ez a teljes elérési útja:",
                "",
                {8, 272, 223, 13}},
    ControlSpec{"Edit7", K::Edit, "Edit7", "Label3", {80, 8, 129, 21}},
    ControlSpec{"Edit10", K::Edit, "", "Label2", {80, 32, 129, 21}},
    ControlSpec{"Edit9", K::Edit, "Edit9", "Label9", {80, 56, 129, 21}},
    ControlSpec{"CheckBox1", K::CheckBox, "Pause", "", {328, 8, 97, 17}},
    ControlSpec{"Edit13", K::Edit, "0", "Label8", {320, 56, 49, 21}},
    ControlSpec{"Edit11", K::Edit, "60", "Label5", {512, 8, 57, 21}},
    ControlSpec{"Edit12", K::Edit, "30", "Label4", {512, 32, 57, 21}},
    ControlSpec{"Edit1", K::Edit, "c:\\metrec\\data", "Label11", {8, 144, 129, 21}},
    ControlSpec{"Edit2", K::Edit, "Edit2", "Label10", {144, 144, 145, 21}},
    ControlSpec{"Edit3", K::Edit, "Edit3", "", {144, 168, 145, 21}},
    ControlSpec{"Edit6", K::Edit, "Edit6", "Label12", {8, 248, 121, 21}},
    ControlSpec{"Edit5", K::Edit, "Edit5", "Label13", {8, 288, 281, 21}},
    ControlSpec{"Edit8", K::Edit, "c:\\Vantrel\\upload\\", "Label7", {472, 112, 129, 21}},
    ControlSpec{"DirectoryListBox1", K::DirectoryListBox, "", "", {320, 136, 145, 97}},
    ControlSpec{"FileListBox1", K::FileListBox, "", "", {320, 240, 145, 97}},
    ControlSpec{"DirectoryListBox2", K::DirectoryListBox, "", "", {472, 136, 129, 97}},
    ControlSpec{"FileListBox2", K::FileListBox, "", "", {472, 240, 129, 97}},
    ControlSpec{"ListBox2", K::ListBox, "", "Label1", {16, 352, 585, 161}},
    ControlSpec{"ListBox3", K::ListBox, "", "Label6", {16, 544, 585, 153}},
    ControlSpec{"Timer1", K::Timer, "", "", {}, 120000},
    ControlSpec{"Timer2", K::Timer, "", "", {}, 60000},
    ControlSpec{"Timer3", K::Timer, "", "", {}, 5000},
};

}  // namespace

const WindowSpec& StationWindowSpec() {
  return kWindow;
}

std::span<const ControlSpec> StationControls() {
  return kControls;
}

const ControlSpec* FindControl(std::string_view name) {
  for (const ControlSpec& control : kControls)
    if (control.name == name) return &control;
  return nullptr;
}

}  // namespace vantrel
