# Every program from a package folder it cannot write, as a system-wide install leaves it.
add_test(NAME readonly_pack COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/readonly_pack.sh ${QX_PACKAGE_DIR}
                                    $<TARGET_FILE:qxdrive>)
set_tests_properties(readonly_pack PROPERTIES LABELS e2e TIMEOUT 120)
