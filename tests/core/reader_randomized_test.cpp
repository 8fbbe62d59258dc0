// The reader and the scan against plain byte-by-byte versions of their rules,
// on random files that cross the reader's buffer.
#include <gtest/gtest.h>

#include <random>

#include "meteorlog/meteor_scan.h"
#include "meteorlog/read_metrec_log.h"
#include "platform/text_file.h"
#include "support/plain_rules.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

using testing::PlainLines;
using testing::PlainScan;

std::string RandomLog(std::mt19937& random, std::size_t size) {
  const std::vector<std::string> pieces = {"01:09:37 Meteor #",
                                           "Meteor #",
                                           "#",
                                           " at",
                                           "\r",
                                           "\r\n",
                                           "\n",
                                           "\n",
                                           "\n",
                                           "frames=3 d",
                                           "0123456789",
                                           "shower=SPO br",
                                           "         ",
                                           "Mete\ror #",
                                           "x",
                                           "17"};
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> number(1, 400);
  std::string log;
  while (log.size() < size) {
    const std::string& piece = pieces[pick(random)];
    log += piece;
    if (piece.ends_with("Meteor #")) {
      log += std::to_string(number(random));
      if (random() % 2 == 0) log += " at (0.1,0.2) frames=3 d\r\n";
    }
  }
  return log;
}

TEST(ReaderRandomized, LinesAndScanMatchThePlainRules) {
  std::mt19937 random(20261215);
  testing::TempDrive drive;
  int foundRounds = 0;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Small files, and files that run past the reader's 256-KiB buffer.
    const std::size_t size = round % 3 == 0 ? 600 : 300000 + random() % 300000;
    std::string bytes = RandomLog(random, size);
    // An entry whose first line runs across the end of the reader's first buffer.
    if (size > 262144) bytes.insert(262144 - 12, "\n01:09:37 Meteor #999 at x\r\n");
    // Now and then a Ctrl-Z late in the file.
    if (round % 4 == 1) bytes.insert(bytes.size() - bytes.size() / 10, "\x1a");
    const auto path = drive.Write("log.txt", bytes);
    const auto expected = PlainLines(bytes);

    TextReader reader(HostFiles(), path);
    std::vector<std::string> lines;
    while (!reader.Eof()) lines.push_back(reader.ReadLine());
    ASSERT_EQ(lines, expected);

    // An entry number of the file, when it has entries.
    std::vector<std::string> numbers;
    PlainScan(expected, [&](const std::string& n) {
      numbers.push_back(n);
      return false;
    });
    // Every entry, as the scan passes it by.
    std::vector<std::string> passed;
    TextReader all(HostFiles(), path);
    EXPECT_FALSE(FindNextMeteor(all, [&](const std::string& n, std::string_view) {
      passed.push_back(n);
      return false;
    }));
    EXPECT_EQ(passed, numbers);

    const std::string wanted = numbers.empty() ? "1" : numbers[random() % numbers.size()];
    const auto accept = [&](const std::string& n) { return n == wanted; };
    const auto plain = PlainScan(expected, accept);
    TextReader log(HostFiles(), path);
    const auto found =
        FindNextMeteor(log, [&](const std::string& n, std::string_view) { return accept(n); });
    ASSERT_EQ(found.has_value(), plain.has_value()) << wanted;
    if (!found) continue;
    ++foundRounds;
    EXPECT_EQ(found->number, plain->number);
    EXPECT_EQ(found->line, plain->line);
    EXPECT_EQ(log.ReadLine(), plain->second);
  }
  EXPECT_GT(foundRounds, 12);  // the scan is compared on entries it finds, not only on misses
}

}  // namespace
}  // namespace vantrel
