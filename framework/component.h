// The root of the form framework: named components owned by other components,
// with just enough class information for rules that hold "for a class and
// every class derived from it", and an enumeration of text-valued properties
// for the translation walk.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kx {

// One class of the framework: its name and its base.
struct TClassInfo {
  const char* name;
  const TClassInfo* parent;
  bool InheritsFrom(const std::string& className) const;
};

// Declares the class information of a framework class.
#define KX_CLASS(Class, Base)                                         \
 public:                                                              \
  static const TClassInfo& StaticClass() {                            \
    static const TClassInfo info{#Class, &Base::StaticClass()};       \
    return info;                                                      \
  }                                                                   \
  const TClassInfo& ClassType() const override { return StaticClass(); }

// A text-valued property of a component, as the translation walk sees it.
// String lists are offered line by line under one property name.
struct TTextProperty {
  std::string name;                             // "Caption", "Hint", "Items", ...
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
};

class TComponent {
 public:
  static const TClassInfo& StaticClass() {
    static const TClassInfo info{"TComponent", nullptr};
    return info;
  }
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  std::string ClassName() const { return ClassType().name; }
  bool InheritsFrom(const std::string& className) const {
    return ClassType().InheritsFrom(className);
  }

  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  // Components this one owns, in creation order; they die with it.
  const std::vector<TComponent*>& Components() const { return components_; }
  TComponent* FindComponent(const std::string& name) const;

  // Every text-valued property, "Name" included; derived classes add theirs.
  virtual void GetTextProperties(std::vector<TTextProperty>& out);

  // The language the component's texts were last translated into; empty
  // until the translation walk records one.
  const std::string& TranslatedLanguage() const { return translatedLanguage_; }
  void SetTranslatedLanguage(const std::string& lang) { translatedLanguage_ = lang; }

 private:
  void Insert(TComponent* child) { components_.push_back(child); }
  void Remove(TComponent* child);

  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
  std::string translatedLanguage_;
};

}  // namespace kx
