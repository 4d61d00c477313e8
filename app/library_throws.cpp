// What the standard library's containers and strings throw when misused or
// asked for too much. The library's own versions live in one object that
// builds every standard exception type, logic_error and runtime_error with
// their copy-on-write strings among them, and formats messages with its own
// printf: about 45 KB of every installer for faults the run reports alike.
// These throw the same conditions as exceptions the run already catches
// (std::bad_alloc for memory, std::exception with the library's text else).
#include <cstdarg>
#include <exception>
#include <new>

namespace {

class LibraryFault : public std::exception {
 public:
  explicit LibraryFault(const char* text) : text_(text) {}
  const char* what() const noexcept override { return text_; }

 private:
  const char* text_;  // the library passes literals
};

}  // namespace

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_length_error(const char* text) { throw LibraryFault(text); }
void __throw_logic_error(const char* text) { throw LibraryFault(text); }
void __throw_out_of_range(const char* text) { throw LibraryFault(text); }
void __throw_invalid_argument(const char* text) { throw LibraryFault(text); }
// The format's arguments are left out: the text still names the call.
void __throw_out_of_range_fmt(const char* format, ...) { throw LibraryFault(format); }

}  // namespace std
