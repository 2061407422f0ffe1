# The Windows build (build/windows, see cmake/qx_windows_build.cmake): QXSHARE.DLL's exports, and
# under Wine on Xvfb with the Big5 code page: the menu, the drill and the hand-back, every lesson
# screen compared with the native build's, F1 from every program, the record's export and error
# book, setup's install and removal, the group's items started as the shell starts them, the
# programs in a folder whose name ends in a double-byte character with the separator's byte as
# its trail byte, and every dialog's one-line texts fitting their controls as Wine measures
# them. One fresh Wine prefix per test run (the test wine_prefix makes it); each test ends its
# Wine processes.
find_program(QX_MINGW_CC x86_64-w64-mingw32-gcc)
find_program(QX_MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
if(QX_WINDOWS AND QX_MINGW_OBJDUMP)
  add_test(NAME windows_exports
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/windows_exports.sh ${QX_MINGW_OBJDUMP}
                   ${QX_WINDOWS_DIR}/package/QXSHARE.DLL ${PROJECT_SOURCE_DIR}/lib/qxshare.h)
  set_tests_properties(windows_exports PROPERTIES LABELS unit)
endif()
if(QX_WINDOWS AND QX_MINGW_CC AND QX_WITH_XVFB)
  set(wine_dir ${CMAKE_CURRENT_SOURCE_DIR}/wine)
  set(wine_out ${CMAKE_BINARY_DIR}/tests/wine)
  set(qxwinctl ${wine_out}/qxwinctl.exe)
  add_custom_command(
    OUTPUT ${qxwinctl}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${wine_out}
    COMMAND ${QX_MINGW_CC} -O2 -Wall -Wextra -Wconversion -o ${qxwinctl} ${wine_dir}/qxwinctl.c
            -lgdi32
    DEPENDS ${wine_dir}/qxwinctl.c
    COMMENT "Building qxwinctl.exe (drives windows under Wine)"
    VERBATIM)
  add_custom_target(qxwinctl ALL DEPENDS ${qxwinctl})

  # A lesson program of the Windows build that opens the score box (it carries the "Comment"
  # template), linked against QXSHARE.DLL itself.
  set(score_probe ${wine_out}/score_probe.exe)
  find_program(QX_MINGW_CXX x86_64-w64-mingw32-g++)
  find_program(QX_MINGW_WINDRES x86_64-w64-mingw32-windres)
  add_custom_command(
    OUTPUT ${score_probe}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${wine_out}
    COMMAND ${QX_MINGW_WINDRES} --codepage=65001 -O coff
            -o ${wine_out}/score_probe.res ${PROJECT_SOURCE_DIR}/tests/lib/fixtures/score.rc
    COMMAND ${QX_MINGW_CXX} -std=c++20 -O2 -Wall -Wextra -fexec-charset=CP950
            -I${PROJECT_SOURCE_DIR}/lib -o ${score_probe} ${wine_dir}/score_probe.cpp
            ${wine_out}/score_probe.res ${QX_WINDOWS_DIR}/package/QXSHARE.DLL
            -static-libgcc -static-libstdc++
    DEPENDS ${wine_dir}/score_probe.cpp ${PROJECT_SOURCE_DIR}/tests/lib/fixtures/score.rc qx_windows
    COMMENT "Building score_probe.exe (the score box under Wine)"
    VERBATIM)
  add_custom_target(score_probe ALL DEPENDS ${score_probe})

  # The check that every one-line static text of a module's dialogs fits its control, as the
  # host measures it, and a module of one dialog whose labels do not.
  set(dialog_texts ${wine_out}/dialog_texts.exe)
  set(cut_labels ${wine_out}/cut_labels.dll)
  add_custom_command(
    OUTPUT ${dialog_texts} ${cut_labels}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${wine_out}
    COMMAND ${QX_MINGW_CC} -O2 -Wall -Wextra -Wconversion -o ${dialog_texts}
            ${wine_dir}/dialog_texts.c -lgdi32
    COMMAND ${QX_MINGW_WINDRES} --codepage=65001 -O coff -o ${wine_out}/cut_labels.o
            ${wine_dir}/fixtures/cut_labels.rc
    COMMAND ${QX_MINGW_CC} -shared -nostdlib -Wl,-e,0 -o ${cut_labels} ${wine_out}/cut_labels.o
    DEPENDS ${wine_dir}/dialog_texts.c ${wine_dir}/fixtures/cut_labels.rc
    COMMENT "Building dialog_texts.exe (static texts measured under Wine)"
    VERBATIM)
  add_custom_target(dialog_texts ALL DEPENDS ${dialog_texts} ${cut_labels})

  add_executable(scene_compare ${wine_dir}/scene_compare.cpp)
  target_link_libraries(scene_compare PRIVATE qxtool)
  qx_target_defaults(scene_compare)

  set(prefix ${CMAKE_BINARY_DIR}/wine-prefix)
  set(xvfb ${QX_WITH_XVFB} -s "-screen 0 800x600x24")
  add_test(NAME wine_prefix COMMAND ${wine_dir}/wine_prefix.sh ${prefix})
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine)

  add_test(NAME wine_tutor
           COMMAND ${xvfb} ${wine_dir}/wine_tutor_e2e.sh ${QX_WINDOWS_DIR}/package
                   ${QX_PACKAGE_DIR} ${qxwinctl} $<TARGET_FILE:qxdrive>
                   $<TARGET_FILE:scene_compare> ${wine_out}/scenes)
  set_tests_properties(wine_tutor PROPERTIES FIXTURES_REQUIRED wine)

  add_test(NAME wine_setup COMMAND ${xvfb} ${wine_dir}/wine_setup_e2e.sh ${QX_WINDOWS_DIR}/package
                                   ${qxwinctl})
  set_tests_properties(wine_setup PROPERTIES FIXTURES_REQUIRED wine)

  add_test(NAME wine_folder COMMAND ${xvfb} ${wine_dir}/wine_folder_e2e.sh
                                    ${QX_WINDOWS_DIR}/package ${qxwinctl} ${score_probe})
  set_tests_properties(wine_folder PROPERTIES FIXTURES_REQUIRED wine)

  add_test(NAME wine_dialogs
           COMMAND ${xvfb} ${wine_dir}/wine_dialogs_e2e.sh ${QX_WINDOWS_DIR}/package
                   ${QX_PACKAGE_DIR} ${qxwinctl} $<TARGET_FILE:qxdrive>
                   $<TARGET_FILE:scene_compare> ${wine_out}/dialogs)
  set_tests_properties(wine_dialogs PROPERTIES FIXTURES_REQUIRED wine)

  add_test(NAME wine_dialog_texts COMMAND ${xvfb} ${wine_dir}/wine_dialog_texts.sh
                                         ${QX_WINDOWS_DIR}/package ${dialog_texts} ${cut_labels})
  set_tests_properties(wine_dialog_texts PROPERTIES FIXTURES_REQUIRED wine)

  add_test(NAME wine_lessons
           COMMAND ${xvfb} ${wine_dir}/wine_lessons_e2e.sh ${QX_WINDOWS_DIR}/package
                   ${QX_PACKAGE_DIR} ${qxwinctl} $<TARGET_FILE:qxdrive>
                   $<TARGET_FILE:scene_compare> ${CMAKE_CURRENT_SOURCE_DIR}/record_fixture.sh
                   ${wine_out}/lessons)
  set_tests_properties(wine_lessons PROPERTIES FIXTURES_REQUIRED wine)

  add_test(NAME wine_group COMMAND ${xvfb} ${wine_dir}/wine_group_e2e.sh ${QX_WINDOWS_DIR}/package
                                   ${qxwinctl})
  set_tests_properties(wine_group PROPERTIES FIXTURES_REQUIRED wine)

  set(wine_tests wine_prefix wine_tutor wine_setup wine_folder wine_dialogs wine_dialog_texts
                 wine_lessons wine_group)
  set_tests_properties(${wine_tests} PROPERTIES LABELS e2e TIMEOUT 240
                       RESOURCE_LOCK wine ENVIRONMENT "WINEPREFIX=${prefix}")
endif()
