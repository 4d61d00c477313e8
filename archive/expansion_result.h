// What every expansion (gzip, zstd, xz, a streamed pack) answers: one set of
// result codes, the settings the driver gives them all, and the outcome with
// the failure's reason.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kx {

constexpr int32_t kExpandOk = 0;             // target made, expansion ran
constexpr int32_t kExpandCannotOpen = 1;     // source cannot be opened
constexpr int32_t kExpandCannotCreate = 2;   // target cannot be created
constexpr int32_t kExpandWriteFailed = 3;    // target could not be written whole
constexpr int32_t kExpandDamaged = 4;        // the stream is damaged or cut short
// The stream asks for a larger window than the installer grants it (zstd, xz).
// The driver treats it as a damaged archive, like kExpandDamaged.
constexpr int32_t kExpandTooLarge = 5;
// The machine, not the data: the decoder's memory could not be had, or the
// decoder could not be made at all. The reason carries the system's words.
constexpr int32_t kExpandOutOfMemory = 6;
constexpr int32_t kExpandNoDecoder = 7;

struct ExpansionSettings {
  bool showMessages = false;  // report each failure through `report`
  bool deleteSource = false;  // delete the source after the expansion loop
  std::function<void(const std::string&)> report;
};

// This program's build: no dialogs, the driver deletes the source itself.
const ExpansionSettings& BuildExpansionSettings();

// A result code and, for a failure the system reported, its reason as the
// system gave it at the failure (later clean-up calls change the last error);
// for damaged data, what was found, in a few words.
struct ExpansionOutcome {
  int32_t code = 0;
  std::string reason;
  int64_t expanded = 0;  // bytes written to the target
  int32_t members = 0;   // gzip members expanded whole (gzip only)
};

// Raises for a failed expansion of any codec: DamagedData for kExpandDamaged
// and kExpandTooLarge, Error with the outcome's reason when the machine
// failed (the target not made whole, no memory, no decoder); `format` names
// the file in the message ("compressed", "zstd").
void RaiseForOutcome(const ExpansionOutcome& outcome, const std::string& source,
                     const std::string& target, const std::string& format);

}  // namespace kx
