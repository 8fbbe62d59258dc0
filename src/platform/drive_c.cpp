/*
 * Turns a Windows path into a host path below the folder that stands for drive C:.
 * DriveCComponents first reduces the path to plain names, then Resolve walks them down from the
 * root, and MatchEntry finds each one's spelling on the disk. Locate chooses the root.
 */
#include "platform/drive_c.h"

#include <vector>

#include "platform/drive_c_host.h"
#include "platform/environment.h"
#include "platform/text/ascii_case.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}

// The entry of `folder` named `name` in any letter case; `name` when none is.
std::string MatchEntry(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  if (HasCaseSensitiveEntry(folder, name)) return name;
  // An exact spelling must win before letter case is ignored: with "Data" and "data" in one
  // folder, a single loose pass would return whichever is listed first. A folder that cannot be
  // read ends both loops through `ec`, and the name comes back as given, so a path that does not
  // exist yet still resolves.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (Utf8FromPath(it->path().filename()) == name) return name;
  }
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string entry = Utf8FromPath(it->path().filename());
    if (EqualsIgnoreCase(entry, name)) return entry;
  }
  return name;
}

}  // namespace

std::vector<std::string> SplitPathComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

DriveC::DriveC(std::filesystem::path root) : root_(std::move(root)) {}

// For example, "..\log" in "C:\metrec\data" starts from metrec, data; ".." drops data, and log is
// added, giving metrec, log.
std::optional<std::vector<std::string>> DriveCComponents(const std::string& path,
                                                         const std::string& currentDirectory) {
  std::vector<std::string> components;
  std::string rest = path;
  if (HasDrive(path)) {
    if (LowerAscii(path[0]) != 'c') return std::nullopt;
    rest = path.substr(2);
  } else if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
    components = SplitPathComponents(HasDrive(currentDirectory) ? currentDirectory.substr(2) : "");
  }
  for (const std::string& part : SplitPathComponents(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      // At the root ".." has nothing to drop and is ignored: "c:\..\x" is "C:\x".
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(part);
  }
  return components;
}

std::optional<ResolvedPath> DriveC::Resolve(const std::string& path,
                                            const std::string& currentDirectory) const {
  if (root_.empty()) {
    // Nothing comes back where the host has no such drives; the walk below then goes on.
    if (auto onHost = ResolveOnHostDrives(path)) return onHost;
  }
  const auto components = DriveCComponents(path, currentDirectory);
  if (!components) return std::nullopt;
  ResolvedPath resolved{root_, "C:"};
  for (const std::string& component : *components) {
    // Looks in the folder as matched so far, so both forms carry the disk's spelling: "c:\METREC"
    // becomes "C:\metrec" if the folder is named so.
    const std::string name = MatchEntry(resolved.host, component);
    resolved.host /= PathFromUtf8(name);
    resolved.windows += "\\" + name;
  }
  // The loop puts a backslash before each name, so the bare root needs its own: "C:\", not "C:".
  if (components->empty()) resolved.windows += "\\";
  return resolved;
}

namespace {

// The scripts run from folders of their own: a relative drive would name
// another folder there.
std::filesystem::path Absolute(const std::filesystem::path& path) {
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  // Takes out "." and ".." by text alone, without following links; on an error the path stays as
  // given.
  return error ? path : absolute.lexically_normal();
}

}  // namespace

std::filesystem::path DriveC::Locate(const std::string& option) {
  if (!option.empty()) return Absolute(PathFromUtf8(option));
  // A variable set to nothing counts as not set.
  if (const std::string env = EnvironmentValue("VANTREL_DRIVE_C"); !env.empty())
    return Absolute(PathFromUtf8(env));
  return DefaultDriveCRoot();
}

}  // namespace vantrel
