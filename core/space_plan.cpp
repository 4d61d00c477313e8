#include "core/space_plan.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/codec_packs.h"
#include "i18n/lang_msg.h"

namespace kx {

namespace {

// Every file the run writes takes whole clusters (4 KiB on NTFS by default):
// at most this much more than its bytes.
constexpr int64_t kClusterSlack = 4096;
// Files extracted from a tar: their number is not known before, but each
// costs about 3 KiB of slack and file record on NTFS, of which the tar's own
// header and filler already count about 0.75 KiB; the rest is 1/32 of a
// tar whose files average 70 KB, as real installers' do (2,422 files in
// 205 MB). Many smaller files take more; the run then ends as on any disk
// that fills.
constexpr int64_t kTarOverheadShare = 32;
// Directory entries and whatever the file system keeps for the folders.
constexpr int64_t kFixedMargin = 1 << 20;

int64_t Add(int64_t a, int64_t b) {
  return a > std::numeric_limits<int64_t>::max() - b ? std::numeric_limits<int64_t>::max() : a + b;
}

// The disk during the run, step by step.
struct Disk {
  int64_t now = 0, peak = 0;
  void Write(int64_t bytes) {
    now = Add(now, bytes);
    peak = std::max(peak, now);
  }
  void Delete(int64_t bytes) { now -= bytes; }
};

}  // namespace

int64_t SpaceNeed::Total() const { return Add(peak, margin); }

SpaceNeed PlanSpace(const std::vector<TExtraPack>& table, const std::vector<int64_t>& expanded,
                    const std::vector<int64_t>& delivered) {
  SpaceNeed need;
  need.complete = expanded.size() == table.size();
  // What a tar's extraction writes: its files, or at most its own bytes.
  const auto files = [&](size_t i, int64_t tar) {
    return delivered.size() == table.size() ? std::max<int64_t>(delivered[i], 0) : tar;
  };
  Disk disk;
  int64_t fileCount = 0, tarBytes = 0;
  for (const TExtraPack& p : table) {
    if (IsStreamedPack(p.Name)) continue;  // never copied
    disk.Write(std::max<int64_t>(PackLength(p), 0));
    ++fileCount;
  }
  for (size_t i = 0; need.complete && i < table.size(); ++i) {
    const int64_t length = std::max<int64_t>(PackLength(table[i]), 0);
    const CodecPackKind* kind = CodecPackKindOf(table[i].Name);
    if (kind && IsStreamedPack(table[i].Name)) {
      // Straight into the files.
      const int64_t e = std::max<int64_t>(expanded[i], 0);
      const int64_t written = kind->holdsTar ? files(i, e) : e;
      disk.Write(written);
      if (kind->holdsTar) tarBytes = Add(tarBytes, written);
      else ++fileCount;
    } else if (kind) {
      const int64_t e = std::max<int64_t>(expanded[i], 0);
      disk.Write(e);  // the expansion beside its pack
      ++fileCount;
      disk.Delete(length);
      if (!kind->holdsTar) continue;
      // The extracted files; the tar stays beside them until the end.
      disk.Write(files(i, e));
      tarBytes = Add(tarBytes, files(i, e));
      disk.Delete(e);
    } else if (PackExtension(table[i].Name) == ".str") {
      disk.Write(files(i, length));
      tarBytes = Add(tarBytes, files(i, length));
      disk.Delete(length);
    }
    // Other packs stay as copied; one with a folder part is copied onto
    // itself (the copy cannot make a folder first).
  }
  need.peak = disk.peak;
  need.margin = Add(Add(fileCount * kClusterSlack, tarBytes / kTarOverheadShare), kFixedMargin);
  return need;
}

std::string ReadableSize(int64_t bytes, bool roundUp, std::string_view languageCode) {
  const Language language = SelectLanguage(languageCode);
  const bool french = language == Language::kFrench;
  const bool comma = language != Language::kEnglish;
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
  static const char* const kFrenchUnits[] = {"Ko", "Mo", "Go", "To"};
  // Tenths of the unit, so one decimal is exact integer arithmetic.
  int unit = 0;
  int64_t scale = 1024;
  while (unit < 3 && bytes / scale >= 1024) {
    scale *= 1024;
    ++unit;
  }
  const int64_t whole = std::max<int64_t>(bytes, 0);
  const int64_t tenths = whole / scale * 10 + (whole % scale * 10 + (roundUp ? scale - 1 : 0)) / scale;
  return std::to_string(tenths / 10) + (comma ? "," : ".") + std::to_string(tenths % 10) + " " +
         (french ? kFrenchUnits : kUnits)[unit];
}

}  // namespace kx
