#include <QString>
#include "console/tform1.h"
