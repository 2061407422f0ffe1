# Shared build settings of every qxtut target.

set(QX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Werror=return-type)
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

# qx_strip_for_package(target): the package folder gets the target stripped; its debugging
# information stays in the build tree, under build/debug (gdb -iex "set debug-file-directory
# build/debug"). Sanitizer and fuzz builds keep theirs in place, for their reports.
function(qx_strip_for_package target)
  if(WIN32 OR QX_SANITIZE OR QX_FUZZ OR NOT CMAKE_OBJCOPY OR NOT CMAKE_READELF)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}> -DDEBUG_DIR=${CMAKE_BINARY_DIR}/debug
            -DOBJCOPY=${CMAKE_OBJCOPY} -DREADELF=${CMAKE_READELF}
            -P ${PROJECT_SOURCE_DIR}/cmake/qx_split_debug.cmake
    VERBATIM)
endfunction()

# qx_add_resources(target script.rc): compiles the script with qxrc into a .res file and a
# C++ source that embeds it and registers it for the program's module; the source joins the
# target. The script sees the package's name and version as QX_PACKAGE_NAME and
# QX_PACKAGE_VERSION, and the input method the default pack teaches ([MAIN] InputMethod of
# data/QXTUT.INI) as QX_INPUT_METHOD. Rebuilt when the script, a file it includes or an icon it
# names changes.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../data/QXTUT.INI qx_input_method_line REGEX "^InputMethod="
     ENCODING UTF-8 LIMIT_COUNT 1)
string(REGEX REPLACE "^InputMethod=" "" QX_INPUT_METHOD "${qx_input_method_line}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/../data/QXTUT.INI)
function(qx_add_resources target script)
  get_target_property(target_type ${target} TYPE)
  if(NOT target_type STREQUAL "EXECUTABLE")
    # The generated source registers the resources for the program's module.
    message(FATAL_ERROR "qx_add_resources: ${target} is not a program; only programs carry resources")
  endif()
  get_filename_component(script_path ${script} ABSOLUTE)
  get_filename_component(script_name ${script} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name})
  add_custom_command(
    OUTPUT ${out}.res ${out}_res.cpp
    COMMAND qxrc -D "QX_PACKAGE_NAME=\"${PROJECT_NAME}\"" -D "QX_PACKAGE_VERSION=\"${PROJECT_VERSION}\""
            -D "QX_INPUT_METHOD=\"${QX_INPUT_METHOD}\""
            -o ${out}.res --cpp ${out}_res.cpp --depfile ${out}.d ${script_path}
    DEPENDS qxrc ${script_path}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${script_name}.rc"
    VERBATIM)
  target_sources(${target} PRIVATE ${out}_res.cpp)
endfunction()

# A program of the package: WinMain code linked with qxwin's main (on Windows, the system's);
# a .rc script among the sources becomes its resources.
function(qx_add_program target)
  set(sources)
  set(scripts)
  foreach(source ${ARGN})
    if(source MATCHES "\\.[rR][cC]$")
      list(APPEND scripts ${source})
    else()
      list(APPEND sources ${source})
    endif()
  endforeach()
  if(WIN32)
    # A Windows GUI program: the system's start-up calls WinMain, windres compiles the script.
    add_executable(${target} WIN32 ${sources} ${scripts})
    # WinMain may come from a library of the program's, which the start-up code reaches only
    # after the libraries have been searched.
    target_link_options(${target} PRIVATE -Wl,--undefined=WinMain)
  else()
    add_executable(${target} ${sources})
  endif()
  qx_target_defaults(${target})
  qx_big5_strings(${target})
  target_link_libraries(${target} PRIVATE qxwin_main qxwin)
  if(NOT WIN32)
    get_target_property(output_folder ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(output_folder STREQUAL QX_PACKAGE_DIR)
      qx_strip_for_package(${target})
    endif()
    foreach(script ${scripts})
      qx_add_resources(${target} ${script})
    endforeach()
  endif()
endfunction()
