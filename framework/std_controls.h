// The framework's windowed controls. Each has a window class of its own name
// over the system control that gives it its behaviour.
#pragma once

#include <string>
#include <vector>

#include "framework/win_control.h"

namespace kx {

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
  KX_CLASS(TPanel, TWinControl)
 public:
  explicit TPanel(TComponent* owner);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut cut);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut cut);
  // No bevels at all.
  void SetBorderStyleNone();
  void Paint(HDC dc) override;
  // Named by the caption it paints: a text its window carries unpainted
  // (for tools that read window texts) is said by the label that shows it.
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;
  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  RECT AlignRect() const override;

 private:
  int BevelWidth() const;
  TBevelCut bevelOuter_ = bvRaised;
  TBevelCut bevelInner_ = bvNone;
};

// What push buttons, check boxes and radio buttons share: a BUTTON window
// whose style says which of them it is, in the tab order, reporting its
// clicks as BN_CLICKED. Each kind keeps a window class of its own name.
class TButtonControl : public TWinControl {
  KX_CLASS(TButtonControl, TWinControl)
 public:
  TButtonControl(TComponent* owner, int width, int height);
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;

 protected:
  // The BS_ style that makes the BUTTON window this kind of button.
  virtual DWORD ButtonStyle() const = 0;
  // The window reported a click.
  virtual void Clicked() { Click(); }
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& m) override;
};

class TButton : public TButtonControl {
  KX_CLASS(TButton, TButtonControl)
 public:
  explicit TButton(TComponent* owner);
  bool Default() const { return default_; }
  void SetDefault(bool isDefault);
  // The default button's look (its window style), which the form moves to
  // the focused push button without changing which button is the default.
  void ShowDefaultLook(bool on);
  int ModalResult() const { return modalResult_; }
  void Click() override;
  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root) override;
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;

 protected:
  DWORD ButtonStyle() const override;
  void WndProc(TMessage& m) override;

 private:
  bool default_ = false;
  int modalResult_ = 0;
};

class TCheckBox : public TButtonControl {
  KX_CLASS(TCheckBox, TButtonControl)
 public:
  explicit TCheckBox(TComponent* owner);
  bool Checked() const;
  void SetChecked(bool checked);
  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root) override;
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;

 protected:
  TCheckBox(TComponent* owner, int width, int height);
  DWORD ButtonStyle() const override;
  void InitializeWindow() override;
  // Keeps the state the window took, for a window made again later.
  void Clicked() override;

 private:
  bool checked_ = false;
};

class TRadioButton : public TCheckBox {
  KX_CLASS(TRadioButton, TCheckBox)
 public:
  explicit TRadioButton(TComponent* owner);
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;

 protected:
  DWORD ButtonStyle() const override;
};

class TComboBox : public TWinControl {
  KX_CLASS(TComboBox, TWinControl)
 public:
  explicit TComboBox(TComponent* owner);
  std::vector<std::string>& Items() { return items_; }
  void SetItems(const std::vector<std::string>& items);
  int ItemIndex() const;
  void SetItemIndex(int index);
  std::string Text() const;
  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root) override;
  void GetTextProperties(std::vector<TTextProperty>& out) override;
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;

 private:
  void AddItems();
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  bool dropDownList_ = false;
};

class TEdit : public TWinControl {
  KX_CLASS(TEdit, TWinControl)
 public:
  explicit TEdit(TComponent* owner);
  std::string Text() const;
  void SetText(const std::string& text) { SetCaption(text); }
  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root) override;
  void GetTextProperties(std::vector<TTextProperty>& out) override;
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;

 protected:
  void CreateParams(TCreateParams& params) override;
};

class TProgressBar : public TWinControl {
  KX_CLASS(TProgressBar, TWinControl)
 public:
  explicit TProgressBar(TComponent* owner);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const;
  void SetMin(int min);
  void SetMax(int max);
  void SetPosition(int position);
  void SetStep(int step) { step_ = step; }
  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root) override;
  // Its value: the share done, in whole percent ("42%").
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void InitializeWindow() override;

 private:
  int min_ = 0, max_ = 100, position_ = 0, step_ = 10;
};

}  // namespace kx
