// Controls without a window: their parent paints them and passes clicks on.
#pragma once

#include <string>

#include "framework/control.h"

namespace kx {

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel : public TControl {
  KX_CLASS(TLabel, TControl)
 public:
  explicit TLabel(TComponent* owner);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);
  void SetLayout(TTextLayout layout);
  void SetCaption(const std::string& caption) override;
  // The room the text takes when drawn in the label's font: one line per
  // line break, within the current width when word wrap is on; its width
  // that of the widest line with the room an outline font may draw past
  // its measure.
  SIZE TextExtent() const;
  void Paint(HDC dc) override;
  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root) override;
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;

 protected:
  void FontChanged() override;

 private:
  void AdjustBounds();
  UINT DrawFlags() const;
  // The dpi the label's font is made for: its form's.
  int FontDpi() const;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool transparent_ = false;
  bool showAccelChar_ = true;
  TTextLayout layout_ = tlTop;
};

class TImage : public TControl {
  KX_CLASS(TImage, TControl)
 public:
  explicit TImage(TComponent* owner);
  TPicture& Picture() { return picture_; }
  void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }
  void SetCenter(bool center) { center_ = center; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  void Paint(HDC dc) override;
  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root) override;
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;

 private:
  void PictureChanged();
  TPicture picture_;
  bool autoSize_ = false;
  bool center_ = false;
  bool transparent_ = false;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };

class TBevel : public TControl {
  KX_CLASS(TBevel, TControl)
 public:
  explicit TBevel(TComponent* owner);
  TBevelShape Shape() const { return shape_; }
  void Paint(HDC dc) override;
  bool SetProperty(const std::string& name, const TPropValue& value, TForm& root) override;
  void DescribeForScreenReaders(TAccessibleFacts& facts) override;

 private:
  TBevelShape shape_ = bsBox;
  bool raised_ = false;
};

}  // namespace kx
