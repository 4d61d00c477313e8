/*
 * Checks the owning wrappers of framework/gdi_handles.h against GDI itself: each test keeps the
 * raw handle, lets a wrapper end, move or release, and asks the system whether the object is still
 * there. Owned brushes, pens, fonts and memory DCs delete their object when they end or are
 * replaced; a moved-from wrapper is empty; a window DC is only borrowed; ScopedSelect puts back
 * what the DC held, and only when its own selection worked.
 */
#include "framework/gdi_handles.h"

#include <gtest/gtest.h>

#include <utility>

namespace kx {
namespace {

// GetObjectType answers 0 for a handle that names no live object, so a handle deleted by a wrapper
// reads false here.
bool Alive(HGDIOBJ object) { return ::GetObjectType(object) != 0; }

TEST(GdiObjectTest, DeletesItsObjectAtScopeEnd) {
  HBRUSH raw = nullptr;
  {
    OwnedBrush brush(::CreateSolidBrush(RGB(1, 2, 3)));
    raw = brush.get();
    ASSERT_TRUE(Alive(raw));
  }
  EXPECT_FALSE(Alive(raw));
}

TEST(GdiObjectTest, MovesOwnershipAndDeletesWhatItReplaces) {
  OwnedPen first(::CreatePen(PS_SOLID, 1, RGB(1, 0, 0)));
  OwnedPen second(::CreatePen(PS_SOLID, 1, RGB(2, 0, 0)));
  HPEN firstRaw = first.get();
  HPEN secondRaw = second.get();

  OwnedPen moved(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(moved.get(), firstRaw);

  // Move assignment deletes the pen the target held, firstRaw, before it takes second's pen.
  moved = std::move(second);
  EXPECT_FALSE(Alive(firstRaw));
  EXPECT_EQ(moved.get(), secondRaw);
  EXPECT_TRUE(Alive(secondRaw));
}

TEST(GdiObjectTest, ReleaseHandsOverWithoutDeleting) {
  HFONT raw = nullptr;
  {
    OwnedFont font(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    OwnedFont made(::CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                 "Tahoma"));
    // After release the wrapper is empty, so this font outlives the scope and is deleted by hand
    // below.
    raw = made.release();
    EXPECT_FALSE(made);
    font.release();  // stock objects are never ours to delete
  }
  EXPECT_TRUE(Alive(raw));
  ::DeleteObject(raw);
}

TEST(MemoryDCTest, DeletesTheDC) {
  HDC raw = nullptr;
  {
    MemoryDC dc(::CreateCompatibleDC(nullptr));
    raw = dc.get();
    ASSERT_TRUE(Alive(raw));
  }
  EXPECT_FALSE(Alive(raw));
}

TEST(WindowDCTest, BorrowsTheScreen) {
  WindowDC screen = WindowDC::Client(nullptr);
  ASSERT_TRUE(screen);
  EXPECT_GT(::GetDeviceCaps(screen.get(), LOGPIXELSY), 0);
  WindowDC moved(std::move(screen));
  EXPECT_FALSE(screen);
  EXPECT_TRUE(moved);
}

TEST(ScopedSelectTest, PutsThePreviousObjectBack) {
  MemoryDC dc(::CreateCompatibleDC(nullptr));
  const HGDIOBJ original = ::GetCurrentObject(dc.get(), OBJ_BRUSH);
  OwnedBrush red(::CreateSolidBrush(RGB(255, 0, 0)));
  OwnedBrush blue(::CreateSolidBrush(RGB(0, 0, 255)));
  {
    ScopedSelect outer(dc.get(), red.get());
    ASSERT_TRUE(outer);
    {
      ScopedSelect inner(dc.get(), blue.get());
      EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_BRUSH), blue.get());
    }
    EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_BRUSH), red.get());
    // The restore moves with the wrapper: it runs once, when moved ends, and brings back the DC's
    // original brush rather than red.
    ScopedSelect moved(std::move(outer));
  }
  EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_BRUSH), original);
}

TEST(ScopedSelectTest, FailedSelectionRestoresNothing) {
  MemoryDC dc(::CreateCompatibleDC(nullptr));
  OwnedPen pen(::CreatePen(PS_SOLID, 1, RGB(0, 255, 0)));
  ScopedSelect good(dc.get(), pen.get());
  {
    // Selecting a null pen fails, so the wrapper tests false and has nothing to undo; the good pen
    // stays selected.
    ScopedSelect bad(dc.get(), static_cast<HPEN>(nullptr));
    EXPECT_FALSE(bad);
  }
  EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_PEN), pen.get());
}

}  // namespace
}  // namespace kx
