/*
 * Finds the running executable's folder through /proc/self/exe, to start a program beside it or to
 * return the folder itself.
 */
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <filesystem>

#include "platform/sibling_program.h"

namespace vantrel {

std::string ReplaceWithSiblingProgram(const std::string& name,
                                      const std::vector<std::string>& arguments) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "this program's own path cannot be read: " + ec.message();
  const std::string program = (self.parent_path() / name).string();
  std::vector<std::string> args = arguments;
  // An empty list gets one element, since front() below needs one to overwrite.
  if (args.empty()) args.emplace_back();
  args.front() = program;
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until execv has read
  // them.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  return program + ": " + std::generic_category().message(errno);
}

std::filesystem::path ThisProgramsFolder() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

}  // namespace vantrel
