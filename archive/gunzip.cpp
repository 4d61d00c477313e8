#include "archive/gunzip.h"

#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/file_io.h"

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

void Say(const GunzipSettings& s, const std::string& text) {
  if (s.showMessages && s.report) s.report(text);
}

}  // namespace

const GunzipSettings& BuildGunzipSettings() {
  static const GunzipSettings settings;
  return settings;
}

int32_t GunzipFile(const std::string& source, const std::string& target,
                   const GunzipSettings& settings) {
  GzReader gz(gzopen(NativePath(source).c_str(), "r"));
  if (!gz) {
    Say(settings, "Can't open: " + source);
    return kGunzipCannotOpen;
  }
  gzbuffer(gz.get(), kGzInputBuffer);
  File out = File::Create(target);
  if (!out.IsOpen()) {
    Say(settings, "Can't create: " + target);
    return kGunzipCannotCreate;
  }

  std::vector<char> buffer(kGunzipBufferSize);
  bool writeFailed = false;
  for (;;) {
    const int n = gzread(gz.get(), buffer.data(), kGunzipBufferSize);
    if (n <= 0) break;  // 0: done; negative: damaged or truncated stream
    if (!out.Write(buffer.data(), n)) {
      writeFailed = true;
      break;
    }
  }
  if (!writeFailed && !out.Flush()) writeFailed = true;
  if (gzclose(gz.release()) != Z_OK) Say(settings, "gzclose Error.");
  if (settings.deleteSource) RemoveFile(source);
  if (!out.Close() && !writeFailed) {
    Say(settings, "Can't close file " + target);
    std::exit(1);
  }
  return writeFailed ? kGunzipWriteFailed : kGunzipOk;
}

}  // namespace kx
