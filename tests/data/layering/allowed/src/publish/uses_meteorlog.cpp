#include "meteorlog/meteor_record.h"
#include <string>
