#include "console/pipeline/publisher.h"
