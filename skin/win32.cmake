# Windows: SkinH_EL.dll, a Win32 library that colours the program's windows,
# and its file image held by the program.
set(TWOSTAR_SKIN_BUILD_ID "twostar-${PROJECT_VERSION}-win32-${CMAKE_SYSTEM_PROCESSOR}" CACHE INTERNAL "")

add_library(SkinH_EL SHARED src/skin_library_win32.cpp)
set_target_properties(SkinH_EL PROPERTIES PREFIX "")
target_link_libraries(SkinH_EL PRIVATE skinformat comctl32 gdi32 user32)
target_compile_definitions(SkinH_EL PRIVATE TWOSTAR_SKIN_BUILD_ID="${TWOSTAR_SKIN_BUILD_ID}")
# Undecorated names for the __stdcall functions of the 32-bit library.
target_link_options(SkinH_EL PRIVATE -s $<$<EQUAL:${CMAKE_SIZEOF_VOID_P},4>:-Wl,--kill-at>)

set(TWOSTAR_SKIN_IMAGE_CPP ${CMAKE_CURRENT_BINARY_DIR}/gen/skin_library_image.cpp CACHE INTERNAL "")
add_custom_command(
  OUTPUT ${TWOSTAR_SKIN_IMAGE_CPP}
  COMMAND ${CMAKE_COMMAND} -DIN=$<TARGET_FILE:SkinH_EL> -DOUT=${TWOSTAR_SKIN_IMAGE_CPP}
          -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
  DEPENDS SkinH_EL ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
  COMMENT "Embedding the skin library image")
add_library(skinimage STATIC ${TWOSTAR_SKIN_IMAGE_CPP})
target_link_libraries(skinimage PRIVATE twostar_settings)
