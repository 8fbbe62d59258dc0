#include "platform/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/io_errors.h"
#include "platform/text_encoding.h"

namespace vantrel {
namespace {

constexpr std::size_t kBufferSize = 1 << 18;
constexpr char kCtrlZ = '\x1a';

std::FILE* OpenFile(FileOpener& files, const std::filesystem::path& hostPath, FileMode mode) {
  errno = 0;
  std::FILE* file = files.Open(hostPath, mode);
  if (!file) ThrowFromErrno(errno, Utf8FromPath(hostPath));
  return file;
}

}  // namespace

TextReader::TextReader(FileOpener& files, const std::filesystem::path& hostPath)
    : file_(OpenFile(files, hostPath, FileMode::kRead)), buffer_(kBufferSize) {
  std::error_code ec;
  if (std::filesystem::is_directory(hostPath, ec)) {
    std::fclose(file_);
    throw MakeInOutError(kAccessDenied);
  }
}

TextReader::~TextReader() {
  std::fclose(file_);
}

bool TextReader::Fill() {
  pos_ = end_ = 0;
  if (ended_) return false;
  const std::size_t read = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (read == 0) {
    if (std::ferror(file_)) throw MakeInOutError(CodeFromErrno(errno ? errno : EIO, true));
    ended_ = true;
    return false;
  }
  end_ = read;
  if (const void* ctrlZ = std::memchr(buffer_.data(), kCtrlZ, read)) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - buffer_.data());
    ended_ = true;
    const bool moreInBuffer = end_ + 1 < read;
    if (moreInBuffer || std::fgetc(file_) != EOF) ctrlZWithTextAfter_ = consumed_ + end_;
  }
  consumed_ += read;
  return end_ > 0;
}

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
#ifdef __GLIBC__
  const void* feed = memrchr(begin, '\n', static_cast<std::size_t>(at - begin));
  return feed ? static_cast<const char*>(feed) + 1 : begin;
#else
  while (at > begin && at[-1] != '\n') --at;
  return at;
#endif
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
    : file_(OpenFile(files, hostPath, FileMode::kWrite)) {}

TextWriter::~TextWriter() {
  if (file_) std::fclose(file_);
}

void TextWriter::WriteLine(const std::string& line) {
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
      std::fwrite("\r\n", 1, 2, file_) != 2) {
    throw MakeInOutError(CodeFromErrno(errno ? errno : EIO, true));
  }
}

void TextWriter::Flush() {
  errno = 0;
  if (std::fflush(file_) != 0) throw MakeInOutError(CodeFromErrno(errno ? errno : EIO, true));
}

void TextWriter::Close() {
  std::FILE* file = file_;
  file_ = nullptr;
  errno = 0;
  const bool flushed = std::fflush(file) == 0;
  const int flushErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!flushed || !closed) throw MakeInOutError(CodeFromErrno(flushErrno ? flushErrno : EIO, true));
}

std::optional<std::string> ReadFileBytes(FileOpener& files, const std::filesystem::path& hostPath) {
  std::FILE* file = nullptr;
  try {
    file = OpenFile(files, hostPath, FileMode::kRead);
  } catch (const InOutError& error) {
    if (error.code() == kFileNotFound || error.code() == kPathNotFound) return std::nullopt;
    throw;
  }
  std::string bytes;
  char buffer[1 << 14];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.append(buffer, got);
  const int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (error != 0) ThrowFromErrno(error, Utf8FromPath(hostPath));
  return bytes;
}

void AppendToFile(FileOpener& files, const std::filesystem::path& hostPath,
                  std::string_view bytes) {
  std::FILE* file = OpenFile(files, hostPath, FileMode::kAppend);
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) throw MakeInOutError(CodeFromErrno(writeError ? writeError : EIO, true));
}

std::string ReadFirstLine(FileOpener& files, const std::filesystem::path& hostPath) {
  TextReader reader(files, hostPath);
  return reader.ReadLine();
}

}  // namespace vantrel
