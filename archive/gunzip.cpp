#include "archive/gunzip.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "archive/expansion_end.h"
#include "platform/file_io.h"
#include "platform/new_file.h"
#include "platform/system_text.h"

namespace kx {

namespace {

// The source is read in blocks this large: every read is a system call, and
// system calls are costly under Wine.
constexpr int32_t kInputBlock = 256 * 1024;
// zlib's window bits for a gzip stream only (no zlib or raw deflate), as
// zlib's own gz reader asks for.
constexpr int kGzipOnly = 15 + 16;

// The compressed input, a block at a time, with what is left of the block.
class SourceBlocks {
 public:
  explicit SourceBlocks(File& file) : file_(file), block_(kInputBlock) {}

  // At least `count` bytes ahead, unless the file ends first; false on a
  // read error.
  bool Want(size_t count) {
    if (left() >= count || ended_) return true;
    std::memmove(block_.data(), block_.data() + at_, left());
    fill_ -= at_;
    at_ = 0;
    while (fill_ < count && !ended_) {
      const int32_t n = file_.Read(block_.data() + fill_, static_cast<int32_t>(block_.size() - fill_));
      if (n < 0) return false;
      ended_ = n == 0;
      fill_ += static_cast<size_t>(n);
    }
    return true;
  }
  const unsigned char* data() const { return block_.data() + at_; }
  size_t left() const { return fill_ - at_; }
  void Consume(size_t count) {
    at_ += count;
    consumed_ += static_cast<int64_t>(count);
  }
  bool ended() const { return ended_ && left() == 0; }
  int64_t consumed() const { return consumed_; }

 private:
  File& file_;
  std::vector<unsigned char> block_;
  size_t at_ = 0, fill_ = 0;
  bool ended_ = false;
  int64_t consumed_ = 0;
};

bool StartsMember(const SourceBlocks& in) {
  return in.left() >= 2 && in.data()[0] == 0x1F && in.data()[1] == 0x8B;
}

// One gzip member after another; owns zlib's state.
class MemberInflater {
 public:
  // Z_OK, or zlib's reason why the decoder could not be made.
  int Start() {
    const int r = inflateInit2(&z_, kGzipOnly);
    started_ = r == Z_OK;
    return r;
  }
  ~MemberInflater() {
    if (started_) inflateEnd(&z_);
  }
  z_stream& z() { return z_; }

 private:
  z_stream z_{};
  bool started_ = false;
};

struct Expansion {
  SourceBlocks& in;
  ExpansionOutput& out;
  TProgress* progress;
  int64_t total;  // the source's size, for progress
  ExpansionOutcome outcome;
  bool cutShort = false;  // the source ended inside a member
};

int32_t CopyThrough(Expansion& x) {
  while (!x.in.ended()) {
    const int32_t written = x.out.Write(x.in.data(), x.in.left());
    if (written != kExpandOk) return written;
    x.in.Consume(x.in.left());
    ReportProgress(x.progress, x.in.consumed(), x.total);
    if (!x.in.Want(1)) return kExpandDamaged;
  }
  return kExpandOk;
}

// Inflates one member from the current position to its end.
int32_t InflateMember(Expansion& x, z_stream& z) {
  std::vector<unsigned char> buffer(kGunzipBufferSize);
  for (;;) {
    if (x.in.left() == 0 && !x.in.Want(1)) return kExpandDamaged;
    if (x.in.ended()) {
      x.cutShort = true;
      return kExpandDamaged;
    }
    z.next_in = const_cast<Bytef*>(x.in.data());
    z.avail_in = static_cast<uInt>(x.in.left());
    z.next_out = buffer.data();
    z.avail_out = static_cast<uInt>(buffer.size());
    const int r = inflate(&z, Z_NO_FLUSH);
    const size_t consumed = x.in.left() - z.avail_in;
    x.in.Consume(consumed);
    const size_t produced = buffer.size() - z.avail_out;
    // zlib moves on whenever it has input and room; a round that does not
    // would come back for ever.
    if (consumed == 0 && produced == 0 && r != Z_STREAM_END && r != Z_MEM_ERROR)
      return kExpandDamaged;
    if (produced > 0) {
      const int32_t written = x.out.Write(buffer.data(), produced);
      if (written != kExpandOk) return written;
    }
    ReportProgress(x.progress, x.in.consumed(), x.total);
    if (r == Z_STREAM_END) return kExpandOk;
    if (r == Z_MEM_ERROR) return kExpandOutOfMemory;
    // Z_BUF_ERROR: no progress without more input, which the next round reads.
    if (r != Z_OK && r != Z_BUF_ERROR) return kExpandDamaged;
  }
}

// zlib's gz reader, through inflate: gzip members back to back, or the file
// copied through when it does not start like one.
int32_t ExpandStream(Expansion& x, const ExpansionBounds& bounds) {
  if (!x.in.Want(2)) return kExpandDamaged;
  if (!StartsMember(x.in)) {
    if (bounds.whole) {
      x.outcome.reason = "it is not gzip data";
      return kExpandDamaged;
    }
    return CopyThrough(x);
  }
  MemberInflater inflater;
  const int started = inflater.Start();
  if (started == Z_MEM_ERROR) return kExpandOutOfMemory;
  if (started != Z_OK) {
    x.outcome.reason = "zlib's decoder could not be made (" + std::to_string(started) + ")";
    return kExpandNoDecoder;
  }
  for (;;) {
    const int32_t member = InflateMember(x, inflater.z());
    if (member != kExpandOk) return member;
    ++x.outcome.members;
    if (!x.in.Want(2)) return kExpandDamaged;
    if (x.in.ended()) return kExpandOk;
    if (!StartsMember(x.in)) {
      // What zlib's gz reader drops unread.
      if (!bounds.whole) return kExpandOk;
      x.outcome.reason = "bytes follow its last gzip member";
      return kExpandDamaged;
    }
    inflateReset(&inflater.z());
  }
}

}  // namespace

ExpansionOutcome GunzipFileExplained(const std::string& source, const std::string& target,
                                     const ExpansionSettings& settings, TProgress* progress,
                                     const ExpansionBounds& bounds) {
  File in = File::OpenRead(source);
  if (!in.IsOpen()) {
    const ExpansionOutcome outcome{kExpandCannotOpen, LastErrorText()};
    SayFailure(settings, "Can't open: " + source);
    return outcome;
  }
  NewFile out(target);
  if (!out.IsOpen()) {
    const ExpansionOutcome outcome{kExpandCannotCreate, LastErrorText()};
    SayFailure(settings, "Can't create: " + target);
    return outcome;
  }
  SourceBlocks blocks(in);
  ExpansionOutput output(out.file(), bounds);
  Expansion x{blocks, output, progress, progress ? in.Size() : 0, {}};
  ExpansionOutcome& outcome = x.outcome;
  outcome.code = output.Judge(ExpandStream(x, bounds), outcome.reason);
  if (outcome.code == kExpandOk && !out.file().Flush()) outcome.code = kExpandWriteFailed;
  if (outcome.code == kExpandWriteFailed) outcome.reason = LastErrorText();
  if (outcome.code == kExpandOutOfMemory) outcome.reason = OutOfMemoryText();
  outcome.expanded = output.written();
  // zlib's gz reader reported a stream cut short, or a source that would not
  // close, when it was closed.
  if (!in.Close() || x.cutShort) SayFailure(settings, "gzclose Error.");
  return EndExpansion(out, outcome, settings, source, target);
}

int32_t GunzipFile(const std::string& source, const std::string& target,
                   const ExpansionSettings& settings, TProgress* progress,
                   const ExpansionBounds& bounds) {
  return GunzipFileExplained(source, target, settings, progress, bounds).code;
}

void GunzipOrRaise(const std::string& source, const std::string& target, TProgress* progress,
                   const ExpansionBounds& bounds) {
  RaiseForOutcome(GunzipFileExplained(source, target, BuildExpansionSettings(), progress, bounds),
                  source, target, "compressed");
}

}  // namespace kx
