#include "app/station_session.h"
