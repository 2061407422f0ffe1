qx_add_fuzz_target(fuzz_practice_text ${CMAKE_CURRENT_LIST_DIR}/fuzz_practice_text.cpp LINK qxshare)
qx_add_fuzz_target(fuzz_comment_file ${CMAKE_CURRENT_LIST_DIR}/fuzz_comment_file.cpp LINK qxshare)
