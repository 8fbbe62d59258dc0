#include "win32/station_window_win32.h"
