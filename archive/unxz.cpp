#include "archive/unxz.h"

#define LZMA_API_STATIC  // linked in, not a DLL
#include <lzma.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "archive/codec_caps.h"
#include "archive/decoding_source.h"
#include "platform/file_io.h"
#include "platform/system_text.h"

namespace kx {

namespace {

// Concatenated streams as xz writes them; a stream that declares no check,
// or one this build cannot verify, is refused like damage.
constexpr uint32_t kXzFlags = LZMA_CONCATENATED | LZMA_TELL_NO_CHECK | LZMA_TELL_UNSUPPORTED_CHECK;

class XzDecoder : public BlockDecoder {
 public:
  // Blocks that record their sizes (as liblzma's threaded encoder writes
  // them) decoded side by side on `plan.threads` threads, each holding at
  // most kXzThreadMemory, all together at most `plan.budget`; blocks that
  // do not, or do not fit, in turn on one.
  explicit XzDecoder(const DecodePlan& plan) {
    if (plan.threads <= 1) {
      started_ = lzma_stream_decoder(&strm_, kXzMemoryLimit, kXzFlags);
      return;
    }
    lzma_mt mt{};
    mt.flags = kXzFlags;
    mt.threads = plan.threads;
    mt.memlimit_threading =
        std::max(std::min(plan.budget, plan.threads * kXzThreadMemory), kXzMemoryLimit);
    mt.memlimit_stop = mt.memlimit_threading;
    started_ = lzma_stream_decoder_mt(&strm_, &mt);
    // The stop limit is each block's own need, checked for every block as
    // by the single-thread decoder: a block asking for a larger dictionary
    // than the installer grants is refused, however many threads there are.
    // Lowered after the start, it leaves the threads' limit as it was.
    if (started_ == LZMA_OK) started_ = lzma_memlimit_set(&strm_, kXzMemoryLimit);
  }
  ~XzDecoder() override { lzma_end(&strm_); }
  XzDecoder(const XzDecoder&) = delete;
  XzDecoder& operator=(const XzDecoder&) = delete;
  // LZMA_OK, or liblzma's reason why the decoder could not be made.
  lzma_ret started() const { return started_; }

  DecodeStep Decode(DecodeBuffers& b, bool ended) override {
    strm_.next_in = b.in + b.inPos;
    strm_.avail_in = b.inSize - b.inPos;
    strm_.next_out = b.out + b.outPos;
    strm_.avail_out = b.outSize - b.outPos;
    const lzma_ret r = lzma_code(&strm_, ended ? LZMA_FINISH : LZMA_RUN);
    b.inPos = b.inSize - strm_.avail_in;
    b.outPos = b.outSize - strm_.avail_out;
    switch (r) {
      case LZMA_OK: return DecodeStep::kGoOn;
      case LZMA_STREAM_END: return DecodeStep::kDone;
      case LZMA_MEMLIMIT_ERROR: return DecodeStep::kTooLarge;
      case LZMA_MEM_ERROR: return DecodeStep::kOutOfMemory;
      default: return DecodeStep::kDamaged;  // cut, damaged, not xz, no check
    }
  }

 private:
  lzma_stream strm_ = LZMA_STREAM_INIT;
  lzma_ret started_ = LZMA_PROG_ERROR;
};

}  // namespace

std::unique_ptr<BlockDecoder> MakeXzDecoder(ExpansionOutcome& failure) {
  return MakeXzDecoder(DecodePlan(), failure);
}

std::unique_ptr<BlockDecoder> MakeXzDecoder(const DecodePlan& plan, ExpansionOutcome& failure) {
  auto decoder = std::make_unique<XzDecoder>(plan);
  if (decoder->started() == LZMA_OK) return decoder;
  failure = decoder->started() == LZMA_MEM_ERROR
                ? ExpansionOutcome{kExpandOutOfMemory, OutOfMemoryText()}
                : ExpansionOutcome{kExpandNoDecoder, "xz's decoder could not be made (" +
                                                         std::to_string(decoder->started()) + ")"};
  return nullptr;
}

bool XzBlocksForThreads(const uint8_t* start, size_t size) {
  lzma_stream_flags flags;
  if (size <= LZMA_STREAM_HEADER_SIZE || lzma_stream_header_decode(&flags, start) != LZMA_OK) return false;
  const uint8_t* header = start + LZMA_STREAM_HEADER_SIZE;
  if (header[0] == 0) return false;  // no block: the index follows at once
  const uint32_t headerSize = lzma_block_header_size_decode(header[0]);
  if (size < LZMA_STREAM_HEADER_SIZE + headerSize) return false;
  lzma_filter filters[LZMA_FILTERS_MAX + 1];
  lzma_block block{};
  block.version = 1;
  block.check = flags.check;
  block.header_size = headerSize;
  block.filters = filters;
  if (lzma_block_header_decode(&block, nullptr, header) != LZMA_OK) return false;
  for (size_t i = 0; filters[i].id != LZMA_VLI_UNKNOWN; ++i) free(filters[i].options);
  return block.compressed_size != LZMA_VLI_UNKNOWN && block.uncompressed_size != LZMA_VLI_UNKNOWN &&
         block.uncompressed_size <= kXzThreadBlockCap;
}

namespace {

// Whether the pack's first block is one for the threads (XzBlocksForThreads).
bool PackForThreads(const StreamSpan& span) {
  File in = File::OpenRead(span.path);
  uint8_t start[LZMA_STREAM_HEADER_SIZE + LZMA_BLOCK_HEADER_SIZE_MAX];
  const int32_t want = static_cast<int32_t>(std::min<int64_t>(sizeof(start), span.length));
  return in.IsOpen() && in.Seek(span.offset, SeekOrigin::Begin) == span.offset &&
         in.Read(start, want) == want && XzBlocksForThreads(start, static_cast<size_t>(want));
}

}  // namespace

std::unique_ptr<StreamedSource> MakeXzSource(const StreamSpan& span, const ExpansionBounds& bounds,
                                             const DecodeMachine& machine, PipeShape shape,
                                             ExpansionOutcome& failure) {
  // Packs built before they were cut into blocks decode as they always did.
  const DecodePlan plan = PackForThreads(span) ? PlanDecoding(machine, kXzThreadMemory) : DecodePlan();
  std::unique_ptr<BlockDecoder> decoder = MakeXzDecoder(plan, failure);
  if (!decoder) return nullptr;
  return std::make_unique<DecodingSource>(span, std::move(decoder), bounds, shape);
}

ExpansionOutcome UnxzFileExplained(const std::string& source, const std::string& target,
                                   const ExpansionSettings& settings, TProgress* progress,
                                   const ExpansionBounds& bounds) {
  ExpansionOutcome failure;
  const std::unique_ptr<BlockDecoder> decoder = MakeXzDecoder(failure);
  if (!decoder) return failure;
  return ExpandFile(source, target, *decoder, settings, progress, bounds);
}

int32_t UnxzFile(const std::string& source, const std::string& target,
                 const ExpansionSettings& settings, TProgress* progress,
                 const ExpansionBounds& bounds) {
  return UnxzFileExplained(source, target, settings, progress, bounds).code;
}

void UnxzOrRaise(const std::string& source, const std::string& target, TProgress* progress,
                 const ExpansionBounds& bounds) {
  RaiseForOutcome(UnxzFileExplained(source, target, BuildExpansionSettings(), progress, bounds),
                  source, target, "xz");
}

}  // namespace kx
