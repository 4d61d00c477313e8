// The unbuffered system file beneath `File`: one implementation per platform.
#pragma once

#include <cstdint>
#include <string>

namespace kx::native {

struct Handle;  // defined by each platform side

// nullptr on failure (the reason stays in the thread's last error).
Handle* OpenRead(const std::string& path, bool denyWrite);
Handle* Create(const std::string& path);
bool SeekTo(Handle* h, int64_t offset);
int64_t Size(Handle* h);
// Bytes read, 0 at end of file, -1 on error.
int32_t Read(Handle* h, void* buffer, int32_t count);
bool WriteAll(Handle* h, const void* buffer, int32_t count);
bool Close(Handle* h);
bool IsWritable(const Handle* h);

}  // namespace kx::native
