// A window for the installation run that records what the run asks of it
// and of the system, for the driver's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/install_driver.h"
#include "platform/file_io.h"

namespace kx::test {

// Records what the run asks of its window and of the system, in order.
class FakeHost : public TInstallHost {
 public:
  void SetStatus(const std::string& text) override {
    statuses.push_back(text);
    events.push_back("status " + text);
  }
  void SetProgressRange(int32_t maximum) override { progressMax = maximum; }
  void SetProgressPosition(int32_t position) override {
    positions.push_back(position);
    events.push_back("bar " + std::to_string(position));
  }
  void ProcessMessages() override {
    ++yields;
    events.push_back("messages");
    if (onMessages) onMessages();
  }
  void SetBusy(bool busy) override { busyChanges.push_back(busy); }
  void WindowOrigin(int& left, int& top) override {
    left = 708;
    top = -40;
  }
  void ShowStop(const std::string& caption, const std::string& text) override {
    stops.push_back(caption + " | " + text);
    if (boxesFail) throw Error("Cannot create the window.");
  }
  void Terminate() override { ++terminations; }
  bool StartProgram(const std::string& path, const std::string& parameters,
                    const std::string& directory) override {
    started.push_back(path + " | " + parameters + " | " + directory);
    if (startFails) throw Error("Cannot start.");
    return FileExists(path);
  }
  uint32_t Milliseconds() override { return clock += tick; }

  std::vector<std::string> statuses, stops, started, events;
  std::vector<int32_t> positions;
  std::vector<bool> busyChanges;
  int32_t progressMax = -1;
  int yields = 0, terminations = 0;
  uint32_t clock = 0, tick = 10;
  bool boxesFail = false, startFails = false;
  std::function<void()> onMessages;  // runs inside every round of messages
};

}  // namespace kx::test
