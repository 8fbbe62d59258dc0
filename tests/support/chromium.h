#pragma once

#include <string>

namespace vantrel::testing {

inline constexpr const char* kChromium = "/usr/bin/chromium";

// The DOM that headless Chromium builds from `url` (a file: or loopback URL),
// with a profile of its own.
std::string RenderedDom(const std::string& url);

// Skips the test where Chromium is missing; under CI (CI=true) fails it instead.
#define VANTREL_NEEDS_CHROMIUM()                                                            \
  do {                                                                                      \
    if (access(::vantrel::testing::kChromium, X_OK) != 0) {                                 \
      if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")              \
        FAIL() << "CI needs " << ::vantrel::testing::kChromium << " for the browser check"; \
      GTEST_SKIP() << ::vantrel::testing::kChromium << " is not installed";                 \
    }                                                                                       \
  } while (false)

}  // namespace vantrel::testing
