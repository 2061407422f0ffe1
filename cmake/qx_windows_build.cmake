# The package built for Windows with mingw-w64 as a part of the native build, into
# build/windows, with this tree's authoring tools making its data pack. The tests under Wine run
# it. Off without mingw-w64, and in the sanitizer and fuzz builds.
find_program(QX_MINGW_CXX x86_64-w64-mingw32-g++)
find_program(QX_MINGW_WINDRES x86_64-w64-mingw32-windres)
if(QX_MINGW_CXX AND QX_MINGW_WINDRES AND NOT QX_SANITIZE AND NOT QX_FUZZ)
  set(qx_windows_default ON)
else()
  set(qx_windows_default OFF)
endif()
option(QX_WINDOWS "Also build the package for Windows (mingw-w64) into build/windows"
       ${qx_windows_default})
set(QX_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows)

# Called once the authoring tools are defined.
function(qx_add_windows_build)
  if(NOT QX_WINDOWS)
    return()
  endif()
  include(ExternalProject)
  ExternalProject_Add(qx_windows
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${QX_WINDOWS_DIR}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
               -DCMAKE_BUILD_TYPE=Release -DQX_HOST_TOOLS_DIR=${CMAKE_BINARY_DIR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    DEPENDS qxtab qxpic qxmenu qxglyf qxkbd qxtext qxhelp qxrules qxcourse qx_draw_pack)
endfunction()
