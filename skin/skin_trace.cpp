#include "skin/skin_trace.h"

#include <utility>

namespace kx {
namespace {

TraceSink& Sink() {
  static TraceSink sink;
  return sink;
}

}  // namespace

void SetTraceSink(TraceSink sink) { Sink() = std::move(sink); }

void TraceHook(const char* prefix, const char* name) {
  // Without a sink the text is never even built: trace points sit on paths
  // that run for every skinned window.
  if (!Sink()) return;
  Sink()(std::string(prefix) + name);
}

}  // namespace kx
