// A skinned frame's state, kept in its window's properties: the flags
// ("WFLAG"), the caption button under the pointer ("WDRAW"), the colour tile
// ("WCOLOR"), the hammer callback's id ("WID"), and what a host may set
// ("ICON"). An absent property reads as 0.
#pragma once

#include <windows.h>

namespace kx {

inline constexpr int kNoFrameColor = -1;
inline constexpr int kNoFrameId = -1;

// Each setter stores its property, then refreshes the frame (RefreshFrame).
void SetFrameFlags(HWND window, int flags);
void SetFrameHover(HWND window, int button);
void SetFrameColor(HWND window, int color);  // red in the low byte; kNoFrameColor
void SetFrameId(HWND window, int id);

// The hover alone, without the refresh: for the frame's own handlers, which
// repaint it themselves (a hover never changes the frame's geometry).
void StoreFrameHover(HWND window, int button);

int GetFrameFlags(HWND window);
int GetFrameHover(HWND window);
int GetFrameColor(HWND window);
int GetFrameId(HWND window);
int GetFrameIcon(HWND window);

// A new frame: no hover (without a refresh), then the flags 15; returns 15.
int InitFrameFlags(HWND window);

// Makes the system recompute and repaint the non-client area of a visible
// window; a hidden one is left alone.
void RefreshFrame(HWND window);

// The recompute itself, visible or not: no move, no size, no z-order change,
// no activation, frame changed.
void RecomputeFrame(HWND window);

// FrameAlwaysActive, or the window is the active one.
bool HasActiveLook(HWND window);

// A hammer bit is set.
bool HasHammerButton(HWND window);

// A signed integer property (0 when absent), and its writer.
int ReadIntProperty(HWND window, const char* name);
void WriteIntProperty(HWND window, const char* name, int value);

}  // namespace kx
