/*
 * Holds the build's fixed expansion settings and turns a failed outcome into an exception whose
 * message names the source or the target by code.
 */
#include "archive/expansion_result.h"

#include "platform/file_io.h"

namespace kx {

const ExpansionSettings& BuildExpansionSettings() {
  // Built once on first use, with every setting at its default: no reports, source kept.
  static const ExpansionSettings settings;
  return settings;
}

void RaiseForOutcome(const ExpansionOutcome& outcome, const std::string& source,
                     const std::string& target, const std::string& format) {
  const std::string file = "The " + format + " file \"" + source + "\"";
  // An empty reason ends the message with a plain period; else ": reason.".
  const std::string why = outcome.reason.empty() ? "." : ": " + outcome.reason + ".";
  switch (outcome.code) {
    case kExpandOk: return;
    case kExpandDamaged: throw DamagedData(file + " is damaged" + why);
    case kExpandTooLarge:
      throw DamagedData(file + " asks for more memory than the installer grants.");
    case kExpandOutOfMemory:
    case kExpandNoDecoder:
      throw Error("Cannot expand the " + format + " file \"" + source + "\". " + outcome.reason);
    case kExpandCannotOpen: throw Error("Cannot open file \"" + source + "\". " + outcome.reason);
    case kExpandCannotCreate: throw Error("Cannot create file \"" + target + "\". " + outcome.reason);
    // kExpandWriteFailed and any other code land here.
    default: throw Error("Cannot write file \"" + target + "\". " + outcome.reason);
  }
}

}  // namespace kx
