#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_opener.h"
#include "platform/station_error.h"

namespace vantrel {

// Reads a single-byte text file line by line. A line ends at a line feed; a
// carriage return anywhere in a line is dropped; a Ctrl-Z byte ends the file;
// reading past the end gives an empty line. Bytes are never transcoded.
// On Windows the file is shared for reading only.
class TextReader {
 public:
  TextReader(FileOpener& files, const std::filesystem::path& hostPath);  // throws InOutError
  // One that throws FileTooLarge once the file is found to hold more than
  // `limit` bytes, having read no more than that: memory and time stay
  // bounded, whatever the file. The refusal names it `shownName` and its
  // kind `what` ("a night's log").
  TextReader(FileOpener& files, const std::filesystem::path& hostPath, std::uint64_t limit,
             std::string shownName, std::string what);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool Eof();
  std::string ReadLine();
  // Reads the next line into `line`, reusing its storage.
  void ReadLine(std::string& line);
  // The next line's bytes as they stand in the file, carriage returns
  // included, valid until the next read. Empty past the end.
  std::string_view ReadRawLine();
  // The next raw line that holds byte `c`, skipping those that do not; empty
  // when no line is left. As ReadRawLine, valid until the next read.
  std::string_view ReadRawLineWith(char c);
  // Whether the last line read ended with a line feed: false for a line that
  // the end of the file (or a Ctrl-Z) cut, and past the end.
  bool LastLineEnded() const { return lastLineEnded_; }
  // Where a Ctrl-Z ended the file early, when bytes follow it: what comes
  // after is never read.
  std::optional<std::uint64_t> CtrlZWithTextAfter() const { return ctrlZWithTextAfter_; }

 private:
  bool Fill();

  std::uint64_t limit_ = 0;  // none when 0
  std::string shownName_, what_;
  std::unique_ptr<OpenFile> file_;
  std::vector<char> buffer_;
  std::string spill_;  // a line that crosses the end of the buffer
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool lastLineEnded_ = false;
  bool ended_ = false;          // no more bytes to read: end of file, or a Ctrl-Z was read
  std::uint64_t consumed_ = 0;  // bytes read before the buffer's
  std::optional<std::uint64_t> ctrlZWithTextAfter_;
};

// Drops every carriage return from a raw line.
void RemoveCarriageReturns(std::string_view raw, std::string& line);

// Creates (or replaces) a text file and writes lines ended by CR LF.
class TextWriter {
 public:
  TextWriter(FileOpener& files, const std::filesystem::path& hostPath);  // throws InOutError
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void WriteLine(const std::string& line);
  // Hands what was written to the system; throws when it could not be written.
  void Flush();
  // Hands what was written to the disk itself: it outlasts a power cut.
  void Sync();
  void Close();  // throws when the data could not be written

 private:
  std::unique_ptr<OpenFile> file_;
};

// A file that holds more than a file of its kind ever does (a status file of
// gigabytes): refused, unread beyond its limit.
class FileTooLarge : public StationError {
 public:
  using StationError::StationError;
};

// The whole content of a file, byte for byte; nothing when it is missing.
// Throws InOutError when it is there but cannot be read (held open by
// another program, access denied), FileTooLarge when it holds more than
// `limit` bytes: "C:\...\FILE holds more than 1 MB, more than such a file
// ever does; it is not read".
std::optional<std::string> ReadFileBytes(FileOpener& files, const std::filesystem::path& hostPath,
                                         std::size_t limit);

// The limits of the station's own files.
inline constexpr std::size_t kSmallFileLimit = std::size_t{64} * 1024;  // login, scripts, marks
inline constexpr std::size_t kSettingsFileLimit =
    std::size_t{1024} * 1024;  // Vantrel.ini, the status
inline constexpr std::size_t kNightFileLimit = std::size_t{64} * 1024 * 1024;  // the ledger
inline constexpr std::size_t kSnapshotFileLimit =
    std::size_t{16} * 1024 * 1024;  // a snapshot of MetRec

// Adds `bytes` to the end of a file, creating it. Throws InOutError.
void AppendToFile(FileOpener& files, const std::filesystem::path& hostPath, std::string_view bytes);

// The first line of a text file ("" for an empty file).
std::string ReadFirstLine(FileOpener& files, const std::filesystem::path& hostPath);

}  // namespace vantrel
