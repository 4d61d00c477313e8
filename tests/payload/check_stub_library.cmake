# Fails when the stub's linker map shows it took the C++ library's threads,
# locks or standard exception classes: the stub has threads and locks of its
# own (platform/worker_thread.h, platform/wait_lock.h) and throws its own
# errors (platform/error.h), and each of those library parts would bring
# tens of KB into every installer.
file(READ ${MAP} map)
foreach(part thread mutex condition_variable future system_error stdexcept cow-stdexcept
             functexcept)
  string(FIND "${map}" "libstdc++.a(${part}.o)" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the stub links the C++ library's ${part}.o (see ${MAP})")
  endif()
endforeach()
message(STATUS "the stub links none of the C++ library's threads, locks or exception classes")
