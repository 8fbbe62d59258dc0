// The reader and the scan on a real file against the plain byte-by-byte rules.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "meteorlog/meteor_scan.h"
#include "platform/file_system.h"
#include "platform/text_file.h"
#include "support/plain_rules.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// One file for the whole run, removed at its end.
struct LogFileOfRun {
  // The random number in the name keeps fuzzing processes that run at once from overwriting each
  // other's file.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("vantrel-fuzz-scan-" + std::to_string(std::random_device()()));
  ~LogFileOfRun() {
    // With an error code, a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

// The file's name is made on the first call and kept for later inputs; std::abort skips the
// destructor, so a failing input stays on disk.
const std::filesystem::path& LogFile() {
  static const LogFileOfRun file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The unnamed stream closes at the end of this statement, so the bytes are written out before
  // the reader opens the file.
  std::ofstream(LogFile(), std::ios::binary | std::ios::trunc) << bytes;
  const auto expected = vantrel::testing::PlainLines(bytes);

  vantrel::TextReader reader(vantrel::HostFiles(), LogFile());
  std::vector<std::string> lines;
  while (!reader.Eof()) lines.push_back(reader.ReadLine());
  Check(lines == expected);

  // The last entry of the file is the one looked for.
  std::string wanted;
  // Refusing each entry drives the scan on, so `wanted` keeps the last number, or stays empty
  // where there is none.
  vantrel::testing::PlainScan(expected, [&](const std::string& n) {
    wanted = n;
    return false;
  });
  const auto accept = [&](const std::string& n) { return !wanted.empty() && n == wanted; };
  const auto plain = vantrel::testing::PlainScan(expected, accept);
  vantrel::TextReader log(vantrel::HostFiles(), LogFile());
  const auto found = vantrel::FindNextMeteor(
      log, [&](const std::string& n, std::string_view) { return accept(n); });
  Check(found.has_value() == plain.has_value());
  if (found) {
    Check(found->number == plain->number && found->line == plain->line);
    // The scan must leave the reader just before the entry's second line.
    Check(log.ReadLine() == plain->second);
  }
  return 0;
}
