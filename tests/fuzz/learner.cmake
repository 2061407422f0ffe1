# The learner's record: the history reader (with the figures drawn from what it reads), and the
# lessons' sections of QXTUT.INI read as each lesson reads them.
qx_add_fuzz_target(fuzz_history ${CMAKE_CURRENT_LIST_DIR}/fuzz_history.cpp LINK learner BIG5)
qx_add_fuzz_target(fuzz_lesson_sections ${CMAKE_CURRENT_LIST_DIR}/fuzz_lesson_sections.cpp
                   LINK record_core split_core keys_core BIG5)
# Read in the pack's folder, for the pictures the sections name.
foreach(target fuzz_lesson_sections_replay fuzz_lesson_sections)
  if(TARGET ${target})
    target_compile_definitions(${target} PRIVATE QX_PACKAGE_DIR="${QX_PACKAGE_DIR}")
    add_dependencies(${target} qx_data_pack)
  endif()
endforeach()
