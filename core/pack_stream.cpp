#include "core/pack_stream.h"

#include <vector>

#include "archive/tar_reader.h"
#include "archive/untar.h"
#include "core/codec_packs.h"
#include "core/pack_targets.h"
#include "platform/file_io.h"
#include "platform/machine.h"
#include "platform/new_file.h"

namespace kx {

namespace {

// Decoded bytes are written this much at a time.
constexpr int32_t kWriteBlock = 1 << 20;

// The tar inside extracted as it is decoded. A tar that ends early or
// refuses an entry may have met the decoder's own failure: that one is said.
void ExtractStreamedTar(StreamedSource& source, const std::string& path, const std::string& workDir,
                        TProgress* progress, const char* codec, const TarRules& rules) {
  try {
    TTarArchive tar(source);
    tar.SetProgress(progress);
    ExtractTar(tar, workDir, path, rules);
  } catch (const SpaceShort&) {
    source.Stop();  // the room is what ended it, whatever the stream holds
    throw;
  } catch (const Error&) {  // damaged data too
    RaiseForOutcome(source.Stop(), path, path, codec);
    throw;
  }
  RaiseForOutcome(source.Finish(), path, path, codec);
}

// The one file inside, kept only when the stream was whole.
void WriteStreamedFile(StreamedSource& source, const std::string& path, const std::string& target,
                       TProgress* progress, const char* codec) {
  NewFile out(target);
  if (!out.IsOpen()) {
    RaiseForOutcome(source.Stop(), path, target, codec);
    RaiseForOutcome({kExpandCannotCreate, LastErrorText()}, path, target, codec);
  }
  std::vector<char> buffer(kWriteBlock);
  for (;;) {
    const int32_t n = source.Read(buffer.data(), kWriteBlock);
    if (n <= 0) break;
    if (!out.file().Write(buffer.data(), n)) {
      const std::string reason = LastErrorText();
      RaiseForOutcome(source.Stop(), path, target, codec);
      RaiseForOutcome({kExpandWriteFailed, reason}, path, target, codec);
    }
    ReportProgress(progress, source.Done(), source.Total());
  }
  RaiseForOutcome(source.Finish(), path, target, codec);
  if (!out.Commit()) RaiseForOutcome({kExpandWriteFailed, LastErrorText()}, path, target, codec);
}

}  // namespace

DecodeMachine ThisMachine() {
  return DecodeMachine{ReadMachine(), ParseThreadCount(EnvironmentValue(kDecodeThreadsVariable))};
}

void StreamPack(const StreamSpan& span, const std::string& workDir, const std::string& name,
                TProgress* progress, const ExpansionBounds& bounds, PipeShape shape,
                const TarRules& rules, const DecodeMachine& machine) {
  RefuseUnsafeTarget(name);
  const CodecPackKind* kind = CodecPackKindOf(name);
  const std::string path = workDir + "\\" + name;
  if (!kind || !kind->makeSource) throw Error("The pack \"" + path + "\" is not streamed.");
  ExpansionOutcome failure;
  std::unique_ptr<StreamedSource> source = kind->makeSource(span, bounds, machine, shape, failure);
  if (!source) RaiseForOutcome(failure, path, path, kind->codec);
  source->SetWaiting(progress);
  if (kind->holdsTar)
    return ExtractStreamedTar(*source, path, workDir, progress, kind->codec, rules);
  WriteStreamedFile(*source, path, workDir + "\\" + ExpansionTarget(name), progress, kind->codec);
}

}  // namespace kx
