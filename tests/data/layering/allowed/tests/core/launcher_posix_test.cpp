#include <unistd.h>
#include <gtest/gtest.h>
#include "support/temp_drive.h"
#include "platform/launcher.h"
