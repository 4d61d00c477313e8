// The program's own message box: MessageBoxA's arguments and result codes,
// sized to its text, with a system icon, one to three buttons, the event
// sound, and Esc.
#pragma once

#include <windows.h>

#include <string>

#include "framework/graphic_controls.h"
#include "framework/std_controls.h"
#include "i18n/translatable_form.h"

namespace kx {

// MessageBoxA flag bits the box reads.
constexpr unsigned kMbButtonSet = 0xF;
constexpr unsigned kMbIconMask = 0xF0;
constexpr unsigned kMbDefButton2 = 0x100;
constexpr unsigned kMbDefButton3 = 0x200;
constexpr unsigned kMbNoWait = 0x40000;

// String-table ids of the button captions.
enum TButtonCaptionId : unsigned {
  idsOk = 1001, idsAnnulla, idsInterrompi, idsRiprova, idsIgnora, idsSi, idsNo
};

struct TButtonSpec {
  unsigned captionId;  // 0: no button
  int result;
};
// The buttons of a set (flags and 15); sets above 5 get set 0's.
const TButtonSpec* ButtonsOfSet(unsigned set);
// The result when the box is closed without a button.
int FallbackResult(unsigned set);
// The sound scheme event of an icon value (flags and 0xF0).
const char* EventSoundName(unsigned icon);

class TfrmMsgBox : public TTForm {
  KX_CLASS(TfrmMsgBox, TTForm)
 public:
  TfrmMsgBox(TComponent* owner, HWND ownerWindow);

  int Execute(const std::string& text, const std::string& caption, unsigned flags);
  void SetupCaption(const std::string& caption);
  void SetupButtons(unsigned flags);
  void SetupIcon(unsigned flags);
  void RestrictSystemMenu(bool dropClose);
  void AdjustSize();
  void PlayEventSound();

  void FormCreate(TComponent* sender);
  void FormShow(TComponent* sender);
  void FormKeyPress(TComponent* sender, char& key);
  void ButtonClick(TComponent* sender);

  int FResult = 0;
  int FButtons = 0;
  int FIcon = 0;

  TPanel *pnlBitmap, *pnlMessage, *pnlButtons, *pnlButtonsInt, *pnlCheckBox;
  TPanel *pnlButton1, *pnlButton2, *pnlButton3;
  TImage* imgBitmap;
  TLabel *lblMessage, *lblMessageDoubleBuffer;
  TButton *btnButton1, *btnButton2, *btnButton3;
  TCheckBox* chkCheckBox;

 protected:
  void BindFields() override;
  void WndProc(TMessage& m) override;
  void DpiChanged() override;

 private:
  // False for the sets without a Cancel button.
  bool CanCloseWithoutChoosing() const;
  void SkinTheBox();
  void FitButtons();
  TButton* Button(int i) const;
  TPanel* ButtonPanel(int i) const;
  int results_[3] = {0, 0, 0};
  int designButtonWidth_ = 0;
};

int SkinMessageBox(HWND owner, const char* text, const char* caption, unsigned flags);
int MsgBox(const std::string& text, const std::string& caption, unsigned flags);

}  // namespace kx
