// The zstd and xz pack kinds with a fixture each, as the dispatch and the
// streamed path are both tested over them.
#pragma once

namespace kx::test {

struct CodecPackCase {
  const char* name;
  const char* pack;     // the pack's name in the work directory
  const char* fixture;  // its content
  const char* tree;     // the work directory after the dispatch
};

// gnu_v7.tar holds ./, docs/a.txt, empty.txt, sub/deep/file.bin, version.txt.
inline constexpr char kTarTree[] =
    "docs\\\ndocs\\a.txt\nempty.txt\nsub\\\nsub\\deep\\\nsub\\deep\\file.bin\nversion.txt\n";

inline constexpr CodecPackCase kCodecPackCases[] = {
    {"zstd_tar", "bundle.szt", "gnu_v7.tar.zst", kTarTree},
    {"zstd_tar_upper", "bundle.SZT", "gnu_v7.tar.zst", kTarTree},
    {"zstd_file", "data.szs", "data.zst", "data\n"},
    {"xz_tar", "bundle.sxt", "gnu_v7.tar.xz", kTarTree},
    {"xz_file", "data.Sxs", "data.xz", "data\n"},
    // Cut as the builder cuts packs: zstd frames and xz blocks of 16 KiB.
    {"zstd_tar_frames", "bundle.szt", "gnu_v7_frames.tar.zst", kTarTree},
    {"xz_tar_blocks", "bundle.sxt", "gnu_v7_blocks.tar.xz", kTarTree},
};

}  // namespace kx::test
