#include <benchmark/benchmark.h>
#include "meteorlog/meteor_scan.h"
