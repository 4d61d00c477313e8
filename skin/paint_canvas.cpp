#include "skin/paint_canvas.h"

#include <memory>

#include "skin/skin_control.h"

namespace kx {
namespace {

std::unique_ptr<TCanvas>& SharedCanvas() {
  static std::unique_ptr<TCanvas> canvas;
  return canvas;
}

// Binds the canvas to a DC for one paint. What was bound before comes back
// afterwards: a paint may cause another control's paint on the way.
class CanvasBinding {
 public:
  CanvasBinding(TCanvas& canvas, HDC dc) : canvas_(canvas), previous_(canvas.Handle()) {
    canvas_.SetHandle(dc);
  }
  ~CanvasBinding() { canvas_.SetHandle(previous_); }
  CanvasBinding(const CanvasBinding&) = delete;
  CanvasBinding& operator=(const CanvasBinding&) = delete;

 private:
  TCanvas& canvas_;
  HDC previous_;
};

}  // namespace

void CreateSharedPaintCanvas() {
  if (!SharedCanvas()) SharedCanvas() = std::make_unique<TCanvas>();
}

void DestroySharedPaintCanvas() { SharedCanvas().reset(); }

TCanvas* SharedPaintCanvas() { return SharedCanvas().get(); }

bool PaintSkinControl(HWND window, HDC dc, const RECT& rect) {
  TCanvas* canvas = SharedPaintCanvas();
  TSkinControl* object = SkinControlOf(window);
  if (canvas == nullptr || object == nullptr) return false;
  CanvasBinding binding(*canvas, dc);
  return object->Paint(*canvas, rect);
}

}  // namespace kx
