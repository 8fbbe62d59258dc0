#include <cstdlib>

#include "platform/environment.h"
#include "platform/text/text_encoding.h"

namespace vantrel {

// The wide environment: the narrow one is in the ANSI code page.
std::string EnvironmentValue(const char* name) {
  const wchar_t* value = _wgetenv(WideFromUtf8(name).c_str());
  return value ? Utf8FromWide(value) : "";
}

}  // namespace vantrel
