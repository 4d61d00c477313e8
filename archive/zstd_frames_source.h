// A zstd pack read straight out of the installer and decoded on as many
// threads as the machine allows: the pack's frames are cut out of it as it
// is read (archive/zstd_frame_scan.h), each decoded whole on the next free
// thread into a buffer of the size its header states, and handed to the
// reader in the stream's order through the numbered places of a BlockPipe.
//
// Memory: with T threads, at most T + 1 frames have a place at once (being
// decoded, or decoded and waiting), one more is being read by the reader and
// one being read from the file: (T + 3) x (F + C) at the most, for frames of
// F bytes that C compressed bytes give, and T zstd contexts. T comes from the
// machine (archive/decode_plan.h); one thread decodes on the reading thread
// itself, with 2 places.
//
// A frame that does not state its size or states more than
// kZstdWholeFrameCap (every pack built before packs were cut into frames)
// is decoded in pieces on the reading thread, in its turn, through the same
// places, as a single decoder thread always did.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "archive/decode_plan.h"
#include "archive/expansion_bounds.h"
#include "archive/streamed_source.h"
#include "platform/wait_lock.h"
#include "platform/worker_thread.h"

namespace kx {

class ZstdFrameScanner;
class ZstdFrameDecoder;

class ZstdFramesSource : public PipedSource {
 public:
  // Starts reading at once. The stream must end within the span and its
  // expansion keep to `bounds.expandedLength` when that is known.
  ZstdFramesSource(StreamSpan span, const ExpansionBounds& bounds, const DecodeMachine& machine,
                   PipeShape shape = PipeShape());
  ~ZstdFramesSource() override;
  ZstdFramesSource(const ZstdFramesSource&) = delete;
  ZstdFramesSource& operator=(const ZstdFramesSource&) = delete;

  // Threads that decoded frames whole beside the reading one (0: the
  // reading thread alone); valid once Finish or Stop returned.
  unsigned decodingThreads() const { return started_; }
  // Frames handed to decoding whole; valid once Finish or Stop returned.
  int64_t framesDispatched() const { return dispatched_; }

 private:
  struct Job {
    int64_t place;
    std::vector<uint8_t> compressed;
    size_t contentSize;
    int64_t doneAt;
  };
  class Dispatcher;

  void Decode();
  ExpansionOutcome RunReading();
  void StartWorkers();
  void Dispatch(Job job);
  void Work();
  void DecodeJob(Job& job, ZstdFrameDecoder& decoder);
  void Fail(const ExpansionOutcome& failure);
  void StopWorkers();
  void Join() override;

  StreamSpan span_;
  ExpansionBounds bounds_;
  DecodeMachine machine_;

  // Guards the jobs, their end and the first failure.
  WaitLock lock_;
  std::deque<Job> jobs_;
  bool jobsClosed_ = false;
  ExpansionOutcome failure_;

  // The reading thread's own, read by others only after the join.
  std::vector<std::unique_ptr<WorkerThread>> workers_;
  std::unique_ptr<ZstdFrameDecoder> inline_;  // one thread: the reading thread decodes
  unsigned started_ = 0;
  int64_t dispatched_ = 0;
  WorkerThread thread_;  // last: it starts once all above is made
};

}  // namespace kx
