qx_add_fuzz_target(fuzz_root_font ${CMAKE_CURRENT_LIST_DIR}/fuzz_root_font.cpp LINK qxshare)
qx_add_fuzz_target(fuzz_picture_script ${CMAKE_CURRENT_LIST_DIR}/fuzz_picture_script.cpp
                   LINK qxshare)
qx_add_fuzz_target(fuzz_bmp_file ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmp_file.cpp LINK qxshare)
