/*
 * Turns a RunReport into the JSON text the driver prints and writes. ToJson lays out the top-level
 * fields one per line and hands the main window and each dialog to MainJson and DialogJson, which
 * build one-line objects from Quoted, Bool, QuotedList and SpokenList. Every string goes through
 * Quoted, so text taken from the installer's windows cannot break the document's syntax.
 */
#include "tests/e2e/run_report.h"

#include <cstdio>
#include <sstream>

namespace e2e {

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    // The cast to unsigned makes bytes above 0x7F compare as large values; as plain char they
    // could be negative and would then pass the < 0x20 test.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {  // texts are UTF-8, which JSON carries as it is
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

const char* Bool(bool b) { return b ? "true" : "false"; }

std::string QuotedList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + Quoted(items[i]);
  return out + "]";
}

// Each Spoken becomes a three-element array [role, "name", "value"], with the role as a bare
// number.
std::string SpokenList(const std::vector<Spoken>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i)
    out += (i ? ", [" : "[") + std::to_string(items[i].role) + ", " + Quoted(items[i].name) + ", " +
           Quoted(items[i].value) + "]";
  return out + "]";
}

std::string DialogJson(const DialogSeen& d) {
  std::ostringstream o;
  o << "{\"class\": " << Quoted(d.className) << ", \"caption\": " << Quoted(d.caption)
    << ", \"text\": " << Quoted(d.text) << ", \"buttons\": " << QuotedList(d.buttons)
    << ", \"answer\": " << Quoted(d.answer) << ", \"planned\": " << Bool(d.planned)
    << ", \"answered\": " << Bool(d.answered) << ", \"closed\": " << Bool(d.closed)
    << ", \"main_close_sent\": " << Bool(d.mainCloseSent)
    << ", \"main_alive_after_close\": " << Bool(d.mainAliveAfterClose)
    << ", \"held\": " << Bool(d.held) << ", \"spoken\": " << SpokenList(d.spoken) << "}";
  return o.str();
}

std::string MainJson(const MainWindowSeen& m) {
  std::ostringstream o;
  o << "{\"seen\": " << Bool(m.seen) << ", \"visible_seen\": " << Bool(m.visibleSeen)
    << ", \"close_sent_on_show\": " << Bool(m.closeSentOnShow)
    << ", \"activations_sent\": " << m.activationsSent << ", \"probes\": " << m.probes
    << ", \"probes_unanswered\": " << m.probesUnanswered
    << ", \"rect\": [" << m.rect.left << ", " << m.rect.top << ", " << m.rect.right << ", "
    << m.rect.bottom << "], \"spoken\": " << SpokenList(m.spoken)
    << ", \"progress_values\": " << QuotedList(m.progressValues) << "}";
  return o.str();
}

}  // namespace

std::string ToJson(const RunReport& r) {
  std::ostringstream o;
  o << "{\n  \"started\": " << Bool(r.started) << ",\n  \"start_error\": " << Quoted(r.startError)
    << ",\n  \"hang\": " << Bool(r.hang) << ",\n  \"exit_code\": " << r.exitCode
    << ",\n  \"elapsed_ms\": " << r.elapsedMs << ",\n  \"screen\": [" << r.screenWidth << ", "
    << r.screenHeight << "],\n  \"classes_seen\": " << QuotedList(r.classesSeen)
    << ",\n  \"main\": " << MainJson(r.main) << ",\n  \"dialogs\": [";
  // The first dialog gets a newline and indent before it, and each later one a comma first. An
  // empty list closes on the same line as "dialogs": [], and a non-empty one closes on its own
  // line.
  for (size_t i = 0; i < r.dialogs.size(); ++i)
    o << (i ? ",\n    " : "\n    ") << DialogJson(r.dialogs[i]);
  o << (r.dialogs.empty() ? "]" : "\n  ]") << "\n}\n";
  return o.str();
}

}  // namespace e2e
