/*
 * Builds a live form from a parsed description. ReadForm checks the class, applies the root node's
 * properties to the form, then ReadChildren walks the child nodes depth first. For each child it
 * creates the component from a class-name table, names it, parents controls to the enclosing
 * windowed control, and applies its properties before reading its own children. Every component is
 * owned by the form, whatever its nesting. A TLoadingAlignment holds off container alignment for
 * the whole load and resumes it when it leaves scope.
 */
#include "framework/form_loader.h"

#include <windows.h>

#include <map>
#include <vector>

#include "framework/form.h"
#include "framework/graphic_controls.h"
#include "framework/std_controls.h"
#include "framework/timer.h"

namespace kx {

namespace {

template <class T>
TComponentFactory Factory() {
  return [](TComponent* owner) -> TComponent* { return new T(owner); };
}

// Built once on first use; a class missing from this table makes the description fail to load.
const std::map<std::string, TComponentFactory>& Factories() {
  static const std::map<std::string, TComponentFactory> factories = {
      {"TPanel", Factory<TPanel>()},         {"TLabel", Factory<TLabel>()},
      {"TImage", Factory<TImage>()},         {"TBevel", Factory<TBevel>()},
      {"TButton", Factory<TButton>()},       {"TCheckBox", Factory<TCheckBox>()},
      {"TRadioButton", Factory<TRadioButton>()}, {"TComboBox", Factory<TComboBox>()},
      {"TEdit", Factory<TEdit>()},           {"TProgressBar", Factory<TProgressBar>()},
      {"TTimer", Factory<TTimer>()},
  };
  return factories;
}

void ApplyProperties(TComponent& component, const TFormNode& node, TForm& root) {
  for (const auto& [name, value] : node.properties) {
    bool known = false;
    // Only controls and timers take properties. Any other component, or a SetProperty answering
    // false, makes the name unknown and raises.
    if (auto* control = dynamic_cast<TControl*>(&component)) known = control->SetProperty(name, value, root);
    else if (auto* timer = dynamic_cast<TTimer*>(&component)) known = timer->SetProperty(name, value, root);
    if (!known)
      throw Error("Form " + root.ClassName() + ": " + node.className + " \"" + node.name +
                  "\" has no property " + name + " (line " + std::to_string(node.line) + ")");
  }
  // Runs once, after all of this node's properties and before any of its children are read.
  if (auto* control = dynamic_cast<TControl*>(&component)) control->PropertiesLoaded();
}

// While a description loads, no container lays out its children: every
// control stays where the description puts it, so edge-aligned controls are
// later stacked in the order of those places, not in the order they were
// read. Once all is read (or the reading failed) each container aligns,
// outermost first.
class TLoadingAlignment {
 public:
  TLoadingAlignment() = default;
  TLoadingAlignment(const TLoadingAlignment&) = delete;
  TLoadingAlignment& operator=(const TLoadingAlignment&) = delete;
  // Resumes alignment in the order containers were paused, outermost first. It also runs when an
  // Error unwinds a failed load.
  ~TLoadingAlignment() {
    for (TWinControl* c : paused_) c->EnableAlign();
  }
  void Pause(TWinControl& container) {
    container.DisableAlign();
    paused_.push_back(&container);
  }

 private:
  std::vector<TWinControl*> paused_;  // outermost first
};

void ReadChildren(TComponent& parent, const TFormNode& node, TForm& root, TLoadingAlignment& loading) {
  for (const TFormNode& child : node.children) {
    const auto factory = Factories().find(child.className);
    if (factory == Factories().end())
      throw Error("Form " + root.ClassName() + ": unknown class " + child.className + " of \"" +
                  child.name + "\" (line " + std::to_string(child.line) + ")");
    // The name is looked up on the form itself, so names must be unique across the whole form, not
    // only among siblings.
    if (root.FindComponent(child.name))
      throw Error("Form " + root.ClassName() + ": a second component named " + child.name);
    // The owner is always the form; the visual parent is set separately from the enclosing node.
    TComponent* component = factory->second(&root);
    component->SetName(child.name);
    auto* control = dynamic_cast<TControl*>(component);
    auto* container = dynamic_cast<TWinControl*>(&parent);
    // Pausing happens before parenting and properties, so nothing is laid out mid-load. Because
    // recursion follows, parents always enter the paused list before their children.
    if (auto* windowed = dynamic_cast<TWinControl*>(component)) loading.Pause(*windowed);
    if (control && container) control->SetParent(container);
    ApplyProperties(*component, child, root);
    // Checked before descending, so a control reaching SetParent always has a windowed parent.
    if (!child.children.empty() && !dynamic_cast<TWinControl*>(component))
      throw Error("Form " + root.ClassName() + ": " + child.name + " cannot hold components");
    ReadChildren(*component, child, root, loading);
  }
}

}  // namespace

void ReadForm(TForm& form, const TFormNode& node) {
  // A mismatched class raises before anything is applied to the form.
  if (node.className != form.ClassName())
    throw Error("Form description of " + node.className + " used for " + form.ClassName());
  TLoadingAlignment loading;
  // The form is paused first so it is also the first container to align.
  loading.Pause(form);
  form.SetName(node.name);
  ApplyProperties(form, node, form);
  ReadChildren(form, node, form, loading);
}

std::string LoadDescriptionResource(const std::string& name) {
  HMODULE module = GetModuleHandleA(nullptr);
  // A null module handle means the executable itself; the resource is looked up by name among
  // RCDATA.
  HRSRC info = FindResourceA(module, name.c_str(), reinterpret_cast<LPCSTR>(RT_RCDATA));
  HGLOBAL data = info ? LoadResource(module, info) : nullptr;
  const void* bytes = data ? LockResource(data) : nullptr;
  if (!bytes) throw Error("Form description resource " + name + " not found");
  // The length comes from SizeofResource because the resource bytes carry no terminator.
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, info));
}

}  // namespace kx
