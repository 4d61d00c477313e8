// CRC-32 throughput of the zlib the installer links, for bench_record.sh:
// prints the best of three passes over 64 MiB in 4096-byte blocks (the copy
// loop's block) as MB/s.
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <vector>

int main() {
  std::vector<unsigned char> block(4096);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 131 + 7);
  const int blocks = 64 * 256;
  double best = 1e9;
  uLong crc = 0;
  for (int pass = 0; pass < 3; ++pass) {
    const auto t0 = std::chrono::steady_clock::now();
    crc = crc32(0, nullptr, 0);
    for (int i = 0; i < blocks; ++i) crc = crc32(crc, block.data(), 4096);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s < best) best = s;
  }
  std::printf("%.0f %08lx\n", 64.0 * 1048576 / best / 1e6, crc);
  return 0;
}
