/*
 * Compares the templates that StationKitTemplate returns by name with the files in the
 * VANTREL_STATION_KIT folder, and checks that an unknown name throws a StationError.
 */
#include "app/station_kit.h"

#include <gtest/gtest.h>

#include "platform/station_error.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

TEST(StationKit, HoldsEveryFileOfTheKitByteForByte) {
  for (const char* name : {"Log_copy.bat", "exit.bat", "login.cfg", "Script_STATION.txt",
                           "Vantrel_init.txt", "Vantrel.ini"}) {
    EXPECT_EQ(StationKitTemplate(name),
              testing::ReadBytes(std::filesystem::path(VANTREL_STATION_KIT) / name))
        << name;
  }
}

TEST(StationKit, AFileItDoesNotHoldIsAFailureNamingIt) {
  try {
    StationKitTemplate("Vantrel.cfg");
    // FAIL returns from the test, so a call that throws nothing cannot pass unnoticed.
    FAIL() << "no failure";
  } catch (const StationError& error) {
    EXPECT_NE(std::string(error.what()).find("Vantrel.cfg"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace vantrel
