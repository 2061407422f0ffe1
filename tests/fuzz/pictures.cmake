qx_add_fuzz_target(fuzz_root_font ${CMAKE_CURRENT_LIST_DIR}/fuzz_root_font.cpp LINK qxshare)
