qx_add_fuzz_target(fuzz_root_table ${CMAKE_CURRENT_LIST_DIR}/fuzz_root_table.cpp LINK qxshare)
