# Every file of the built default pack through its tool and back: binary -> text -> binary must
# give the same bytes.
#   cmake -DTOOLS=dir -DPACK=dir -DWORK=dir -P pack_round_trip.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}${err}")
  endif()
endfunction()

function(same original again)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${original} ${again} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${again} differs from ${original}")
  endif()
  message(STATUS "same bytes: ${original}")
endfunction()

set(w ${WORK})
run(${TOOLS}/qxtab dump ${PACK}/qx.tab --roots ${w}/roots.txt --chars ${w}/chars.txt)
run(${TOOLS}/qxtab build ${w}/roots.txt ${w}/chars.txt -o ${w}/qx.tab)
same(${PACK}/qx.tab ${w}/qx.tab)

run(${TOOLS}/qxtab dump-hints ${PACK}/QXDRL.TAB -o ${w}/hints.txt)
run(${TOOLS}/qxtab hints ${w}/roots.txt ${w}/hints.txt -o ${w}/QXDRL.TAB)
same(${PACK}/QXDRL.TAB ${w}/QXDRL.TAB)

run(${TOOLS}/qxglyf to-image ${PACK}/qxglyf.dat -o ${w}/sheet.bmp)
run(${TOOLS}/qxglyf from-image ${w}/sheet.bmp --cell 16x16 -o ${w}/qxglyf.dat)
same(${PACK}/qxglyf.dat ${w}/qxglyf.dat)

run(${TOOLS}/qxkbd dump ${PACK}/KeyBoard.dat -o ${w}/layout.txt)
run(${TOOLS}/qxkbd build ${w}/layout.txt -o ${w}/KeyBoard.dat)
same(${PACK}/KeyBoard.dat ${w}/KeyBoard.dat)

run(${TOOLS}/qxkbd dump-hands ${PACK}/Hand.dat -o ${w}/hands.txt)
run(${TOOLS}/qxkbd hands ${w}/hands.txt -o ${w}/Hand.dat)
same(${PACK}/Hand.dat ${w}/Hand.dat)

run(${TOOLS}/qxmenu dump ${PACK}/MENU.DAT -o ${w}/menu.txt)
run(${TOOLS}/qxmenu build ${w}/menu.txt -o ${w}/MENU.DAT)
same(${PACK}/MENU.DAT ${w}/MENU.DAT)

run(${TOOLS}/qxcourse dump ${PACK}/COURSE.DAT -o ${w}/course.txt)
run(${TOOLS}/qxcourse build ${w}/course.txt -o ${w}/COURSE.DAT)
same(${PACK}/COURSE.DAT ${w}/COURSE.DAT)

run(${TOOLS}/qxhelp dump ${PACK}/GUIDE.HLP -o ${w}/guide.txt)
run(${TOOLS}/qxhelp build ${w}/guide.txt -o ${w}/GUIDE.HLP)
same(${PACK}/GUIDE.HLP ${w}/GUIDE.HLP)

# The rules file is text the rules lesson reads as it stands: it is checked again against the
# table, every example's code recomputed from its parts.
run(${TOOLS}/qxrules check ${PACK}/RULES.DAT --table ${PACK}/qx.tab)

file(GLOB pictures ${PACK}/*.DAT ${PACK}/*.DRW)
foreach(picture ${pictures})
  get_filename_component(name ${picture} NAME)
  if(name MATCHES "^(MENU|COURSE|KeyBoard|Hand|qxglyf|setup|RULES)\\.")
    continue()
  endif()
  run(${TOOLS}/qxpic dis ${picture} -o ${w}/${name}.txt)
  run(${TOOLS}/qxpic asm ${w}/${name}.txt -o ${w}/${name})
  same(${picture} ${w}/${name})
endforeach()

foreach(text Comment W2000.TXT TANGSHI.TXT LUNYU.TXT PUNCT.TXT)
  run(${TOOLS}/qxtext utf8 ${PACK}/${text} -o ${w}/${text}.utf8)
  run(${TOOLS}/qxtext big5 ${w}/${text}.utf8 --crlf -o ${w}/${text})
  same(${PACK}/${text} ${w}/${text})
endforeach()

run(${TOOLS}/qxtext numbers ${PACK}/DRILL.POS -o ${w}/positions.txt)
run(${TOOLS}/qxtext words ${w}/positions.txt -o ${w}/DRILL.POS)
same(${PACK}/DRILL.POS ${w}/DRILL.POS)

# setup.dat's TOTALSIZE is the size of the whole folder, setup.dat included.
file(STRINGS ${PACK}/setup.dat total_line REGEX "^TOTALSIZE=")
string(REGEX REPLACE "^TOTALSIZE=([0-9]+).*" "\\1" total "${total_line}")
file(GLOB_RECURSE files LIST_DIRECTORIES false ${PACK}/*)
set(sum 0)
foreach(f ${files})
  file(SIZE ${f} size)
  math(EXPR sum "${sum} + ${size}")
endforeach()
if(NOT total EQUAL sum)
  message(FATAL_ERROR "setup.dat gives TOTALSIZE=${total}, the package folder holds ${sum} bytes")
endif()
message(STATUS "TOTALSIZE ${total} is the folder's size")
