# Fails when FILE, a 32-bit program, may not use addresses above 2 GB: xz's
# default level on two threads needs about 1.9 GB for a large payload, and
# kxbuild.exe then ends in xz's out-of-memory error.
execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${FILE}")
endif()
if(NOT dump MATCHES "\nCharacteristics 0x[0-9a-f]+\n([^\n]*\n)*\tlarge address aware\n")
  message(FATAL_ERROR "${FILE} is not large address aware")
endif()
message(STATUS "${FILE} is large address aware")
