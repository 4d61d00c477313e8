// What ends the stub when an exception escapes everything: abort(), as the
// standard library's default does. Its default first writes the exception's
// type to stderr, which a GUI program does not have, and to spell that type
// it brings in the C++ name demangler: about 50 KB of every installer for a
// message nobody can see. Defining the handler here keeps the library's out
// of the link; the run's own failures are all caught and reported long
// before this (app/main.cpp).
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
