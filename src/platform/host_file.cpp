/*
 * Wraps a C stdio stream as an OpenFile whose failures surface as InOutError. OpenHostFile gets
 * the stream from OpenStdioFile and hands it to a StdioFile, which owns it until Close() or
 * destruction; no other operation may follow Close().
 */
#include "platform/host_file.h"

#include <cerrno>
#include <utility>

#include "platform/io_errors.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

[[noreturn]] void Fail(int err) {
  // A stdio call may fail and leave errno at 0; EIO then stands in for it.
  throw MakeInOutError(CodeFromErrno(err ? err : EIO, true));
}

class StdioFile : public OpenFile {
 public:
  explicit StdioFile(std::FILE* file) : file_(file) {}
  ~StdioFile() override {
    if (file_) std::fclose(file_);
  }
  StdioFile(const StdioFile&) = delete;
  StdioFile& operator=(const StdioFile&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override {
    errno = 0;
    const std::size_t read = std::fread(buffer, 1, size, file_);
    // Bytes read before an error are returned first; the stream's error flag stays set, so a later
    // read that yields nothing throws.
    if (read == 0 && std::ferror(file_)) Fail(errno);
    return read;
  }
  void Write(std::string_view bytes) override {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail(errno);
  }
  void Flush() override {
    errno = 0;
    if (std::fflush(file_) != 0) Fail(errno);
  }
  void Sync() override {
    Flush();
    SyncFileToDisk(file_);
  }
  // The first failure is kept, whether the flush or the close found it.
  void Close() override {
    // Giving up the stream first makes a second Close() do nothing and keeps the destructor from
    // closing it again when Fail throws.
    std::FILE* file = std::exchange(file_, nullptr);
    if (!file) return;
    errno = 0;
    const bool flushed = std::fflush(file) == 0;
    // Saved here because fclose, which must run even after a failed flush, may change errno.
    const int flushError = errno;
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    if (!flushed) Fail(flushError);
    if (!closed) Fail(closeError);
  }

 private:
  std::FILE* file_;
};

}  // namespace

std::unique_ptr<OpenFile> OpenHostFile(const std::filesystem::path& hostPath, FileMode mode) {
  errno = 0;
  std::FILE* file = OpenStdioFile(hostPath, mode);
  if (!file) ThrowFromErrno(errno, Utf8FromPath(hostPath));
  return std::make_unique<StdioFile>(file);
}

}  // namespace vantrel
