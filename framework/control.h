// Controls: components with a parent, bounds, alignment, anchors, size
// constraints, visibility, colour, font and a click event. A control without
// a window of its own (a label, an image, a bevel) is painted by its parent.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/file_io.h"
#include "framework/accessible_facts.h"
#include "framework/component.h"
#include "framework/form_description.h"
#include "framework/graphics.h"
#include "framework/property_values.h"

namespace kx {

class TWinControl;
class TForm;

using TNotifyEvent = std::function<void(TComponent* sender)>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
enum TCursor { crDefault = 0, crHourGlass = -11, crHandPoint = -21 };

struct TSizeConstraints {
  int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;  // 0: no limit
  int ClampWidth(int w) const;
  int ClampHeight(int h) const;
};

class TControl : public TComponent {
  KX_CLASS(TControl, TComponent)
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  // The form this control sits on, or itself when it is one.
  TForm* ParentForm();

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  RECT BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  // Clamps to the constraints, moves the window if there is one, realigns.
  virtual void SetBounds(int left, int top, int width, int height);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  unsigned Anchors() const { return anchors_; }
  void SetAnchors(unsigned anchors);
  TSizeConstraints& Constraints() { return constraints_; }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so is every parent up to a visible form.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);

  // The own colour, or the parent's while ParentColor is on.
  TColor Color() const;
  void SetColor(TColor color);
  void SetParentColor(bool parentColor);
  TFont& Font() { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool parentFont);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor) { cursor_ = cursor; }

  const std::string& Caption() const { return caption_; }
  virtual void SetCaption(const std::string& caption);
  const std::string& Hint() const { return hint_; }
  const std::string& HelpKeyword() const { return helpKeyword_; }

  TNotifyEvent OnClick;
  virtual void Click();
  virtual void Invalidate();
  virtual bool IsWindowed() const { return false; }

  // Draws the control with the DC's origin at its top-left corner.
  virtual void Paint(HDC) {}
  // What a screen reader is told of the control; a class adds what it
  // knows to what its base class said.
  virtual void DescribeForScreenReaders(TAccessibleFacts& facts);

  // A property of the form description; false when the class has none of
  // that name (the loader reports it).
  virtual bool SetProperty(const std::string& name, const TPropValue& value, TForm& root);
  void GetTextProperties(std::vector<TTextProperty>& out) override;

  // Called by the parent when its font changes.
  void ParentFontChanged();
  // Called by the parent when its client area changed size.
  void AnchorTo(int parentWidth, int parentHeight);
  // Records the current bounds against the parent's client size.
  void UpdateAnchorRules();
  // The loader is done with this control's own properties (its children
  // come next).
  virtual void PropertiesLoaded() {}

 protected:
  virtual void FontChanged();
  virtual void BoundsChanged() {}
  void RequestParentRealign();
  // Takes bounds the window already has, without moving it again.
  void StoreBounds(int left, int top, int width, int height);

  TFont font_;

 private:
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  unsigned anchors_ = akLeft | akTop;
  TSizeConstraints constraints_;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clBtnFace;
  bool parentFont_ = true;
  bool parentColor_ = false;
  TCursor cursor_ = crDefault;
  std::string caption_, hint_, helpKeyword_;
  // The bounds and parent client size the anchors keep distances to.
  RECT anchorBounds_ = {0, 0, 0, 0};
  SIZE anchorParent_ = {0, 0};
  bool anchoring_ = false;
};

}  // namespace kx
