// Program start of the installer stub.
#include <windows.h>

#include "core/pack_format.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  kx::Markers();
  return 0;
}
