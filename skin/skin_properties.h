// The window properties the skin engine reads or writes: the whole set, and
// the contract between its modules and with host applications in the same
// thread. The window system compares property names without regard to case;
// the engine always spells them as here.
#pragma once

#include <windows.h>

namespace kx {

// The engine's own state on a window.
inline constexpr char kPropOldWndProc[] = "KXSkin_OldWndProc";  // the procedure before ours
inline constexpr char kPropControl[] = "KXSkin_Control";        // the skin object's cell
inline constexpr char kPropSkinWnd[] = "KXSkin_SkinWnd";        // 1: top of a skinned tree

// Set by a host application before a button-family control is skinned (or
// followed by kSkinReinitializeMessage).
inline constexpr char kPropFontName[] = "KXSKIN_FONTNAME";        // local atom: face name
inline constexpr char kPropFontSize[] = "KXSKIN_FONTSIZE";        // points x 100
inline constexpr char kPropFontFlags[] = "KXSKIN_FONTFLAGS";      // 1 bold, 2 italic, 4 underline, 8 strike-out
inline constexpr char kPropBtnImage[] = "KXSKIN_BTNIMAGE";        // local atom: bitmap resource name
inline constexpr char kPropBtnImageAlign[] = "KXSKIN_BTNIMAGEALIGN";
inline constexpr char kPropBtnImageMargin[] = "KXSKIN_BTNIMAGEMARGIN";
inline constexpr char kPropBtnColor[] = "KXSKIN_BTNCOLOR";        // face colour, 0 for none
inline constexpr char kPropFocusEdge[] = "KXSKIN_FOCUSEDGE";      // non-zero: no focus edge

// The skinned frame's state, and what a host may set on a skinned top level.
inline constexpr char kPropFrameFlags[] = "WFLAG";
inline constexpr char kPropFrameDraw[] = "WDRAW";
inline constexpr char kPropFrameColor[] = "WCOLOR";
inline constexpr char kPropFrameId[] = "WID";
inline constexpr char kPropFrameBlock[] = "WBLOCK";  // reserved: only removed
inline constexpr char kPropMinX[] = "MINX";
inline constexpr char kPropMinY[] = "MINY";
inline constexpr char kPropMaxX[] = "MAXX";
inline constexpr char kPropMaxY[] = "MAXY";
inline constexpr char kPropIcon[] = "ICON";

// Sent by a host to a skinned control: its skin object re-reads its settings
// and the native control still sees the message.
inline constexpr UINT kSkinReinitializeMessage = 0x0832;

}  // namespace kx
