// A kernel handle closed with its scope. Only a handle that was opened goes
// in: INVALID_HANDLE_VALUE is not null, and would be "closed" too.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace kx {

struct HandleCloser {
  void operator()(HANDLE h) const { CloseHandle(h); }
};
using OwnedHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

}  // namespace kx
