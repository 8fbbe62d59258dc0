// The upload check against a server scripted by the input: its replies, the
// snippet it holds, its sizes, its time and its listing. "On the server" only
// with evidence (the snippet's very bytes, or, where reading is refused, its
// size, and its time where an earlier snippet had that size), and what the
// station keeps of the server's words holds no control byte and never the
// password.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/pipeline/upload_check.h"

namespace {

constexpr const char* kPassword = "pw";

struct Script {
  bool retrieveDone = false, snippetSizeDone = false, imageSizeDone = false, listDone = false;
  bool timeDone = false;
  std::string reply, snippet, time;
  std::uint64_t snippetSize = 0, imageSize = 0;
  std::vector<std::string> names;
};

class ScriptedServer : public vantrel::FtpConnection {
 public:
  // Keeps a reference, not a copy, so the script must outlive the server. The entry point declares
  // the script first for that reason.
  explicit ScriptedServer(const Script& script) : script_(script) {}
  void LogIn() override {}
  vantrel::FtpAnswer Retrieve(const std::string&, std::size_t, std::string& bytes) override {
    // A refused read leaves the caller's string as it was.
    if (script_.retrieveDone) bytes = script_.snippet;
    return {script_.retrieveDone, script_.reply};
  }
  vantrel::FtpAnswer Size(const std::string& name, std::uint64_t& size) override {
    const bool image = name.ends_with(".jpg");
    // The size is filled in even when the answer is a refusal, so a caller that uses it without
    // looking at the answer is caught below.
    size = image ? script_.imageSize : script_.snippetSize;
    return {image ? script_.imageSizeDone : script_.snippetSizeDone, script_.reply};
  }
  vantrel::FtpAnswer ModifiedTime(const std::string&, std::string& digits) override {
    if (script_.timeDone) digits = script_.time;
    return {script_.timeDone, script_.reply};
  }
  vantrel::FtpAnswer List(std::vector<std::string>& names) override {
    names = script_.names;
    return {script_.listDone, script_.reply};
  }
  vantrel::FtpAnswer Store(const std::string&, const std::string&) override {
    std::abort();  // the station's check never writes
  }
  vantrel::FtpAnswer Delete(const std::string&) override { std::abort(); }
  vantrel::FtpAnswer Rename(const std::string&, const std::string&) override { std::abort(); }
  void Cancel() override {}

 private:
  const Script& script_;
};

void CheckShown(const std::string& text) {
  if (text.find(kPassword) != std::string::npos) std::abort();
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative and count
  // as a control byte.
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  Script script;
  // The low five bits of the first byte decide which commands the server grants; the top three
  // shape the request further down.
  script.retrieveDone = data[0] & 1;
  script.snippetSizeDone = data[0] & 2;
  script.imageSizeDone = data[0] & 4;
  script.listDone = data[0] & 8;
  script.timeDone = data[0] & 16;
  // The request's snippet is 20 bytes long, so a byte of 20 here makes the sizes agree.
  script.snippetSize = data[1];
  script.imageSize = data[2] & 3;
  // The low two bits went to the image size. The other six give 0 to 63, and 60 to 63 wrap to 0 to
  // 3.
  const int second = (data[2] >> 2) % 60;
  // Padding keeps the time at 14 digits, so comparing the strings compares the times: second 7
  // gives "20261214200507".
  script.time = "202612142005" + std::string(second < 10 ? "0" : "") + std::to_string(second);
  // Takes the text up to the next '|', or all that is left when there is none. Each call on a
  // non-empty rest consumes at least one byte, so the loop over the names ends.
  const auto next = [&] {
    const std::size_t end = rest.find('|');
    const std::string part(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
  };
  // The password ends each reply, so any reply passed on unmasked trips CheckShown.
  script.reply = next() + kPassword;
  script.snippet = next();
  while (!rest.empty()) script.names.push_back(next());

  vantrel::UploadCheckRequest request;
  request.account = {"ftp.net", 21, "hubu", kPassword};
  request.station = "HUBU1";
  request.snippet = "document.write('x');";
  const bool sameSizeBefore = data[0] & 32;
  // Also 20 bytes long, so size alone cannot tell the two snippets apart.
  if (sameSizeBefore) request.earlierSnippets = {{"document.write('y');", "1"}};
  if (data[0] & 64) request.earlierSnippetTime = "20261214200530";
  if (data[0] & 128) request.uploadBeganUtc = "20261214200520";
  ScriptedServer server(script);
  const auto outcome = vantrel::CheckUploadOnServer(server, request);
  CheckShown(outcome.reason);
  CheckShown(outcome.readRefused);
  // Only this verdict needs proof; any other outcome passes once its texts are checked.
  if (outcome.verdict == vantrel::UploadCheckOutcome::Verdict::kOnServer) {
    const bool snippetShown =
        script.retrieveDone
            ? script.snippet == request.snippet
            : script.snippetSizeDone && script.snippetSize == request.snippet.size();
    if (!snippetShown || !script.imageSizeDone || script.imageSize == 0) std::abort();
    // Later than the earlier snippet is strict, since an equal time may be that same file; the
    // upload's start is inclusive. With both set, second 20 fails the first test but passes the
    // second.
    const bool timeShown =
        script.timeDone &&
        ((!request.earlierSnippetTime.empty() && script.time > request.earlierSnippetTime) ||
         (!request.uploadBeganUtc.empty() && script.time >= request.uploadBeganUtc));
    if (!script.retrieveDone && sameSizeBefore && !timeShown) std::abort();
  }
  return 0;
}
