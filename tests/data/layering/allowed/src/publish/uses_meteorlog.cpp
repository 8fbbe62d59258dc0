#include <string>
#include "meteorlog/meteor_record.h"
