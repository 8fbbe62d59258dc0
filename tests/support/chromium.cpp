/*
 * Loads one page in a browser process of its own and returns the output collected from that run.
 */
#include "support/chromium.h"

#include "support/process.h"
#include "support/temp_drive.h"

namespace vantrel::testing {

std::string RenderedDom(const std::string& url) {
  // Destroyed only after RunProcess has returned, so the profile path outlasts the call.
  TempDrive profile;
  return RunProcess(
             {kChromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--user-data-dir=" + profile.root().string(), "--dump-dom", url},
             "", 60000)
      .out;
}

}  // namespace vantrel::testing
