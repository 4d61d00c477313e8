// A program with the stub's manifest gets the classic common controls, the
// ones the skin paints over and the skin's pixel tests probe.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Whether this process's activation context sends comctl32.dll to a side-by-side
// assembly (version 6) instead of the system's classic one.
bool CommonControlsRedirected() {
  ACTCTX_SECTION_KEYED_DATA data{};
  data.cbSize = sizeof data;
  return FindActCtxSectionStringA(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                  "comctl32.dll", &data) != FALSE;
}

TEST(StubContext, RunsWithTheStubsManifest) {
  // Resource type 24, id 1: the manifest the loader took this program's context from.
  EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)), nullptr);
}

TEST(StubContext, GetsTheClassicCommonControls) {
  EXPECT_FALSE(CommonControlsRedirected()) << "comctl32.dll comes from the version 6 assembly";
}

}  // namespace
