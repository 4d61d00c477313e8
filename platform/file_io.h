// Files and directories for the installer's pure layers.
//
// Paths are UTF-8 strings with "\" as the delimiter, as on Windows. The Win32
// side hands them to the wide ("W") functions as UTF-16, in the "\\?\" form
// when they are long (utf8.h, long_path.h), and refuses a path that is not
// well-formed UTF-8; the POSIX side (host tools, fuzzing) turns every "\"
// into "/" before it calls the system, so the same core code runs on both.
// Deleting, creating or replacing a file and making or removing a directory
// wait out another program's brief hold on Windows (held_retry.h).
//
// Files are buffered: the payload code reads in 4096-byte windows and seeks
// back 8 bytes after each one, and every system call is costly under Wine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/error.h"

namespace kx {

namespace native {
struct Handle;
}


// Raised where the data read is damaged rather than the machine at fault:
// the user is told to download the installer again.
class DamagedData : public Error {
 public:
  using Error::Error;
};

enum class SeekOrigin { Begin, Current, End };

class File {
 public:
  // Opens for reading; `denyWrite` keeps other writers out while it is open.
  static File OpenRead(const std::string& path, bool denyWrite = false);
  // Creates the file, replacing an existing one.
  static File Create(const std::string& path);

  File() = default;
  File(File&&) noexcept;
  File& operator=(File&&) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool IsOpen() const;
  // New position, or -1 when the seek failed (the position is then unchanged).
  int64_t Seek(int64_t offset, SeekOrigin origin);
  int64_t Position() const { return position_; }
  // Size in bytes, or -1 when it cannot be known.
  int64_t Size();
  // Bytes read (0 at end of file), or -1 on error.
  int32_t Read(void* buffer, int32_t count);
  // Writes all bytes or fails; a short write is a failure.
  bool Write(const void* buffer, int32_t count);
  // Hands buffered writes to the system; false when they could not be stored.
  bool Flush();
  // Flushes and closes; false when anything written could not be stored.
  bool Close();

 private:
  explicit File(native::Handle* handle);
  bool FlushWrites();
  bool FillReadBuffer();
  bool SeekNative(int64_t offset);

  native::Handle* handle_ = nullptr;  // owned
  std::vector<unsigned char> buffer_;
  int64_t position_ = 0;       // logical position seen by the caller
  int64_t bufferStart_ = 0;    // file offset of buffer_[0]
  size_t bufferFill_ = 0;      // valid bytes in buffer_ (reading)
  size_t pendingWrite_ = 0;    // bytes in buffer_ not yet written
  bool writeFailed_ = false;
  int64_t nativePosition_ = 0;  // the system's file position; -1 when unknown
};

// The system's text for the last error of the calling thread, as UTF-8.
std::string LastErrorText();

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the directory and any missing parents; true when it exists afterwards.
bool CreateDirectories(const std::string& path);
bool RemoveFile(const std::string& path);
bool RemoveEmptyDirectory(const std::string& path);
// Windows takes no current directory of MAX_PATH - 2 units or more: such a
// directory is entered by its 8.3 short name where the volume keeps short
// names, and elsewhere the call fails with the system's reason.
bool SetCurrentDir(const std::string& path);
// Copies a file, replacing the target; false when it could not.
bool CopyFileReplacing(const std::string& from, const std::string& to);
std::string CurrentDir();

struct DirEntry {
  std::string name;
  bool isDirectory = false;
  bool isHiddenOrSystem = false;
};
// The entries of a directory, without "." and "..".
std::vector<DirEntry> ListDirectory(const std::string& path);

// The path as the operating system wants it ("\" becomes "/" on POSIX).
std::string NativePath(const std::string& path);

}  // namespace kx
