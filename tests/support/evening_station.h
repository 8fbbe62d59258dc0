#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/virtual_station.h"

namespace vantrel::testing {

// A station HUBU1 at 20:00 on 14 December 2026 whose night directory exists,
// on the virtual clock.
class EveningStation : public ::testing::Test {
 protected:
  explicit EveningStation(StationSettings settings = {})
      : station(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", settings) {
    station.LayOutStation("HUBU1");
    station.drive.MakeDir("metrec/data/20261214");
  }

  // Start-up, then the first check tick, which finds the night directory.
  void StartNight() {
    form().Start();
    station.RunUntilTick(ControlId::Timer2);
    ASSERT_TRUE(form().NightDirectoryFound);
  }
  void WriteLog(const std::string& bytes) { station.drive.WriteMetRecLog(bytes); }
  void UploadTick() { station.RunUntilTick(ControlId::Timer1); }
  TForm1& form() { return station.form(); }
  FormInspector look() const { return station.look(); }
  std::vector<std::string> Launches() { return station.launcher.Paths(); }

  VirtualStation station;
};

}  // namespace vantrel::testing
