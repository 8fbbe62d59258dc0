# Fails when a source file includes a header of a layer above its own. From
# the top: the entry and front-ends (app, gui, win32), the console, the
# subsystems (night, meteorlog, publish), the platform. The core (console and
# below) includes no Qt header.
#   cmake -DSOURCE_DIR=<dir holding the layer folders> -P CheckLayers.cmake
set(front_ends app gui win32)
set(subsystems night meteorlog publish)
set(forbidden_console ${front_ends})
set(forbidden_night ${front_ends} console)
set(forbidden_meteorlog ${front_ends} console)
set(forbidden_publish ${front_ends} console)
set(forbidden_platform ${front_ends} console ${subsystems})

set(failures "")
foreach(layer console ${subsystems} platform)
  file(GLOB files ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
  list(JOIN forbidden_${layer} "|" above)
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*(\"(${above})/|<(Q[A-Za-z]|qt))")
    foreach(include IN LISTS includes)
      string(STRIP "${include}" include)
      list(APPEND failures "${file}: ${include} (${layer} may not include it)")
    endforeach()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes against the layering:\n  ${text}")
endif()
