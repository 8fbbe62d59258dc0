// Power cuts at every change a night makes to the disk: the station started
// again on each state the disk may then hold gets every meteor to the server
// once, with its own snippet and image, and never runs two upload scripts at
// once. The night has an upload that never arrives (a check that finds it
// missing, and a retry) and a restart of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/metrec_log.h"
#include "support/virtual_station.h"

namespace vantrel {
namespace {

using testing::MemoryFileSystem;
using testing::VirtualStation;

constexpr int kMeteors = 3;
constexpr const char* kUploadScriptPath = "C:\\Vantrel\\FTP_Sidral.bat";

StationSettings KitSettings() {
  StationSettings settings;
  settings.resume = settings.followLogRestart = settings.catchUp = settings.journal = true;
  settings.report = settings.verifyUpload = true;
  return settings;
}

// MetRec's time of meteor n, as the snapshot's name has it.
std::string SnapshotDigits(int n) {
  return "20" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "00";
}

// What has happened outside the station's disk: the uploads that the
// scripts sent, and the server they sent to.
struct World {
  struct Upload {
    std::string snapshot;  // the digits of the snapshot the script converted
    int meteor = 0;        // the meteor its snippet names; 0: no snippet
    bool arrived = true;
  };
  std::vector<Upload> uploads;
  std::size_t lostUpload = 2;  // the upload (from 1) whose files never reach the server
  std::map<std::string, std::string> files, times;
  int overlaps = 0;
};

// The upload script, run at its launch as a whole: sends the snippet of the
// upload folder and the snapshot that its first line copies, then empties
// the folder as its last line does. A power cut kills it with the station.
void RunScriptsInto(VirtualStation& station, World& world) {
  station.launcher.runsForMs[kUploadScriptPath] = 12000;
  station.launcher.onLaunch = [&station, &world](const std::string& path) {
    if (path != kUploadScriptPath) return;
    if (station.launcher.FindRunning(kUploadScriptPath) != 0) ++world.overlaps;
    auto& files = station.fileSystem;
    const auto script =
        ReadFileBytes(files, files.HostPath(kUploadScriptPath), kSmallFileLimit).value_or("");
    const std::size_t bmp = script.find(".bmp ");
    World::Upload upload;
    if (bmp != std::string::npos && bmp >= 6) upload.snapshot = script.substr(bmp - 6, 6);
    const auto snippetPath = files.HostPath("C:\\Vantrel\\upload\\HUBU150.txt");
    const auto snippet = ReadFileBytes(files, snippetPath, kSmallFileLimit);
    if (snippet) {
      const std::size_t at = snippet->find("Meteor ");
      if (at != std::string::npos) upload.meteor = std::atoi(snippet->c_str() + at + 7);
    }
    upload.arrived = world.uploads.size() + 1 != world.lostUpload;
    if (upload.arrived) {
      if (snippet) world.files["HUBU150.txt"] = *snippet;
      world.files["HUBU150.jpg"] = "JPEG of " + upload.snapshot;
      char time[32];
      std::snprintf(time, sizeof time, "20261214%06zu", world.uploads.size() + 1);
      world.times["HUBU150.txt"] = world.times["HUBU150.jpg"] = time;
    }
    world.uploads.push_back(upload);
    station.ftp.files = world.files;
    station.ftp.times = world.times;
    files.Remove(snippetPath);
  };
}

std::string Log() {
  std::string log = testing::LogHeader();
  for (int n = 1; n <= kMeteors; ++n)
    log += testing::SporadicEntry(n, "20:0" + std::to_string(n) + ":00");
  return log;
}

// The files that the station reads back when it starts.
bool ReadBack(const std::string& key) {
  if (key.starts_with("/drive-c/vantrel/journal/")) return key.find(".ledger") != std::string::npos;
  return key.starts_with("/drive-c/vantrel/");
}
bool IsLedger(const std::string& key) {
  return key.find(".ledger") != std::string::npos;
}

struct CrashPoint {
  std::int64_t atMs;
  World world;
  std::vector<MemoryFileSystem::Image> images;
};

// Runs `station` until every meteor is on the server, or an hour.
void RunNight(VirtualStation& station) {
  for (int minute = 0; minute < 60; ++minute) {
    station.RunFor(60000);
    if (station.form().Health().onServer >= kMeteors) return;
  }
}

void LayOut(VirtualStation& station) {
  station.LayOutStation("HUBU1");
  station.drive.MakeDir("metrec/data/20261214");
  station.drive.WriteMetRecLog(Log());
  station.drive.Write("Vantrel/login.cfg", "host ftp.station.net\r\nuser hubu\r\npass s3cret\r\n");
}

std::string Describe(const World& world) {
  std::string text;
  for (const auto& upload : world.uploads)
    text += " [" + upload.snapshot + " meteor " + std::to_string(upload.meteor) +
            (upload.arrived ? "" : ", lost") + "]";
  return text;
}

TEST(PowerCut, AtEveryChangeToTheDiskEachMeteorIsSentOnceWithItsOwnSnippetAndImage) {
  // The night as it goes without a cut; a crash point after each change.
  VirtualStation night(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", KitSettings());
  LayOut(night);
  World world;
  RunScriptsInto(night, world);
  night.powerCut.AllLasting();
  std::vector<CrashPoint> points;
  night.powerCut.onChange = [&] {
    points.push_back({night.NowMs(), world, night.powerCut.CrashImages(ReadBack, IsLedger)});
  };
  night.form().Start();
  night.RunFor(3 * 60000);
  ASSERT_EQ(world.uploads.size(), 2u) << Describe(world);
  night.Restart();
  RunNight(night);
  night.powerCut.onChange = nullptr;
  ASSERT_EQ(world.uploads.size(), static_cast<std::size_t>(kMeteors + 1)) << Describe(world);

  // Under the sanitizers, every few crash points (VANTREL_POWER_CUT_STRIDE).
  const char* strideText = std::getenv("VANTREL_POWER_CUT_STRIDE");
  const std::size_t stride =
      strideText ? std::max<std::size_t>(1, std::strtoul(strideText, nullptr, 10)) : 1;
  std::size_t states = 0;
  std::set<std::string> seen;
  for (std::size_t point = 0; point < points.size(); point += stride) {
    const CrashPoint& crash = points[point];
    for (const auto& image : crash.images) {
      std::string key = std::to_string(crash.world.uploads.size()) + "@";
      for (const auto& [path, entry] : image) key += path + "=" + entry.bytes + "\n";
      if (!seen.insert(key).second) continue;
      ++states;
      VirtualStation after(
          FromCivil(2026, 12, 14, 20, 0, 0) + std::chrono::milliseconds(crash.atMs),
          "ftp.station.net", KitSettings());
      after.drive.files().Import(image);
      World outcome = crash.world;
      after.ftp.files = outcome.files;
      after.ftp.times = outcome.times;
      RunScriptsInto(after, outcome);
      after.form().Start();
      RunNight(after);
      SCOPED_TRACE("a power cut at change " + std::to_string(point + 1) + " of " +
                   std::to_string(points.size()) + ", " + std::to_string(crash.atMs) +
                   " ms into the night; uploads:" + Describe(outcome));
      std::map<int, int> sent;
      for (const auto& upload : outcome.uploads) {
        if (upload.arrived) ++sent[upload.meteor];
        EXPECT_EQ(upload.snapshot, SnapshotDigits(upload.meteor)) << "another meteor's image";
      }
      for (int n = 1; n <= kMeteors; ++n) EXPECT_EQ(sent[n], 1) << "meteor " << n;
      EXPECT_EQ(outcome.overlaps, 0);
      if (HasFailure()) {
        for (const auto& [path, entry] : image)
          if (ReadBack(path) && !entry.folder)
            std::printf("--- %s\n%s\n", path.c_str(), entry.bytes.c_str());
        for (const auto& note : after.view.notes) std::printf("note: %s\n", note.c_str());
        return;
      }
    }
  }
  std::printf("%zu crash points, %zu distinct states after a power cut\n", points.size(), states);
}

// Without the upload check, a restart between a meteor's intent and the
// record of its launch goes by the disk: the script is the meteor's and its
// snippet is gone. Both are on the disk itself before the script starts.
TEST(PowerCut, TheSnippetAndScriptOfALaunchOutlastACut) {
  StationSettings settings = KitSettings();
  settings.verifyUpload = false;
  VirtualStation station(FromCivil(2026, 12, 14, 20, 0, 0), "ftp.station.net", settings);
  LayOut(station);
  station.powerCut.AllLasting();
  int launches = 0;
  station.launcher.onLaunch = [&](const std::string& path) {
    if (path != kUploadScriptPath) return;
    ++launches;
    const auto every = [](const std::string&) { return true; };
    const auto none = [](const std::string&) { return false; };
    const auto allLost = station.powerCut.CrashImages(every, none).front();
    for (const char* key :
         {"/drive-c/vantrel/ftp_sidral.bat", "/drive-c/vantrel/upload/hubu150.txt"}) {
      const auto kept = allLost.find(key);
      ASSERT_NE(kept, allLost.end()) << key;
      EXPECT_EQ(kept->second.bytes, station.drive.files().FileBytes(key)) << key;
    }
  };
  station.form().Start();
  station.RunFor(3 * 60000);
  EXPECT_GE(launches, 2);
}

}  // namespace
}  // namespace vantrel
