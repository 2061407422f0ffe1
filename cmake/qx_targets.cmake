# Shared build settings of every qxtut target.

set(QX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wnull-dereference -Werror=return-type)
set(QX_C_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

if(QX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build instruments every target for coverage; only the fuzz programs link libFuzzer.
if(QX_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings and hidden symbols for one target; exports are marked in the headers.
function(qx_target_defaults target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${QX_WARNINGS}>
                                           $<$<COMPILE_LANGUAGE:C>:${QX_C_WARNINGS}>)
  set_target_properties(${target} PROPERTIES C_VISIBILITY_PRESET hidden
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# Program and library code keeps its string literals in code page 950 (Big5), exactly the bytes
# the package shows and stores.
# clang reads and writes only UTF-8 literals, so the clang fuzz build keeps them in UTF-8: the
# parsers it exercises do not depend on the bytes of the messages.
function(qx_big5_strings target)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE -fexec-charset=CP950)
  endif()
endfunction()

# A program of the package: WinMain code linked with qxwin's main.
function(qx_add_program target)
  add_executable(${target} ${ARGN})
  qx_target_defaults(${target})
  qx_big5_strings(${target})
  target_link_libraries(${target} PRIVATE qxwin_main qxwin)
endfunction()
