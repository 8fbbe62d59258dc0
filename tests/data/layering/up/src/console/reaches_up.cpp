#include "gui/station_window.h"
