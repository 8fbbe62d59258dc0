# Fails when a source file includes what its layer may not. From the top: the
# front-ends (gui, win32 and the toolkit-free headless one, which never include
# each other; headless includes no Qt or system header either), the program without
# a toolkit (app), the console, the subsystems (publish may use meteorlog;
# night, meteorlog and publish otherwise stand apart), the platform. The
# project's own headers count whether included with "..." or <...>. Qt headers
# and the operating system's (windows.h, sys/..., unistd.h, signal.h, ...)
# stand only in the front-ends and in the platform's *_posix and *_windows files.
#   cmake -DSOURCE_DIR=<dir holding the layer folders> -P CheckLayers.cmake
set(layers gui win32 headless app console night meteorlog publish platform)
set(forbidden_gui win32 headless)
set(forbidden_win32 gui headless)
set(forbidden_headless gui win32)
set(forbidden_app gui win32 headless)
set(forbidden_console app gui win32 headless)
set(forbidden_night app gui win32 headless console meteorlog publish)
set(forbidden_meteorlog app gui win32 headless console night publish)
set(forbidden_publish app gui win32 headless console night)
set(forbidden_platform app gui win32 headless console night meteorlog publish)
set(system_headers
    "Q[A-Za-z]+|qt[a-z]*/|windows\\.h|winsock2?\\.h|shellapi\\.h|commctrl\\.h|shlobj\\.h|io\\.h|"
    "share\\.h|direct\\.h|sys/|unistd\\.h|signal\\.h|fcntl\\.h|poll\\.h|spawn\\.h|pthread\\.h|"
    "dirent\\.h|termios\\.h|pwd\\.h|dlfcn\\.h|wininet\\.h|curl/")
string(JOIN "" system_headers ${system_headers})

set(failures "")
foreach(layer IN LISTS layers)
  file(GLOB files ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME_WE)
    set(patterns "")
    if(forbidden_${layer})
      list(JOIN forbidden_${layer} "|" above)
      list(APPEND patterns "[\"<](${above})/")
    endif()
    if(NOT layer MATCHES "^(gui|win32)$" AND NOT name MATCHES "_(posix|windows)$")
      list(APPEND patterns "<(${system_headers})")
    endif()
    foreach(pattern IN LISTS patterns)
      file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*${pattern}")
      foreach(include IN LISTS includes)
        string(STRIP "${include}" include)
        list(APPEND failures "${file}: ${include} (${layer} may not include it)")
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes against the layering:\n  ${text}")
endif()
