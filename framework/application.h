// The application object: title, message loop, termination, busy cursor,
// the plain message dialog and the general error report.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace kx {

class TApplication {
 public:
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }

  // Dispatches every pending message, then returns.
  void ProcessMessages();
  // Waits for one message and dispatches it.
  void HandleMessage();
  // Runs the message loop until termination is requested.
  void Run();
  // Termination is a request: the loop ends when control returns to it.
  void Terminate();
  bool Terminated() const { return terminated_; }

  void SetBusyCursor(bool busy);
  // Deletes a form once the message being dispatched is done with it: a
  // form that closes itself cannot delete itself from inside its handler.
  void Release(class TForm* form);
  // The plain dialog: the title as caption, one OK button.
  void ShowMessage(const std::string& text);
  // The general error report of an error that left an event handler.
  void HandleException(const std::exception& e);
  // Replaces the report's dialog (tests, and hosts that log instead).
  std::function<void(const std::string&)> OnException;

 private:
  // Key preview, Enter and Tab for the forms; true when the message is done.
  bool PreTranslate(MSG& msg);
  void Dispatch(MSG& msg);

  void DeleteReleased();

  std::string title_;
  bool terminated_ = false;
  std::vector<class TForm*> released_;
};

TApplication& Application();

}  // namespace kx
