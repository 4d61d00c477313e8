// Expanding one gzip file into one plain file, through zlib's inflate. The
// source is read through the platform's file layer (no path reaches zlib),
// which also tells exactly how much of it has been consumed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "archive/expansion_bounds.h"
#include "archive/progress.h"

namespace kx {

constexpr int32_t kGunzipOk = 0;             // target made, expansion ran
constexpr int32_t kGunzipCannotOpen = 1;     // source cannot be opened
constexpr int32_t kGunzipCannotCreate = 2;   // target cannot be created
constexpr int32_t kGunzipWriteFailed = 3;    // target could not be written whole
constexpr int32_t kGunzipDamaged = 4;        // the stream is damaged or cut short
// The stream asks for a larger window than the installer grants it (zstd, xz).
// The driver treats it as a damaged archive, like kGunzipDamaged.
constexpr int32_t kExpandTooLarge = 5;
// The machine, not the data: the decoder's memory could not be had, or the
// decoder could not be made at all. The reason carries the system's words.
constexpr int32_t kExpandOutOfMemory = 6;
constexpr int32_t kExpandNoDecoder = 7;
constexpr int32_t kGunzipBufferSize = 16384;

struct GunzipSettings {
  bool showMessages = false;  // report each failure through `report`
  bool deleteSource = false;  // delete the source after the expansion loop
  std::function<void(const std::string&)> report;
};

// This program's build: no dialogs, the driver deletes the source itself.
const GunzipSettings& BuildGunzipSettings();

// A result code and, for a failure the system reported, its reason as the
// system gave it at the failure (later clean-up calls change the last error);
// for damaged data, what was found, in a few words.
struct GunzipOutcome {
  int32_t code = 0;
  std::string reason;
  int64_t expanded = 0;  // bytes written to the target
  int32_t members = 0;   // gzip members expanded whole (gzip only)
};

// Only a whole expansion leaves a target: a damaged or truncated stream, or a
// target that cannot be written whole, gives its code and no file. Without
// `bounds.whole`, as zlib's gz reader does: a file that is not gzip is copied
// through unchanged, members back to back are all expanded, and bytes after a
// member that do not start another are ignored; with it, each of the first
// and the last is damaged data. A target that cannot be closed ends the
// process with exit code 1. `progress` is told the compressed bytes consumed
// of the source's size.
int32_t GunzipFile(const std::string& source, const std::string& target,
                   const GunzipSettings& settings = BuildGunzipSettings(),
                   TProgress* progress = nullptr, const ExpansionBounds& bounds = {});
// GunzipFile with the failure's reason.
GunzipOutcome GunzipFileExplained(const std::string& source, const std::string& target,
                                  const GunzipSettings& settings = BuildGunzipSettings(),
                                  TProgress* progress = nullptr,
                                  const ExpansionBounds& bounds = {});

// GunzipFile for callers that stop at the first failure: raises DamagedData
// for a damaged stream and Error when the target was not made whole.
void GunzipOrRaise(const std::string& source, const std::string& target,
                   TProgress* progress = nullptr, const ExpansionBounds& bounds = {});

// Raises for a failed expansion of any codec: DamagedData for kGunzipDamaged
// and kExpandTooLarge, Error with the outcome's reason when the machine
// failed (the target not made whole, no memory, no decoder); `format` names
// the file in the message ("compressed", "zstd").
void RaiseForOutcome(const GunzipOutcome& outcome, const std::string& source,
                     const std::string& target, const std::string& format);

}  // namespace kx
