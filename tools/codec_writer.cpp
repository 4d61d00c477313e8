#include "tools/codec_writer.h"

#include <lzma.h>
#include <zstd.h>

#include <algorithm>
#include <vector>

#include "archive/codec_caps.h"
#include "core/codec_packs.h"
#include "platform/file_io.h"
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

// With workers, zstd's output depends on the level and the worker count only.
class ZstdCompressor : public Compressor {
 public:
  ZstdCompressor(ByteSink& out, const CodecChoice& c, uint64_t size)
      : out_(out), cctx_(ZSTD_createCCtx()), buffer_(kOutputChunk) {
    if (!cctx_) throw Error("zstd could not start a stream");
    Set(ZSTD_c_compressionLevel, c.level);
    Set(ZSTD_c_windowLog, ZstdWindowLog(size));
    Set(ZSTD_c_enableLongDistanceMatching, 1);  // the same code recurs far apart
    Set(ZSTD_c_checksumFlag, 1);
    if (c.threads > 1) Set(ZSTD_c_nbWorkers, static_cast<int>(c.threads));
  }
  void Write(const char* data, size_t size) override {
    ZSTD_inBuffer in{data, size, 0};
    while (in.pos < in.size) Step(in, ZSTD_e_continue);
  }
  void Finish() override {
    ZSTD_inBuffer in{nullptr, 0, 0};
    while (Step(in, ZSTD_e_end) != 0) {
    }
  }

 private:
  void Set(ZSTD_cParameter p, int value) {
    if (ZSTD_isError(ZSTD_CCtx_setParameter(cctx_.get(), p, value)))
      throw Error("zstd refused parameter " + std::to_string(p) + " = " + std::to_string(value));
  }
  size_t Step(ZSTD_inBuffer& in, ZSTD_EndDirective mode) {
    ZSTD_outBuffer o{buffer_.data(), buffer_.size(), 0};
    const size_t left = ZSTD_compressStream2(cctx_.get(), &o, &in, mode);
    if (ZSTD_isError(left)) throw Error(std::string("zstd failed: ") + ZSTD_getErrorName(left));
    out_.Write(buffer_.data(), o.pos);
    return left;
  }

  ByteSink& out_;
  std::unique_ptr<ZSTD_CCtx, CCtxFree> cctx_;
  std::vector<char> buffer_;
};

// One thread: one block, the best ratio. More: blocks of three dictionaries
// each, compressed side by side; the block size, not the thread count, fixes
// the output.
class XzCompressor : public Compressor {
 public:
  XzCompressor(ByteSink& out, const CodecChoice& c, uint64_t size)
      : out_(out), buffer_(kOutputChunk) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, static_cast<uint32_t>(c.level)))
      throw Error("xz has no level " + std::to_string(c.level));
    options.dict_size = static_cast<uint32_t>(
        std::clamp<uint64_t>(size, LZMA_DICT_SIZE_MIN, kXzDictionaryCap));
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options},
                                   {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_ret r;
    if (c.threads > 1) {
      lzma_mt mt{};
      mt.threads = c.threads;
      mt.block_size = uint64_t{options.dict_size} * 3;
      mt.filters = filters;
      mt.check = LZMA_CHECK_CRC64;
      r = lzma_stream_encoder_mt(&strm_, &mt);
    } else {
      r = lzma_stream_encoder(&strm_, filters, LZMA_CHECK_CRC64);
    }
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

std::unique_ptr<Compressor> MakeCompressor(const CodecChoice& choice, uint64_t inputSize,
                                           ByteSink& out) {
  CodecChoice c = choice;
  if (c.level == 0) c.level = DefaultLevel(c.codec);
  if (c.codec == Codec::kGzip) return std::make_unique<GzipCompressor>(out, c.level);
  if (c.codec == Codec::kZstd) return std::make_unique<ZstdCompressor>(out, c, inputSize);
  return std::make_unique<XzCompressor>(out, c, inputSize);
}

}  // namespace kx::tools
