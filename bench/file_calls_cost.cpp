// The file layer's cost per file under Wine, for bench_file_calls.sh: one
// cycle of operations on 1,000 small files (create, write 1 KiB, close, then
// delete; a folder made and removed per 50 files) through the file layer,
// and the same straight through the system's 8-bit calls, which shows how
// fast the machine is at the moment. Rounds alternate; prints the median
// microseconds per file of each.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace {

constexpr int kFiles = 1000;
constexpr int kPerFolder = 50;
constexpr int kRounds = 15;
const std::string kBlock(1024, 'x');

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double ThroughFileLayer(const std::string& root) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int d = 0; d < kFiles / kPerFolder; ++d) {
    const std::string dir = root + "\\d" + std::to_string(d);
    kx::CreateDirectories(dir);
    for (int i = 0; i < kPerFolder; ++i) {
      kx::File f = kx::File::Create(dir + "\\f" + std::to_string(i) + ".bin");
      f.Write(kBlock.data(), static_cast<int32_t>(kBlock.size()));
      f.Close();
    }
    for (int i = 0; i < kPerFolder; ++i) kx::RemoveFile(dir + "\\f" + std::to_string(i) + ".bin");
    kx::RemoveEmptyDirectory(dir);
  }
  return Seconds(t0);
}

double ThroughAnsiCalls(const std::string& root) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int d = 0; d < kFiles / kPerFolder; ++d) {
    const std::string dir = root + "\\d" + std::to_string(d);
    CreateDirectoryA(dir.c_str(), nullptr);
    for (int i = 0; i < kPerFolder; ++i) {
      const std::string name = dir + "\\f" + std::to_string(i) + ".bin";
      HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
      DWORD written = 0;
      WriteFile(h, kBlock.data(), static_cast<DWORD>(kBlock.size()), &written, nullptr);
      CloseHandle(h);
    }
    for (int i = 0; i < kPerFolder; ++i)
      DeleteFileA((dir + "\\f" + std::to_string(i) + ".bin").c_str());
    RemoveDirectoryA(dir.c_str());
  }
  return Seconds(t0);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: file_calls_cost.exe FOLDER\n");
    return 2;
  }
  const std::string root = argv[1];
  std::vector<double> layer, ansi;
  for (int round = 0; round < kRounds; ++round) {
    layer.push_back(ThroughFileLayer(root));
    ansi.push_back(ThroughAnsiCalls(root));
  }
  const double perFile = 1e6 / kFiles;
  const double l = Median(layer) * perFile, a = Median(ansi) * perFile;
  std::printf("%.1f %.1f\n", l, a);
  return 0;
}
