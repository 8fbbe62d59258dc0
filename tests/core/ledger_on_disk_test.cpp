// The night's ledger on a disk that loses power: a line cut short is never
// continued, and a new file, or one renamed into place, is in its folder on
// the disk before the station goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/records/ledger_summary.h"
#include "console/records/publication_ledger.h"
#include "platform/atomic_file.h"
#include "platform/text_file.h"
#include "support/memory_file_system.h"
#include "support/metrec_log.h"

namespace vantrel {
namespace {

LedgerEntry Entry(const std::string& clock, LedgerStep step, const std::string& detail) {
  MeteorRecord meteor =
      ParseMeteorEntry("7", testing::SporadicEntry(7, "01:02:03").substr(0, 40), "");
  meteor.timeDigits = "010203";
  return {clock, step, meteor, detail};
}

// Whatever part of its last line a power cut left, the next line stands
// alone, and the night's ledger reads whole, with nothing damaged.
TEST(PublicationLedger, ALineCutShortIsCutBackBeforeTheNextIsWritten) {
  const LedgerEntry first = Entry("01:02:03", LedgerStep::kIntended, "");
  const LedgerEntry torn =
      Entry("01:02:04", LedgerStep::kLaunched, "process 42, started 2026-12-14 01:02:04");
  const LedgerEntry next = Entry("01:03:00", LedgerStep::kEnded, "");
  const std::string whole = LedgerLineText(first) + "\r\n";
  const std::string tornLine = LedgerLineText(torn) + "\r\n";
  for (std::size_t kept = 0; kept < tornLine.size(); ++kept) {
    SCOPED_TRACE(kept);
    testing::MemoryFileSystem disk;
    disk.CreateFolders(disk.HostPath("C:\\Vantrel\\journal"));
    AppendToFile(disk, disk.HostPath(LedgerPath("20261214")), whole + tornLine.substr(0, kept));
    PublicationLedger ledger(disk);
    EXPECT_EQ(ledger.Append("20261214", next), kept);
    const std::string nextLine = LedgerLineText(next) + "\r\n";
    EXPECT_EQ(ReadFileBytes(disk, disk.HostPath(LedgerPath("20261214")), kNightFileLimit),
              whole + nextLine);
    const auto read = ledger.Read("20261214");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entries.size(), 2u);
    EXPECT_TRUE(read->damagedLines.empty());
    EXPECT_EQ(ledger.Append("20261214", next), 0u);
  }
}

// What the ledger owes: a meteor whose last check found it missing, or whose
// publication failed, until it is intended again or found on the server.
TEST(PublicationLedger, OwesAPublicationToAMeteorFoundMissingOrFailed) {
  const auto owedAfter = [](const std::vector<std::pair<LedgerStep, std::string>>& steps) {
    std::vector<LedgerEntry> entries;
    for (const auto& [step, detail] : steps) entries.push_back(Entry("01:02:03", step, detail));
    const LedgerSummary summary = SummarizeLedger(entries);
    const auto misses = summary.misses.Misses().find("7 010203");
    return std::pair{summary.owed.size(),
                     misses == summary.misses.Misses().end() ? 0 : misses->second};
  };
  using S = LedgerStep;
  const std::string missing = "not on the server: HUBU150.txt is missing on ftp.net";
  const std::string down = "not on the server: cannot connect to ftp.net (refused)";
  EXPECT_EQ(owedAfter({{S::kIntended, ""}, {S::kLaunched, "process 1"}, {S::kChecked, missing}}),
            (std::pair<std::size_t, int>{1, 1}));
  EXPECT_EQ(owedAfter({{S::kIntended, ""}, {S::kChecked, missing}, {S::kIntended, ""}}),
            (std::pair<std::size_t, int>{0, 1}));
  EXPECT_EQ(owedAfter({{S::kIntended, ""}, {S::kChecked, down}}),
            (std::pair<std::size_t, int>{1, 0}));
  // Found there, its tries start again.
  EXPECT_EQ(owedAfter({{S::kIntended, ""}, {S::kChecked, missing}, {S::kChecked, "on the server"}}),
            (std::pair<std::size_t, int>{0, 0}));
  EXPECT_EQ(owedAfter({{S::kIntended, ""}, {S::kFailed, "Disk full"}}),
            (std::pair<std::size_t, int>{1, 0}));
  EXPECT_EQ(owedAfter({{S::kIntended, ""}, {S::kChecked, "not checked: no login"}}),
            (std::pair<std::size_t, int>{0, 0}));
  // A launch that a restart could not tell, found missing, costs no try:
  // however often a station is stopped there, the meteor is never given up.
  const std::string unknown = std::string(kLaunchNotKnown) + ": the upload check tells";
  std::vector<std::pair<LedgerStep, std::string>> unknownThrice;
  for (int stop = 0; stop < 3; ++stop)
    for (const auto& step : std::vector<std::pair<LedgerStep, std::string>>{
             {S::kIntended, ""}, {S::kLaunched, unknown}, {S::kChecked, missing}})
      unknownThrice.push_back(step);
  EXPECT_EQ(owedAfter(unknownThrice), (std::pair<std::size_t, int>{1, 0}));
}

// A disk that records the changes to its folders.
class RecordingDisk : public testing::MemoryFileSystem {
 public:
  std::unique_ptr<OpenFile> Open(const std::filesystem::path& hostPath, FileMode mode) override {
    if (mode != FileMode::kRead) done.push_back("write " + hostPath.filename().string());
    return MemoryFileSystem::Open(hostPath, mode);
  }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    done.push_back("rename " + from.filename().string() + " " + to.filename().string());
    MemoryFileSystem::Rename(from, to);
  }
  void SyncFolder(const std::filesystem::path& hostFolder) override {
    done.push_back("sync folder " + hostFolder.filename().string());
    MemoryFileSystem::SyncFolder(hostFolder);
  }
  std::vector<std::string> done;
};

// The journal folder made for the first ledger lasts too: its own folder is synced.
TEST(PublicationLedger, ANewFileAndAFileRenamedIntoPlaceHaveTheirFolderSynced) {
  RecordingDisk disk;
  PublicationLedger ledger(disk);
  ledger.Append("20261214", Entry("01:02:03", LedgerStep::kIntended, ""));
  ledger.Append("20261214", Entry("01:02:04", LedgerStep::kFailed, "why"));
  ledger.Append("20261215", Entry("20:02:04", LedgerStep::kIntended, ""));
  EXPECT_EQ(disk.done, (std::vector<std::string>{"write 20261214.ledger", "sync folder journal",
                                                 "sync folder Vantrel", "write 20261214.ledger",
                                                 "write 20261215.ledger", "sync folder journal"}));
  disk.CreateFolders(disk.HostPath("C:\\Vantrel"));
  disk.done.clear();
  WriteFileAtomically(disk, disk.HostPath("C:\\Vantrel\\Vantrel.state"), "state\r\n");
  EXPECT_EQ(disk.done, (std::vector<std::string>{"write Vantrel.state.new",
                                                 "rename Vantrel.state.new Vantrel.state",
                                                 "sync folder Vantrel"}));
}

}  // namespace
}  // namespace vantrel
