#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Skips the test where a tool it needs is missing (`why` says which); under CI
// (CI=true), where every test must run, fails it instead: a skip there would
// pass unseen.
#define VANTREL_NEEDS_TOOL(there, why)                                           \
  do {                                                                           \
    if (!(there)) {                                                              \
      if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")   \
        FAIL() << "CI runs every test, and this one cannot run: " << (why);      \
      GTEST_SKIP() << (why);                                                     \
    }                                                                            \
  } while (false)
