// The builder's compressors as ByteSink stages: gzip (zlib), zstd (libzstd)
// and xz (liblzma). Each writes what the installer's decoders take: zstd
// frames with their content size and checksum, xz streams with a CRC64,
// windows no larger than the installer's caps (archive/codec_caps.h), and
// no larger than the input needs, so a small pack costs the installer little
// memory. zstd and xz cut their input into pieces of a fixed size, each
// compressed on its own (independent zstd frames, xz blocks that record
// their sizes), so the installer can decode them side by side on every core;
// the pieces are compressed side by side too, and where the cuts fall never
// depends on the thread count.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/byte_sink.h"

namespace kx::tools {

enum class Codec { kGzip, kZstd, kXz };

struct CodecChoice {
  Codec codec = Codec::kGzip;
  int level = 0;         // 0: the codec's default level
  unsigned threads = 1;  // the bytes never depend on it
  // Input bytes per zstd frame or xz block (0: the codec's default);
  // gzip has none.
  uint64_t frameSize = 0;
};

// The codec a build packs with unless told otherwise: zstd, on real program
// files half gzip's size and the quickest to install (bench/bench_codecs.sh).
Codec DefaultCodec();
std::optional<Codec> ParseCodec(const std::string& name);
const char* CodecName(Codec codec);
// The extension of a folder's pack: ".stz", ".szt" or ".sxt".
const char* TarPackExtension(Codec codec);
// Why the level does not suit the codec; empty when it does (0 always does).
std::string LevelProblem(Codec codec, int level);
int DefaultLevel(Codec codec);

// The frame (zstd) or block (xz) size a pack is cut into by default.
uint64_t DefaultFrameSize(Codec codec);
// "8M", "512K", "1048576": a size in bytes, KiB or MiB; 0 for anything else.
uint64_t ParseFrameSize(const std::string& text);
// Why the size does not suit the codec; empty when it does (0 always does).
std::string FrameSizeProblem(Codec codec, uint64_t size);

class Compressor : public ByteSink {
 public:
  // Flushes the rest of the stream and its trailer; call once, at the end.
  virtual void Finish() = 0;
};

// `inputSize` is the number of bytes that will be written (it sizes the window).
std::unique_ptr<Compressor> MakeCompressor(const CodecChoice& choice, uint64_t inputSize,
                                           ByteSink& out);

}  // namespace kx::tools
