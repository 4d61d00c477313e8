#include "tools/codec_writer.h"

#include <lzma.h>
#define ZSTD_STATIC_LINKING_ONLY  // ZSTD_estimateCCtxSize_usingCParams
#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "archive/codec_caps.h"
#include "core/codec_packs.h"
#include "platform/file_io.h"
#include "platform/wait_lock.h"
#include "platform/worker_thread.h"
#include "tools/gzip_writer.h"

namespace kx::tools {

namespace {

constexpr size_t kOutputChunk = 256 * 1024;

// Defaults, from the Wine DLL payload (bench/codec_windows.sh): gzip -6 is
// within 1% of -9; zstd 19 is the smallest below the "ultra" levels, which
// cost far more time for little; xz 9 is what makes the 64 MiB dictionary
// pay off. Expansion time hardly depends on the level.
constexpr int kDefaultLevel[] = {6, 19, 9};
constexpr int kMaxLevel[] = {9, 19, 9};
// Frame and block sizes: the largest the installer decodes on a thread of
// its own. Each cut costs size (bench/frame_sizes.sh: on Wine's DLLs, zstd
// 19 in frames of 8, 16 and 32 MiB is 19, 9.7 and 5.7 % larger than in one
// frame; xz 9 in blocks of 16, 32 and 64 MiB 10.8, 6.4 and 3.2 % larger than
// in blocks of 192 MiB), and each MiB costs the installer memory per thread.
constexpr uint64_t kDefaultFrameSize[] = {0, kZstdWholeFrameCap, kXzThreadBlockCap};
constexpr uint64_t kMinFrameSize = 64 << 10;
constexpr uint64_t kMaxFrameSize[] = {0, kZstdWholeFrameCap, kXzThreadBlockCap};
// The encoders' memory, every thread's together, stays under this: a 32-bit
// kxbuild.exe has at most 4 GiB of address space (large-address-aware on
// 64-bit Windows), and xz's encoder takes up to 865 MiB a thread for blocks
// of 64 MiB. Where more threads would not fit, fewer run; the bytes never
// depend on their count.
constexpr uint64_t kEncoderMemory = sizeof(void*) == 4 ? uint64_t{3} << 30 : UINT64_MAX;

// The threads asked for, fewer where each takes `perThread` bytes and all
// would not fit in kEncoderMemory; one at least.
unsigned ThreadsThatFit(unsigned threads, uint64_t perThread) {
  const uint64_t fit = kEncoderMemory / std::max<uint64_t>(perThread, 1);
  return static_cast<unsigned>(std::clamp<uint64_t>(fit, 1, std::max(threads, 1u)));
}

class GzipCompressor : public Compressor {
 public:
  GzipCompressor(ByteSink& out, int level) : gzip_(out, level) {}
  void Write(const char* data, size_t size) override { gzip_.Write(data, size); }
  void Finish() override { gzip_.Finish(); }

 private:
  GzipWriter gzip_;
};

// The smallest window log that covers `size`, between zstd's minimum and the cap.
int ZstdWindowLog(uint64_t size) {
  int log = 10;  // zstd's smallest window
  while (log < kZstdWindowLogCap && (uint64_t{1} << log) < size) ++log;
  return log;
}

struct CCtxFree {
  void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
};

// What one thread of ZstdCompressor holds: its context, and its frame's
// input and output.
uint64_t ZstdThreadMemory(int level, uint64_t frameSize) {
  ZSTD_compressionParameters params = ZSTD_getCParams(level, frameSize, 0);
  params.windowLog = static_cast<unsigned>(ZstdWindowLog(frameSize));
  return ZSTD_estimateCCtxSize_usingCParams(params) + 2 * frameSize;
}

// One frame's compressor: the frame's bytes depend on its input and the
// level alone.
class ZstdFrameWriter {
 public:
  explicit ZstdFrameWriter(int level) : cctx_(ZSTD_createCCtx()), level_(level) {
    if (!cctx_) throw Error("zstd could not start a stream");
  }
  // `input` as one whole frame with its content size and checksum, into `out`.
  void Compress(const std::vector<char>& input, std::vector<char>& out) {
    ZSTD_CCtx_reset(cctx_.get(), ZSTD_reset_session_and_parameters);
    Set(ZSTD_c_compressionLevel, level_);
    Set(ZSTD_c_windowLog, ZstdWindowLog(input.size()));
    Set(ZSTD_c_enableLongDistanceMatching, 1);  // the same code recurs far apart
    Set(ZSTD_c_checksumFlag, 1);
    out.resize(ZSTD_compressBound(input.size()));
    const size_t n = ZSTD_compress2(cctx_.get(), out.data(), out.size(), input.data(), input.size());
    if (ZSTD_isError(n)) throw Error(std::string("zstd failed: ") + ZSTD_getErrorName(n));
    out.resize(n);
  }

 private:
  void Set(ZSTD_cParameter p, int value) {
    if (ZSTD_isError(ZSTD_CCtx_setParameter(cctx_.get(), p, value)))
      throw Error("zstd refused parameter " + std::to_string(p) + " = " + std::to_string(value));
  }

  std::unique_ptr<ZSTD_CCtx, CCtxFree> cctx_;
  int level_;
};

// Runs `work(i)` for i = 0 .. count - 1 on up to `threads` threads; the
// first exception raised is raised again here once all have ended.
void RunSideBySide(size_t count, unsigned threads, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  WaitLock failedLock;
  std::exception_ptr failed;
  const auto body = [&] {
    for (size_t i; (i = next++) < count;) {
      try {
        work(i);
      } catch (...) {
        WaitLock::Hold hold(failedLock);
        if (!failed) failed = std::current_exception();
        next = count;
      }
    }
  };
  {
    std::vector<std::unique_ptr<WorkerThread>> pool;
    for (unsigned t = 1; t < std::min<size_t>(threads, count); ++t)
      pool.push_back(std::make_unique<WorkerThread>(body));
    body();
  }  // every thread joined
  if (failed) std::rethrow_exception(failed);
}

// The input cut into frames of `frameSize` bytes (the last may be shorter),
// as many compressed at once as there are threads, written in order.
class ZstdCompressor : public Compressor {
 public:
  ZstdCompressor(ByteSink& out, const CodecChoice& c)
      : out_(out),
        frameSize_(static_cast<size_t>(c.frameSize)),
        threads_(ThreadsThatFit(c.threads, ZstdThreadMemory(c.level, c.frameSize))) {
    for (unsigned t = 0; t < threads_; ++t) writers_.push_back(std::make_unique<ZstdFrameWriter>(c.level));
    inputs_.resize(threads_);
    outputs_.resize(threads_);
  }
  void Write(const char* data, size_t size) override {
    while (size > 0) {
      if (filled_ == threads_) Flush();
      std::vector<char>& frame = inputs_[filled_];
      const size_t n = std::min(size, frameSize_ - frame.size());
      frame.insert(frame.end(), data, data + n);
      data += n;
      size -= n;
      if (frame.size() == frameSize_) ++filled_;
    }
  }
  void Finish() override {
    // The last frame, shorter; an empty input still makes one frame.
    if (filled_ < threads_ && (!inputs_[filled_].empty() || (filled_ == 0 && !wroteAny_))) ++filled_;
    Flush();
  }

 private:
  void Flush() {
    RunSideBySide(filled_, threads_, [this](size_t i) { writers_[i]->Compress(inputs_[i], outputs_[i]); });
    for (size_t i = 0; i < filled_; ++i) {
      out_.Write(outputs_[i].data(), outputs_[i].size());
      inputs_[i].clear();
    }
    wroteAny_ = wroteAny_ || filled_ > 0;
    filled_ = 0;
  }

  ByteSink& out_;
  const size_t frameSize_;
  const unsigned threads_;
  std::vector<std::unique_ptr<ZstdFrameWriter>> writers_;
  std::vector<std::vector<char>> inputs_, outputs_;  // one frame each
  size_t filled_ = 0;  // whole frames waiting in inputs_
  bool wroteAny_ = false;
};

// Blocks of `frameSize` bytes, each recording its sizes, compressed side
// by side by liblzma's threaded encoder, which writes the same bytes on any
// number of threads. A dictionary larger than a block would only cost the
// installer memory: it is the smaller of the cap, the block and the input.
class XzCompressor : public Compressor {
 public:
  XzCompressor(ByteSink& out, const CodecChoice& c, uint64_t size)
      : out_(out), buffer_(kOutputChunk) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, static_cast<uint32_t>(c.level)))
      throw Error("xz has no level " + std::to_string(c.level));
    options.dict_size = static_cast<uint32_t>(std::clamp<uint64_t>(
        std::min(size, c.frameSize), LZMA_DICT_SIZE_MIN, kXzDictionaryCap));
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options},
                                   {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_mt mt{};
    mt.threads = 1;
    mt.block_size = c.frameSize;
    mt.filters = filters;
    mt.check = LZMA_CHECK_CRC64;
    mt.threads = ThreadsThatFit(c.threads, lzma_stream_encoder_mt_memusage(&mt));
    const lzma_ret r = lzma_stream_encoder_mt(&strm_, &mt);
    if (r == LZMA_MEM_ERROR)
      throw Error("xz has not the memory to start: build with fewer --threads or a lower --level");
    if (r != LZMA_OK) throw Error("xz could not start a stream (" + std::to_string(r) + ")");
  }
  ~XzCompressor() override { lzma_end(&strm_); }
  XzCompressor(const XzCompressor&) = delete;
  XzCompressor& operator=(const XzCompressor&) = delete;

  void Write(const char* data, size_t size) override {
    strm_.next_in = reinterpret_cast<const uint8_t*>(data);
    strm_.avail_in = size;
    while (strm_.avail_in > 0) Step(LZMA_RUN);
  }
  void Finish() override {
    while (Step(LZMA_FINISH) != LZMA_STREAM_END) {
    }
  }

 private:
  lzma_ret Step(lzma_action action) {
    strm_.next_out = reinterpret_cast<uint8_t*>(buffer_.data());
    strm_.avail_out = buffer_.size();
    const lzma_ret r = lzma_code(&strm_, action);
    if (r == LZMA_MEM_ERROR)
      throw Error("xz ran out of memory while compressing: build with fewer --threads or a lower "
                  "--level");
    if (r != LZMA_OK && r != LZMA_STREAM_END)
      throw Error("xz failed while compressing (" + std::to_string(r) + ")");
    out_.Write(buffer_.data(), buffer_.size() - strm_.avail_out);
    return r;
  }

  ByteSink& out_;
  lzma_stream strm_ = LZMA_STREAM_INIT;
  std::vector<char> buffer_;
};

size_t Index(Codec codec) { return static_cast<size_t>(codec); }

}  // namespace

Codec DefaultCodec() { return Codec::kZstd; }

std::optional<Codec> ParseCodec(const std::string& name) {
  if (name == "gzip") return Codec::kGzip;
  if (name == "zstd") return Codec::kZstd;
  if (name == "xz") return Codec::kXz;
  return std::nullopt;
}

const char* CodecName(Codec codec) {
  static const char* const kNames[] = {"gzip", "zstd", "xz"};
  return kNames[Index(codec)];
}

const char* TarPackExtension(Codec codec) {
  return FindCodecTarKind(CodecName(codec))->extension;
}

int DefaultLevel(Codec codec) { return kDefaultLevel[Index(codec)]; }

std::string LevelProblem(Codec codec, int level) {
  if (level == 0 || (level >= 1 && level <= kMaxLevel[Index(codec)])) return "";
  return std::string(CodecName(codec)) + " levels run from 1 to " +
         std::to_string(kMaxLevel[Index(codec)]);
}

uint64_t DefaultFrameSize(Codec codec) { return kDefaultFrameSize[Index(codec)]; }

uint64_t ParseFrameSize(const std::string& text) {
  if (text.empty() || text.size() > 12) return 0;
  uint64_t unit = 1;
  std::string digits = text;
  const char last = text.back();
  if (last == 'K' || last == 'k') unit = 1 << 10;
  if (last == 'M' || last == 'm') unit = 1 << 20;
  if (unit > 1) digits.pop_back();
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stoull(digits) * unit;
}

std::string FrameSizeProblem(Codec codec, uint64_t size) {
  if (size == 0) return "";
  if (codec == Codec::kGzip) return "gzip packs are not cut into frames";
  const uint64_t most = kMaxFrameSize[Index(codec)];
  if (size >= kMinFrameSize && size <= most) return "";
  return std::string(CodecName(codec)) + " frame sizes run from " + std::to_string(kMinFrameSize >> 10) +
         "K to " + std::to_string(most >> 20) + "M";
}

std::unique_ptr<Compressor> MakeCompressor(const CodecChoice& choice, uint64_t inputSize,
                                           ByteSink& out) {
  CodecChoice c = choice;
  if (c.level == 0) c.level = DefaultLevel(c.codec);
  if (c.frameSize == 0) c.frameSize = DefaultFrameSize(c.codec);
  if (c.codec == Codec::kGzip) return std::make_unique<GzipCompressor>(out, c.level);
  if (c.codec == Codec::kZstd) return std::make_unique<ZstdCompressor>(out, c);
  return std::make_unique<XzCompressor>(out, c, inputSize);
}

}  // namespace kx::tools
