# Fails when the stub imports a DLL that Windows does not load from its own
# list of known DLLs: such an import would be taken from the folder the
# installer was downloaded to, before the program could say otherwise.
cmake_policy(SET CMP0057 NEW)
execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${FILE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(known advapi32.dll gdi32.dll kernel32.dll msvcrt.dll shell32.dll user32.dll ole32.dll
          oleaut32.dll shlwapi.dll comdlg32.dll imm32.dll)
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST known)
    message(FATAL_ERROR "${FILE} imports ${dll}, which is not a known DLL")
  endif()
endforeach()
message(STATUS "${FILE} imports only known DLLs: ${imports}")
