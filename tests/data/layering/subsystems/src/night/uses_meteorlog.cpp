#include "meteorlog/meteor_record.h"
