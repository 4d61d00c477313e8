// The skin engine's top. Finding the windows to skin: by class name, a whole
// top-level window with its descendants, controls created later under a
// skinned window (through a per-thread creation hook), and a tree of
// framework panels. Also the engine's start and stop. The skins it hands out
// live in controls/ and frame/; they stand on the subclassing layer beside
// this file (window properties, subclassing, trace points) and on draw/.
#pragma once

#include <windows.h>

namespace kx {

class TWinControl;
class TPanel;

void SkinWindowByClass(HWND window);
// Skins the control's window (made first when it has none) and hooks the
// framework's dispatch, so messages the framework delivers directly reach
// the skin object too.
void SkinFrameworkControl(TWinControl& control);
// The whole top-level window: its existing descendants, then its frame.
void SkinWindow(HWND window);
LRESULT CALLBACK SkinFrameWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// The window or one of its parents up to the first top-level one is
// subclassed by the engine.
bool HasSkinnedAncestor(HWND window);

// Reference counted: as many stops as starts remove the hook.
void StartSkinHook();
void StopSkinHook();
bool SkinHookInstalled();

// Flattens a tree of framework panels and skins the windowed controls on it.
void PrepareSkinPanel(TPanel& panel);

// The engine's life: palette and default font, shared paint canvas, frame
// globals, creation hook; stopped in the reverse order.
void StartSkinEngine();
void StopSkinEngine();

}  // namespace kx
