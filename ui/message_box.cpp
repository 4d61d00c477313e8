#include "ui/message_box.h"

#include <mmsystem.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "framework/application.h"
#include "framework/dpi_scale.h"
#include "framework/screen_dpi.h"
#include "platform/file_io.h"
#include "platform/system_library.h"
#include "platform/wide_path_win32.h"
#include "skin/frame/frame_layout.h"
#include "skin/frame/frame_properties.h"
#include "skin/skin_assign.h"

namespace kx {

namespace {

constexpr TButtonSpec kSets[6][3] = {
    {{idsOk, IDOK}, {0, 0}, {0, 0}},
    {{idsOk, IDOK}, {idsAnnulla, IDCANCEL}, {0, 0}},
    {{idsInterrompi, IDABORT}, {idsRiprova, IDRETRY}, {idsIgnora, IDIGNORE}},
    {{idsSi, IDYES}, {idsNo, IDNO}, {idsAnnulla, IDCANCEL}},
    {{idsSi, IDYES}, {idsNo, IDNO}, {0, 0}},
    {{idsRiprova, IDRETRY}, {idsAnnulla, IDCANCEL}, {0, 0}},
};

// Sets without a Cancel button cannot be closed without choosing, as the
// system's own message box: their system menu loses Close, the caption's
// close button is drawn disabled, and Esc and Alt+F4 do nothing.
bool IsNoCancelSet(unsigned set) { return set == 2 || set == 4; }

// The system icon `id` at `size` pixels: scaled down from a larger image
// where the system can (LoadIconWithScaleDown, Vista's comctl32), else as
// LoadImage makes it. Null when neither can.
OwnedIcon SystemIconAt(LPCSTR id, int size) {
  using ScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
  static const auto scaleDown = SystemFunctionAs<ScaleDownFn>("comctl32.dll", "LoadIconWithScaleDown");
  HICON icon = nullptr;
  if (scaleDown && scaleDown(nullptr, reinterpret_cast<PCWSTR>(id), size, size, &icon) == S_OK && icon)
    return OwnedIcon(icon);
  return OwnedIcon(static_cast<HICON>(LoadImageA(nullptr, id, IMAGE_ICON, size, size, 0)));
}

struct RegKey {
  HKEY key = nullptr;
  ~RegKey() {
    if (key) RegCloseKey(key);
  }
};

}  // namespace

const TButtonSpec* ButtonsOfSet(unsigned set) { return kSets[set <= 5 ? set : 0]; }

int FallbackResult(unsigned set) {
  if (set == 0) return IDOK;
  if (set == 4) return IDNO;
  return IDCANCEL;
}

const char* EventSoundName(unsigned icon) {
  switch (icon) {
    case MB_ICONHAND: return "SystemHand";
    case MB_ICONQUESTION: return "SystemQuestion";
    case MB_ICONEXCLAMATION: return "SystemExclamation";
    case MB_ICONASTERISK: return "SystemAsterisk";
    default: return "SystemNotification";
  }
}

TfrmMsgBox::TfrmMsgBox(TComponent* owner, HWND ownerWindow) : TTForm(owner) {
  SetOwnerWindow(ownerWindow);
  Handler("FormCreate", &TfrmMsgBox::FormCreate);
  Handler("FormShow", &TfrmMsgBox::FormShow);
  Handler("FormKeyPress", &TfrmMsgBox::FormKeyPress);
  Handler("ButtonClick", &TfrmMsgBox::ButtonClick);
}

void TfrmMsgBox::BindFields() {
  Bind(pnlBitmap, "pnlBitmap");
  Bind(imgBitmap, "imgBitmap");
  Bind(pnlMessage, "pnlMessage");
  Bind(lblMessage, "lblMessage");
  Bind(lblMessageDoubleBuffer, "lblMessageDoubleBuffer");
  Bind(pnlButtons, "pnlButtons");
  Bind(pnlButtonsInt, "pnlButtonsInt");
  Bind(pnlButton1, "pnlButton1");
  Bind(pnlButton2, "pnlButton2");
  Bind(pnlButton3, "pnlButton3");
  Bind(btnButton1, "btnButton1");
  Bind(btnButton2, "btnButton2");
  Bind(btnButton3, "btnButton3");
  Bind(pnlCheckBox, "pnlCheckBox");
  Bind(chkCheckBox, "chkCheckBox");
}

TButton* TfrmMsgBox::Button(int i) const {
  TButton* const buttons[3] = {btnButton1, btnButton2, btnButton3};
  return buttons[i];
}

TPanel* TfrmMsgBox::ButtonPanel(int i) const {
  TPanel* const panels[3] = {pnlButton1, pnlButton2, pnlButton3};
  return panels[i];
}

void TfrmMsgBox::FormCreate(TComponent*) {
  pnlButtonsInt->SetAlign(alNone);
  designButtonWidth_ = btnButton1->Width();
  SkinTheBox();
}

// The whole box is skinned, frame included (it has no native border), and
// its frame keeps only the close button. Buttons shown later are skinned by
// the engine's creation hook as their windows are made.
void TfrmMsgBox::SkinTheBox() {
  SkinWindow(Handle());
  SetFrameFlags(Handle(), FrameClose);
}

int TfrmMsgBox::Execute(const std::string& text, const std::string& caption, unsigned flags) {
  SetupCaption(caption);
  lblMessage->SetCaption(text);
  // The label has no window of its own: tools that read window texts (test
  // drivers, UI automation) read the message from its panel's (the panel
  // paints none; screen readers get the label itself). Wide, as the label
  // draws it: a path in it keeps its real characters.
  SetWindowTextW(pnlMessage->Handle(), WideWindowText(text).c_str());
  SetupButtons(flags);
  SetupIcon(flags);
  if (flags & kMbNoWait) {
    SetStayOnTop(true);
    Show();
    return IDOK;
  }
  if (ShowModal() == mrOk) return FResult;
  return FallbackResult(static_cast<unsigned>(FButtons));
}

// The caption bar, icon and caption-button sizes, and the points' pixels,
// are the window's dpi's.
void TfrmMsgBox::SetupCaption(const std::string& caption) {
  if (!caption.empty()) SetCaption(caption);
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-MulDiv(SystemMetricAt(SM_CYCAPTION, Dpi()) / 2, Dpi(), 72));
  WindowDC dc = WindowDC::Client(Handle());
  ScopedSelect select(dc.get(), font.Handle());
  SIZE size = {0, 0};
  const WideString text = WideWindowText(caption);
  GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
  Constraints().MinWidth = size.cx + SystemMetricAt(SM_CXICON, Dpi()) + SystemMetricAt(SM_CXSIZE, Dpi());
}

void TfrmMsgBox::SetupButtons(unsigned flags) {
  FButtons = static_cast<int>(flags & kMbButtonSet);
  const TButtonSpec* specs = ButtonsOfSet(static_cast<unsigned>(FButtons));
  const bool second = flags & kMbDefButton2, third = flags & kMbDefButton3;
  const bool isDefault[3] = {!second && !third, second, third};
  for (int i = 0; i < 3; ++i) {
    const std::string caption =
        specs[i].captionId ? TranslationService().LoadResString(specs[i].captionId) : std::string();
    Button(i)->SetCaption(caption);
    results_[i] = specs[i].result;
    if (caption.empty()) continue;
    ButtonPanel(i)->Show();
    Button(i)->SetDefault(isDefault[i]);
  }
  pnlButtons->Show();
  const bool noCancel = IsNoCancelSet(static_cast<unsigned>(FButtons));
  RestrictSystemMenu(noCancel);
  SetFrameFlags(Handle(), noCancel ? 0 : FrameClose);
}

void TfrmMsgBox::RestrictSystemMenu(bool dropClose) {
  HMENU menu = GetSystemMenu(Handle(), FALSE);
  if (!menu) return;
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    const UINT id = GetMenuItemID(menu, i);
    if (id != SC_MOVE && id != SC_CLOSE) DeleteMenu(menu, i, MF_BYPOSITION);
  }
  if (!dropClose) return;
  EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
}

void TfrmMsgBox::SetupIcon(unsigned flags) {
  FIcon = static_cast<int>(flags & kMbIconMask);
  LPCSTR id = nullptr;
  switch (FIcon) {
    case MB_ICONHAND: id = reinterpret_cast<LPCSTR>(IDI_HAND); break;
    case MB_ICONQUESTION: id = reinterpret_cast<LPCSTR>(IDI_QUESTION); break;
    case MB_ICONEXCLAMATION: id = reinterpret_cast<LPCSTR>(IDI_EXCLAMATION); break;
    case MB_ICONASTERISK: id = reinterpret_cast<LPCSTR>(IDI_ASTERISK); break;
    default: return;
  }
  // At the system's dpi LoadIcon's shared icon has the size; at another
  // the icon is made at the system's icon size for the window's dpi.
  const int size = SystemMetricAt(SM_CXICON, Dpi());
  OwnedIcon sized = size == GetSystemMetrics(SM_CXICON) ? OwnedIcon() : SystemIconAt(id, size);
  if (sized) {
    imgBitmap->Picture().SetIcon(std::move(sized), size);
  } else {
    imgBitmap->Picture().SetIcon(LoadIconA(nullptr, id));
  }
  pnlBitmap->SetWidth(imgBitmap->Width() + 2 * pnlBitmap->BorderWidth() + Scaled(12));
  pnlBitmap->Show();
}

void TfrmMsgBox::AdjustSize() {
  int w = 0, h = 0;
  {
    // The measuring label is emptied again however the measuring ends.
    struct Empty {
      TLabel* label;
      ~Empty() {
        label->SetCaption("");
        label->SetWordWrap(false);
      }
    } empty{lblMessageDoubleBuffer};
    TLabel* measure = lblMessageDoubleBuffer;
    measure->SetWordWrap(false);
    measure->SetCaption(lblMessage->Caption());
    const int halfScreen = GetSystemMetrics(SM_CXSCREEN) / 2;
    if (measure->Width() > halfScreen) {
      measure->SetWidth(halfScreen);
      measure->SetWordWrap(true);
    }
    // Wrapped, the widest line as drawn may pass the label's width.
    w = std::max(measure->Width(), static_cast<int>(measure->TextExtent().cx));
    h = measure->Height();
  }
  int width = w + 2 * pnlMessage->BorderWidth();
  if (pnlBitmap->Visible()) width += pnlBitmap->Width();
  FitButtons();
  int buttons = 0;
  for (int i = 0; i < 3; ++i)
    if (ButtonPanel(i)->Visible()) buttons += ButtonPanel(i)->Width();
  pnlButtonsInt->SetWidth(buttons);
  width = std::max(width, buttons + Scaled(8));
  if (pnlCheckBox->Visible()) {
    lblMessageDoubleBuffer->SetCaption(chkCheckBox->Caption());
    chkCheckBox->SetWidth(lblMessageDoubleBuffer->Width() + 2 * pnlCheckBox->BorderWidth() + Scaled(24));
    lblMessageDoubleBuffer->SetCaption("");
    width = std::max(width, chkCheckBox->Width());
  }
  int height = h + 2 * pnlMessage->BorderWidth();
  if (pnlBitmap->Visible())
    height = std::max(height, imgBitmap->Height() + 4 * pnlBitmap->BorderWidth());
  if (pnlButtons->Visible()) height += pnlButtons->Height();
  if (pnlCheckBox->Visible()) height += pnlCheckBox->Height();
  SetClientSize(width, height);
  pnlButtonsInt->SetLeft((ClientWidth() - pnlButtonsInt->Width()) / 2);
  Realign();
}

namespace {

// A caption's width in the font its button paints with (the one the button
// answers WM_GETFONT with; the skin's), and that font's average character.
struct CaptionSize {
  int width = 0;
  int averageChar = 0;
};

CaptionSize MeasureCaption(TButton& button) {
  const HWND window = button.Handle();
  WindowDC dc = WindowDC::Client(window);
  ScopedSelect select(dc.get(), reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  RECT r = {0, 0, 0, 0};
  const WideString caption = WideWindowText(button.Caption());
  DrawTextW(dc.get(), caption.c_str(), static_cast<int>(caption.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc.get(), &metrics);
  return {r.right - r.left, metrics.tmAveCharWidth};
}

// Either side of a caption: the focus rectangle (2 pixels in, 1 wide) and
// an average character clear of it.
int CaptionMargin(const CaptionSize& size, int focusInset) { return focusInset + size.averageChar; }

}  // namespace

// Every button is at least its design width and wide enough for its caption
// with margins (a larger font, a longer translation); as in the system's own
// box, the buttons of a row share the widest width. Each panel keeps the
// button's design distance to its sides.
void TfrmMsgBox::FitButtons() {
  int width = designButtonWidth_;
  for (int i = 0; i < 3; ++i) {
    if (!ButtonPanel(i)->Visible()) continue;
    const CaptionSize size = MeasureCaption(*Button(i));
    width = std::max(width, size.width + 2 * CaptionMargin(size, Scaled(3)));
  }
  for (int i = 0; i < 3; ++i) {
    Button(i)->SetWidth(width);
    ButtonPanel(i)->SetWidth(width + 2 * Button(i)->Left());
  }
}

void TfrmMsgBox::PlayEventSound() {
  const std::string key = std::string("AppEvents\\Schemes\\Apps\\.Default\\") +
                          EventSoundName(static_cast<unsigned>(FIcon)) + "\\.Current";
  RegKey reg;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &reg.key) != ERROR_SUCCESS) return;
  char value[MAX_PATH] = {};
  DWORD size = sizeof value - 1, type = 0;
  if (RegQueryValueExA(reg.key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
          ERROR_SUCCESS ||
      value[0] == '\0')
    return;
  std::string expanded(MAX_PATH, '\0');
  for (;;) {
    const DWORD need = ExpandEnvironmentStringsA(value, expanded.data(), static_cast<DWORD>(expanded.size()));
    if (need == 0) return;
    if (need <= expanded.size()) {
      expanded.resize(need - 1);
      break;
    }
    expanded.assign(need, '\0');
  }
  if (!FileExists(expanded)) return;
  using Play = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);
  const auto play = SystemFunctionAs<Play>("winmm.dll", "PlaySoundA");
  if (play) play(expanded.c_str(), nullptr, SND_FILENAME | SND_ASYNC);
}

void TfrmMsgBox::FormShow(TComponent*) {
  AdjustSize();
  PlayEventSound();
  for (int i = 0; i < 3; ++i) {
    if (!ButtonPanel(i)->Visible() || !Button(i)->Default()) continue;
    try {
      Button(i)->SetFocus();
    } catch (const std::exception&) {
    }
    break;
  }
}

void TfrmMsgBox::FormKeyPress(TComponent*, char& key) {
  if (key == 27 && CanCloseWithoutChoosing()) Close();
}

bool TfrmMsgBox::CanCloseWithoutChoosing() const { return !IsNoCancelSet(static_cast<unsigned>(FButtons)); }

void TfrmMsgBox::WndProc(TMessage& m) {
  // The frame's close button and Alt+F4 reach the box as WM_CLOSE.
  if (m.Msg == WM_CLOSE && !CanCloseWithoutChoosing()) {
    m.Result = 0;
    return;
  }
  TTForm::WndProc(m);
}

// The design's lengths are back at the new dpi: the button width the
// captions start from, the icon's column, the box's size.
void TfrmMsgBox::DpiChanged() {
  designButtonWidth_ = btnButton1->Width();
  SetupCaption(Caption());
  if (pnlBitmap->Visible()) SetupIcon(static_cast<unsigned>(FIcon));
  AdjustSize();
}

void TfrmMsgBox::ButtonClick(TComponent* sender) {
  FResult = IDOK;
  for (int i = 0; i < 3; ++i)
    if (sender == Button(i)) FResult = results_[i];
  SetModalResult(mrOk);
  if (!IsModal()) Close();  // a box shown without waiting just goes away
}

int SkinMessageBox(HWND owner, const char* text, const char* caption, unsigned flags) {
  TFormPtr<TfrmMsgBox> box = MakeForm<TfrmMsgBox>(nullptr, owner);
  const int result = box->Execute(text ? text : "", caption ? caption : "", flags);
  if (flags & kMbNoWait) {
    // The box lives on until it is closed; then it goes away by itself.
    TfrmMsgBox* lasting = box.release();
    lasting->OnHide = [lasting](TComponent*) { Application().Release(lasting); };
  }
  return result;
}

int MsgBox(const std::string& text, const std::string& caption, unsigned flags) {
  return SkinMessageBox(nullptr, text.c_str(), caption.c_str(), flags);
}

}  // namespace kx
