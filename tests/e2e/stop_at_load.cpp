// Preloaded into the station: a SIGTERM that comes while the program loads,
// before main, as a service manager's stop right after the start sends it.
// The programs that the station starts load without it.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

[[gnu::constructor]] static void StopWhileLoading() {
  unsetenv("LD_PRELOAD");
  kill(getpid(), SIGTERM);  // to the process, as from outside
}
