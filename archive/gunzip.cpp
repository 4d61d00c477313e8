#include "archive/gunzip.h"

#include <zlib.h>

#include <memory>
#include <vector>

#include "archive/expansion_end.h"
#include "platform/file_io.h"
#include "platform/new_file.h"

namespace kx {

namespace {

struct GzCloser {
  void operator()(gzFile_s* gz) const {
    if (gz) gzclose(gz);
  }
};
using GzReader = std::unique_ptr<gzFile_s, GzCloser>;

// zlib reads its input in blocks of this size; the default 8 KiB costs a
// system call per 8 KiB of a payload that is tens of megabytes long.
constexpr unsigned kGzInputBuffer = 256 * 1024;

// zlib ends a cut stream like a whole one, and keeps the cause aside.
bool StreamCutShort(gzFile_s* gz) {
  int error = Z_OK;
  gzerror(gz, &error);
  return error != Z_OK;
}

// zlib asks the system where it stands in the compressed file, a call that
// costs more under Wine than expanding a block; the bar needs it less often.
constexpr int kReadsPerOffset = 16;

// The source's size, the whole of what the expansion reports against.
int64_t SourceSize(const std::string& source, TProgress* progress) {
  if (!progress) return 0;
  File f = File::OpenRead(source);
  return f.IsOpen() ? f.Size() : 0;
}

}  // namespace

const GunzipSettings& BuildGunzipSettings() {
  static const GunzipSettings settings;
  return settings;
}

GunzipOutcome GunzipFileExplained(const std::string& source, const std::string& target,
                                  const GunzipSettings& settings, TProgress* progress) {
  GunzipOutcome outcome;
  GzReader gz(gzopen(NativePath(source).c_str(), "r"));
  if (!gz) {
    outcome = {kGunzipCannotOpen, LastErrorText()};
    SayFailure(settings, "Can't open: " + source);
    return outcome;
  }
  gzbuffer(gz.get(), kGzInputBuffer);
  NewFile out(target);
  if (!out.IsOpen()) {
    outcome = {kGunzipCannotCreate, LastErrorText()};
    SayFailure(settings, "Can't create: " + target);
    return outcome;
  }

  const int64_t compressed = SourceSize(source, progress);
  std::vector<char> buffer(kGunzipBufferSize);
  int64_t consumed = 0;
  for (int reads = 0;; ++reads) {
    const int n = gzread(gz.get(), buffer.data(), kGunzipBufferSize);
    if (n == 0 && !StreamCutShort(gz.get())) break;
    if (n <= 0) {
      outcome.code = kGunzipDamaged;
      break;
    }
    if (!out.file().Write(buffer.data(), n)) {
      outcome = {kGunzipWriteFailed, LastErrorText()};
      break;
    }
    if (progress && reads % kReadsPerOffset == 0) consumed = gzoffset(gz.get());
    ReportProgress(progress, consumed, compressed);
  }
  if (outcome.code == kGunzipOk && !out.file().Flush()) outcome = {kGunzipWriteFailed, LastErrorText()};
  if (gzclose(gz.release()) != Z_OK) SayFailure(settings, "gzclose Error.");
  return EndExpansion(out, outcome, settings, source, target);
}

int32_t GunzipFile(const std::string& source, const std::string& target,
                   const GunzipSettings& settings, TProgress* progress) {
  return GunzipFileExplained(source, target, settings, progress).code;
}

void GunzipOrRaise(const std::string& source, const std::string& target, TProgress* progress) {
  RaiseForOutcome(GunzipFileExplained(source, target, BuildGunzipSettings(), progress), source,
                  target, "compressed");
}

void RaiseForOutcome(const GunzipOutcome& outcome, const std::string& source,
                     const std::string& target, const std::string& format) {
  switch (outcome.code) {
    case kGunzipOk: return;
    case kGunzipDamaged:
      throw DamagedData("The " + format + " file \"" + source + "\" is damaged.");
    case kExpandTooLarge:
      throw DamagedData("The " + format + " file \"" + source +
                        "\" asks for more memory than the installer grants.");
    case kGunzipCannotOpen: throw Error("Cannot open file \"" + source + "\". " + outcome.reason);
    case kGunzipCannotCreate: throw Error("Cannot create file \"" + target + "\". " + outcome.reason);
    default: throw Error("Cannot write file \"" + target + "\". " + outcome.reason);
  }
}

}  // namespace kx
