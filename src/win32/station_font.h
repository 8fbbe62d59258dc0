#pragma once

#include <windows.h>

#include <string>

#include "console/control_table.h"
#include "platform/text/text_encoding.h"

namespace vantrel {

// The window's font: the layout's face and height, in the Central European
// character set whatever the regional settings, as the captions are
// Hungarian ("Pontos idő:"): the Western one of a bitmap face has no ő. The
// caller deletes it.
inline HFONT CreateStationFont() {
  const WindowLayout& layout = StationWindowLayout();
  return CreateFontW(layout.fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, EASTEUROPE_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, WideFromUtf8(layout.fontName).c_str());
}

}  // namespace vantrel
