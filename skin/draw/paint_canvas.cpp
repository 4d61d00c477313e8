/*
 * One function-local static holds the canvas: creating keeps an existing one, destroying resets
 * it, and the accessor hands out the raw pointer.
 */
#include "skin/draw/paint_canvas.h"

#include <memory>

namespace kx {
namespace {

std::unique_ptr<TCanvas>& SharedCanvas() {
  static std::unique_ptr<TCanvas> canvas;
  return canvas;
}

}  // namespace

void CreateSharedPaintCanvas() {
  if (!SharedCanvas()) SharedCanvas() = std::make_unique<TCanvas>();
}

void DestroySharedPaintCanvas() { SharedCanvas().reset(); }

TCanvas* SharedPaintCanvas() { return SharedCanvas().get(); }

}  // namespace kx
