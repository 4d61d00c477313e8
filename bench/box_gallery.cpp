// Shows the program's own message box with the flags given, for the
// screenshots of every button set: the same start-up as the installer (the
// translation service, the skin engine), a text and caption from the build's
// catalogue, and optionally some Tab presses once the box is up, to show
// where the focus and the default look go.
//
//   box_gallery.exe FLAGS [TABS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "framework/application.h"
#include "framework/timer.h"
#include "i18n/lang_msg.h"
#include "i18n/translation_service.h"
#include "skin/skin_assign.h"
#include "ui/message_box.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: box_gallery FLAGS [TABS]\n");
    return 2;
  }
  const unsigned flags = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 0));
  int tabs = argc > 2 ? std::atoi(argv[2]) : 0;
  kx::RegisterFormTranslationRules(kx::TranslationService());
  kx::StartSkinEngine();
  kx::Application().SetTitle(kx::GetLangMsg(kx::G_Lang_InstallazioneKX5));
  kx::TTimer tab(nullptr);
  tab.SetInterval(300);
  tab.OnTimer = [&](kx::TComponent*) {
    if (tabs-- <= 0) return tab.SetEnabled(false);
    PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
  };
  tab.SetEnabled(tabs > 0);
  const int result =
      kx::MsgBox(kx::GetLangMsg(kx::G_Lang_SetupNonTrovato), kx::GetLangMsg(kx::G_Lang_Attenzione), flags);
  std::printf("%d\n", result);
  kx::StopSkinEngine();
  return 0;
}
