/*
 * Tries station names and upload hosts first directly, against the checks that return a fault text
 * or nothing, then through a whole VirtualStation whose log holds meteors to publish. The station
 * tests lay out the drive and the log, start the form, run the timers' ticks, and then look at
 * what reached the view, the launcher and the drive. A refused name or host must show as an error
 * and leave no upload script behind. The later tests cover publishing held by the kit's
 * placeholders and texts typed into boxes.
 */
#include "publish/upload_names.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/station_paths.h"

#include "platform/text/shown_text.h"
#include "support/message_facts.h"
#include "support/metrec_log.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::GoldenMessage;
using testing::SporadicEntry;

// How a box that holds publishing ends: nothing goes until it is mended.
std::string Held() {
  // Shared by the tests as the ending of a message whose start differs with the cause, so they
  // compare it with ends_with and look for the cause separately.
  return GoldenMessage("publishing_notes", "held until mended");
}
using testing::VirtualStation;

// A result of nullopt means the name is accepted; otherwise the result is the text that tells the
// operator what is wrong.
TEST(UploadNames, StationNamesAreLettersDigitsUnderscoresAndHyphens) {
  // The empty name passes here because a station without a name still publishes; it only gets a
  // note, as a later test shows.
  for (const char* name : {"HUBU1", "DE-KA_2", "", "x"})
    EXPECT_EQ(StationNameFault(name), std::nullopt) << name;
  // The fault names the first bad character from the left: "HUBU1 & mkdir" is refused for the
  // space at its sixth place, not for the '&' after it. Control and non-ASCII bytes are given in
  // hex, since they may not print. The 65 letters are one over the limit of 64, with no bad
  // character among them.
  const struct {
    std::string name, fault;
  } refused[] = {
      {"HUBU1 & mkdir INJECTED & rem ", "it has the character ' '"},
      {"A&B", "it has the character '&'"},
      {"A|B", "it has the character '|'"},
      {"A^B", "it has the character '^'"},
      {"%PATH%", "it has the character '%'"},
      {"A<B", "it has the character '<'"},
      {"A>B", "it has the character '>'"},
      {"A\"B", "it has the character '\"'"},
      {"..\\..\\metrec\\data\\20261214\\evil", "it has the character '.'"},
      {"a/b", "it has the character '/'"},
      {"A\rB", "it has the byte 0x0D"},
      {"\xE1llom\xE1s", "it has the byte 0xE1"},
      {std::string(65, 'A'), "it is longer than 64 characters"},
  };
  // Comparing the optional with a string also fails when the name is accepted, as nullopt equals
  // no string.
  for (const auto& c : refused) EXPECT_EQ(StationNameFault(c.name), c.fault) << c.name;
}

// The rules differ from those for station names: dots are allowed, the empty text is refused, and
// a hyphen may stand inside but not first, where a command would take it for an option.
TEST(UploadNames, HostsAreNamesOrAddressesWithoutAPort) {
  for (const char* host : {"ftp.station.net", "192.0.2.7", "ftp-2.example.org", "localhost"})
    EXPECT_EQ(HostNameFault(host), std::nullopt) << host;
  const struct {
    std::string host, fault;
  } refused[] = {
      {"", "it is empty"},
      {"a,b", "it has the character ','"},
      {"ftp.station.net & del /q c:\\*", "it has the character ' '"},
      {"-d", "it has the character '-' first"},
      // The upload script's ftp and ncftpput would not follow a port.
      {"ftp.station.net:2121",
       "it names a port (:2121), which the upload script cannot follow: its ftp and ncftpput "
       "reach FTP's own port 21 only; give the host alone"},
      {"host:",
       "it names a port (:), which the upload script cannot follow: its ftp and "
       "ncftpput reach FTP's own port 21 only; give the host alone"},
      {":21", "it has no host name before the ':'"},
      // An address where the host alone belongs.
      {"ftp://127.0.0.9/",
       "it is an address (ftp://...): give the host alone, without ftp:// and "
       "without a path"},
      {"host\n", "it has the byte 0x0A"},
  };
  for (const auto& c : refused) EXPECT_EQ(HostNameFault(c.host), c.fault) << c.host;
}

// A hostile start-up file fails start-up at its step, and no tick writes a
// snippet or a script with the name in it.
TEST(UploadNames, AHostileStationNameFailsStartUpAndEveryPublication) {
  for (const std::string name :
       {"HUBU1 & mkdir INJECTED & rem ", "..\\..\\metrec\\data\\20261214\\evil", "A|B", "%COMSPEC%",
        "A\"B"}) {
    // A new station for each name lets the error counts below start from zero.
    VirtualStation station;
    station.LayOutStation(name);
    station.drive.MakeDir("metrec/data/20261214");
    // With two meteors in the log there is something to publish, so a missing script is due to the
    // name and not to an empty night.
    station.drive.WriteMetRecLog(SporadicEntry(1) + SporadicEntry(2));
    station.form().Start();
    // An assertion and not an expectation, because the next line reads the first element.
    ASSERT_EQ(station.view.errors.size(), 1u) << name;
    const std::string refused = station.view.errors[0];
    EXPECT_NE(refused.find("C:\\Vantrel\\Vantrel_init.txt"), std::string::npos) << refused;
    EXPECT_NE(refused.find('"' + name + '"'), std::string::npos) << refused;
    EXPECT_TRUE(station.clock.waits.empty()) << "the start-up wait comes after the failed step";

    // The failed start-up does not stop the timers. Their ticks bring the second error, from the
    // publication itself, which must name the station again and say that publishing is held.
    station.RunUntilTick(ControlId::Timer2);
    station.RunUntilTick(ControlId::Timer1);
    ASSERT_EQ(station.view.errors.size(), 2u) << name;
    EXPECT_NE(station.view.errors[1].find('"' + name + '"'), std::string::npos);
    EXPECT_TRUE(station.view.errors[1].ends_with(Held())) << station.view.errors[1];
    EXPECT_FALSE(station.drive.Exists("Vantrel/FTP_Sidral.bat")) << name;
    // The launcher's whole list is compared: the log copy shows that the ticks did run, and no
    // upload script may stand beside it.
    EXPECT_EQ(station.launcher.Paths(), std::vector<std::string>{"c:\\Vantrel\\Log_copy.bat"});
    EXPECT_FALSE(station.drive.Exists("metrec/data/20261214/evil50.txt"));
  }
}

// Unlike a bad name, an empty one does not hold publishing: both meteors go out, the snippet is
// plain 50.txt, and the operator gets a note instead of an error.
TEST(UploadNames, AnEmptyStationNameIsToldOncePerNight) {
  VirtualStation station;
  station.LayOutStation("");
  station.drive.MakeDir("metrec/data/20261214");
  station.drive.WriteMetRecLog(SporadicEntry(1) + SporadicEntry(2));
  station.form().Start();
  station.RunUntilTick(ControlId::Timer2);
  station.RunUntilTick(ControlId::Timer1);
  station.RunUntilTick(ControlId::Timer1);
  EXPECT_TRUE(station.view.errors.empty());
  EXPECT_EQ(station.look().Text(ControlId::Edit13), "2");
  EXPECT_TRUE(station.drive.Exists("Vantrel/upload/50.txt"));
  // Comparing the complete list makes a note repeated at the second Timer1 tick fail the test.
  EXPECT_EQ(station.view.notes,
            std::vector<std::string>{GoldenMessage("startup_messages", "an empty station name")});
}

TEST(UploadNames, AHostileHostIsNeverWrittenIntoTheScript) {
  // The host is a setting given to the station and not a line of its start-up file. The start time
  // comes before it in the constructor and has to match the night folder made below.
  VirtualStation station(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net & mkdir INJECTED");
  station.LayOutStation("HUBU1");
  station.drive.MakeDir("metrec/data/20261214");
  station.drive.WriteMetRecLog(SporadicEntry(1));
  station.form().Start();
  station.RunUntilTick(ControlId::Timer2);
  station.RunUntilTick(ControlId::Timer1);
  // The second Timer1 tick meets the same bad host again, which is what puts "told once" to the
  // test.
  station.RunUntilTick(ControlId::Timer1);
  ASSERT_EQ(station.view.errors.size(), 1u);  // told once
  EXPECT_NE(station.view.errors[0].find("the upload host \"ftp.station.net & mkdir INJECTED\""),
            std::string::npos);
  EXPECT_FALSE(station.drive.Exists("Vantrel/FTP_Sidral.bat"));
  // The meteors wait in the log, and the status line says why.
  EXPECT_EQ(station.look().Text(ControlId::Edit13), "0");
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // status begins with the text.
  EXPECT_EQ(station.view.status.rfind("nothing is published: the upload host ", 0), 0u)
      << station.view.status;
}

// The kit's placeholders, wherever the upload's tools read the server and the
// account, hold publishing: told once, no meteor loses a try, and publishing
// goes on by itself once the operator has filled them in.
TEST(UploadNames, TheKitsPlaceholdersHoldPublishingUntilReplaced) {
  // Each case leaves the kit's values in just one of the three places, so the message can be
  // checked for naming that place: the host itself, or the path of the file to edit.
  const struct {
    const char* what;
    std::string host, login, ftpScript, names;  // what the message names
  } cases[] = {
      {"the kit's host", kKitHost, "host ftp.station.net\r\nuser hubu\r\npass s3cret\r\n",
       "hubu\r\ns3cret\r\n", kKitHost},
      {"the kit's login", "ftp.station.net",
       "host ftp.station.net\r\nuser STATION_USER\r\npass CHANGE_ME\r\n", "hubu\r\ns3cret\r\n",
       "C:\\Vantrel\\login.cfg"},
      {"the kit's ftp script", "ftp.station.net",
       "host ftp.station.net\r\nuser hubu\r\npass s3cret\r\n", "STATION_USER\r\nCHANGE_ME\r\n",
       "C:\\Vantrel\\Script_HUBU1.txt"},
  };
  for (const auto& c : cases) {
    VirtualStation station(FromCivil(2026, 12, 14, 20, 0, 0), c.host);
    station.LayOutStation("HUBU1");
    station.drive.MakeDir("metrec/data/20261214");
    station.drive.WriteMetRecLog(SporadicEntry(1) + SporadicEntry(2));
    station.drive.Write("Vantrel/login.cfg", c.login);
    station.drive.Write("Vantrel/Script_HUBU1.txt", c.ftpScript);
    station.form().Start();
    // Ten minutes of the station's time are enough to publish both meteors, as the equal run after
    // the mending shows. The "0" in Edit13 below therefore means held, not merely late.
    station.RunFor(10 * 60000);
    ASSERT_EQ(station.view.errors.size(), 1u) << c.what;  // told once
    EXPECT_NE(station.view.errors[0].find(c.names), std::string::npos) << station.view.errors[0];
    EXPECT_TRUE(station.view.errors[0].ends_with(Held())) << station.view.errors[0];
    EXPECT_FALSE(station.drive.Exists("Vantrel/FTP_Sidral.bat")) << c.what;
    EXPECT_EQ(station.look().Text(ControlId::Edit13), "0") << c.what;
    // The health report carries the same cause for as long as publishing is held, and must be
    // empty again once it goes on.
    EXPECT_NE(station.form().Health().publishingHeld.find(c.names), std::string::npos);
    if (c.host == kKitHost) continue;  // a setting read at start: mended by a restart
    // The files change under a running station with no restart, so this passes only if they are
    // read again after the first refusal.
    station.drive.Write("Vantrel/login.cfg",
                        "host ftp.station.net\r\nuser hubu\r\npass s3cret\r\n");
    station.drive.Write("Vantrel/Script_HUBU1.txt", "hubu\r\ns3cret\r\n");
    station.RunFor(10 * 60000);
    EXPECT_EQ(station.look().Text(ControlId::Edit13), "2") << c.what;
    // Other scripts are launched too, so only the upload script's path is counted. Exactly two
    // launches for two meteors show that the hold neither lost one nor sent one twice.
    EXPECT_EQ(std::count_if(station.launcher.launches.begin(), station.launcher.launches.end(),
                            [](const auto& launch) { return launch.path == kUploadScript; }),
              2)
        << c.what;
    EXPECT_TRUE(station.form().Health().publishingHeld.empty()) << c.what;
    EXPECT_EQ(station.view.errors.size(), 1u) << c.what;
  }
}

// A box whose text stands in the upload script or a file name refuses a text
// that would change what a command does, and keeps the one it had; no box
// takes a control character. The refusal shows the typed text whole, its
// control characters as \xNN.
TEST(UploadNames, TypedTextThatWouldChangeACommandIsRefused) {
  using namespace std::string_literals;
  // Edit11 and Edit13 are tried only with control characters, the other boxes with characters that
  // matter to a command. A valid UTF-8 letter is named whole, while a lone 0xE9 is named as a
  // byte; the bytes C2 9B form one control character and are shown as \x9b. The s suffix keeps the
  // text after the zero byte, where a plain literal would end at "up".
  const struct {
    ControlId box;
    std::string text;
    const char* fault;
  } cases[] = {
      {ControlId::Edit8, "c:\\Vantrel\\upload\\&mkdir INJ&", "it has the character '&'"},
      {ControlId::Edit8, "c:\\Vantrel\\upload\\\nmkdir INJ", "it has the byte 0x0A"},
      {ControlId::Edit1, "c:\\metrec\\data|mkdir INJ", "it has the character '|'"},
      {ControlId::Edit5, "c:\\metrec\\%COMSPEC%\\", "it has the character '%'"},
      {ControlId::Edit5, "c:\\metrec\\data\\20261214\\>INJ ", "it has the character '>'"},
      // What copy reads as the end of its argument, or as joining files.
      {ControlId::Edit5, "c:\\metrec\\data\\20261214\\ INJ", "it has the character ' '"},
      {ControlId::Edit1, "c:\\metrec\\data+c:\\Vantrel\\login.cfg", "it has the character '+'"},
      {ControlId::Edit1, "c:\\metrec\\data,INJ", "it has the character ','"},
      {ControlId::Edit10, "HUBU1^&mkdir", "it has the character '^'"},
      // The interpreter reads the script in the console's code page.
      {ControlId::Edit8, "c:\\Győző\\upload\\", "it has the character 'ő'"},
      {ControlId::Edit1, "c:\\metrec\\d\xE9ta", "it has the byte 0xE9"},
      {ControlId::Edit8, "c:\\Vantrel\\up\0load\\"s, "it has the byte 0x00"},
      {ControlId::Edit13, "2\x1b]0;title\x07", "it has the control character \\x1b"},
      {ControlId::Edit11, "60\r", "it has the control character \\x0d"},
      {ControlId::Edit13, "2\xc2\x9b", "it has the control character \\x9b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ControlName(c.box)) + "=" + c.text);
    VirtualStation station;
    station.LayOutStation("HUBU1");
    station.drive.MakeDir("metrec/data/20261214");
    station.drive.WriteMetRecLog(SporadicEntry(1));
    station.form().Start();
    station.RunUntilTick(ControlId::Timer2);
    const std::string before = station.look().Text(c.box);
    // The edit returns true although the text is refused, so the result does not tell whether the
    // box took it; the box's text and the error do.
    EXPECT_TRUE(station.form().OperatorEdit(c.box, c.text));
    EXPECT_EQ(station.look().Text(c.box), before);
    ASSERT_EQ(station.view.errors.size(), 1u);
    const std::string name(ControlName(c.box));
    EXPECT_EQ(station.view.errors[0], "Vantrel: " + GoldenMessage("typed_text", "a text refused",
                                                                  {{"box", name},
                                                                   {"text", ShownText(c.text)},
                                                                   {"fault", c.fault},
                                                                   {"before", before}}));
    // Publishing goes on with the kept text. INJ marks the injected part in the texts that have
    // one; for the others, the unchanged box above is the proof.
    station.RunUntilTick(ControlId::Timer1);
    EXPECT_EQ(station.drive.Read("Vantrel/FTP_Sidral.bat").find("INJ"), std::string::npos);
  }
}

}  // namespace
}  // namespace vantrel
