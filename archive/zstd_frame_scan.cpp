/*
 * Walks a zstd stream as a state machine, without decoding, to find where each frame ends. Take
 * moves bytes through the magic, header, block headers, block bodies and optional checksum, and
 * stops at the frame's end or on damage. Gather collects fixed-size fields that straddle reads
 * into field_, and the On* handlers act once a field is whole. After ended(), NextFrame must run
 * before the next frame's bytes are taken.
 */
#include "archive/zstd_frame_scan.h"

#define ZSTD_STATIC_LINKING_ONLY  // ZSTD_getFrameHeader, ZSTD_frameHeaderSize
#include <zstd.h>

#include <algorithm>
#include <cstring>

namespace kx {

namespace {

constexpr size_t kMagicBytes = 4;
// ZSTD_frameHeaderSize needs the magic plus the descriptor byte before it can say how long the
// header is.
constexpr size_t kHeaderPrefix = 5;  // magic and descriptor: enough to size the header
constexpr size_t kBlockHeaderBytes = 3;
constexpr size_t kChecksumBytes = 4;

uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

void ZstdFrameScanner::NextFrame() {
  state_ = State::kMagic;
  facts_ = ZstdFrameFacts();
  have_ = 0;
  skip_ = 0;
  lastBlock_ = false;
  taken_ = 0;
}

// Copies only what is still missing, moving the caller's pointer and size along. A magic split 1 +
// 3 across two reads completes on the second call.
bool ZstdFrameScanner::Gather(const uint8_t*& data, size_t& size, size_t want) {
  const size_t n = std::min(size, want - have_);
  std::memcpy(field_ + have_, data, n);
  have_ += n;
  data += n;
  size -= n;
  return have_ == want;
}

size_t ZstdFrameScanner::Take(const uint8_t* data, size_t size) {
  const size_t offered = size;
  while (size > 0 && state_ != State::kEnded && state_ != State::kDamaged) {
    switch (state_) {
      case State::kMagic:
        if (Gather(data, size, kMagicBytes)) OnMagic();
        break;
      case State::kSkippableLength:
        // The length comes right after the magic already in field_, so gathering up to 8 bytes
        // adds just those 4. A zero length ends the frame at once.
        if (Gather(data, size, kMagicBytes + 4)) {
          skip_ = Le32(field_ + kMagicBytes);
          state_ = skip_ > 0 ? State::kBody : State::kEnded;
        }
        break;
      case State::kHeader:
        GatherHeader(data, size);
        break;
      case State::kBlockHeader:
        if (Gather(data, size, kBlockHeaderBytes)) OnBlockHeader();
        break;
      case State::kBody:
      case State::kChecksum: {
        // Body and checksum bytes are passed over, not kept. skip_ counts down, and AfterBody
        // picks the next state.
        const size_t n = static_cast<size_t>(std::min<uint64_t>(size, skip_));
        data += n;
        size -= n;
        skip_ -= n;
        if (skip_ == 0) AfterBody();
        break;
      }
      default:
        break;
    }
  }
  // taken_ adds up across calls for the current frame until NextFrame clears it.
  const size_t took = offered - size;
  taken_ += took;
  return took;
}

// The magic and the descriptor first: they say how long the header is.
void ZstdFrameScanner::GatherHeader(const uint8_t*& data, size_t& size) {
  if (have_ < kHeaderPrefix && !Gather(data, size, kHeaderPrefix)) return;
  const size_t want = ZSTD_frameHeaderSize(field_, have_);
  if (ZSTD_isError(want) || want > sizeof(field_) || want < kHeaderPrefix) {
    state_ = State::kDamaged;
    return;
  }
  if (Gather(data, size, want)) OnHeader();
}

void ZstdFrameScanner::OnMagic() {
  const uint32_t magic = Le32(field_);
  if (magic == ZSTD_MAGICNUMBER) {
    state_ = State::kHeader;
  } else if ((magic & ZSTD_MAGIC_SKIPPABLE_MASK) == ZSTD_MAGIC_SKIPPABLE_START) {
    facts_.skippable = true;
    state_ = State::kSkippableLength;
  } else {
    state_ = State::kDamaged;
  }
}

void ZstdFrameScanner::OnHeader() {
  ZSTD_frameHeader h{};
  // have_ already equals the full header size here, so any nonzero result, whether an error or a
  // request for more, means damage.
  if (ZSTD_getFrameHeader(&h, field_, have_) != 0 || h.frameType != ZSTD_frame) {
    state_ = State::kDamaged;
    return;
  }
  facts_.contentSize = h.frameContentSize == ZSTD_CONTENTSIZE_UNKNOWN ? kUnknownContentSize
                                                                       : h.frameContentSize;
  facts_.windowSize = h.windowSize;
  facts_.checksum = h.checksumFlag != 0;
  have_ = 0;
  state_ = State::kBlockHeader;
}

void ZstdFrameScanner::OnBlockHeader() {
  // For example, bytes 51 00 00 give last = 1, type 0 (raw) and size 81 >> 3 = 10.
  const uint32_t header = uint32_t{field_[0]} | uint32_t{field_[1]} << 8 | uint32_t{field_[2]} << 16;
  have_ = 0;
  lastBlock_ = (header & 1) != 0;
  const uint32_t type = (header >> 1) & 3;
  const uint32_t size = header >> 3;
  if (type == 3 || size > ZSTD_BLOCKSIZE_MAX) {
    state_ = State::kDamaged;
    return;
  }
  // An empty block moves on at once rather than waiting in kBody for input that may never come.
  skip_ = type == 1 ? 1 : size;  // an RLE block holds its one byte
  state_ = State::kBody;
  if (skip_ == 0) AfterBody();
}

void ZstdFrameScanner::AfterBody() {
  // A last block with a checksum leads to its 4 checksum bytes. Passing them ends the frame
  // through the kChecksum case.
  if (facts_.skippable || state_ == State::kChecksum || (lastBlock_ && !facts_.checksum)) {
    state_ = State::kEnded;
  } else if (lastBlock_) {
    skip_ = kChecksumBytes;
    state_ = State::kChecksum;
  } else {
    state_ = State::kBlockHeader;
  }
}

}  // namespace kx
