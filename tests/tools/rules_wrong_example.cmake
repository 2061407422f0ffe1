# The default pack's rules with the body of 訴 given as 斤 (HML) instead of 斥 (HMY): qxrules
# must refuse the build and name the character and both codes; the source as it stands builds.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${SOURCE} text)
string(REPLACE "example 訴 訁:YMMR 斥:HMY" "example 訴 訁:YMMR 斥:HML" wrong "${text}")
if(wrong STREQUAL text)
  message(FATAL_ERROR "the example of 訴 is not in ${SOURCE}")
endif()
file(WRITE ${WORK}/rules.txt "${wrong}")
execute_process(COMMAND ${QXRULES} build ${WORK}/rules.txt --table ${TABLE} --roots ${ROOTS}
                        --hard 難 -o ${WORK}/RULES.DAT
                RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "qxrules built rules with a wrong example: ${output}")
endif()
if(NOT error MATCHES "訴: its parts give YRHML, the root table has YRHMY")
  message(FATAL_ERROR "qxrules failed without naming the example: ${error}")
endif()
if(EXISTS ${WORK}/RULES.DAT)
  message(FATAL_ERROR "qxrules left a file behind after refusing the build")
endif()
execute_process(COMMAND ${QXRULES} build ${SOURCE} --table ${TABLE} --roots ${ROOTS} --hard 難
                        -o ${WORK}/RULES.DAT
                RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the default rules do not build: ${error}")
endif()
