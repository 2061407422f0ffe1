# Zips the distribution folder, its files under one top folder of the archive.
#   cmake -DFOLDER=package -DNAME=qxtut -DZIP=qxtut-windows.zip -P qx_zip.cmake
get_filename_component(parent ${FOLDER} DIRECTORY)
set(stage ${parent}/zip-stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(COPY ${FOLDER}/ DESTINATION ${stage}/${NAME})
file(REMOVE ${ZIP}.new)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP}.new --format=zip ${NAME}
                WORKING_DIRECTORY ${stage} RESULT_VARIABLE result)
file(REMOVE_RECURSE ${stage})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zipping ${FOLDER} failed")
endif()
file(RENAME ${ZIP}.new ${ZIP})
