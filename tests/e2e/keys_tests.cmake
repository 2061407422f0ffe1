# The root-key lesson from the menu: headless over the automation sockets, and on the SDL
# backend under Xvfb driven by xdotool, where both are installed.
add_test(NAME keys_e2e COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/keys_e2e.sh ${QX_PACKAGE_DIR}
                               $<TARGET_FILE:qxdrive> $<TARGET_FILE:qxglyf>)
set_tests_properties(keys_e2e PROPERTIES LABELS e2e TIMEOUT 120)

find_program(QX_XDOTOOL xdotool)
if(QX_WITH_XVFB AND QX_XDOTOOL)
  add_test(NAME keys_xvfb
           COMMAND ${QX_WITH_XVFB} ${CMAKE_CURRENT_SOURCE_DIR}/keys_xvfb.sh ${QX_PACKAGE_DIR}
                   $<TARGET_FILE:qxglyf>)
  set_tests_properties(keys_xvfb PROPERTIES LABELS e2e TIMEOUT 120)
endif()
