/*
 * Turns the end-to-end driver's arguments into DriverOptions: flag options set a boolean, every
 * other option takes the next argument as its value, and parsing stops at a bare "--". The
 * installer's own command line is cut from the raw command line after " -- ". Any problem leaves
 * its words in error and makes the result false.
 */
#include "tests/e2e/driver_options.h"

#include <cstdlib>
#include <cstring>

namespace e2e {

namespace {

constexpr char kSeparator[] = " -- ";

// Moves i onto the value, so the caller's loop steps past it.
bool TakeValue(int argc, char** argv, int& i, std::string& value, std::string& error) {
  if (i + 1 >= argc) {
    error = std::string("missing value after ") + argv[i];
    return false;
  }
  value = argv[++i];
  return true;
}

bool ParseOne(int argc, char** argv, int& i, DriverOptions& o, std::string& error) {
  const std::string name = argv[i];
  std::string value;
  if (name == "--close-main") {
    o.closeMain = true;
    return true;
  }
  if (name == "--activate-main") {
    o.activateMain = true;
    return true;
  }
  if (name == "--probe-main") {
    o.probeMain = true;
    return true;
  }
  if (name == "--read-accessible") {
    o.readAccessible = true;
    return true;
  }
  // Any other name, an unknown one included, takes the next argument before it is judged.
  if (!TakeValue(argc, argv, i, value, error)) return false;
  if (name == "--timeout") {
    // Seconds to milliseconds: "30" gives 30000; a non-number gives 0, which is rejected at the
    // end.
    o.timeoutMs = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10)) * 1000u;
  } else if (name == "--env") {
    if (value.find('=') == std::string::npos) error = "--env wants NAME=VALUE";
    o.environment.push_back(value);
  } else if (name == "--hold-first-box") {
    o.holdSignal = value;
  } else if (name == "--report") {
    o.reportPath = value;
  } else if (name == "--cwd") {
    o.currentDirectory = value;
  } else if (name == "--answer") {
    Answer a;
    if (!ParseAnswer(value, a)) error = "unknown answer " + value;
    o.answers.push_back(a);
  } else {
    error = "unknown option " + name;
  }
  return error.empty();
}

}  // namespace

bool ParseDriverOptions(int argc, char** argv, const char* rawCommandLine, DriverOptions& o,
                        std::string& error) {
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
    if (!ParseOne(argc, argv, i, o, error)) return false;
  const char* tail = std::strstr(rawCommandLine, kSeparator);
  // Fails when the separator is absent or nothing follows it.
  if (!tail || !tail[sizeof kSeparator - 1]) {
    error = "no installer command line after --";
    return false;
  }
  o.commandLine = tail + sizeof kSeparator - 1;
  if (o.timeoutMs == 0) error = "--timeout wants a positive number of seconds";
  return error.empty();
}

}  // namespace e2e
