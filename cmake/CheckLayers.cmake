# Fails when a file includes what its folder may not. Each folder names the
# project's layers it may include (an allow-list); the project's own headers
# count whether included with "..." or <...>. From the top: the front-ends
# (gui, win32, and the toolkit-free headless one, which never include each
# other), the program without a toolkit (app), the console, the subsystems
# (publish may use meteorlog; night, meteorlog and publish otherwise stand
# apart), the platform. The tests, benchmarks and fuzzers are held to the
# layer they test.
#
# Beyond the C++ standard library, headers of the system (windows.h, sys/...,
# unistd.h, netdb.h, ...) stand only in the platform's posix/ and windows/
# folders (the program's, src/app's, hold only texts that differ), in the
# Windows and Qt front-ends, and in the test harness's own folders and its
# *_posix_test / *_windows_test files; Qt's only in the Qt
# front-end and its tests; GoogleTest and Google Benchmark only in tests,
# benchmarks and fuzzers; CLI11 and nlohmann/json only in app; stb's image
# codecs only in publish.
#   cmake -DSOURCE_DIR=<the folder holding src/, tests/, bench/, fuzz/> -P CheckLayers.cmake
cmake_policy(SET CMP0057 NEW)
# The console stands in three layers over what its parts share (console/):
# the night's records, the publishing pipeline, and the window.
set(core platform night meteorlog publish console console/records console/pipeline
    console/window)
set(project_layers ${core} app headless gui win32 support e2e sim)

set(may_src/platform platform)
set(may_src/platform/text platform)
set(may_src/platform/posix platform)
set(may_src/platform/windows platform)
set(may_src/night night platform)
set(may_src/meteorlog meteorlog platform)
set(may_src/publish publish meteorlog platform)
set(subsystems night meteorlog publish platform)
set(may_src/console console ${subsystems})
set(may_src/console/records console/records console ${subsystems})
set(may_src/console/pipeline console/pipeline console/records console ${subsystems})
set(may_src/console/window ${core})
set(may_src/app app ${core})
set(may_src/app/posix app ${core})
set(may_src/app/windows app ${core})
set(may_src/headless headless app ${core})
set(may_src/gui gui app ${core})
set(may_src/win32 win32 app ${core})
set(may_tests/core support ${core})
set(may_tests/app support app ${core})
set(may_tests/support support app ${core})
set(may_tests/e2e e2e support app ${core})
set(may_tests/gui support gui app ${core})
set(may_tests/windows support win32 app ${core})
set(may_tests/sim sim support ${core})
set(may_bench support ${core})
set(may_fuzz support app ${core})

set(system_folders src/platform/posix src/platform/windows src/gui src/win32 tests/support
    tests/e2e tests/gui tests/windows)
set(system_sides tests/core tests/app)
set(qt_folders src/gui tests/gui)
set(test_folders tests/core tests/app tests/support tests/e2e tests/gui tests/windows tests/sim bench
    fuzz)

set(failures "")
foreach(folder src/platform src/platform/text src/platform/posix src/platform/windows src/night
               src/meteorlog src/publish src/console src/console/records src/console/pipeline
               src/console/window src/app src/app/posix src/app/windows
               src/headless src/gui src/win32 ${test_folders})
  file(GLOB files ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME_WE)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(include IN LISTS includes)
      string(STRIP "${include}" include)
      if(NOT include MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(bracket "${CMAKE_MATCH_1}")
      set(header "${CMAKE_MATCH_2}")
      set(why "")
      if(header MATCHES "^([a-z0-9]+)/" AND CMAKE_MATCH_1 IN_LIST project_layers)
        set(layer "${CMAKE_MATCH_1}")
        if(header MATCHES "^console/(records|pipeline|window)/")
          set(layer "console/${CMAKE_MATCH_1}")
        endif()
        if(NOT layer IN_LIST may_${folder})
          set(why "${folder} may not include ${layer}")
        endif()
      elseif(bracket STREQUAL "\"" OR header MATCHES "^[a-z_0-9]+$")
        # A file of its own folder, or the C++ standard library.
      elseif(header MATCHES "^(Q[A-Za-z]+|qt[a-z]*/)")
        if(NOT folder IN_LIST qt_folders)
          set(why "Qt stands only in the Qt front-end")
        endif()
      elseif(header MATCHES "^(gtest|gmock|benchmark)/")
        if(NOT folder IN_LIST test_folders)
          set(why "test libraries stand only in the tests")
        endif()
      elseif(header MATCHES "^stb/")
        if(NOT folder STREQUAL "src/publish")
          set(why "stb stands only in publish")
        endif()
      elseif(header MATCHES "^(CLI|nlohmann)/")
        if(NOT folder STREQUAL "src/app")
          set(why "CLI11 and nlohmann/json stand only in app")
        endif()
      elseif(NOT folder IN_LIST system_folders AND
             NOT (folder IN_LIST system_sides AND name MATCHES "_(posix|windows)(_test)?$"))
        set(why "a system header stands only in the platform's posix/ or windows/ folder, a *_posix_test or *_windows_test file, or a front-end")
      endif()
      if(why)
        list(APPEND failures "${file}: ${include} (${why})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes against the layering:\n  ${text}")
endif()
