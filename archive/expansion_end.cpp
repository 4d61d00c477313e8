#include "archive/expansion_end.h"

#include <cstdlib>

#include "platform/file_io.h"

namespace kx {

void SayFailure(const GunzipSettings& settings, const std::string& text) {
  if (settings.showMessages && settings.report) settings.report(text);
}

GunzipOutcome EndExpansion(NewFile& out, const GunzipOutcome& outcome,
                           const GunzipSettings& settings, const std::string& source,
                           const std::string& target) {
  if (settings.deleteSource) RemoveFile(source);
  if (outcome.code != kGunzipOk) return outcome;
  if (!out.Commit()) {
    SayFailure(settings, "Can't close file " + target);
    RemoveFile(target);  // exit skips the guard
    std::exit(1);
  }
  return outcome;
}

}  // namespace kx
