/*
 * Provides the helpers behind the translation tests. It exposes the controls' text properties
 * through reference-bound getters and setters, and builds the shared setup form. It flattens any
 * component tree into "name.property=value" lines and builds the expected lines from a change map.
 * It also sets language variables for the scope of a test and lists the environment a child
 * process inherits. On Windows the C runtime and the process keep separate copies of the
 * environment, so each variable is read, saved and restored in both copies. Elsewhere there is one
 * copy, and both views are the same.
 */
#include "tests/i18n/translation_test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <stdio.h>
#endif

#include <cstdlib>
#include <stdexcept>

#include "tests/support/test_support.h"

namespace kx::translation_test {

static void AddText(std::vector<TTextProperty>& out, const char* name, std::string& field) {
  // Both lambdas refer to the field itself, so a property stays usable only while its component
  // lives.
  out.push_back({name, [&field] { return field; }, [&field](const std::string& v) { field = v; }});
}

// The properties are listed after the base class's, so any property the base class lists keeps its
// place at the front.
void TControl::GetTextProperties(std::vector<TTextProperty>& out) {
  TComponent::GetTextProperties(out);
  AddText(out, "Caption", Caption);
  AddText(out, "Hint", Hint);
  AddText(out, "HelpKeyword", HelpKeyword);
}

void TWinControl::GetTextProperties(std::vector<TTextProperty>& out) {
  TControl::GetTextProperties(out);
  AddText(out, "ImeName", ImeName);
}

void TListBox::GetTextProperties(std::vector<TTextProperty>& out) {
  TWinControl::GetTextProperties(out);
  // Each line becomes its own property named Items, and AddTexts numbers the lines by the order
  // they appear in.
  for (std::string& line : Items) AddText(out, "Items", line);
}

void TAction::GetTextProperties(std::vector<TTextProperty>& out) {
  TComponent::GetTextProperties(out);
  AddText(out, "Caption", Caption);
  AddText(out, "Category", Category);
  AddText(out, "HelpKeyword", HelpKeyword);
}

template <class T>
static T* Make(TComponent* owner, const char* name) {
  T* c = new T(owner);  // owned by `owner`
  c->SetName(name);
  return c;
}

// Texts that the catalogues translate sit in properties that must never be
// translated too (Name, HelpKeyword, Category, ImeName), and the same texts
// in properties that must.
std::unique_ptr<TForm> MakeSetupForm() {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName("frmSetup");
  form->Caption = "Install";
  form->Hint = "Close the installer";
  form->HelpKeyword = "install.help";

  auto* panel = Make<TPanel>(form.get(), "pnlButtons");
  panel->ImeName = "Italian IME";
  auto* install = Make<TButton>(panel, "btnInstall");
  install->Caption = "Install";
  // The Hint repeats the button's Name, so only the ignore rule for Name keeps the Name from being
  // translated.
  install->Hint = "btnInstall";
  install->HelpKeyword = "install.help";
  auto* cancel = Make<TButton>(panel, "btnCancel");
  cancel->Caption = "Cancel";
  // The Hint shares its text with the action's Category, which must stay untouched.
  cancel->Hint = "Files";
  cancel->ImeName = "Italian IME";

  auto* steps = Make<TListBox>(form.get(), "lstSteps");
  // The empty third line checks that empty texts are skipped while the numbering stays intact.
  steps->Items = {"First line", "Second line", "", "Third line"};

  auto* action = Make<TAction>(form.get(), "actInstall");
  action->Caption = "Yes";
  action->Category = "Files";
  action->HelpKeyword = "install.help";
  return form;
}

static void AddTexts(TComponent& c, std::vector<std::string>& out) {
  // Components without a name add no lines, but the loop below still visits what they own.
  if (!c.Name().empty()) {
    std::vector<TTextProperty> properties;
    c.GetTextProperties(properties);
    int line = 0;
    for (const TTextProperty& p : properties) {
      const std::string label =
          p.name == "Items" ? "Items[" + std::to_string(line++) + "]" : p.name;
      out.push_back(c.Name() + "." + label + "=" + p.get());
    }
  }
  // Depth first: each owner's lines come before those of the components it owns, in the order it
  // owns them.
  for (TComponent* owned : c.Components()) AddTexts(*owned, out);
}

std::vector<std::string> Texts(TComponent& root) {
  std::vector<std::string> out;
  AddTexts(root, out);
  return out;
}

std::vector<std::string> SetupFormTextsWith(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> texts = Texts(*MakeSetupForm());
  for (std::string& t : texts) {
    // The key is the text before the first "=", e.g. frmSetup.Caption for
    // frmSetup.Caption=Install. A match replaces the value with the expected one, giving
    // frmSetup.Caption=Installa.
    const auto it = changes.find(t.substr(0, t.find('=')));
    if (it != changes.end()) t = it->first + "=" + it->second;
  }
  return texts;
}

std::string CataloguedProgramDir() {
  const char* dir = std::getenv("KX_TRANSLATION_PROGRAM_DIR");
  // The catalogue-bearing directory comes from the test environment, and without it the tests
  // cannot run.
  if (!dir) throw std::runtime_error("KX_TRANSLATION_PROGRAM_DIR is not set");
  return dir;
}

static std::optional<std::string> RuntimeValue(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::optional<std::string>(v) : std::nullopt;
}

#ifdef _WIN32

VariableViews ReadVariable(const std::string& name) {
  VariableViews views{RuntimeValue(name), std::nullopt};
  char value[32768];
  // The last error is cleared first, so that a zero result can be told apart: it means either an
  // absent variable or an empty value.
  SetLastError(ERROR_SUCCESS);
  const DWORD n = GetEnvironmentVariableA(name.c_str(), value, sizeof value);
  // A result at or above the buffer size is the size needed rather than a length, so such a value
  // is left unread.
  if (n < sizeof value && !(n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND))
    views.process = std::string(value, n);
  return views;
}

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), saved_(ReadVariable(name_)) {
  // _putenv updates both the runtime's copy and the process's copy, which means an empty value
  // cannot be set, only removed.
  _putenv((name_ + "=" + value.value_or("")).c_str());  // "NAME=" removes it
}

ScopedVariable::~ScopedVariable() {
  // The runtime copy is restored first, because _putenv also writes the process copy. The call
  // after it then puts back the process copy's own saved value, even where the two had differed.
  _putenv((name_ + "=" + saved_.runtime.value_or("")).c_str());
  // A null value deletes the variable from the process copy.
  SetEnvironmentVariableA(name_.c_str(), saved_.process ? saved_.process->c_str() : nullptr);
}

std::string ChildEnvironment() {
  kx::test::ScratchDir dir;
  const std::string listing = dir / "env.txt";
  // The set command's output goes to a file in the scratch directory, which is read before the
  // directory is removed on return.
  std::string command = "cmd.exe /c set > \"" + listing + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                      nullptr, nullptr, &si, &pi))
    throw std::runtime_error("cannot start cmd.exe");
  // The wait is bounded at 60 seconds; on a timeout the child is killed and an error is thrown
  // once both handles are closed.
  const DWORD waited = WaitForSingleObject(pi.hProcess, 60000);
  if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (waited != WAIT_OBJECT_0) throw std::runtime_error("cmd.exe did not finish");
  return kx::test::ReadWholeFile(listing);
}

#else

VariableViews ReadVariable(const std::string& name) {
  const auto v = RuntimeValue(name);
  // Without a separate process copy, the one value fills both views, so the comparisons written
  // for Windows still hold.
  return VariableViews{v, v};  // one environment only
}

ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), saved_(ReadVariable(name_)) {
  // No value means the variable is unset, not set to an empty string.
  if (value)
    setenv(name_.c_str(), value->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

ScopedVariable::~ScopedVariable() {
  if (saved_.runtime)
    setenv(name_.c_str(), saved_.runtime->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

std::string ChildEnvironment() {
  FILE* child = popen("env", "r");  // env(1) ends on its own
  if (!child) throw std::runtime_error("cannot start env");
  std::string out;
  char buf[4096];
  // Reads the listing until end of file before pclose, so that the child's whole output is
  // captured.
  for (size_t n; (n = fread(buf, 1, sizeof buf, child)) > 0;) out.append(buf, n);
  pclose(child);
  return out;
}

#endif

}  // namespace kx::translation_test
