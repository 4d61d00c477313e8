// The program's own exceptions. They keep their message in a std::string of
// their own rather than deriving from runtime_error or logic_error: those two
// hold it in the library's old copy-on-write string, whose code (about 40 KB)
// every installer would otherwise carry.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace kx {

class Message : public std::exception {
 public:
  explicit Message(std::string text) : text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// An error raised where an operation cannot go on: carries a message fit for a user.
class Error : public Message {
 public:
  using Message::Message;
};

// A caller broke a rule of the interface it called: a fault in the program,
// not in the machine or the data.
class UsageError : public Message {
 public:
  using Message::Message;
};

}  // namespace kx
