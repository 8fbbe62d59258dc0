#include <gtest/gtest.h>
#include <unistd.h>
#include "platform/launcher.h"
#include "support/temp_drive.h"
