/*
 * Gathers the passwords that the upload tools use and masks them in text. UploadPasswords reads
 * both source files afresh at each call and keeps nothing, so a changed password counts at the
 * next call; its list is what WithoutSecrets takes. A source that gives no password does not keep
 * the other from being read.
 */
#include "console/pipeline/upload_passwords.h"

#include "console/pipeline/upload_check.h"
#include "platform/text/shown_text.h"
#include "platform/text_file.h"
#include "publish/upload_names.h"

namespace vantrel {
namespace {

std::optional<std::string> Bytes(FileSystem& files, const std::string& path) {
  try {
    return ReadFileBytes(files, files.HostPath(path), kSmallFileLimit);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The second line of a text, without its line end and the blanks around it.
std::string SecondLine(const std::string& text) {
  const auto first = text.find('\n');
  if (first == std::string::npos) return "";
  // In "a\n pw \r\nb" the first '\n' is at 1 and the next at 7, so five characters, " pw \r", are
  // cut out and trimmed to "pw". Without a second '\n' the count becomes huge and substr takes the
  // rest.
  std::string line = text.substr(first + 1, text.find('\n', first + 1) - first - 1);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  const auto start = line.find_first_not_of(" \t");
  return start == std::string::npos ? "" : line.substr(start);
}

}  // namespace

std::vector<std::string> UploadPasswords(FileSystem& files, const std::string& station) {
  std::vector<std::string> passwords;
  if (const auto login = Bytes(files, kLoginFile)) {
    if (const auto parsed = ParseLoginFile(*login); parsed && !parsed->password.empty())
      passwords.push_back(parsed->password);
  }
  if (const auto script = Bytes(files, FtpScriptPath(station))) {
    if (std::string password = SecondLine(*script); !password.empty())
      passwords.push_back(std::move(password));
  }
  return passwords;
}

std::string WithoutSecrets(std::string text, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) text = WithoutSecret(std::move(text), secret);
  return text;
}

}  // namespace vantrel
