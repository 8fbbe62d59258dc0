#pragma once

#include <string>

#include "support/needs_tool.h"

namespace vantrel::testing {

inline constexpr const char* kChromium = "/usr/bin/chromium";

// The DOM that headless Chromium builds from `url` (a file: or loopback URL),
// with a profile of its own.
std::string RenderedDom(const std::string& url);

// Skips the test where Chromium is missing; under CI (CI=true) fails it instead.
#define VANTREL_NEEDS_CHROMIUM() \
  VANTREL_NEEDS_TOOL(access(::vantrel::testing::kChromium, X_OK) == 0, "chromium is not installed")

}  // namespace vantrel::testing
