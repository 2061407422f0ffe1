# The hosts: the headless screen in memory (with screenshots) and, when SDL2 is there to build
# it, real windows through SDL.
target_sources(qxwin PRIVATE
  ${QXWIN_SRC}/backend/backend_select.cpp
  ${QXWIN_SRC}/backend/screenshot.cpp
  ${QXWIN_SRC}/backend/headless/headless.cpp
)
find_package(PNG REQUIRED)
target_link_libraries(qxwin PRIVATE PNG::PNG)

find_package(SDL2 CONFIG QUIET)
if(SDL2_FOUND)
  target_sources(qxwin PRIVATE ${QXWIN_SRC}/backend/sdl/sdl_backend.cpp)
  target_compile_definitions(qxwin PRIVATE QX_HAVE_SDL)
  target_link_libraries(qxwin PRIVATE SDL2::SDL2)
  # What the X11 window manager is told besides what SDL tells it.
  find_package(X11)
  if(X11_FOUND)
    target_sources(qxwin PRIVATE ${QXWIN_SRC}/backend/sdl/x11_window_hints.cpp
                                 ${QXWIN_SRC}/backend/sdl/x11_errors.cpp)
    target_compile_definitions(qxwin PRIVATE QX_HAVE_X11)
    target_link_libraries(qxwin PRIVATE X11::X11)
  endif()
else()
  message(STATUS "SDL2 not found: qxwin is built with the headless backend only")
endif()
