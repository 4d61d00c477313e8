#include "archive/zstd_frames_source.h"

#include <zstd.h>

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "archive/codec_caps.h"
#include "archive/pipe_feeder.h"
#include "archive/unzstd.h"
#include "archive/zstd_frame_scan.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/system_text.h"

namespace kx {

namespace {

// What a frame costs in memory while it has its place: its content and,
// until decoded, its compressed bytes, which zstd keeps within this bound.
uint64_t FrameBytes(uint64_t contentSize) { return contentSize + ZSTD_COMPRESSBOUND(contentSize); }
// The frames held besides the threads' own: one waiting in the pipe, the
// one the reader reads and the one being read from the file.
constexpr unsigned kFramesHeldBeyondThreads = 3;

}  // namespace

// The reading thread's walk through the stream: each frame's bytes go to
// the frames decoded whole, to a decoder in pieces, or nowhere (skippable).
class ZstdFramesSource::Dispatcher {
 public:
  explicit Dispatcher(ZstdFramesSource& source)
      : source_(source), limit_(source.bounds_.expandedLength) {}

  // Takes `size` read bytes, the stream's `read` bytes so far ending with
  // them; a value once the stream cannot go on (a failure, or kExpandOk
  // when the pipe refused more).
  std::optional<ExpansionOutcome> Take(const uint8_t* data, size_t size, int64_t read) {
    while (size > 0) {
      const size_t n = scan_.Take(data, size);
      if (scan_.damaged()) return ExpansionOutcome{kExpandDamaged, "a zstd frame is damaged"};
      const int64_t at = read - static_cast<int64_t>(size - n);  // the stream read up to these
      const std::optional<ExpansionOutcome> stop = Route(data, n, at);
      if (stop) return stop;
      data += n;
      size -= n;
      if (scan_.ended()) {
        const std::optional<ExpansionOutcome> end = EndFrame(at);
        if (end) return end;
      }
    }
    return std::nullopt;
  }

  // The stream's bytes are all read: what they came to.
  ExpansionOutcome End() const {
    if (scan_.taken() > 0) return {kExpandDamaged, "the last zstd frame is cut short"};
    if (frames_ == 0) return {kExpandDamaged, "no zstd frame"};
    return {kExpandOk, std::string()};
  }

  int64_t handedOn() const { return handedOn_; }

 private:
  enum class Fate { kUnknown, kWhole, kInPieces, kSkipped };

  // `doneAt`: the stream's bytes read up to the end of these.
  std::optional<ExpansionOutcome> Route(const uint8_t* data, size_t n, int64_t doneAt) {
    if (fate_ == Fate::kInPieces) return Feed(data, n, doneAt);
    if (fate_ == Fate::kUnknown || fate_ == Fate::kWhole) frame_.insert(frame_.end(), data, data + n);
    if (fate_ == Fate::kWhole && frame_.size() > FrameBytes(scan_.facts().contentSize))
      return ExpansionOutcome{kExpandDamaged, "a zstd frame is longer than its content allows"};
    if (fate_ != Fate::kUnknown || !scan_.headerKnown()) return std::nullopt;
    const std::optional<ExpansionOutcome> refused = Decide();
    if (refused || fate_ != Fate::kInPieces) return refused;
    // The bytes gathered while the frame's fate was open go first.
    std::vector<uint8_t> gathered = std::move(frame_);
    frame_.clear();
    return Feed(gathered.data(), gathered.size(), doneAt);
  }

  std::optional<ExpansionOutcome> Decide() {
    const ZstdFrameFacts& f = scan_.facts();
    if (f.skippable) {
      fate_ = Fate::kSkipped;
      return std::nullopt;
    }
    ++frames_;
    if (!f.checksum) return ExpansionOutcome{kExpandDamaged, "a zstd frame has no checksum"};
    if (f.windowSize > (uint64_t{1} << kZstdWindowLogCap)) return ExpansionOutcome{kExpandTooLarge, ""};
    if (f.contentSize == kUnknownContentSize || f.contentSize > kZstdWholeFrameCap) return StartInPieces();
    // Never a byte past the known length: the header says what would come.
    if (limit_ != kUnknownLength && handedOn_ + static_cast<int64_t>(f.contentSize) > limit_)
      return ExpansionOutcome{kExpandDamaged, "it expands past its recorded length"};
    fate_ = Fate::kWhole;
    // The frames of a pack are cut alike: room for as many bytes as the last
    // one took spares the copies of a buffer grown a read at a time.
    frame_.reserve(std::min<uint64_t>(lastWholeBytes_, FrameBytes(f.contentSize)));
    return std::nullopt;
  }

  std::optional<ExpansionOutcome> StartInPieces() {
    ExpansionOutcome failure;
    decoder_ = MakeZstdDecoder(failure);
    if (!decoder_) return failure;
    feeder_ = std::make_unique<PipeFeeder>(source_.pipe_, *decoder_, limit_, handedOn_);
    fate_ = Fate::kInPieces;
    return std::nullopt;
  }

  // A frame decoded in pieces ends when its bytes end: the decoder must say so then.
  std::optional<ExpansionOutcome> Feed(const uint8_t* data, size_t n, int64_t doneAt) {
    const std::optional<ExpansionOutcome> end = feeder_->Feed(data, n, scan_.ended(), doneAt);
    if (!end) return std::nullopt;
    handedOn_ = feeder_->handedOn();
    if (end->code != kExpandOk || source_.pipe_.refuses()) return end;
    return std::nullopt;
  }

  std::optional<ExpansionOutcome> EndFrame(int64_t doneAt) {
    std::optional<ExpansionOutcome> stop;
    if (fate_ == Fate::kWhole) stop = Dispatch(doneAt);
    if (fate_ == Fate::kInPieces) {
      feeder_.reset();
      decoder_.reset();
    }
    scan_.NextFrame();
    frame_.clear();
    fate_ = Fate::kUnknown;
    return stop;
  }

  std::optional<ExpansionOutcome> Dispatch(int64_t doneAt) {
    const uint64_t contentSize = scan_.facts().contentSize;
    source_.StartWorkers();
    const int64_t place = source_.pipe_.Reserve();
    if (place < 0) return ExpansionOutcome{kExpandOk, std::string()};
    handedOn_ += static_cast<int64_t>(contentSize);
    lastWholeBytes_ = frame_.size();
    source_.Dispatch(Job{place, std::move(frame_), static_cast<size_t>(contentSize), doneAt});
    return std::nullopt;
  }

  ZstdFramesSource& source_;
  const int64_t limit_;
  ZstdFrameScanner scan_;
  Fate fate_ = Fate::kUnknown;
  std::vector<uint8_t> frame_;  // the current frame's bytes, for a frame decoded whole
  std::unique_ptr<BlockDecoder> decoder_;
  std::unique_ptr<PipeFeeder> feeder_;
  int64_t handedOn_ = 0;  // what the frames so far give, decoded or not
  int64_t frames_ = 0;    // frames with content
  size_t lastWholeBytes_ = 0;  // the compressed bytes of the last frame decoded whole
};

ZstdFramesSource::ZstdFramesSource(StreamSpan span, const ExpansionBounds& bounds,
                                   const DecodeMachine& machine, PipeShape shape)
    : PipedSource(span, shape),
      span_(std::move(span)),
      bounds_(bounds),
      machine_(machine),
      thread_([this] { Decode(); }) {}

ZstdFramesSource::~ZstdFramesSource() {
  pipe_.Cancel();
  Join();
}

void ZstdFramesSource::Join() { thread_.Join(); }

void ZstdFramesSource::Decode() {
  ExpansionOutcome outcome;
  try {
    outcome = RunReading();
  } catch (const std::bad_alloc&) {
    outcome = {kExpandOutOfMemory, OutOfMemoryText()};
  } catch (const std::exception& e) {
    outcome = {kExpandDamaged, e.what()};
  }
  StopWorkers();
  {
    WaitLock::Hold hold(lock_);
    // The first failure wins; a refusal by a pipe that a worker closed is none.
    if (outcome.code == kExpandOk && failure_.code != kExpandOk) outcome = failure_;
  }
  outcome_ = outcome;
  pipe_.Close(outcome_.code == kExpandOk);
}

ExpansionOutcome ZstdFramesSource::RunReading() {
  File in = File::OpenRead(span_.path);
  if (!in.IsOpen() || in.Seek(span_.offset, SeekOrigin::Begin) != span_.offset)
    return {kExpandCannotOpen, LastErrorText()};
  std::vector<uint8_t> input(static_cast<size_t>(
      std::min<int64_t>(kStreamInputBlock, std::max<int64_t>(span_.length, 1))));
  Dispatcher walk(*this);
  for (int64_t read = 0; read < span_.length;) {
    const int32_t want = static_cast<int32_t>(std::min<int64_t>(input.size(), span_.length - read));
    if (in.Read(input.data(), want) != want) return {kExpandDamaged, "the pack cannot be read whole"};
    read += want;
    const std::optional<ExpansionOutcome> stop = walk.Take(input.data(), static_cast<size_t>(want), read);
    if (stop) return *stop;
  }
  const ExpansionOutcome end = walk.End();
  if (end.code != kExpandOk) return end;
  const int64_t limit = bounds_.expandedLength;
  if (limit != kUnknownLength && walk.handedOn() != limit)
    return {kExpandDamaged, "it expands short of its recorded length"};
  return end;
}

// At the first frame decoded whole: as many threads as the machine and
// memory allow, and one place more than threads, so a decoded frame waits
// for the reader while every thread decodes the next. The memory is planned
// for every frame held at once (T + 3) at the largest size decoded whole:
// the frames after the first may be larger than it.
void ZstdFramesSource::StartWorkers() {
  if (inline_ || !workers_.empty()) return;
  const DecodePlan plan =
      PlanDecoding(machine_, FrameBytes(kZstdWholeFrameCap), kFramesHeldBeyondThreads);
  if (plan.threads > 1) {
    try {
      for (unsigned i = 0; i < plan.threads; ++i)
        workers_.push_back(std::make_unique<WorkerThread>([this] { Work(); }));
    } catch (const Error&) {
      // Fewer threads than planned: those that started do the work.
    }
  }
  started_ = static_cast<unsigned>(workers_.size());
  pipe_.SetCapacity(std::max(started_, 1u) + 1);
  if (workers_.empty()) inline_ = std::make_unique<ZstdFrameDecoder>();
}

void ZstdFramesSource::Dispatch(Job job) {
  ++dispatched_;
  if (inline_) return DecodeJob(job, *inline_);
  {
    WaitLock::Hold hold(lock_);
    jobs_.push_back(std::move(job));
  }
  lock_.WakeAll();
}

void ZstdFramesSource::Work() {
  try {
    ZstdFrameDecoder decoder;
    for (;;) {
      Job job;
      {
        WaitLock::Hold hold(lock_);
        while (jobs_.empty() && !jobsClosed_) lock_.Wait(hold);
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      DecodeJob(job, decoder);
    }
  } catch (const std::bad_alloc&) {
    Fail({kExpandOutOfMemory, OutOfMemoryText()});
  } catch (const std::exception& e) {
    Fail({kExpandDamaged, e.what()});
  }
}

void ZstdFramesSource::DecodeJob(Job& job, ZstdFrameDecoder& decoder) {
  // A stopped or failed stream wants no more frames.
  if (pipe_.refuses()) return;
  if (!decoder.IsReady()) return Fail({kExpandOutOfMemory, OutOfMemoryText()});
  Block out = pipe_.TakeEmpty(job.contentSize);
  const DecodeStep step = decoder.Decode(job.compressed.data(), job.compressed.size(), out.data(), out.size());
  if (step != DecodeStep::kDone) return Fail({ExpansionCodeOf(step), std::string()});
  job.compressed = std::vector<uint8_t>();
  pipe_.PutAt(job.place, std::move(out), job.doneAt);
}

void ZstdFramesSource::Fail(const ExpansionOutcome& failure) {
  {
    WaitLock::Hold hold(lock_);
    if (failure_.code == kExpandOk) failure_ = failure;
  }
  pipe_.Close(false);
}

void ZstdFramesSource::StopWorkers() {
  {
    WaitLock::Hold hold(lock_);
    jobsClosed_ = true;
  }
  lock_.WakeAll();
  for (auto& worker : workers_) worker->Join();
}

}  // namespace kx
