qx_add_fuzz_target(fuzz_keyboard ${CMAKE_CURRENT_LIST_DIR}/fuzz_keyboard.cpp LINK qxshare)
qx_add_fuzz_target(fuzz_hand ${CMAKE_CURRENT_LIST_DIR}/fuzz_hand.cpp LINK qxshare)
