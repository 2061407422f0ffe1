# The speed drill as a process, headless, from a small starter through a full timed run and back.
add_test(NAME drill_e2e
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/drill_e2e.sh ${QX_PACKAGE_DIR}
                 $<TARGET_FILE:drill_starter> $<TARGET_FILE:qxdrive>)
set_tests_properties(drill_e2e PROPERTIES LABELS e2e TIMEOUT 180)
