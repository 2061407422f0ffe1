# The lesson menu as a process, headless, driven over its automation socket into a probe
# lesson (standing in for the drill of the default pack) and back.
add_test(NAME tutor_e2e
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tutor_e2e.sh ${QX_PACKAGE_DIR}
                 $<TARGET_FILE:tutor_probe> $<TARGET_FILE:qxdrive>)
set_tests_properties(tutor_e2e PROPERTIES LABELS e2e TIMEOUT 120)
