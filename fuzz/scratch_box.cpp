/*
 * Creates the per-target scratch directories the fuzz harnesses write into, polices them after
 * each input, and supplies the file helpers the harnesses share. The constructor makes a fresh
 * root with mkdtemp, then the guard and work levels below it. CheckConfined lists each level and
 * aborts on any unexpected name, then walks the guard's subtree for links and special files.
 * EmptyWork clears the work directory between inputs. Every failure goes through Fail, which
 * aborts so that libFuzzer keeps the input.
 */
#include "fuzz/scratch_box.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kx::fuzz {

namespace fs = std::filesystem;

namespace {

// KX_FUZZ_TMP wins when set and non-empty; a writable /dev/shm is preferred over TMPDIR.
std::string TempBase() {
  if (const char* dir = getenv("KX_FUZZ_TMP"); dir && *dir) return dir;
  if (access("/dev/shm", W_OK) == 0) return "/dev/shm";
  if (const char* dir = getenv("TMPDIR"); dir && *dir) return dir;
  return "/tmp";
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
    names.push_back(e.path().filename().string());
  if (ec) Fail("cannot list " + dir + ": " + ec.message());
  // The names are sorted so that ExpectOnly can use std::includes, and so that failure messages
  // list them in a stable order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += " \"" + n + "\"";
  return text;
}

void ExpectOnly(const std::string& dir, std::vector<std::string> allowed, const char* what) {
  const std::vector<std::string> found = Names(dir);
  std::sort(allowed.begin(), allowed.end());
  // This fails only when a name is found that is not allowed; a missing allowed name passes, so an
  // empty directory is fine.
  if (!std::includes(allowed.begin(), allowed.end(), found.begin(), found.end()))
    Fail(std::string(what) + ": something was created outside the work directory: " + dir +
         " holds" + Joined(found));
}

// Plain files and directories only: the extractor never makes links, and a
// link left in the work directory would redirect the next write.
void ExpectPlainTree(const std::string& dir, const char* what) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const fs::file_status st = it->symlink_status();
    // A regular file with a second hard link counts as not plain, since its contents are shared
    // with another path.
    const bool plainFile = fs::is_regular_file(st) && it->hard_link_count() == 1;
    if (!plainFile && !fs::is_directory(st))
      Fail(std::string(what) + ": not a plain file or directory: " + it->path().string());
  }
  if (ec) Fail("cannot walk " + dir + ": " + ec.message());
}

}  // namespace

ScratchBox::ScratchBox(const std::string& target, const std::string& guard,
                       const std::string& work)
    : guard_(guard), work_(work) {
  std::string pattern = TempBase() + "/kxfuzz-" + target + ".XXXXXX";
  // mkdtemp rewrites the XXXXXX in place, so pattern then names the created directory.
  if (!mkdtemp(pattern.data())) Fail("cannot make a scratch directory from " + pattern);
  root_ = pattern;
  std::error_code ec;
  fs::create_directories(Work(), ec);
  if (ec) Fail("cannot make " + Work() + ": " + ec.message());
}

ScratchBox::~ScratchBox() {
  std::error_code ec;
  // Errors land in ec, so teardown never aborts.
  fs::remove_all(root_, ec);
}

void ScratchBox::CheckConfined(const char* what, const std::string& allowedInGuard) const {
  // The root may hold only the guard, and the guard only work plus the optional extra entry.
  ExpectOnly(root_, {guard_}, what);
  std::vector<std::string> besideWork{work_};
  if (!allowedInGuard.empty()) besideWork.push_back(allowedInGuard);
  ExpectOnly(Guard(), besideWork, what);
  ExpectPlainTree(Guard(), what);
}

void ScratchBox::EmptyWork() const {
  for (const std::string& name : Names(Work())) {
    std::error_code ec;
    fs::remove_all(Work() + "/" + name, ec);
    if (ec) Fail("cannot empty " + Work() + ": " + ec.message());
  }
}

std::string KxPath(const std::string& nativePath) {
  std::string p = nativePath;
  std::replace(p.begin(), p.end(), '/', '\\');
  return p;
}

void WriteInput(const std::string& nativePath, const uint8_t* data, size_t size) {
  const int fd = open(nativePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot write " + nativePath);
  // write may store fewer bytes than asked, so this loops until all of them are stored; a zero or
  // negative return aborts.
  for (size_t done = 0; done < size;) {
    const ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) Fail("cannot write " + nativePath);
    done += static_cast<size_t>(n);
  }
  close(fd);
}

std::string ReadBack(const std::string& nativePath) {
  const int fd = open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot read " + nativePath);
  std::string bytes;
  char buf[65536];
  // Partial reads are appended until read returns 0 at end of file.
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) != 0;) {
    if (n < 0) Fail("cannot read " + nativePath);
    bytes.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "\n==kxfuzz== %s\n", what.c_str());
  std::fflush(stderr);
  abort();
}

}  // namespace kx::fuzz
