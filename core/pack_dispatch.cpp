#include "core/pack_dispatch.h"

#include <cctype>

#include "archive/gunzip.h"
#include "archive/untar.h"
#include "core/codec_packs.h"
#include "platform/file_io.h"

namespace kx {

namespace {

std::string FileNamePart(const std::string& name) {
  const size_t cut = name.find_last_of("\\:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// A zstd or xz pack, in the steps of ".stz" and ".sgz".
int DispatchCodecPack(const CodecPackKind& kind, const std::string& w, const std::string& n,
                      const std::string& b) {
  const std::string target = w + "\\" + b + (kind.holdsTar ? ".tar" : "");
  kind.expand(w + "\\" + n, target);
  RemoveFile(w + "\\" + n);
  if (!kind.holdsTar) return 0;
  const int refused = UntarFile(target);
  RemoveFile(target);
  return refused;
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

bool IsExpandedPack(const std::string& name) {
  const std::string ext = PackExtension(name);
  return ext == ".stz" || ext == ".sgz" || ext == ".str" || FindCodecPackKind(ext) != nullptr;
}

int DispatchPack(const std::string& workDir, const std::string& name) {
  const std::string& w = workDir;
  const std::string& n = name;
  const std::string b = n.size() >= 4 ? n.substr(0, n.size() - 4) : std::string();
  const std::string ext = PackExtension(n);
  int refused = 0;
  if (ext == ".stz") {
    GunzipOrRaise(w + "\\" + n, w + "\\" + b + ".tar");
    RemoveFile(w + "\\" + n);
    refused = UntarFile(w + "\\" + b + ".tar");
    RemoveFile(w + "\\" + b + ".tar");
  } else if (ext == ".sgz") {
    GunzipOrRaise(w + "\\" + n, w + "\\" + b);
    RemoveFile(w + "\\" + n);
  } else if (const CodecPackKind* kind = FindCodecPackKind(ext)) {
    refused = DispatchCodecPack(*kind, w, n, b);
  } else if (ext == ".str") {
    refused = UntarFile(w + "\\" + n);
    RemoveFile(w + "\\" + n);
  } else if (FileNamePart(n) != n) {
    CopyFileReplacing(w + "\\" + n, w + "\\" + FileNamePart(n));
  }
  return refused;
}

}  // namespace kx
