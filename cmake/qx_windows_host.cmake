# The Windows build: the programs and QXSHARE against the real system. qxwin is left out; the
# targets that stand for it name the system's libraries, so lib/ and the programs link the same
# names on both hosts.
enable_language(RC)
# The scripts are UTF-8; windres turns their strings into the UTF-16 of the resources.
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} --codepage=65001")

add_library(qxwin INTERFACE)
target_link_libraries(qxwin INTERFACE user32 gdi32 comdlg32 advapi32 kernel32 imm32)
add_library(qxwin_main INTERFACE) # the C runtime's start-up calls WinMain

# A distribution folder that runs on Windows as it is: no DLL of the compiler beside it.
add_link_options(-static-libgcc -static-libstdc++ -static)

# The authoring tools run on the build machine: a native build tree provides them.
set(QX_HOST_TOOLS_DIR "${PROJECT_SOURCE_DIR}/build" CACHE PATH
    "Native build tree whose authoring tools (tools/qxtab ..., data/qx_draw_pack) make the data pack")
foreach(tool qxtab qxpic qxmenu qxglyf qxkbd qxtext qxhelp qxrules qxcourse qx_draw_pack)
  if(tool STREQUAL "qx_draw_pack")
    set(path ${QX_HOST_TOOLS_DIR}/data/${tool})
  else()
    set(path ${QX_HOST_TOOLS_DIR}/tools/${tool})
  endif()
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "The Windows build makes its data pack with the native authoring tools, "
                        "and ${path} is missing: build the native tree first (./qx run, or "
                        "cmake -B build && cmake --build build), or set QX_HOST_TOOLS_DIR.")
  endif()
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${path})
endforeach()
