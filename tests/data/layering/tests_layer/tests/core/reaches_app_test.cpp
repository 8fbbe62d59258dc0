#include "app/station_loop.h"
