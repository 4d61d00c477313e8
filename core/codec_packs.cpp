#include "core/codec_packs.h"

#include <cctype>

#include "archive/gunzip.h"
#include "archive/unxz.h"
#include "archive/unzstd.h"

namespace kx {

namespace {

constexpr CodecPackKind kKinds[] = {
    // gzip's share and costs were measured under Wine on real program files.
    // zstd's and xz's tar packs were timed streamed on Wine's own DLLs
    // against the gzip pack of the same files (bench/bench_stream.sh): about
    // 2,800 and 14,500 per compressed byte on gzip's scale; their single-file
    // kinds, which skip the tar, are scaled alike.
    {".stz", "gzip", true, 65, 3000, GunzipFileExplained, nullptr},
    {".sgz", "gzip", false, 100, 2000, GunzipFileExplained, nullptr},
    {".szt", "zstd", true, 40, 2800, UnzstdFileExplained, MakeZstdSource},
    {".szs", "zstd", false, 100, 2000, UnzstdFileExplained, MakeZstdSource},
    {".sxt", "xz", true, 80, 14500, UnxzFileExplained, MakeXzSource},
    {".sxs", "xz", false, 100, 12700, UnxzFileExplained, MakeXzSource},
    // The plain tar: its extraction only.
    {".str", nullptr, true, 100, 400, nullptr, nullptr},
};

const CodecPackKind* FindPackKind(const std::string& extension) {
  for (const CodecPackKind& kind : kKinds)
    if (extension == kind.extension) return &kind;
  return nullptr;
}

std::string FileNamePart(const std::string& name) {
  const size_t cut = name.find_last_of("\\:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

}  // namespace

std::string PackExtension(const std::string& name) {
  const std::string part = FileNamePart(name);
  const size_t dot = part.rfind('.');
  if (dot == std::string::npos) return std::string();
  std::string ext = part.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

const CodecPackKind* CodecPackKindOf(const std::string& name) {
  return FindCodecPackKind(PackExtension(name));
}

const CodecPackKind* FindCodecPackKind(const std::string& extension) {
  const CodecPackKind* kind = FindPackKind(extension);
  return kind && kind->codec ? kind : nullptr;
}

const CodecPackKind* PackKindOf(const std::string& name) {
  return FindPackKind(PackExtension(name));
}

void ExpandCodecPack(const CodecPackKind& kind, const std::string& source,
                     const std::string& target, TProgress* progress,
                     const ExpansionBounds& bounds) {
  RaiseForOutcome(kind.explain(source, target, BuildExpansionSettings(), progress, bounds), source,
                  target, kind.codec);
}

bool IsStreamedPack(const std::string& name) {
  const CodecPackKind* kind = CodecPackKindOf(name);
  return kind && kind->makeSource && FileNamePart(name) == name;
}

const CodecPackKind* FindCodecTarKind(const std::string& codec) {
  for (const CodecPackKind& kind : kKinds)
    if (kind.holdsTar && kind.codec && codec == kind.codec) return &kind;
  return nullptr;
}

}  // namespace kx
