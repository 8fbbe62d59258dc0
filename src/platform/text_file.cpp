/*
 * Reads and writes text files through a FileOpener. TextReader takes the file a block at a time:
 * the bytes from pos_ to end_ are the unread part of buffer_, and Fill brings the next block once
 * they are used up. Raw lines come out as views into buffer_, or into spill_ when they cross
 * blocks; ReadLine copies them without carriage returns. ReadFileBytes instead gathers a whole
 * file under a size limit.
 */
#include "platform/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/io_errors.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

constexpr std::size_t kBufferSize = 1 << 18;
constexpr char kCtrlZ = '\x1a';

// The largest unit that divides the size evenly, so nothing is rounded: 65536 gives "64 KB", 1500
// gives "1500 bytes".
std::string SizeText(std::uint64_t bytes) {
  constexpr std::size_t kMegabyte = std::size_t{1024} * 1024;
  if (bytes % kMegabyte == 0) return std::to_string(bytes / kMegabyte) + " MB";
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

TextReader::TextReader(FileOpener& files, const std::filesystem::path& hostPath)
    : file_(files.Open(hostPath, FileMode::kRead)), buffer_(kBufferSize) {}

TextReader::TextReader(FileOpener& files, const std::filesystem::path& hostPath,
                       std::uint64_t limit, std::string shownName, std::string what)
    : limit_(limit),
      shownName_(std::move(shownName)),
      what_(std::move(what)),
      file_(files.Open(hostPath, FileMode::kRead)),
      buffer_(kBufferSize) {}

TextReader::~TextReader() = default;

// Replaces the whole buffer, so it may be called only when pos_ has reached end_. False means that
// no text is left.
bool TextReader::Fill() {
  pos_ = end_ = 0;
  if (ended_) return false;
  const std::size_t read = file_->Read(buffer_.data(), buffer_.size());
  if (read == 0) {
    ended_ = true;
    return false;
  }
  if (limit_ != 0 && consumed_ + read > limit_)
    throw FileTooLarge(shownName_ + " holds more than " + SizeText(limit_) +
                       ", more than " + what_ + " ever does; it is not read");
  end_ = read;
  if (const void* ctrlZ = std::memchr(buffer_.data(), kCtrlZ, read)) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - buffer_.data());
    ended_ = true;
    const bool moreInBuffer = end_ + 1 < read;
    char next;
    // When the Ctrl-Z is the block's last byte, one more byte is read to tell whether any follow.
    // consumed_ does not count this block yet, so the sum is the Ctrl-Z's place in the file: at
    // index 10 of a second full block, 262144 + 10 = 262154.
    if (moreInBuffer || file_->Read(&next, 1) == 1) ctrlZWithTextAfter_ = consumed_ + end_;
  }
  consumed_ += read;
  return end_ > 0;
}

// May read the next block over the old one, so a raw line taken earlier must not be used after it.
bool TextReader::Eof() {
  return pos_ == end_ && !Fill();
}

std::string_view TextReader::ReadRawLine() {
  lastLineEnded_ = false;
  if (pos_ == end_ && !Fill()) return {};
  const char* begin = buffer_.data() + pos_;
  const std::size_t available = end_ - pos_;
  if (const void* found = std::memchr(begin, '\n', available)) {
    const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - begin);
    pos_ += length + 1;
    lastLineEnded_ = true;
    return {begin, length};
  }
  // The next Fill overwrites the buffer, so the line's beginning is put aside first; a long line
  // may gather several blocks here.
  spill_.assign(begin, available);
  pos_ = end_;
  while (Fill()) {
    const char* chunk = buffer_.data();
    if (const void* found = std::memchr(chunk, '\n', end_)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - chunk);
      spill_.append(chunk, length);
      pos_ = length + 1;
      lastLineEnded_ = true;
      break;
    }
    spill_.append(chunk, end_);
    pos_ = end_;
  }
  return spill_;
}

namespace {

// Where the line that holds `at` begins, at `begin` or after a line feed.
const char* LineStart(const char* begin, const char* at) {
  const std::string_view before(begin, static_cast<std::size_t>(at - begin));
  const std::size_t feed = before.rfind('\n');
  return feed == std::string_view::npos ? begin : begin + feed + 1;
}

}  // namespace

// Lines are skipped a buffer at a time: only a line that holds the byte is split off.
std::string_view TextReader::ReadRawLineWith(char c) {
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      lastLineEnded_ = false;
      return {};
    }
    const char* begin = buffer_.data() + pos_;
    const std::size_t available = end_ - pos_;
    if (const void* found = std::memchr(begin, c, available)) {
      const char* start = LineStart(begin, static_cast<const char*>(found));
      pos_ += static_cast<std::size_t>(start - begin);
      return ReadRawLine();
    }
    // No line that ends in this buffer holds the byte. When the buffer's last byte is a line feed,
    // LineStart gives the end and the next block is fetched.
    pos_ += static_cast<std::size_t>(LineStart(begin, begin + available) - begin);
    if (pos_ == end_) continue;
    // The buffer ends inside a line, whose rest may hold the byte.
    const std::string_view line = ReadRawLine();
    if (!line.empty() && std::memchr(line.data(), c, line.size())) return line;
  }
}

std::string TextReader::ReadLine() {
  std::string line;
  ReadLine(line);
  return line;
}

void TextReader::ReadLine(std::string& line) {
  RemoveCarriageReturns(ReadRawLine(), line);
}

void RemoveCarriageReturns(std::string_view raw, std::string& line) {
  line.assign(raw);
  if (line.find('\r') != std::string::npos) std::erase(line, '\r');
}

TextWriter::TextWriter(FileOpener& files, const std::filesystem::path& hostPath)
    : file_(files.Open(hostPath, FileMode::kWrite)) {}

TextWriter::~TextWriter() = default;

// A line feed inside `line` goes out as it stands and is read back as a line's end.
void TextWriter::WriteLine(const std::string& line) {
  file_->Write(line);
  file_->Write("\r\n");
}

void TextWriter::Flush() {
  file_->Flush();
}

void TextWriter::Sync() {
  // Only what the system already has can be forced to the disk, so the flush comes first.
  file_->Flush();
  file_->Sync();
}

void TextWriter::Close() {
  file_->Close();
}


std::optional<std::string> ReadFileBytes(FileOpener& files, const std::filesystem::path& hostPath,
                                         std::size_t limit) {
  std::unique_ptr<OpenFile> file;
  try {
    file = files.Open(hostPath, FileMode::kRead);
  } catch (const InOutError& error) {
    // Only a missing file or folder counts as nothing; a locked file must not pass for an absent
    // one.
    if (error.code() == kFileNotFound || error.code() == kPathNotFound) return std::nullopt;
    throw;
  }
  std::string bytes;
  char buffer[1 << 14];
  for (std::size_t got; (got = file->Read(buffer, sizeof buffer)) > 0;) {
    // `bytes` never outgrows `limit`, so the difference cannot wrap below zero. With a limit of
    // 65536, four full buffers of 16384 pass and one more byte throws.
    if (got > limit - bytes.size())
      throw FileTooLarge(Utf8FromPath(hostPath) + " holds more than " + SizeText(limit) +
                         ", more than such a file ever does; it is not read");
    bytes.append(buffer, got);
  }
  return bytes;
}

void AppendToFile(FileOpener& files, const std::filesystem::path& hostPath,
                  std::string_view bytes) {
  const auto file = files.Open(hostPath, FileMode::kAppend);
  file->Write(bytes);
  // Closed by hand so that a late write error still throws to the caller.
  file->Close();
}

std::string ReadFirstLine(FileOpener& files, const std::filesystem::path& hostPath) {
  TextReader reader(files, hostPath);
  return reader.ReadLine();
}

}  // namespace vantrel
