// The system calls of the file layer that open, make or remove a name.
//
// They are reached through this table so that a test can answer for the
// system (a sharing violation a given number of times, say) and see how each
// file is opened; the product never changes it.
#pragma once

#include <windows.h>

namespace kx {

struct FileCalls {
  decltype(&::CreateFileW) createFile = &::CreateFileW;
  decltype(&::DeleteFileW) deleteFile = &::DeleteFileW;
  decltype(&::RemoveDirectoryW) removeDirectory = &::RemoveDirectoryW;
  decltype(&::CreateDirectoryW) createDirectory = &::CreateDirectoryW;
  decltype(&::CopyFileW) copyFile = &::CopyFileW;
};

FileCalls& SystemFileCalls();

}  // namespace kx
