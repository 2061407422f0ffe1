# A learner's session through a real input method: IBus with Debian's Cangjie table engine
# typing into the drill, started from tutor on the SDL backend under Xvfb.
qx_add_program(ibus_codes ${CMAKE_CURRENT_LIST_DIR}/ibus_codes.cpp)
target_link_libraries(ibus_codes PRIVATE qxshare)
set_target_properties(ibus_codes PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                            BUILD_RPATH "${QX_PACKAGE_DIR}")
add_test(NAME ibus_drill
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/ibus_drill.sh ${QX_PACKAGE_DIR}
                 $<TARGET_FILE:ibus_codes> $<TARGET_FILE:qxdrive>)
set_tests_properties(ibus_drill PROPERTIES LABELS e2e TIMEOUT 180)

# The same session through Fcitx 5 with Rime's Cangjie 5.
add_test(NAME fcitx_drill
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/fcitx_drill.sh ${QX_PACKAGE_DIR}
                 $<TARGET_FILE:ibus_codes> $<TARGET_FILE:qxdrive>)
set_tests_properties(fcitx_drill PROPERTIES LABELS e2e TIMEOUT 180)
