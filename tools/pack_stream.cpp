#include "tools/pack_stream.h"

#include <memory>

#include "tools/tool_support.h"

namespace kx::tools {

namespace {
constexpr uint64_t kBlock = 512;
}  // namespace

TarLayout LayoutOf(const std::vector<TarEntry>& entries) {
  TarLayout layout;
  for (const TarEntry& e : entries) {
    layout.size += kBlock;
    if (e.isDirectory) continue;
    layout.size += (e.size + kBlock - 1) / kBlock * kBlock;
    layout.fileEnds.push_back(layout.size);
  }
  layout.size += 2 * kBlock;  // the two closing zero blocks
  return layout;
}

void WriteFolderPack(const std::vector<TarEntry>& entries, const CodecChoice& codec,
                     BuildProgress& progress, ByteSink& out) {
  TarLayout layout = LayoutOf(entries);
  const std::unique_ptr<Compressor> compressor = MakeCompressor(codec, layout.size, out);
  ProgressSink counted(*compressor, progress, std::move(layout.fileEnds));
  WriteTar(entries, counted);
  compressor->Finish();
}

void WriteFilePack(const std::filesystem::path& path, BuildProgress& progress, ByteSink& out) {
  ProgressSink counted(out, progress, {});
  PourFile(path, counted);
  progress.AddFile();
}

}  // namespace kx::tools
