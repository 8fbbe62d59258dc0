#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/atomic_file.h"
#include "platform/file_opener.h"
#include "support/temp_drive.h"

namespace vantrel {
namespace {

// The page is replaced by a rename: a writer killed at any moment leaves the
// old page or the new one, never a part of one.
TEST(AtomicFile, AWriterKilledAnywhereLeavesAWholePage) {
  testing::TempDrive drive;
  const auto page = drive.root() / "report.html";
  const std::string pages[2] = {std::string(200000, 'a') + "</html>\n",
                                std::string(300000, 'b') + "</html>\n"};
  WriteFileAtomically(HostFiles(), page, pages[0]);
  for (int round = 0; round < 20; ++round) {
    // The child tells each write it begins; the parent kills it during the
    // round-th one, wherever that write has got to.
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(progress[0]);
      for (int i = 0;; ++i) {
        const char byte = 1;
        if (write(progress[1], &byte, 1) != 1) std::_Exit(1);
        WriteFileAtomically(HostFiles(), page, pages[i % 2]);
      }
    }
    close(progress[1]);
    for (int begun = 0; begun <= round;) {
      char byte;
      if (read(progress[0], &byte, 1) == 1) ++begun;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(progress[0]);
    const std::string seen = testing::ReadBytes(page);
    EXPECT_TRUE(seen == pages[0] || seen == pages[1]) << "round " << round << ": " << seen.size();
  }
}

}  // namespace
}  // namespace vantrel
