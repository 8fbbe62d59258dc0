#include <windows.h>
// After windows.h:
#include <aclapi.h>

#include <vector>

#include "platform/private_folder.h"
#include "platform/text/text_encoding.h"

namespace vantrel {
namespace {

std::string WhyNot(DWORD error) {
  if (error == ERROR_ACCESS_DENIED)
    return "this account may not change its rights (the administrator who made it can)";
  // FormatMessageW allocates this buffer itself, so it goes back through LocalFree; a length of 0
  // leaves only the number to report.
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string words = length ? Utf8FromWide(std::wstring(text, length)) : std::string();
  if (text) LocalFree(text);
  // The message's closing full stop and line break go, so that the error number can follow in the
  // same sentence.
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.'))
    words.pop_back();
  return (words.empty() ? std::string("Windows error") : words + ", error") + " " +
         std::to_string(error);
}

// The user of this process's token: under an elevated installer, the
// account that approved the prompt.
std::vector<BYTE> TokenUser() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  // This first call has no buffer and only asks for the size that the token's user needs.
  GetTokenInformation(token, ::TokenUser, nullptr, 0, &size);
  std::vector<BYTE> user(size);
  if (size == 0 || !GetTokenInformation(token, ::TokenUser, user.data(), size, &size)) user.clear();
  CloseHandle(token);
  return user;
}

std::vector<BYTE> WellKnownSid(WELL_KNOWN_SID_TYPE type) {
  DWORD size = SECURITY_MAX_SID_SIZE;
  std::vector<BYTE> sid(size);
  if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
  sid.resize(size);
  return sid;
}

}  // namespace

// A DACL of its own, not inherited from the drive's (which lets every user
// read), with full control for the token's user, SYSTEM and the
// administrators, inherited by all that is in the folder.
std::optional<std::string> KeepFolderPrivate(const std::filesystem::path& folder) {
  const std::vector<BYTE> user = TokenUser();
  const std::vector<BYTE> system = WellKnownSid(WinLocalSystemSid);
  const std::vector<BYTE> administrators = WellKnownSid(WinBuiltinAdministratorsSid);
  if (user.empty() || system.empty() || administrators.empty()) return WhyNot(GetLastError());
  // These pointers lead into the three vectors above, which must stay alive and unchanged until
  // the ACL is built.
  PSID sids[] = {reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid,
                 const_cast<BYTE*>(system.data()), const_cast<BYTE*>(administrators.data())};
  EXPLICIT_ACCESSW entries[3] = {};
  for (int i = 0; i < 3; ++i) {
    entries[i].grfAccessPermissions = FILE_ALL_ACCESS;
    entries[i].grfAccessMode = SET_ACCESS;
    entries[i].grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    entries[i].Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entries[i].Trustee.ptstrName = static_cast<LPWSTR>(sids[i]);
  }
  PACL acl = nullptr;
  // With no old ACL to merge, the new one holds these three entries and nothing else.
  if (const DWORD error = SetEntriesInAclW(3, entries, nullptr, &acl); error != ERROR_SUCCESS)
    return WhyNot(error);
  std::wstring path = folder.wstring();
  // Only the DACL is named in the flags, so the owner and group stay as they are.
  const DWORD error = SetNamedSecurityInfoW(
      path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
      nullptr, nullptr, acl, nullptr);
  LocalFree(acl);
  if (error != ERROR_SUCCESS) return WhyNot(error);
  return std::nullopt;
}

// The installer and --init-station give the folder its rights; an access
// list is not told in a few words.
std::optional<std::string> OpenToOthers(const std::filesystem::path&) {
  return std::nullopt;
}

std::string PrivateFolderHolders() {
  return "this account, SYSTEM and the administrators";
}

}  // namespace vantrel
