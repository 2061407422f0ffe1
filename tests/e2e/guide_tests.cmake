# F1 from the drill and from the menu into the help program and back, headless, driven over the
# automation sockets; the lookup of 明 compared with the unit test's golden.
add_test(NAME guide_e2e COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/guide_e2e.sh ${QX_PACKAGE_DIR}
                                $<TARGET_FILE:qxdrive> ${PROJECT_SOURCE_DIR}/tests/guide)
set_tests_properties(guide_e2e PROPERTIES LABELS e2e TIMEOUT 120)

# Pasting from the desktop's clipboard into the lookup, on the SDL backend under Xvfb.
find_program(QX_XDOTOOL xdotool)
find_program(QX_XCLIP xclip)
if(QX_WITH_XVFB AND QX_XDOTOOL AND QX_XCLIP)
  add_test(NAME guide_paste_xvfb
           COMMAND ${QX_WITH_XVFB} ${CMAKE_CURRENT_SOURCE_DIR}/guide_paste_xvfb.sh
                   ${QX_PACKAGE_DIR} $<TARGET_FILE:qxdrive> ${PROJECT_SOURCE_DIR}/tests/guide)
  set_tests_properties(guide_paste_xvfb PROPERTIES LABELS e2e TIMEOUT 120)
endif()
