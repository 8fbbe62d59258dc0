#include "app/demo_station.h"

#include <algorithm>
#include <chrono>

#include "app/demo_scripts.h"
#include "night/night_dates.h"
#include "platform/date_time_text.h"
#include "platform/file_opener.h"
#include "platform/host_folders.h"
#include "platform/station_error.h"
#include "platform/text/decimal_text.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

// An integer with at least `width` digits, zeros in front.
std::string Digits(int value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

std::string Clock(int secondOfDay) {
  return Digits(secondOfDay / 3600 % 24, 2) + ":" + Digits(secondOfDay / 60 % 60, 2) + ":" +
         Digits(secondOfDay % 60, 2);
}

// One meteor entry in MetRec's layout: two lines, degree signs as byte 0xF8.
// Numbers always with a full stop, as MetRec writes them, whatever the locale.
std::string Entry(int number, int secondOfDay) {
  const bool sporadic = number % 3 == 0;
  const std::string shower = number % 5 == 0 ? "COM" : "GEM";
  const auto fixed = FixedDecimal;
  const std::string first =
      Clock(secondOfDay) + " Meteor #" + std::to_string(number) + " at (0." +
      Digits(200 + number * 37 % 600, 3) + ",0." + Digits(150 + number * 53 % 700, 3) + ")->(0." +
      Digits(180 + number * 41 % 600, 3) + ",0." + Digits(170 + number * 29 % 700, 3) +
      ") frames=" + std::to_string(3 + number % 11) +
      " dur=" + fixed(0.12 + 0.04 * (number % 9), 2) +
      "s pixel=" + std::to_string(5 + number * 7 % 40) +
      " dir=" + std::to_string(number * 47 % 360) +
      "\xF8 vel=" + fixed(9.5 + number * 13 % 170 / 10.0, 1) +
      "\xF8/s snr=" + fixed(1.1 + number % 5 * 0.7, 1);
  const std::string brightness = fixed(3.9 - number * 17 % 60 / 10.0, 1);
  const std::string second =
      sporadic ? "         shower=SPO bright=" + brightness + "mag (" +
                     fixed(5.2 + number % 10 * 0.1, 3) + "h," + fixed(30.0 + number % 17, 2) +
                     "\xF8) -> (" + fixed(5.3 + number % 10 * 0.1, 3) + "h," +
                     fixed(29.0 + number % 15, 2) + "\xF8) acc=" + fixed(3.0 + number % 5, 1) + "'"
               : "         shower=" + shower + " bright=" + brightness +
                     "mag raddist=" + fixed(20.0 + number * 3 % 50, 1) +
                     "\xF8 exp vel=" + fixed(15.0 + number % 7, 1) + "\xF8/s (" +
                     fixed(6.5 + number % 10 * 0.05, 3) + "h," + fixed(25.0 + number % 13, 2) +
                     "\xF8) -> (" + fixed(6.6 + number % 10 * 0.05, 3) + "h," +
                     fixed(24.0 + number % 11, 2) + "\xF8) acc=" + fixed(2.0 + number % 6, 1) + "'";
  return first + "\r\n" + second + "\r\n";
}

void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A small 24-bit BMP of a dark sky with a bright streak.
std::string SnapshotBmp(int seed) {
  const int width = 96, height = 72, row = width * 3;
  std::string bmp = "BM";
  PutLe(bmp, 54 + row * height, 4);
  PutLe(bmp, 0, 4);
  PutLe(bmp, 54, 4);
  PutLe(bmp, 40, 4);
  PutLe(bmp, width, 4);
  PutLe(bmp, height, 4);
  PutLe(bmp, 1, 2);
  PutLe(bmp, 24, 2);
  for (int i = 0; i < 6; ++i) PutLe(bmp, 0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int streak = std::abs((x * (seed % 5 + 2) / 4 + seed * 7) % height - y);
      const int star = ((x * 31 + y * 17 + seed) % 97 == 0) ? 180 : 0;
      const int value = std::min(255, 12 + star + (streak < 2 ? 230 - streak * 80 : 0));
      for (int c = 0; c < 3; ++c) bmp += static_cast<char>(value);
    }
  }
  return bmp;
}

// What the upload script names besides the simulated tools: the ftp script,
// ncftpput's login file and IrfanView's program. The demo's runner never runs
// the upload script, so none of them is ever run or used to log in.
void LayOutUploadToolStandIns(const std::filesystem::path& c) {
  WriteDemoFile(c / "Vantrel" / "Script_DEMO1.txt",
                "demo\r\ndemo\r\nbinary\r\nput c:\\Vantrel\\upload\\DEMO150.jpg\r\n"
                "put c:\\Vantrel\\upload\\DEMO150.txt\r\nquit\r\n");
  WriteDemoFile(c / "Vantrel" / "login.cfg",
                "host upload.example.org\r\nuser demo\r\npass demo\r\n");
  for (const char* tool : {"Program Files/IrfanView/i_view32.exe", "Vantrel/sleep.exe",
                           "Vantrel/ftp.exe", "Vantrel/ncftpput.exe"})
    WriteDemoFile(c / tool,
                  "demo stand-in: never run (the demo's runner simulates the upload)\r\n");
}

}  // namespace

void WriteDemoFile(const std::filesystem::path& path, const std::string& bytes, bool executable) {
  try {
    HostFiles().CreateFolders(path.parent_path());
    const auto file = HostFiles().Open(path, FileMode::kWrite);
    file->Write(bytes);
    file->Close();
    if (executable) MakeExecutable(path);
  } catch (const std::exception& error) {
    throw StationError("demo: cannot write " + Utf8FromPath(path) + ": " + error.what());
  }
}

DemoStation LayOutDemoStation(const std::filesystem::path& directory, LocalTime startTime,
                              int meteors) {
  const auto c = AbsoluteHostPath(directory);
  FixedDateTimeText text;
  const std::string night = ComputeNightDates(startTime, text).nightDate;
  const auto nightDirectory = c / "metrec" / "data" / night;
  HostFiles().CreateFolders(nightDirectory);
  HostFiles().CreateFolders(c / "Vantrel" / "upload");
  WriteDemoFile(c / "Vantrel" / "Vantrel_init.txt", "DEMO1\r\n");
  WriteDemoFile(c / "Vantrel" / "Vantrel.ini",
                "[Upload]\r\nFtpHost=upload.example.org\r\nCatchUp=1\r\n"
                "[Station]\r\nJournal=1\r\nReport=1\r\n");
  const std::string logHead = "MetRec V5.2 log file\r\nStart of observation at " +
                              Clock(ToCivil(startTime).hour * 3600) + "\r\n";
  WriteDemoFile(c / "metrec" / "Metrec.log", logHead);
  // A copy from before the station started: the first upload tick reads it
  // even where the log-copy script is slow to start (cmd under Wine).
  WriteDemoFile(c / "metrec" / "metrec2.log", logHead);
  LayOutUploadToolStandIns(c);

  // What MetRec will log and store during the demo, one meteor per log copy.
  // The log copy of the k-th upload tick (k x 120 s after the start) brings
  // the k-th meteor, logged some seconds to a minute and a half before it: a
  // meteor is never later than the station's clock.
  const auto pending = c / "demo" / "pending";
  const CivilFields start = ToCivil(startTime);
  const int startSecond = start.hour * 3600 + start.minute * 60 + start.second;
  for (int number = 1; number <= meteors; ++number) {
    const std::string name = Digits(number, 4);
    const int second = startSecond + 120 * number - (20 + number * 37 % 90);
    std::string digits = Clock(second);
    digits.erase(std::remove(digits.begin(), digits.end(), ':'), digits.end());
    WriteDemoFile(pending / (name + ".log"), Entry(number, second));
    WriteDemoFile(pending / (name + ".bmp"), SnapshotBmp(number));
    WriteDemoFile(pending / (name + ".name"), digits + ".bmp");
    // When MetRec logs it, by the station's clock: the log copy brings it no sooner.
    WriteDemoFile(pending / (name + ".at"),
                  LocalTimeText(startTime + std::chrono::seconds(second - startSecond)) + "\n");
  }

  return {c, WriteDemoScripts({c, pending, nightDirectory})};
}

}  // namespace vantrel
