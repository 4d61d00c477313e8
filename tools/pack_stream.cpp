/*
 * Streams one pack's bytes into a sink: a folder as a tar through the chosen compressor, a file as
 * it is. Both pass through a ProgressSink, so the progress line counts them.
 */
#include "tools/pack_stream.h"

#include <memory>

#include "tools/tool_support.h"

namespace kx::tools {

void WriteFolderPack(const std::vector<TarEntry>& entries, const CodecChoice& codec,
                     BuildProgress& progress, ByteSink& out, const FileWritten& written) {
  // The layout comes first: the compressor needs the total size and the progress counter needs the
  // file ends. Its fileEnds are moved away below.
  TarLayout layout = LayoutOf(entries);
  const std::unique_ptr<Compressor> compressor = MakeCompressor(codec, layout.size, out);
  ProgressSink counted(*compressor, progress, std::move(layout.fileEnds));
  WriteTar(entries, counted, written);
  // Called after the whole tar is written, so the compressor can end its stream.
  compressor->Finish();
}

void WriteFilePack(const std::filesystem::path& path, uint64_t size, BuildProgress& progress,
                   ByteSink& out) {
  ProgressSink counted(out, progress, {});
  PourFile(path, counted, size);
  progress.AddFile();
}

}  // namespace kx::tools
