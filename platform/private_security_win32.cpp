#include "platform/private_security_win32.h"

#include <sddl.h>

#include <memory>

#include "platform/owned_handle_win32.h"
#include "platform/wide_path_win32.h"

namespace kx {

namespace {

struct LocalFreer {
  void operator()(void* p) const { LocalFree(p); }
};

// The SID of the user the process runs as, in its string form; empty when
// it cannot be read.
WideString UserSid() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return WideString();
  const OwnedHandle token(raw);
  DWORD size = 0;
  GetTokenInformation(raw, TokenUser, nullptr, 0, &size);
  if (size == 0) return WideString();
  const std::unique_ptr<void, LocalFreer> user(LocalAlloc(LMEM_FIXED, size));
  if (!user || !GetTokenInformation(raw, TokenUser, user.get(), size, &size)) return WideString();
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(static_cast<TOKEN_USER*>(user.get())->User.Sid, &text)) return WideString();
  const std::unique_ptr<void, LocalFreer> owned(text);
  return WideString(text);
}

}  // namespace

PrivateSecurity::PrivateSecurity() {
  const WideString user = UserSid();
  if (user.empty()) return;
  // P: protected, nothing inherited from above; OICI: files and folders
  // inside inherit each entry; FA: full control.
  const WideString sddl = L"D:P(A;OICI;FA;;;" + user + L")(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
    attributes_.lpSecurityDescriptor = descriptor;
}

PrivateSecurity::~PrivateSecurity() {
  if (attributes_.lpSecurityDescriptor) LocalFree(attributes_.lpSecurityDescriptor);
}

}  // namespace kx
