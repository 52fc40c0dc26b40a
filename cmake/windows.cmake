# Windows builds with MinGW-w64 (cmake/toolchains/): the header-only
# dependencies, and Wine to run the tests and tools on this machine.

if(NOT EXISTS "${TWOSTAR_WINDOWS_DEPS}/include/boost/regex.hpp"
   OR NOT EXISTS "${TWOSTAR_WINDOWS_DEPS}/include/nlohmann/json.hpp")
  message(FATAL_ERROR "Windows dependencies missing in ${TWOSTAR_WINDOWS_DEPS}: run scripts/windows-deps.sh")
endif()

# Boost.Regex 1.81 is header-only and used standalone.
add_library(Boost::regex INTERFACE IMPORTED)
target_include_directories(Boost::regex SYSTEM INTERFACE "${TWOSTAR_WINDOWS_DEPS}/include")
target_compile_definitions(Boost::regex INTERFACE BOOST_REGEX_STANDALONE)
# nlohmann-json is header-only: a package configuration of its own lets every
# find_package(nlohmann_json) of the project find it.
set(_json_config "${CMAKE_BINARY_DIR}/windows-deps")
file(WRITE "${_json_config}/nlohmann_jsonConfig.cmake" "if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES \"${TWOSTAR_WINDOWS_DEPS}/include\"
    INTERFACE_INCLUDE_DIRECTORIES \"${TWOSTAR_WINDOWS_DEPS}/include\")
endif()
")
file(STRINGS "${TWOSTAR_WINDOWS_DEPS}/include/nlohmann/detail/abi_macros.hpp" _json_version_lines
     REGEX "#define NLOHMANN_JSON_VERSION_(MAJOR|MINOR|PATCH) [0-9]+")
string(REGEX REPLACE ".*MAJOR ([0-9]+).*MINOR ([0-9]+).*PATCH ([0-9]+).*" "\\1.\\2.\\3" _json_version "${_json_version_lines}")
file(WRITE "${_json_config}/nlohmann_jsonConfigVersion.cmake" "set(PACKAGE_VERSION ${_json_version})
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
")
set(nlohmann_json_DIR "${_json_config}" CACHE PATH "nlohmann-json for Windows builds" FORCE)

# Unicode Win32 API everywhere; nothing from windows.h's rarely used corners.
target_compile_definitions(twostar_settings INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)

# Wine runs the built programs: prefixes of their own inside the build folder,
# booted once at build time (a new prefix takes about 10 s, too long for a
# test's first run), quiet, and with UTF-8 arguments.
find_program(TWOSTAR_WINE wine)
if(TWOSTAR_WINE)
  # Two prefixes: one without display for the tests (Wine's null graphics
  # driver: windows exist and take messages, nothing is drawn), and one for
  # runs on an X display (xvfb-run).
  function(twostar_wine_prefix name prefix graphics)
    set(run "${CMAKE_BINARY_DIR}/${name}")
    file(WRITE "${run}" "#!/bin/sh
# Runs a Windows program of this build under Wine.
export WINEPREFIX='${prefix}' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' LC_ALL=C.UTF-8
# A server kept for 60 s after its last program saves the 1-20 s of starting
# one for each test. A server started here (the call finds none running) has
# its services started at once, away from the caller's pipes: they outlive
# the program and would keep a test's output open until they end.
if wineserver -p60 </dev/null >/dev/null 2>&1; then
  '${TWOSTAR_WINE}' wineboot </dev/null >/dev/null 2>&1
fi
exec '${TWOSTAR_WINE}' \"$@\"
")
    file(CHMOD "${run}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
    set(commands COMMAND "${run}" wineboot -i)
    if(graphics)
      list(APPEND commands COMMAND "${run}" reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d ${graphics} /f)
    endif()
    add_custom_command(OUTPUT "${prefix}/.booted"
      ${commands}
      COMMAND ${CMAKE_COMMAND} -E touch "${prefix}/.booted"
      COMMENT "Making the Wine prefix ${name}"
      VERBATIM)
    add_custom_target(${name}-prefix ALL DEPENDS "${prefix}/.booted")
  endfunction()
  twostar_wine_prefix(wine-run "${CMAKE_BINARY_DIR}/wineprefix" null)
  twostar_wine_prefix(wine-run-x11 "${CMAKE_BINARY_DIR}/wineprefix-x11" "")
  set(TWOSTAR_WINE_RUN "${CMAKE_BINARY_DIR}/wine-run")
  set(TWOSTAR_WINE_RUN_X11 "${CMAKE_BINARY_DIR}/wine-run-x11")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TWOSTAR_WINE_RUN}")
else()
  message(STATUS "wine not found: the Windows tests cannot run here")
endif()
