// Where each frame of a zstd stream ends, found without decoding it: the
// frame header says what the frame gives, each block header how many bytes
// the block takes, and a checksum of 4 bytes may close the frame. So frames
// can be cut out of the stream as it is read and decoded apart, on as many
// threads as there are, each into a buffer of the size its header states.
//
//   frame      magic FD2FB528 (LE), header (2 to 14 bytes more: descriptor,
//              window, dictionary id, content size), blocks, checksum?
//   block      3-byte header, LE: bit 0 last block, bits 1-2 type (0 raw,
//              1 RLE, 2 compressed, 3 reserved), bits 3-23 size; a raw or
//              compressed block's size bytes follow it, an RLE block's 1
//   skippable  magic 184D2A5x (LE), 4-byte length (LE), that many bytes
#pragma once

#include <cstddef>
#include <cstdint>

namespace kx {

constexpr uint64_t kUnknownContentSize = ~uint64_t{0};

struct ZstdFrameFacts {
  bool skippable = false;
  uint64_t contentSize = kUnknownContentSize;  // what the frame decodes to
  uint64_t windowSize = 0;
  bool checksum = false;  // the frame ends in its content checksum
};

class ZstdFrameScanner {
 public:
  // Takes bytes of the stream from `data`, but none past the end of the
  // current frame: the number taken. Whatever is taken belongs to the frame.
  size_t Take(const uint8_t* data, size_t size);

  // The frame's header has been read: facts() hold.
  bool headerKnown() const { return state_ > State::kHeader && state_ != State::kDamaged; }
  // The frame's last byte has been taken; NextFrame begins the next.
  bool ended() const { return state_ == State::kEnded; }
  // Not a zstd frame, a reserved block type, or a block larger than zstd's.
  bool damaged() const { return state_ == State::kDamaged; }
  const ZstdFrameFacts& facts() const { return facts_; }
  // The current frame's bytes taken so far.
  uint64_t taken() const { return taken_; }
  void NextFrame();

 private:
  enum class State { kMagic, kSkippableLength, kHeader, kBlockHeader, kBody, kChecksum, kEnded, kDamaged };

  // Gathers fixed-size fields that may straddle two reads.
  bool Gather(const uint8_t*& data, size_t& size, size_t want);
  void GatherHeader(const uint8_t*& data, size_t& size);
  void OnMagic();
  void OnHeader();
  void OnBlockHeader();
  void AfterBody();

  State state_ = State::kMagic;
  ZstdFrameFacts facts_;
  uint8_t field_[18] = {};  // the largest frame header
  size_t have_ = 0;
  uint64_t skip_ = 0;  // bytes of the current body (or checksum) still to pass
  bool lastBlock_ = false;
  uint64_t taken_ = 0;
};

}  // namespace kx
