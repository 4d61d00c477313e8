// The skin classes' trace points. Each main operation announces its entry
// with "INIZIO - " and its exit with "FINE - ", followed by class and method
// name ("TSkinControl.Subclass"). The texts are discarded: the product writes
// no log. A sink exists only so tests can watch the points.
#pragma once

#include <functional>
#include <string>

namespace kx {

using TraceSink = std::function<void(const std::string& text)>;

// Replaces the sink; an empty one (the default) discards every text.
void SetTraceSink(TraceSink sink);

// The trace hook: one text.
void TraceHook(const char* prefix, const char* name);

// Traces "INIZIO - name" now and "FINE - name" when the scope ends, also when
// the traced object has deleted itself in between (only `name` is kept).
class TraceScope {
 public:
  explicit TraceScope(const char* name) : name_(name) { TraceHook("INIZIO - ", name_); }
  ~TraceScope() { TraceHook("FINE - ", name_); }
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;

 private:
  const char* name_;
};

}  // namespace kx
