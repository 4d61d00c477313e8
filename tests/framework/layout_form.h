// The test form of the framework's tests: panels aligned to every edge, a
// label, push buttons, a check box, a radio button, an edit box, a combo
// box and a progress bar (TFMLAYOUT.txt).
#pragma once

#include <string>
#include <vector>

#include "framework/form.h"
#include "framework/graphic_controls.h"
#include "framework/std_controls.h"

namespace kx {

class TfmLayout : public TForm {
  KX_CLASS(TfmLayout, TForm)
 public:
  explicit TfmLayout(TComponent* owner) : TForm(owner) {
    Handler("FormCreate", &TfmLayout::FormCreate);
    Handler("ButtonClick", &TfmLayout::ButtonClick);
    Handler("LabelClick", &TfmLayout::LabelClick);
    Handler("FormKeyPress", &TfmLayout::FormKeyPress);
  }
  void FormCreate(TComponent*) { ++created; }
  void ButtonClick(TComponent* sender) { clicks.push_back(sender); }
  void LabelClick(TComponent* sender) { clicks.push_back(sender); }
  void FormKeyPress(TComponent*, char& key) {
    keys += key;
    if (key == 'q') key = 0;
  }

  TPanel *pnlTop, *pnlBottom, *pnlLeft, *pnlClient, *pnlHidden;
  TLabel* lblTitle;
  TButton *btnOk, *btnLater;
  TCheckBox* chkOption;
  TRadioButton* rbChoice;
  TEdit* edtName;
  TComboBox* cbxKind;
  TProgressBar* barProgress;
  int created = 0;
  std::vector<TComponent*> clicks;
  std::string keys;

 protected:
  void BindFields() override {
    Bind(pnlTop, "pnlTop");
    Bind(pnlBottom, "pnlBottom");
    Bind(pnlLeft, "pnlLeft");
    Bind(pnlClient, "pnlClient");
    Bind(pnlHidden, "pnlHidden");
    Bind(lblTitle, "lblTitle");
    Bind(btnOk, "btnOk");
    Bind(btnLater, "btnLater");
    Bind(chkOption, "chkOption");
    Bind(rbChoice, "rbChoice");
    Bind(edtName, "edtName");
    Bind(cbxKind, "cbxKind");
    Bind(barProgress, "barProgress");
  }
};

}  // namespace kx
