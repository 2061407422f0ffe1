# Fuzz targets of the authoring tools' parsers. Each input's first byte picks the direction or
# format (see the target's source). Beside the corpus replay, every build runs each target over a
# fixed set of mutations of its corpus (label "unit", so the sanitizer build runs them too).
function(qx_add_tool_fuzz_target name)
  qx_add_fuzz_target(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp LINK ${ARGN})
  add_executable(${name}_mutate ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp ${CMAKE_CURRENT_LIST_DIR}/mutate_main.cpp)
  qx_target_defaults(${name}_mutate)
  target_link_libraries(${name}_mutate PRIVATE ${ARGN} qxtest_support)
  add_test(NAME fuzz_mutate_${name} COMMAND ${name}_mutate 400 ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
  set_tests_properties(fuzz_mutate_${name} PROPERTIES LABELS unit)
endfunction()

qx_add_tool_fuzz_target(fuzz_qxpic qxpic_core)
qx_add_tool_fuzz_target(fuzz_qxmenu qxmenu_core)
qx_add_tool_fuzz_target(fuzz_qxcourse qxcourse_core)
qx_add_tool_fuzz_target(fuzz_qxtab qxtab_core)
qx_add_tool_fuzz_target(fuzz_qxglyf_qxkbd qxglyf_core qxkbd_core)
qx_add_tool_fuzz_target(fuzz_qxcheck qxcheck_core)
qx_add_tool_fuzz_target(fuzz_qxhelp qxhelp_core)
qx_add_tool_fuzz_target(fuzz_qxrules qxrules_core)
