// The floor under a streamed installer, for bench_stream.sh: each half of
// its work alone, under Wine.
//   stream_floor decode PACK   decodes a zstd (".szt") or xz (".sxt") pack
//                              into memory, nothing written
//   stream_floor write TAR DIR extracts a tar held in memory into DIR, no
//                              decoding (reading TAR into memory is not timed)
//   stream_floor write TAR DIR busy
//                              the same with a thread that only spins beside
//                              it, as a decoder that never waits would
//   stream_floor plan          what the installer sees of the machine here,
//                              and the decoding threads it plans for zstd's
//                              frames and xz's blocks of the default sizes
// Prints the seconds of the timed half.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "archive/codec_caps.h"
#include "archive/decode_plan.h"
#include "archive/tar_reader.h"
#include "archive/untar.h"
#include "archive/unxz.h"
#include "archive/unzstd.h"
#include "platform/file_io.h"
#include "platform/worker_thread.h"

namespace {

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

int Decode(const std::string& pack) {
  kx::ExpansionOutcome failure;
  const bool xz = Lower(pack).find(".sx") != std::string::npos;
  std::unique_ptr<kx::BlockDecoder> decoder = xz ? kx::MakeXzDecoder(failure) : kx::MakeZstdDecoder(failure);
  if (!decoder) return 2;
  const auto t0 = std::chrono::steady_clock::now();
  kx::File in = kx::File::OpenRead(pack);
  std::vector<uint8_t> input(1 << 20), output(1 << 20);
  kx::DecodeBuffers b;
  b.in = input.data();
  b.out = output.data();
  b.outSize = output.size();
  bool ended = false;
  int64_t total = 0;
  for (;;) {
    if (b.inPos == b.inSize && !ended) {
      const int32_t n = in.Read(input.data(), static_cast<int32_t>(input.size()));
      if (n < 0) return 3;
      b.inSize = static_cast<size_t>(n);
      b.inPos = 0;
      ended = n == 0;
    }
    b.outPos = 0;
    const kx::DecodeStep step = decoder->Decode(b, ended);
    total += static_cast<int64_t>(b.outPos);
    if (step == kx::DecodeStep::kDone) break;
    if (step != kx::DecodeStep::kGoOn) return 4;
  }
  std::printf("%.3f %lld\n", Since(t0), static_cast<long long>(total));
  return 0;
}

class MemorySource : public kx::ByteSource {
 public:
  explicit MemorySource(const std::vector<char>& bytes) : bytes_(bytes) {}
  int32_t Read(void* buffer, int32_t count) override {
    const size_t n = std::min(static_cast<size_t>(count), bytes_.size() - at_);
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<int32_t>(n);
  }
  int64_t Done() const override { return static_cast<int64_t>(at_); }
  int64_t Total() const override { return static_cast<int64_t>(bytes_.size()); }

 private:
  const std::vector<char>& bytes_;
  size_t at_ = 0;
};

// A thread that only spins, stopped and joined however the timed part ends:
// a failed extraction must not leave it spinning while its owner waits.
class Spinner {
 public:
  Spinner() : thread_([this] {
      while (!done_.load(std::memory_order_relaxed)) {
      }
    }) {}
  ~Spinner() {
    done_ = true;
    thread_.Join();
  }
  Spinner(const Spinner&) = delete;
  Spinner& operator=(const Spinner&) = delete;

 private:
  std::atomic<bool> done_{false};
  kx::WorkerThread thread_;  // last: it starts once done_ is made
};

int Write(const std::string& tarPath, const std::string& dir, bool busy) {
  kx::File in = kx::File::OpenRead(tarPath);
  std::vector<char> bytes(static_cast<size_t>(in.Size()));
  if (in.Read(bytes.data(), static_cast<int32_t>(bytes.size())) != static_cast<int32_t>(bytes.size())) return 3;
  in.Close();
  kx::CreateDirectories(dir);
  std::unique_ptr<Spinner> spinner = busy ? std::make_unique<Spinner>() : nullptr;
  const auto t0 = std::chrono::steady_clock::now();
  MemorySource source(bytes);
  kx::TTarArchive tar(source);
  kx::ExtractTar(tar, dir, tarPath);
  const double seconds = Since(t0);
  spinner.reset();
  std::printf("%.3f %zu\n", seconds, bytes.size());
  return 0;
}

int Plan() {
  const kx::DecodeMachine machine{kx::ReadMachine(), kx::ParseThreadCount(
                                                         kx::EnvironmentValue(kx::kDecodeThreadsVariable))};
  const kx::DecodePlan zstd = kx::PlanDecoding(machine, 2 * kx::kZstdWholeFrameCap);
  const kx::DecodePlan xz = kx::PlanDecoding(machine, kx::kXzThreadMemory);
  std::printf("cores %u, memory %llu MiB, address space free %llu MiB, forced %u\n", machine.facts.cores,
              static_cast<unsigned long long>(machine.facts.physicalBytes >> 20),
              static_cast<unsigned long long>(machine.facts.addressSpaceFree >> 20), machine.forcedThreads);
  std::printf("budget %llu MiB; zstd frames of 32 MiB: %u threads; xz blocks of 64 MiB: %u threads\n",
              static_cast<unsigned long long>(zstd.budget >> 20), zstd.threads, xz.threads);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 2 && std::string(argv[1]) == "plan") return Plan();
    if (argc == 3 && std::string(argv[1]) == "decode") return Decode(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "write") return Write(argv[2], argv[3], false);
    if (argc == 5 && std::string(argv[1]) == "write" && std::string(argv[4]) == "busy")
      return Write(argv[2], argv[3], true);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 5;
  }
  std::fprintf(stderr, "usage: stream_floor decode PACK | write TAR DIR [busy] | plan\n");
  return 1;
}
