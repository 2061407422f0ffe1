# The lesson menu as a process, headless, driven over its automation socket into the drill of
# the default pack and back.
add_test(NAME tutor_e2e COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tutor_e2e.sh ${QX_PACKAGE_DIR}
                                $<TARGET_FILE:qxdrive>)
set_tests_properties(tutor_e2e PROPERTIES LABELS e2e TIMEOUT 120)

# The same path on the SDL backend under Xvfb, driven by xdotool, where both are installed.
find_program(QX_XVFB_RUN xvfb-run)
find_program(QX_XDOTOOL xdotool)
if(QX_XVFB_RUN AND QX_XDOTOOL)
  add_test(NAME tutor_xvfb
           COMMAND ${QX_XVFB_RUN} -a ${CMAKE_CURRENT_SOURCE_DIR}/tutor_xvfb.sh ${QX_PACKAGE_DIR})
  set_tests_properties(tutor_xvfb PROPERTIES LABELS e2e TIMEOUT 120)
  # Once more under a window manager, where there is one.
  find_program(QX_OPENBOX openbox)
  if(QX_OPENBOX)
    add_test(NAME tutor_xvfb_openbox
             COMMAND ${QX_XVFB_RUN} -a ${CMAKE_CURRENT_SOURCE_DIR}/tutor_xvfb.sh ${QX_PACKAGE_DIR}
                     openbox)
    set_tests_properties(tutor_xvfb_openbox PROPERTIES LABELS e2e TIMEOUT 120)
  endif()
endif()

# tutor refusing a configuration that lacks a picture, and keeping to its window on a menu file
# whose entry box is 65535 x 65535.
add_test(NAME tutor_refusal COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tutor_refusal.sh ${QX_PACKAGE_DIR})
set_tests_properties(tutor_refusal PROPERTIES LABELS e2e TIMEOUT 60)

# The package on a desktop with a window manager (openbox under Xvfb): window types, owners and
# classes read with xprop, the visual beep, and the scale on a 192-dpi screen. Skipped (77)
# where Xvfb or openbox cannot start.
add_test(NAME desktop_openbox COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/desktop_openbox.sh
                                      ${QX_PACKAGE_DIR} $<TARGET_FILE:qxdrive>)
set_tests_properties(desktop_openbox PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 120)

# With no display the programs and ./qx run say so and end, unless headless is asked for.
add_test(NAME no_display COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/no_display.sh ${QX_PACKAGE_DIR}
                                 ${PROJECT_SOURCE_DIR}/qx)
set_tests_properties(no_display PROPERTIES LABELS unit TIMEOUT 60)

# The keyboard where the learner looks, typed to with xdotool without a window manager and
# under openbox: record's export dialog and boxes one after another, and the menu's 錯字練習,
# which starts the drill through record. Skipped (77) where Xvfb or openbox are not installed.
add_test(NAME keyboard_openbox COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/keyboard_openbox.sh
                                       ${QX_PACKAGE_DIR} $<TARGET_FILE:qxdrive>)
set_tests_properties(keyboard_openbox PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180)
