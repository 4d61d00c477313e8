// Shared by the translation service's tests: a small component tree with the
// framework's class names, the catalogues made by msgfmt, and environment
// helpers that work beside the code under test, not through it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/component.h"

namespace kx::translation_test {

// Stand-ins for the framework's classes: the ignore rules name these.
class TControl : public TComponent {
  KX_CLASS(TControl, TComponent)

 public:
  using TComponent::TComponent;
  std::string Caption, Hint, HelpKeyword;
  void GetTextProperties(std::vector<TTextProperty>& out) override;
};

class TWinControl : public TControl {
  KX_CLASS(TWinControl, TControl)

 public:
  using TControl::TControl;
  std::string ImeName;
  void GetTextProperties(std::vector<TTextProperty>& out) override;
};

class TForm : public TWinControl {
  KX_CLASS(TForm, TWinControl)

 public:
  using TWinControl::TWinControl;
};

class TPanel : public TWinControl {
  KX_CLASS(TPanel, TWinControl)

 public:
  using TWinControl::TWinControl;
};

class TButton : public TWinControl {
  KX_CLASS(TButton, TWinControl)

 public:
  using TWinControl::TWinControl;
};

class TListBox : public TWinControl {
  KX_CLASS(TListBox, TWinControl)

 public:
  using TWinControl::TWinControl;
  std::vector<std::string> Items;  // offered line by line
  void GetTextProperties(std::vector<TTextProperty>& out) override;
};

// Not a control: a HelpKeyword here is not covered by TControl's rule.
class TAction : public TComponent {
  KX_CLASS(TAction, TComponent)

 public:
  using TComponent::TComponent;
  std::string Caption, Category, HelpKeyword;
  void GetTextProperties(std::vector<TTextProperty>& out) override;
};

// frmSetup (TForm) owning pnlButtons (TPanel) owning btnInstall and btnCancel
// (TButton), and lstSteps (TListBox) and actInstall (TAction); see the .cpp.
std::unique_ptr<TForm> MakeSetupForm();

// Every text property of every named component, "component.Property=text"
// (string-list lines as "Property[i]"), the walk's order.
std::vector<std::string> Texts(TComponent& root);
// Texts of a fresh MakeSetupForm() with `changes` ("component.Property" ->
// text) applied.
std::vector<std::string> SetupFormTextsWith(const std::map<std::string, std::string>& changes);

// The program directory whose "locale" the fixture script filled.
std::string CataloguedProgramDir();

// One environment variable as the C runtime (getenv) and as the process
// (GetEnvironmentVariableA on Windows) see it; nullopt = unset.
struct VariableViews {
  std::optional<std::string> runtime;
  std::optional<std::string> process;
  bool operator==(const VariableViews& o) const {
    return runtime == o.runtime && process == o.process;
  }
};
VariableViews ReadVariable(const std::string& name);

// Sets (or, with nullopt, removes) a variable for the test's lifetime.
class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  VariableViews saved_;
};

// The environment a child process started now receives, one "NAME=value"
// a line. The child is waited for with a bounded timeout.
std::string ChildEnvironment();

}  // namespace kx::translation_test
