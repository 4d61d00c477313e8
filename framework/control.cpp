/*
 * Keeps a control's geometry, look and text, and tells its parent what to repaint or realign.
 * SetBounds is the path every size change takes: it clamps to the constraints, invalidates the old
 * and new rectangles of a control without a window, calls BoundsChanged, and then refreshes the
 * anchor record or asks the parent to realign. Anchoring works from a snapshot of the bounds and
 * the parent's client size taken by UpdateAnchorRules. AnchorTo replays that snapshot against a
 * new client size, with anchoring_ guarding the snapshot during its own SetBounds. The font
 * follows the parent while parentFont_ holds, and any change of the control's own font clears that
 * flag through the OnChange hook.
 */
#include "framework/control.h"

#include "framework/form.h"
#include "framework/win_control.h"
#include "platform/file_io.h"

namespace kx {

// A limit of 0 or below is off. The maximum is applied before the minimum, so when MinWidth
// exceeds MaxWidth the minimum wins: Min 200 and Max 100 turn 150 into 100 and then into 200.
int TSizeConstraints::ClampWidth(int w) const {
  if (MaxWidth > 0 && w > MaxWidth) w = MaxWidth;
  if (MinWidth > 0 && w < MinWidth) w = MinWidth;
  return w;
}

// The same rule as ClampWidth, for heights.
int TSizeConstraints::ClampHeight(int h) const {
  if (MaxHeight > 0 && h > MaxHeight) h = MaxHeight;
  if (MinHeight > 0 && h < MinHeight) h = MinHeight;
  return h;
}

// Every change to font_, including one made by Assign, lands in FontChanged, which clears
// parentFont_.
TControl::TControl(TComponent* owner) : TComponent(owner) {
  font_.OnChange = [this] { FontChanged(); };
}

// The hook is cleared first, so tearing down font_ no longer calls FontChanged during the rest of
// destruction. The parent's list must drop this pointer before it dangles.
TControl::~TControl() {
  font_.OnChange = nullptr;
  if (parent_) parent_->RemoveControl(this);
}

// The old parent drops the control before the new one takes it, and a null parent only detaches.
// Attaching then pulls in the parent's font, records anchor distances against the new client size
// and realigns the new parent.
void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (!parent_) return;
  parent_->InsertControl(this);
  if (parentFont_) ParentFontChanged();
  UpdateAnchorRules();
  RequestParentRealign();
}

// These are the base facts every override builds on: the caption as the name, plus invisible and
// unavailable flags taken from this control's own state, not its parents'.
void TControl::DescribeForScreenReaders(TAccessibleFacts& facts) {
  facts.name = Caption();
  if (!Visible()) facts.state |= asInvisible;
  if (!Enabled()) facts.state |= asUnavailable;
}

// Walks to the topmost parent. The result is null when that root is not a TForm, for example for a
// control not yet placed on a form.
TForm* TControl::ParentForm() {
  TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TForm*>(c);
}

// Returns early when nothing differs after clamping, so setting the same bounds repeats no repaint
// or realign. Inside AnchorTo, anchoring_ keeps the snapshot from being overwritten by the bounds
// derived from it. Only aligned controls ask the parent to realign here.
void TControl::SetBounds(int left, int top, int width, int height) {
  width = constraints_.ClampWidth(width);
  height = constraints_.ClampHeight(height);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  if (!IsWindowed()) Invalidate();  // the old place
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged();
  // This repaints the new place, after BoundsChanged has run.
  if (!IsWindowed()) Invalidate();
  if (!anchoring_) UpdateAnchorRules();
  if (align_ != alNone) RequestParentRealign();
}

// Unlike SetBounds, this does no clamping, invalidation, BoundsChanged call, anchor record or
// realign.
void TControl::StoreBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  RequestParentRealign();
}

void TControl::SetAnchors(unsigned anchors) {
  anchors_ = anchors;
  UpdateAnchorRules();
}

// The snapshot is skipped when there is no parent, and while AnchorTo is applying it.
void TControl::UpdateAnchorRules() {
  if (anchoring_ || !parent_) return;
  anchorBounds_ = BoundsRect();
  anchorParent_ = {parent_->ClientWidth(), parent_->ClientHeight()};
}

// Example: snapshot 10,10,110,40 in a 300-wide client with akLeft|akRight, and a new width of 400:
// dw is 100, so r.right becomes 210 and the width 200. With akRight alone the rectangle moves to
// 110..210 instead. Aligned controls, and controls whose snapshot has a zero client size, are left
// alone.
void TControl::AnchorTo(int pw, int ph) {
  if (align_ != alNone || anchorParent_.cx == 0 || anchorParent_.cy == 0) return;
  const int dw = pw - anchorParent_.cx;
  const int dh = ph - anchorParent_.cy;
  RECT r = anchorBounds_;
  if ((anchors_ & akRight) && (anchors_ & akLeft)) r.right += dw;
  else if (anchors_ & akRight) OffsetRect(&r, dw, 0);
  if ((anchors_ & akBottom) && (anchors_ & akTop)) r.bottom += dh;
  else if (anchors_ & akBottom) OffsetRect(&r, 0, dh);
  anchoring_ = true;
  SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  anchoring_ = false;
}

void TControl::RequestParentRealign() {
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Invalidate();
  if (align_ != alNone) RequestParentRealign();
}

// Walks up the parent chain and is true only when this control and every parent have visible_ set.
// A control without a parent depends on its own flag alone.
bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Invalidate();
}

// Resolved on each call, recursively up the chain, so a parent's colour change shows here at once.
TColor TControl::Color() const {
  return parentColor_ && parent_ ? parent_->Color() : color_;
}

// Setting a colour turns ParentColor off, so Color returns this colour from then on.
void TControl::SetColor(TColor color) {
  color_ = color;
  parentColor_ = false;
  Invalidate();
}

void TControl::SetParentColor(bool parentColor) {
  parentColor_ = parentColor;
  Invalidate();
}

void TControl::SetParentFont(bool parentFont) {
  parentFont_ = parentFont;
  if (parentFont_) ParentFontChanged();
}

// Does nothing unless ParentFont is on and there is a parent.
void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  font_.Assign(parent_->Font());
  parentFont_ = true;  // Assign went through FontChanged
}

void TControl::FontChanged() {
  parentFont_ = false;  // a font of its own from now on
  Invalidate();
}

// An equal caption changes nothing and repaints nothing.
void TControl::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Invalidate();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// Marks the bounds rectangle, which is in the parent's client coordinates, in the parent's window.
// Until the parent has a handle there is nothing to repaint, so the call does nothing.
void TControl::Invalidate() {
  if (!parent_ || !parent_->HandleAllocated()) return;
  const RECT r = BoundsRect();
  InvalidateRect(parent_->Handle(), &r, TRUE);
}

// Dispatches on the property name, and each converter receives the name. Font properties go
// through TFont setters, so they fire FontChanged and turn ParentFont off. Constraints are stored
// without re-clamping the current bounds. OnClick is looked up among the root form's named
// handlers. An unknown name returns false, so an override can fall back to this class and its
// callers can tell the name was not taken.
bool TControl::SetProperty(const std::string& name, const TPropValue& v, TForm& root) {
  if (name == "Left") SetLeft(IntValue(v, name));
  else if (name == "Top") SetTop(IntValue(v, name));
  else if (name == "Width") SetWidth(IntValue(v, name));
  else if (name == "Height") SetHeight(IntValue(v, name));
  else if (name == "Align")
    SetAlign(EnumAs<TAlign>(v, name, {{"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom},
                                      {"alLeft", alLeft}, {"alRight", alRight}, {"alClient", alClient}}));
  else if (name == "Anchors")
    SetAnchors(SetValue(v, name, {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight},
                                  {"akBottom", akBottom}}));
  else if (name == "Visible") SetVisible(BoolValue(v, name));
  else if (name == "Enabled") SetEnabled(BoolValue(v, name));
  else if (name == "Color") SetColor(ColorValue(v, name));
  else if (name == "ParentColor") SetParentColor(BoolValue(v, name));
  else if (name == "ParentFont") SetParentFont(BoolValue(v, name));
  else if (name == "Cursor")
    SetCursor(EnumAs<TCursor>(v, name, {{"crDefault", crDefault}, {"crHandPoint", crHandPoint},
                                        {"crHourGlass", crHourGlass}}));
  else if (name == "Caption") SetCaption(StringValue(v, name));
  else if (name == "Hint") hint_ = StringValue(v, name);
  else if (name == "HelpKeyword") helpKeyword_ = StringValue(v, name);
  else if (name == "Font.Name") font_.SetName(StringValue(v, name));
  else if (name == "Font.Height") font_.SetHeight(IntValue(v, name));
  else if (name == "Font.Style")
    font_.SetStyle(SetValue(v, name, {{"fsBold", fsBold}, {"fsItalic", fsItalic},
                                      {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}}));
  else if (name == "Font.Color") font_.SetColor(ColorValue(v, name));
  else if (name == "Constraints.MinWidth") constraints_.MinWidth = IntValue(v, name);
  else if (name == "Constraints.MinHeight") constraints_.MinHeight = IntValue(v, name);
  else if (name == "Constraints.MaxWidth") constraints_.MaxWidth = IntValue(v, name);
  else if (name == "Constraints.MaxHeight") constraints_.MaxHeight = IntValue(v, name);
  else if (name == "OnClick") OnClick = root.NotifyHandler(IdentValue(v, name));
  else return false;
  return true;
}

// Appends getter/setter pairs bound to this object. Caption goes through SetCaption so a change
// repaints; Hint and HelpKeyword are stored directly.
void TControl::GetTextProperties(std::vector<TTextProperty>& out) {
  TComponent::GetTextProperties(out);
  out.push_back({"Caption", [this] { return caption_; }, [this](const std::string& s) { SetCaption(s); }});
  out.push_back({"Hint", [this] { return hint_; }, [this](const std::string& s) { hint_ = s; }});
  out.push_back({"HelpKeyword", [this] { return helpKeyword_; },
                 [this](const std::string& s) { helpKeyword_ = s; }});
}

}  // namespace kx
