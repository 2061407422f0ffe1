# The rules lesson from the menu, headless over the automation sockets.
add_test(NAME rules_e2e COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/rules_e2e.sh ${QX_PACKAGE_DIR}
                                $<TARGET_FILE:qxdrive>)
set_tests_properties(rules_e2e PROPERTIES LABELS e2e TIMEOUT 120)
