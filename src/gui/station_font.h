#pragma once

#include <QFont>

namespace vantrel {

// "MS Sans Serif" at 8 points (11 pixels) where the system has it; on Linux
// the copy from Wine's fonts when installed; else the default sans.
QFont StationFont();

}  // namespace vantrel
