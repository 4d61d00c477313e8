// A scratch directory per fuzz target, reused for every input.
//
//   <root>/                 made once per process, under KX_FUZZ_TMP, else
//     <guard>/              /dev/shm (a tmpfs: no disk I/O per input), else
//       <work>/             TMPDIR or /tmp
//
// The code under test writes only into <work>. After each input the box
// checks that <root> and <guard> still hold nothing but the next level, so an
// entry that climbs out by one or two ".." is caught, and that <work> holds
// plain files and directories only (no links, no devices); then it empties
// <work>. A violation aborts, which libFuzzer records as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kx::fuzz {

class ScratchBox {
 public:
  // `guard` and `work` name the two levels below the root.
  ScratchBox(const std::string& target, const std::string& guard, const std::string& work);
  ~ScratchBox();
  ScratchBox(const ScratchBox&) = delete;
  ScratchBox& operator=(const ScratchBox&) = delete;

  // Paths as the operating system spells them ("/").
  std::string Work() const { return root_ + "/" + guard_ + "/" + work_; }
  std::string Guard() const { return root_ + "/" + guard_; }

  // Aborts with `what` when anything stands outside <work>, or <work> holds
  // anything but plain files and directories. `allowedInGuard` may name one
  // more entry expected beside <work> (an input file kept there).
  void CheckConfined(const char* what, const std::string& allowedInGuard = "") const;
  // Removes everything below <work>, keeping <work> itself.
  void EmptyWork() const;

 private:
  std::string root_;
  std::string guard_;
  std::string work_;
};

// The platform layer's spelling of a native path: "\" as the delimiter.
std::string KxPath(const std::string& nativePath);

// Writes `size` bytes to a new file; aborts when it cannot (the harness, not
// the code under test, failed).
void WriteInput(const std::string& nativePath, const uint8_t* data, size_t size);
// The whole file, or aborts.
std::string ReadBack(const std::string& nativePath);

// Prints `what` and aborts: libFuzzer saves the input as a crash.
[[noreturn]] void Fail(const std::string& what);

}  // namespace kx::fuzz
