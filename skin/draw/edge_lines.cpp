#include "skin/draw/edge_lines.h"

#include "framework/gdi_handles.h"
#include "skin/draw/system_color.h"

namespace kx {
namespace {

struct PenShape {
  UINT style = PS_SOLID;
  int width = 0;
};

// Pens from ExtCreatePen describe themselves in an EXTLOGPEN, the rest in a
// LOGPEN; styles CreatePen cannot make again fall back to solid.
PenShape CurrentPenShape(HDC dc) {
  PenShape shape;
  HGDIOBJ pen = ::GetCurrentObject(dc, OBJ_PEN);
  if (::GetObjectType(pen) == OBJ_EXTPEN) {
    EXTLOGPEN ext{};
    if (::GetObject(pen, sizeof ext, &ext) == 0) return shape;
    shape = {ext.elpPenStyle & PS_STYLE_MASK, static_cast<int>(ext.elpWidth)};
  } else {
    LOGPEN plain{};
    if (::GetObject(pen, sizeof plain, &plain) == 0) return shape;
    shape = {plain.lopnStyle, plain.lopnWidth.x};
  }
  if (shape.style > PS_INSIDEFRAME) shape.style = PS_SOLID;
  return shape;
}

void Line(HDC dc, const PenShape& shape, Color c, POINT from, POINT to) {
  OwnedPen pen(::CreatePen(static_cast<int>(shape.style), shape.width, ResolveColor(c)));
  if (!pen) return;
  ScopedSelect selected(dc, pen.get());
  ::MoveToEx(dc, from.x, from.y, nullptr);
  ::LineTo(dc, to.x, to.y);
}

// Draws to `to` when `draw`, else only moves to `skipTo`.
void Side(HDC dc, bool draw, POINT to, POINT skipTo) {
  if (draw) {
    ::LineTo(dc, to.x, to.y);
  } else {
    ::MoveToEx(dc, skipTo.x, skipTo.y, nullptr);
  }
}

}  // namespace

void DrawEdges(HDC dc, const RECT& rect, const EdgeColors& colors) {
  const PenShape shape = CurrentPenShape(dc);
  const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  Line(dc, shape, colors.left, {l, t}, {l, b - 1});
  Line(dc, shape, colors.top, {l, t}, {r - 1, t});
  Line(dc, shape, colors.right, {r - 1, t}, {r - 1, b - 1});
  Line(dc, shape, colors.bottom, {l, b - 1}, {r, b - 1});
}

void DrawSides(HDC dc, const RECT& rect, bool left, bool top, bool right, bool bottom) {
  const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  ::MoveToEx(dc, l, t, nullptr);
  // Without its top the outline leaves the whole top row alone, the top-right
  // corner included: the right side then starts one row lower.
  Side(dc, top, {r - 1, t}, {r - 1, t + 1});
  Side(dc, right, {r - 1, b - 1}, {r - 1, b - 1});
  Side(dc, bottom, {l, b - 1}, {l, b - 1});
  Side(dc, left, {l, t}, {l, t + 1});
}

}  // namespace kx
