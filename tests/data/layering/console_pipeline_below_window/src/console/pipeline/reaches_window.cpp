#include "console/window/tform1.h"
