// Forms: top-level windows built from a form description held as a resource
// named after the form class in capitals ("TfmMain" -> "TFMMAIN"). The
// window class is named after the form class too.
//
// A form is made in two steps, because a constructor cannot call what a
// derived class overrides: construct, then `Initialize` (load the
// description, bind fields), then the OnCreate event. `MakeForm` does all.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/form_description.h"
#include "framework/win_control.h"
#include "platform/file_io.h"

namespace kx {

using TCloseQueryEvent = std::function<void(TComponent* sender, bool& canClose)>;
using TKeyPressEvent = std::function<void(TComponent* sender, char& key)>;

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
enum TPosition { poDesigned, poScreenCenter };
constexpr int mrNone = 0, mrOk = 1, mrCancel = 2;

class TButton;

class TForm : public TWinControl {
  KX_CLASS(TForm, TWinControl)
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // Loads the description and binds the fields; the first step after the
  // constructor. Derived forms extend it.
  virtual void Initialize();
  // Runs OnCreate; the last step of making a form.
  void AfterConstruction();
  // Runs OnDestroy and destroys the window; the first step of deleting one.
  void BeforeDestruction();

  // The native owner window of a top-level form (none by default).
  void SetOwnerWindow(HWND owner) { ownerWindow_ = owner; }

  void SetClientSize(int width, int height);
  // The dpi the form is laid out for: the system's when it is made, then
  // that of the monitor it moves to.
  int Dpi() const { return dpi_; }
  // A length of the 96-dpi design at the form's dpi.
  int Scaled(int designPixels) const;
  // Lays the form out again from its description's design at `dpi` (the
  // lengths only: captions, visibility and colours stay), then lets the
  // form fit its own parts (DpiChanged).
  void ScaleTo(int dpi);
  int ClientWidth() const override;
  int ClientHeight() const override;

  bool KeyPreview() const { return keyPreview_; }
  bool StayOnTop() const { return stayOnTop_; }
  void SetStayOnTop(bool onTop);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  // Takes effect when the window is made, so set it before.
  void SetBorderStyle(TBorderStyle style) { borderStyle_ = style; }
  unsigned BorderIcons() const { return borderIcons_; }
  TPosition Position() const { return position_; }

  void SetVisible(bool visible) override;
  int ShowModal();
  int ModalResult() const { return modalResult_; }
  bool IsModal() const { return modal_; }
  void SetModalResult(int result) { modalResult_ = result; }
  // Asks OnCloseQuery, then ends a modal loop or hides the form.
  void Close();
  bool CloseQuery();

  // The push button marked Default, or none.
  TButton* DefaultButton();
  // As the system's dialog manager does: the push button with the focus
  // looks like the default button (and Enter presses it); with the focus
  // anywhere else the default button does. One button at a time.
  void MoveDefaultLook(HWND focus);
  // An arrow key on a push button moves the focus to the next push button
  // (Right, Down) or the previous one (Left, Up), round the ends. True when
  // the key was taken.
  bool DialogArrow(WPARAM key);
  // Key preview: the form's OnKeyPress sees a character before the control
  // with the focus; a key set to 0 is swallowed.
  void DoKeyPress(char& key);
  // An access key: presses the push button it marks. When several buttons
  // share it, it moves the focus to the next of them and presses none, so
  // an ambiguous key never answers for the user. True when a button took it.
  bool DialogChar(char key);

  TNotifyEvent OnCreate, OnShow, OnActivate, OnDestroy, OnHide;
  TCloseQueryEvent OnCloseQuery;
  TKeyPressEvent OnKeyPress;

  // Event handlers the form description may name.
  TNotifyEvent NotifyHandler(const std::string& name) const;
  TCloseQueryEvent CloseQueryHandler(const std::string& name) const;
  TKeyPressEvent KeyPressHandler(const std::string& name) const;

  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root) override;
  void PropertiesLoaded() override;
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;

 protected:
  template <class F>
  void Handler(const std::string& name, void (F::*method)(TComponent*)) {
    F* self = static_cast<F*>(this);
    notifyHandlers_[name] = [self, method](TComponent* s) { (self->*method)(s); };
  }
  template <class F>
  void Handler(const std::string& name, void (F::*method)(TComponent*, bool&)) {
    F* self = static_cast<F*>(this);
    closeQueryHandlers_[name] = [self, method](TComponent* s, bool& b) { (self->*method)(s, b); };
  }
  template <class F>
  void Handler(const std::string& name, void (F::*method)(TComponent*, char&)) {
    F* self = static_cast<F*>(this);
    keyPressHandlers_[name] = [self, method](TComponent* s, char& k) { (self->*method)(s, k); };
  }
  // Points `field` at the component of that name and class; raises if none.
  template <class C>
  void Bind(C*& field, const std::string& name) {
    field = dynamic_cast<C*>(FindComponent(name));
    if (!field) throw Error("Form " + ClassName() + " has no component " + name + " of the expected class");
  }
  // Derived forms bind their fields here.
  virtual void BindFields() {}
  // After ScaleTo laid out the design at the new dpi: derived forms size
  // what they compute themselves.
  virtual void DpiChanged() {}
  // The description's text; by default the resource named after the class.
  virtual std::string DescriptionText();

  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;
  void WndProc(TMessage& m) override;

 private:
  void PlaceOnScreen();
  void MoveToDpi(int dpi, const RECT& suggested);
  SIZE OuterSize(int clientWidth, int clientHeight) const;

  HWND ownerWindow_ = nullptr;
  bool keyPreview_ = false;
  bool stayOnTop_ = false;
  TBorderStyle borderStyle_ = bsSizeable;
  unsigned borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TPosition position_ = poDesigned;
  int modalResult_ = mrNone;
  int pendingClientWidth_ = -1, pendingClientHeight_ = -1;
  TFormNode design_;
  int dpi_ = 96;
  bool modal_ = false;
  bool destroying_ = false;
  std::map<std::string, TNotifyEvent> notifyHandlers_;
  std::map<std::string, TCloseQueryEvent> closeQueryHandlers_;
  std::map<std::string, TKeyPressEvent> keyPressHandlers_;
};

// Runs OnDestroy and destroys the window while the whole form still exists,
// then deletes it.
struct TFormDeleter {
  void operator()(TForm* form) const;
};
template <class F>
using TFormPtr = std::unique_ptr<F, TFormDeleter>;

// Constructs, initializes and creates a form: the one way to make one.
template <class F, class... Args>
TFormPtr<F> MakeForm(TComponent* owner, Args&&... args) {
  TFormPtr<F> form(new F(owner, std::forward<Args>(args)...));
  form->Initialize();
  form->AfterConstruction();
  return form;
}

}  // namespace kx
