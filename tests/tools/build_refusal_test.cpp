// Every input the installer could not take is refused by name and reason,
// and no output file appears.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pack_format.h"
#include "platform/file_io.h"
#include "tests/support/installer_image.h"
#include "tests/support/tar_image.h"
#include "tests/support/test_support.h"
#include "tests/tools/tools_test_support.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// A fixture as the system spells its path: kxbuild takes it on its command line.
std::string Fixture(const std::string& name) { return NativePath(FixturePath(name)); }

// A scratch folder with the inputs of one build.
class Scene {
 public:
  // Joins with "/", unlike ScratchDir::operator/. These paths go to std::filesystem and to
  // kxbuild, and several expected messages contain them with "/".
  std::string Path(const std::string& rel) const { return dir_.path() + "/" + rel; }
  // Every Build names this output. The test then checks that nothing by this name exists.
  std::string Output() const { return Path("out.exe"); }
  std::string Write(const std::string& rel, const std::string& bytes) const {
    // Written as named: the file layer would take a "\\" in `rel` for a delimiter.
    const fs::path path = Path(rel);
    // Creates parent folders first, so a row can write a nested name such as setup/lib/aux.txt in
    // one call.
    fs::create_directories(path.parent_path());
    // Opened in binary mode, so NUL bytes and CR LF reach the file unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
    // The path is returned so a row can pass it straight to kxbuild as an item.
    return path.string();
  }
  // Each call rewrites the same m.txt and returns the same path, so rows that list several packs
  // all point at one file.
  std::string Manifest() const { return Write("m.txt", "manifest\n"); }
  // As Build, without leave to build an installer that starts no setup.exe.
  std::vector<std::string> BuildExpectingSetup(const std::vector<std::string>& items) const {
    // Same as Build but without --without-setup, so kxbuild checks that some pack delivers a
    // setup.exe it could start.
    std::vector<std::string> args{"build", "--codec", "gzip", "--stub", ToolFixture("stub.exe"),
                                  "-o", Output()};
    args.insert(args.end(), items.begin(), items.end());
    return args;
  }
  std::string Folder() const {
    // Rewrites the setup tree on every call. Rows that only need the tree call this and ignore the
    // path it returns.
    WriteSetupTree(Path("setup"));
    return Path("setup");
  }
  // Without setup.exe among the packs unless a row is about it: the rows
  // are about other refusals.
  std::vector<std::string> Build(const std::vector<std::string>& items,
                                 const std::string& stub = ToolFixture("stub.exe")) const {
    // The row's items come after -o, so row options such as --no-record, --icon or --allow-overlap
    // follow the fixed ones.
    std::vector<std::string> args{"build", "--codec", "gzip",  "--without-setup",
                                  "--stub", stub,     "-o",    Output()};
    args.insert(args.end(), items.begin(), items.end());
    return args;
  }

 private:
  // Owns the scratch folder, so every input and any output goes away with the Scene.
  ScratchDir dir_;
};

using Prepare = std::vector<std::string> (*)(const Scene&);

// One row of the table. Each row runs against a fresh Scene.
struct RefusalCase {
  // Also the parameterized test's name, so it must be a valid GoogleTest name.
  const char* title;
  Prepare prepare;     // makes the inputs, gives kxbuild's arguments
  // Both texts are searched for as substrings of kxbuild's combined output.
  const char* names;   // the message names this file (empty: no file to name)
  const char* reason;  // and gives this reason
};

// Read anew on each call, so each caller changes only its own copy.
std::string Stub() { return ReadWholeFile(ToolFixture("stub.exe")); }

// The stub with its optional header's magic replaced.
std::string StubWithMagic(uint16_t magic) {
  std::string bytes = Stub();
  const auto at = [&](size_t i) {
    return static_cast<size_t>(static_cast<unsigned char>(bytes[i]));
  };
  // The 2-byte little-endian value at 0x3C gives the PE header's offset (its upper bytes are taken
  // as zero). After "PE\0\0" and the 20-byte file header, the optional header begins 24 bytes
  // later with its magic.
  const size_t pe = at(0x3C) | at(0x3D) << 8;
  // The magic is stored low byte first: 0x20B becomes the bytes 0B 02.
  bytes[pe + 24] = static_cast<char>(magic & 0xFF);
  bytes[pe + 25] = static_cast<char>(magic >> 8);
  return bytes;
}

// Lets GoogleTest print a row by its title instead of a dump of its bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.title; }

// A ustar archive with one entry named `name`, as Python's tarfile writes it.
std::string TarWith(const std::string& name) {
  // Python writes the archive as hex text, which the loop below turns back into bytes two digits
  // at a time.
  const ProgramRun run = RunProgram(
      {"python3", "-c",
       "import io, sys, tarfile\n"
       "buffer = io.BytesIO()\n"
       "with tarfile.open(fileobj=buffer, mode='w', format=tarfile.USTAR_FORMAT) as t:\n"
       "    info = tarfile.TarInfo(sys.argv[1]); info.size = 4\n"
       "    t.addfile(info, io.BytesIO(b'data'))\n"
       "sys.stdout.buffer.write(buffer.getvalue().hex().encode())\n",
       name});
  std::string bytes;
  // Stops before any lone last character, so only complete digit pairs are converted.
  for (size_t i = 0; i + 1 < run.output.size(); i += 2)
    bytes += static_cast<char>(std::stoi(run.output.substr(i, 2), nullptr, 16));
  return bytes;
}

std::string GzipOf(const std::string& data) {
  // compressBound sizes the deflate data. The 64 spare bytes hold the gzip header and trailer that
  // windowBits 15 + 16 adds.
  std::string out(compressBound(static_cast<uLong>(data.size())) + 64, '\0');
  z_stream z{};
  // Adding 16 to windowBits asks zlib for a gzip wrapper instead of its own. A single deflate call
  // with Z_FINISH suffices because the buffer already fits the whole result.
  deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // total_out is the exact gzip length, and the unused tail of the buffer is dropped.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Each row makes its inputs in a fresh Scene. The row passes only when kxbuild exits with 1, names
// the file, gives the reason, and leaves no output behind.
const RefusalCase kCases[] = {
    {"StartMarkerInFileData",
     [](const Scene& s) { return s.Build({s.Write("bad.bin", "ab" + Markers().start + "cd")}); },
     "bad.bin", "holds the start marker \""},
    {"StartMarkerAcrossReadChunks",
     [](const Scene& s) {
       // 65532 filler bytes put the marker at byte 65532, the offset the reason must give. The
       // marker runs past byte 65536, where a 64 KiB read ends.
       return s.Build({s.Write("seam.bin", std::string(65532, 'x') + Markers().start + "y")});
     },
     "seam.bin", "at byte 65532"},
    {"NameWithSlash", [](const Scene& s) { return s.Build({"a/b=" + s.Manifest()}); }, "m.txt",
     "plain file name"},
    {"NameWithBackslash", [](const Scene& s) { return s.Build({"a\\b=" + s.Manifest()}); }, "m.txt",
     "plain file name"},
    {"NameDotDot", [](const Scene& s) { return s.Build({"..=" + s.Manifest()}); }, "m.txt",
     "installer would refuse the name"},
    {"NameIsDevice", [](const Scene& s) { return s.Build({"con.txt=" + s.Manifest()}); }, "m.txt",
     "installer would refuse the name"},
    {"NameWithTrailingDot", [](const Scene& s) { return s.Build({"setup.exe.=" + s.Manifest()}); },
     "m.txt", "installer would refuse the name"},
    {"NameWithColon", [](const Scene& s) { return s.Build({"c:x.txt=" + s.Manifest()}); }, "m.txt",
     "installer would refuse the name"},
    {"NameWithControlByte", [](const Scene& s) { return s.Build({"a\tb=" + s.Manifest()}); },
     "m.txt", "control bytes"},
    {"NameWithLeadingBlank", [](const Scene& s) { return s.Build({" a.txt=" + s.Manifest()}); },
     "m.txt", "trims leading and trailing blanks"},
    {"EmptyName", [](const Scene& s) { return s.Build({"=" + s.Manifest()}); }, "m.txt",
     "the name is empty"},
    {"NameHoldsStartMarker",
     [](const Scene& s) { return s.Build({Markers().start + ".txt=" + s.Manifest()}); }, "m.txt",
     "the name holds the start marker"},
    {"TwoPacksOneName",
     [](const Scene& s) {
       // The two names differ only in letter case, which Windows treats as one file name.
       return s.Build({"A.TXT=" + s.Manifest(), "a.txt=" + s.Manifest()});
     },
     "m.txt", "another pack has this name"},
    {"FiftyOnePacks",
     [](const Scene& s) {
       // --no-record leaves all 50 places to the given packs, so p51 is the first one over.
       std::vector<std::string> items{"--no-record"};
       for (int i = 1; i <= 51; ++i) items.push_back("p" + std::to_string(i) + "=" + s.Manifest());
       return s.Build(items);
     },
     "p51=", "at most 50"},
    {"ExpansionFallsOnAnotherPack",
     [](const Scene& s) { return s.Build({"m.txt=" + s.Manifest(), "M.TXT.sgz=" + s.Manifest()}); },
     "\"M.TXT.sgz\" expands into \"M.TXT\"", "Windows takes for the pack \"m.txt\""},
    {"ExpansionFallsOnSetup",
     [](const Scene& s) { return s.Build({"setup.exe.sgz=" + s.Manifest()}); },
     "\"setup.exe.sgz\"", "Windows takes for setup.exe"},
    {"ExpansionFallsOnSetupByLetterCase",
     [](const Scene& s) { return s.Build({"SETUP.EXE.sgz=" + s.Manifest()}); },
     "\"SETUP.EXE.sgz\"", "Windows takes for setup.exe"},
    {"FiftyPacksBesideTheRecord",
     [](const Scene& s) {
       // With the integrity record taking one of the 50 places, p50 is the one that no longer
       // fits.
       std::vector<std::string> items;
       for (int i = 1; i <= 50; ++i) items.push_back("p" + std::to_string(i) + "=" + s.Manifest());
       return s.Build(items);
     },
     "p50=", "at most 50 packs, the integrity record among them"},
    {"DamagedGzipPackBesideTheRecord",
     [](const Scene& s) {
       // The fixture is read and changed in memory, and the damaged copy goes to data.gz in the
       // scene.
       std::string gz = ReadWholeFile(Fixture("data.sgz"));
       gz[gz.size() - 6] ^= 0x01;  // the stored CRC-32
       return s.Build({"data.sgz=" + s.Write("data.gz", gz)});
     },
     "data.sgz", "is damaged; the installer would report a damaged archive"},
    {"RecordsName", [](const Scene& s) { return s.Build({"kx-pack-record=" + s.Manifest()}); },
     "m.txt", "reserved for the integrity record"},
    {"RecordsNameInOtherCase",
     [](const Scene& s) { return s.Build({s.Manifest(), "KX-Pack-Record=" + s.Manifest()}); },
     "m.txt", "reserved for the integrity record"},
    {"RecordsNameWithoutRecord",
     [](const Scene& s) { return s.Build({"--no-record", "kx-pack-record=" + s.Manifest()}); },
     "m.txt", "reserved for the integrity record"},
    {"NoPacks", [](const Scene& s) { return s.Build({}); }, "", "no packs given"},
    {"MissingItem", [](const Scene& s) { return s.Build({s.Path("absent.txt")}); }, "absent.txt",
     "no such file or folder"},
    {"FolderNotNamedStz", [](const Scene& s) { return s.Build({"setup.str=" + s.Folder()}); },
     "setup", "expands only under a name ending in \".stz\""},
    {"TarEntryInShortNameForm",
     [](const Scene& s) {
       // A valid setup tree first, so the only cause of refusal is the entry added next.
       s.Folder();
       s.Write("setup/PROGRA~1/x.txt", "x");
       return s.Build({s.Path("setup")});
     },
     "PROGRA~1", "short (8.3) name"},
    {"TarEntryWithDeviceName",
     [](const Scene& s) {
       s.Folder();
       // Inside lib/, to show the check applies at every depth, not only at the top of the folder.
       s.Write("setup/lib/aux.txt", "x");
       return s.Build({s.Path("setup")});
     },
     "aux.txt", "installer would refuse the name"},
    {"TarEntryWithColon",
     [](const Scene& s) {
       // No Folder() here: the name with a colon is the only content. --without-setup keeps the
       // missing setup.exe from being the refusal.
       s.Write("setup/a:b.txt", "x");
       return s.Build({s.Path("setup")});
     },
     "a:b.txt", "installer would refuse the name"},
    {"TarEntryWithBackslash",
     [](const Scene& s) {
       // Outside the file layer a backslash is an ordinary name byte, so setup/ holds one file
       // whose name contains it.
       s.Write("setup/a\\b.txt", "x");
       return s.Build({s.Path("setup")});
     },
     "b.txt", "backslash"},
    {"TarEntriesDifferingInCase",
     [](const Scene& s) {
       // Two files whose names differ only in case. Once unpacked they would land on one Windows
       // file.
       s.Write("setup/Read.me", "1");
       s.Write("setup/read.me", "2");
       return s.Build({s.Path("setup")});
     },
     "read.me", "differs only in case"},
    {"SymbolicLinkOutOfTheFolder",
     [](const Scene& s) {
       s.Folder();
       // The target is m.txt in the scene root, outside the packed setup/ folder.
       fs::create_symlink(s.Manifest(), s.Path("setup/link.txt"));
       return s.Build({s.Path("setup")});
     },
     "link.txt", "outside the folder"},
    {"SymbolicLinkClimbingOut",
     [](const Scene& s) {
       s.Folder();
       // A relative target, ../m.txt, that climbs out of setup/ by name alone.
       fs::create_symlink("../" + fs::path(s.Manifest()).filename().string(), s.Path("setup/up.txt"));
       return s.Build({s.Path("setup")});
     },
     "up.txt", "outside the folder"},
    {"SymbolicLinkLeadingNowhere",
     [](const Scene& s) {
       s.Folder();
       // gone.exe is never written, so the link points at nothing.
       fs::create_symlink("gone.exe", s.Path("setup/link.exe"));
       return s.Build({s.Path("setup")});
     },
     "link.exe", "leads nowhere (gone.exe)"},
    {"SymbolicLinkToAFolder",
     [](const Scene& s) {
       s.Folder();
       s.Write("setup/lib/a.txt", "a");
       // lib2 points at the sibling folder lib, which holds a.txt.
       fs::create_directory_symlink("lib", s.Path("setup/lib2"));
       return s.Build({s.Path("setup")});
     },
     "lib2", "not a plain file"},
    {"FifoInFolder",
     [](const Scene& s) {
       s.Folder();
       // mkfifo returns 0 on success. EXPECT is used instead of ASSERT because ASSERT's early
       // return cannot compile in a lambda that returns arguments.
       const int made = mkfifo(s.Path("setup/pipe").c_str(), 0600);
       EXPECT_EQ(made, 0);
       return s.Build({s.Path("setup")});
     },
     "pipe", "not a plain file, folder or link to a file"},
    {"GzipTarHoldingASymbolicLink",
     [](const Scene& s) {
       // Type '2' marks a symbolic link entry, here aimed at an absolute path.
       const std::string tar = TarEntry(TarEntrySpec("evil", "", '2').Link("/etc/passwd")) + TarEnd();
       return s.Build({"links.stz=" + s.Write("links.tar.gz", GzipOf(tar))});
     },
     "links.tar.gz", "entry \"evil\": it is a symbolic link"},
    {"GzipTarHoldingASparseFile",
     [](const Scene& s) {
       // Type 'S' marks a GNU sparse entry. The 512 data bytes keep the archive well formed apart
       // from that.
       const std::string tar = TarEntry(TarEntrySpec("disk.img", std::string(512, 'x'), 'S')) + TarEnd();
       return s.Build({"sparse.stz=" + s.Write("sparse.tar.gz", GzipOf(tar))});
     },
     "sparse.tar.gz", "\"disk.img\" is a sparse file"},
    // The installer extracts a gzip pack's tar, and a plain tar pack, where
    // they lie: an entry of the same name would write over the tar mid-read.
    {"GzipTarHoldingItsOwnTarName",
     [](const Scene& s) {
       // Bundle.TAR differs from the pack's tar name only in letter case, and that still counts as
       // the same name.
       const std::string tar = TarEntry(TarEntrySpec("first.txt", "1")) +
                               TarEntry(TarEntrySpec("Bundle.TAR", "2")) + TarEnd();
       return s.Build({"bundle.stz=" + s.Write("bundle.tar.gz", GzipOf(tar))});
     },
     "bundle.tar.gz", "entry \"Bundle.TAR\": it would write over the archive"},
    {"PlainTarHoldingItself",
     [](const Scene& s) {
       // The "./" prefix must not hide that the entry names the pack itself.
       const std::string tar = TarEntry(TarEntrySpec("./files.str", "2")) + TarEnd();
       return s.Build({"files.str=" + s.Write("files.tar", tar)});
     },
     "files.tar", "entry \"./files.str\": it would write over the archive"},
    // An entry on a pack still to be expanded would replace it before its
    // turn: the installer would deliver the entry's tar, never the pack's.
    {"PlainTarHoldingALaterPack",
     [](const Scene& s) {
       // The inner archive, which becomes the data of a.tar's one entry named b.str.
       const std::string evil = TarEntry(TarEntrySpec("evil.txt", "evil")) + TarEnd();
       const std::string tar = TarEntry(TarEntrySpec("b.str", evil)) + TarEnd();
       // Listed first, a.str expands before b.str, so its entry would take b.str's place.
       return s.Build({"a.str=" + s.Write("a.tar", tar),
                       "b.str=" + s.Write("b.tar", TarEntry(TarEntrySpec("good.txt", "good")) + TarEnd())});
     },
     "a.tar", "entry \"b.str\": it would replace the pack \"b.str\" before its turn"},
    {"FolderHoldingALaterPacksExpansion",
     [](const Scene& s) {
       // Manual matches, with case ignored, the name that manual.sgz expands into.
       s.Write("app/Manual", "evil");
       return s.Build({s.Path("app"), "manual.sgz=" + Fixture("data.sgz")});
     },
     "Manual", "what the pack \"manual.sgz\" expands into"},
    // Letters outside ASCII fold as NTFS folds them.
    {"PlainTarHoldingItselfInAnotherCase",
     [](const Scene& s) {
       // The entry and the pack name spell the same letter in different cases.
       const std::string tar = TarEntry(TarEntrySpec("\xc3\xa4.str", "2")) + TarEnd();
       return s.Build({"\xc3\x84.str=" + s.Write("files.tar", tar)});
     },
     "files.tar", "it would write over the archive"},
    {"TarEntriesDifferingInCaseOutsideAscii",
     [](const Scene& s) {
       // Two file names that differ only in the case of one letter outside ASCII.
       s.Write("setup/\xc3\x84.txt", "1");
       s.Write("setup/\xc3\xa4.txt", "2");
       return s.Build({s.Path("setup")});
     },
     "\xc3\xa4.txt", "differs only in case"},
    {"PackNamesDifferingInCaseOutsideAscii",
     [](const Scene& s) { return s.Build({"\xc3\x84.txt=" + s.Manifest(), "\xc3\xa4.txt=" + s.Manifest()}); },
     "m.txt", "another pack has this name (case ignored)"},
    // A tar that contradicts itself would lose an entry.
    {"PlainTarWithAFileBelowAFile",
     [](const Scene& s) {
       // a is delivered as a file, and then a/b needs a to be a folder.
       const std::string tar = TarEntry(TarEntrySpec("a", "1")) + TarEntry(TarEntrySpec("a/b", "2")) + TarEnd();
       return s.Build({"files.str=" + s.Write("files.tar", tar)});
     },
     "files.tar", "entry \"a/b\": its folder \"a\" is a file an earlier entry delivered"},
    {"PlainTarWithASizeNoBlockHolds",
     [](const Scene& s) {
       // The largest int64 in base-256 is a size no file's data blocks could hold.
       const std::string tar =
           TarEntry(TarEntrySpec("huge", "x").Size(Base256Size(0x7FFFFFFFFFFFFFFFull))) + TarEnd();
       return s.Build({"files.str=" + s.Write("files.tar", tar)});
     },
     "files.tar", "has a size no archive can hold"},
    // Two items that leave the same file in the work directory: one would
    // replace the other in silence.
    {"TwoItemsDeliverSetupExe",
     [](const Scene& s) { return s.Build({"setup.exe=" + s.Write("other.exe", "MZ other"), s.Folder()}); },
     "setup.exe=", "both deliver \"./setup.exe\" in the work directory"},
    {"TwoItemsDeliverAReadmeFoldedOutsideAscii",
     [](const Scene& s) {
       // The folder's file and the plain pack differ only in the case of a letter outside ASCII,
       // so both land on one file.
       s.Write("app/\xc3\xa4.txt", "tar's");
       return s.Build({"\xc3\x84.txt=" + s.Manifest(), s.Path("app")});
     },
     "m.txt", "both deliver \"./\xc3\xa4.txt\""},
    {"AFileWhereAnotherItemMakesAFolder",
     [](const Scene& s) {
       // --allow-overlap lets plain overlaps through. The refusal left is the clash where docs is
       // a file from one item and a folder in app.
       s.Write("app/docs/a.txt", "a");
       return s.Build({"--allow-overlap", "docs=" + s.Manifest(), s.Path("app")});
     },
     "docs=", "one a file, the other a folder: the installer would stop there"},
    {"StubNotAnExecutable",
     [](const Scene& s) { return s.Build({s.Manifest()}, s.Write("stub.txt", "hello")); },
     "stub.txt", "not a PE32 executable"},
    {"StubMzWithoutPe",
     [](const Scene& s) {
       // The header offset at 0x3C reads zero and points back at "MZ", so no "PE" signature is
       // found.
       return s.Build({s.Manifest()}, s.Write("dos.exe", "MZ" + std::string(200, '\0')));
     },
     "dos.exe", "no \"PE\" signature"},
    {"StubIsPe32Plus",
     [](const Scene& s) {
       // Only the magic changes. 0x20B marks a PE32+ image.
       return s.Build({s.Manifest()}, s.Write("x64.exe", StubWithMagic(0x20B)));
     },
     "x64.exe", "not a 32-bit (PE32) image"},
    {"StubOfAnotherMaker",
     [](const Scene& s) { return s.Build({s.Manifest()}, ToolFixture("other.exe")); },
     "other.exe: not this product's installer stub: ",
     "it is Editor Plus 8.6.0 (Other Maker), \"A text editor\"; give the stub the Windows build "
     "makes (kxstub.exe)"},
    {"StubWithoutVersionInformation",
     [](const Scene& s) { return s.Build({s.Manifest()}, ToolFixture("plain.exe")); },
     "plain.exe: not this product's installer stub: ",
     "it is a Windows program without version information"},
    {"StubMissing", [](const Scene& s) { return s.Build({s.Manifest()}, s.Path("none.exe")); },
     "none.exe", "cannot be read"},
    {"StubIsSigned",
     [](const Scene& s) { return s.Build({s.Manifest()}, ToolFixture("stub_signed.exe")); },
     "stub_signed.exe", "the stub is signed"},
    {"StubIsAnInstaller",
     [](const Scene& s) {
       // A first build makes a real installer, which the second build is then given as its stub.
       const std::string first = s.Path("first.exe");
       RunKxbuild({"build", "--without-setup", "--stub", ToolFixture("stub.exe"), "-o", first,
                   s.Manifest()});
       return s.Build({s.Manifest()}, first);
     },
     "first.exe", "already carries a payload (it ends with the end marker)"},
    {"StubHoldsStartMarker",
     [](const Scene& s) {
       // More bytes follow the start marker, so the file does not end with the end marker, and the
       // start marker must be found on its own.
       return s.Build({s.Manifest()}, s.Write("marked.exe", Stub() + Markers().start + "@x\nzz"));
     },
     "marked.exe", "already carries a payload (the start marker stands at byte"},
    {"LastPackEndsWithEndMarker",
     [](const Scene& s) {
       // The last pack ends exactly with the end marker, so it would read as the end of the
       // payload.
       return s.Build({s.Manifest(), s.Write("tail.bin", "data" + Markers().end)});
     },
     "tail.bin", "ends with the end marker"},
    // Compressed files, expanded once on trial as the installer would.
    {"ZstdWindowAboveTheCap",
     [](const Scene& s) { return s.Build({"data.szs=" + Fixture("window_over_cap.zst")}); },
     "window_over_cap.zst", "asks for more memory than the installer grants"},
    {"ZstdWithoutChecksum",
     [](const Scene& s) { return s.Build({"data.szs=" + Fixture("no_check.zst")}); },
     "\"data.szs\" is damaged", "the installer would report a damaged archive"},
    {"XzDictionaryAboveTheCap",
     [](const Scene& s) { return s.Build({"data.sxs=" + Fixture("window_over_cap.xz")}); },
     "window_over_cap.xz", "asks for more memory than the installer grants"},
    {"ZstdPackThatIsNotZstd",
     [](const Scene& s) { return s.Build({"data.szs=" + s.Manifest()}); },
     "\"data.szs\" is damaged", "the installer would report a damaged archive"},
    {"XzTarThatIsAPlainTar",
     [](const Scene& s) { return s.Build({"files.sxt=" + Fixture("files_only.tar")}); },
     "\"files.sxt\" is damaged", "the installer would report a damaged archive"},
    {"NothingButTheExtension",
     [](const Scene& s) { return s.Build({".szs=" + Fixture("data.zst")}); },
     "the pack \".szs\" expands into \"\"", "the name is empty"},
    {"GzipPackThatIsNotGzip",
     [](const Scene& s) { return s.Build({"data.sgz=" + s.Write("random.bin", NoiseBytes(200000, 5))}); },
     "random.bin", "it is not gzip data; the installer would report a damaged archive"},
    {"GzipTarThatIsAPlainTar",
     [](const Scene& s) { return s.Build({"files.stz=" + Fixture("files_only.tar")}); },
     "files_only.tar", "it is not gzip data"},
    {"GzipSecondMemberWithItsMagicChanged",
     [](const Scene& s) {
       // Two copies of one gzip member, the second with its first magic byte flipped, so bytes
       // that are not gzip follow the last member.
       const std::string gz = ReadWholeFile(Fixture("counting.txt.gz"));
       std::string second = gz;
       second[0] ^= 0x01;
       return s.Build({"counting.sgz=" + s.Write("two.gz", gz + second)});
     },
     "two.gz", "bytes follow its last gzip member"},
    {"GzipTarHoldingARefusedEntry",
     [](const Scene& s) {
       // Python's tarfile writes the climbing name as given.
       return s.Build({"hostile.stz=" + s.Write("hostile.tar.gz", GzipOf(TarWith("../evil.txt")))});
     },
     "hostile.tar.gz", "the installer would refuse its tar's entry \"../evil.txt\""},
    // The installer must start setup.exe unless that is meant.
    {"NoSetupProgram",
     [](const Scene& s) {
       // docs/ and m.txt deliver files, but none of them is setup.exe.
       fs::create_directories(s.Path("docs"));
       s.Write("docs/readme.txt", "no setup here");
       return s.BuildExpectingSetup({s.Path("docs"), s.Manifest()});
     },
     "the installer would not start setup.exe: no pack delivers setup.exe",
     "build with --without-setup if an installer without it is meant"},
    {"SetupProgramAnEmptyFile",
     [](const Scene& s) { return s.BuildExpectingSetup({s.Write("setup.exe", "")}); },
     "the installer would not start setup.exe: setup.exe from setup.exe would be an empty file",
     "--without-setup"},
    {"SetupProgramIsText",
     [](const Scene& s) {
       // The expected text shows the trailing CR LF as two blanks.
       return s.BuildExpectingSetup({s.Write("setup.exe", "no program at all\r\n")});
     },
     "the installer would not start setup.exe: setup.exe from setup.exe is no program the "
     "installer can start: it is text (\"no program at all  \")",
     "--without-setup"},
    {"SetupProgramInAFolderIsADll",
     [](const Scene& s) {
       // The characteristics carry the DLL bit 0x2000, which is why the expected reason calls
       // setup.exe a DLL.
       PeOptions dll;
       dll.characteristics = 0x2102;
       WriteSetupTree(s.Path("app"), PeImage(dll));
       return s.BuildExpectingSetup({s.Path("app")});
     },
     "setup.exe from app.stz is no program the installer can start: it is a DLL, not a program",
     "--without-setup"},
    // The output never lands on what the build is made from.
    {"OutputInsideTheInputFolder",
     [](const Scene& s) {
       // No --without-setup: the output path is the folder's own setup.exe.
       return std::vector<std::string>{"build", "--stub", ToolFixture("stub.exe"), "-o",
                                       s.Path("setup/setup.exe"), s.Folder()};
     },
     "setup/setup.exe: the output lies inside the input folder ",
     "/setup: it would replace the app's own files or go into the next build; write it outside "
     "that folder"},
    {"OutputDeepInsideTheInputFolder",
     [](const Scene& s) {
       // Two levels below the folder, so the check covers any depth, not just the folder's top.
       return std::vector<std::string>{"build", "--stub", ToolFixture("stub.exe"), "-o",
                                       s.Path("setup/lib/nested/KX6Setup.exe"), s.Folder()};
     },
     "setup/lib/nested/KX6Setup.exe: the output lies inside the input folder ", "/setup: "},
    {"OutputInsideTheInputFolderThroughALink",
     [](const Scene& s) {
       // linked is a second name for setup/, so only a resolved path shows that the output lies
       // inside the input folder.
       const std::string folder = s.Folder();
       fs::create_directory_symlink(folder, s.Path("linked"));
       return std::vector<std::string>{"build", "--stub", ToolFixture("stub.exe"), "-o",
                                       s.Path("linked/KX6Setup.exe"), folder};
     },
     "linked/KX6Setup.exe: the output lies inside the input folder ", "/setup: "},
    {"OutputIsAnInputFile",
     [](const Scene& s) {
       // The same m.txt is both the output and the data of the list.txt pack.
       const std::string manifest = s.Manifest();
       return std::vector<std::string>{"build",  "--without-setup", "--stub", ToolFixture("stub.exe"),
                                       "-o",     manifest,          "list.txt=" + manifest};
     },
     "m.txt: the output is the input file ", "/m.txt: the build would destroy it; name another output"},
    {"OutputIsTheStub",
     [](const Scene& s) {
       // A copy of the stub in the scene serves as both the stub and the output.
       const std::string stub = s.Write("kxstub.exe", Stub());
       return std::vector<std::string>{"build", "--without-setup", "--stub", stub, "-o", stub,
                                       s.Manifest()};
     },
     "kxstub.exe: the output is the stub ", "/kxstub.exe: the build would destroy it"},
    // The release's icon must be an icon file.
    {"IconMissing",
     [](const Scene& s) { return s.Build({"--icon", s.Path("none.ico"), s.Manifest()}); },
     "none.ico: ", "cannot be read"},
    {"IconIsAPng",
     [](const Scene& s) {
       // Begins with the PNG file signature.
       return s.Build({"--icon", s.Write("logo.ico", "\x89PNG\r\n\x1A\n" + std::string(40, '\0')),
                       s.Manifest()});
     },
     "logo.ico: ", "a PNG picture, not an icon file (.ico)"},
    {"IconIsACursor",
     [](const Scene& s) {
       // An icon-style header with type 2, which marks a cursor file; an icon file has type 1.
       return s.Build({"--icon", s.Write("arrow.ico", std::string("\0\0\2\0\1\0", 6) +
                                                          std::string(40, '\0')),
                       s.Manifest()});
     },
     "arrow.ico: ", "a cursor file (.cur), not an icon file (.ico)"},
    {"IconCutShort",
     [](const Scene& s) {
       // Half of a real icon keeps its directory but loses later pictures. The reason names
       // picture 3 as the first one past the end.
       const std::string icon = ReadWholeFile(ToolFixture("release.ico"));
       return s.Build({"--icon", s.Write("cut.ico", icon.substr(0, icon.size() / 2)), s.Manifest()});
     },
     "cut.ico: ", "picture 3 lies past the end of the file (cut short?)"},
    {"OutputFolderMissing",
     [](const Scene& s) {
       // missing/ is never created.
       return std::vector<std::string>{"build", "--stub", ToolFixture("stub.exe"), "-o",
                                       s.Path("missing/out.exe"), s.Manifest()};
     },
     "missing: ", "the output folder does not exist"},
};

class BuildRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(BuildRefusalTest, NamesFileAndReasonAndWritesNoOutput) {
  const Scene scene;
  const RefusalCase& c = GetParam();
  // Exit code 1 is a refusal. Usage errors exit with 2, as the last test shows.
  const ProgramRun run = RunKxbuild(c.prepare(scene));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find(c.names), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
  // Besides out.exe itself, no file whose name starts with out.exe may remain in the scene.
  EXPECT_FALSE(fs::exists(scene.Output()));
  for (const auto& e : fs::directory_iterator(scene.Path("")))
    EXPECT_EQ(e.path().filename().string().rfind("out.exe", 0), std::string::npos)
        << "left behind: " << e.path();
}

// Names each instance after its row's title, the same title PrintTo shows.
INSTANTIATE_TEST_SUITE_P(Rows, BuildRefusalTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(BuildRefusal, LeavesAnEarlierOutputAsItWas) {
  const Scene scene;
  // An earlier output already sits where the failing build would write.
  scene.Write("out.exe", "earlier build");
  // The marker alone makes bad.bin refused.
  const ProgramRun run = RunKxbuild(scene.Build({scene.Write("bad.bin", Markers().start)}));
  EXPECT_EQ(run.exitCode, 1);
  // A refused build must neither truncate nor replace what is already there.
  EXPECT_EQ(ReadWholeFile(scene.Output()), "earlier build");
}

// The build that once replaced the app's own setup.exe with the installer.
TEST(BuildRefusal, AnOutputInsideTheInputFolderLeavesTheAppAsItWas) {
  const Scene scene;
  const std::string folder = scene.Folder();
  // The tree listing before the build, compared with the one after to prove nothing changed.
  const std::string before = ListTree(folder);
  // The trailing "/" on the folder must not keep the check from seeing the output inside it.
  const ProgramRun run = RunKxbuild({"build", "--stub", ToolFixture("stub.exe"), "-o",
                                     folder + "/setup.exe", folder + "/"});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  // setup.exe still holds the program, not an installer.
  EXPECT_EQ(ReadWholeFile(folder + "/setup.exe"), SetupProgram());
  EXPECT_EQ(ListTree(folder), before);
}

// An installer (or the stub) among the inputs is packed as it is, and said
// in words; where its packs' markers would split a pack, the refusal names it.
TEST(BuildRefusal, AnInstallerAmongTheInputsIsToldInWords) {
  // The first build writes a real installer into setup/old/. Packing the whole folder then carries
  // it along as a file.
  const Scene scene;
  const std::string folder = scene.Folder();
  const std::string earlier = folder + "/old/KX6Setup.exe";
  fs::create_directories(folder + "/old");
  ASSERT_EQ(RunKxbuild({"build", "--codec", "gzip", "--stub", ToolFixture("stub.exe"), "-o",
                        earlier, scene.Path("setup/version.txt"), scene.Path("setup/setup.exe")})
                .exitCode,
            0);
  // A copy of the stub as well, so both kinds of warning show in one build.
  scene.Write("setup/kxstub.exe", Stub());
  // The wording shared by the expected lines below about the installer built first.
  const std::string words = " is an installer built by kxbuild (stub: Calderion 6.0.1.0 (Norvelcast))";
  // Packed as a folder, the installer builds with warnings only: exit code 0.
  const ProgramRun packed = RunKxbuild(scene.BuildExpectingSetup({folder}));
  EXPECT_EQ(packed.exitCode, 0) << packed.output;
  EXPECT_NE(packed.output.find("kxbuild: warning: " + earlier + words + "; it goes into setup.stz as "
                               "it is\n"),
            std::string::npos)
      << packed.output;
  EXPECT_NE(packed.output.find("kxbuild: warning: " + folder + "/kxstub.exe is this product's "
                               "installer stub (Calderion 6.0.1.0 (Norvelcast)); it goes into "
                               "setup.stz as it is\n"),
            std::string::npos)
      << packed.output;

  // As a plain file its packs' markers stand in the pack.
  const ProgramRun plain = RunKxbuild(scene.Build({earlier}));
  // Given as a plain pack, the installer's own markers would split it, so the build is refused.
  EXPECT_EQ(plain.exitCode, 1) << plain.output;
  EXPECT_NE(plain.output.find(earlier + ": the pack data holds the start marker \"PCK_START\" at "
                              "byte "),
            std::string::npos)
      << plain.output;
  EXPECT_NE(plain.output.find("; the installer would split the pack there: " + earlier + words +
                              "; leave it out of the inputs\n"),
            std::string::npos)
      << plain.output;
}

TEST(BuildRefusal, ASixtyFourBitSetupIsBuiltWithAWarning) {
  // Machine 0x8664 with magic 0x20B makes an x64 image. It is built, but with a warning.
  const Scene scene;
  PeOptions x64;
  x64.machine = 0x8664;
  x64.magic = 0x20B;
  const ProgramRun run = RunKxbuild(scene.BuildExpectingSetup({scene.Write("setup.exe", PeImage(x64))}));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("kxbuild: warning: setup.exe from setup.exe is a 64-bit x64 program: "
                            "32-bit Windows cannot run it, as it runs the installer\n"),
            std::string::npos)
      << run.output;
}

TEST(BuildRefusal, AnInstallerWithoutSetupIsBuiltWithAWarningWhenMeant) {
  const Scene scene;
  // Build passes --without-setup, so a build with no setup.exe succeeds and only warns.
  const ProgramRun run = RunKxbuild(scene.Build({scene.Manifest()}));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("kxbuild: warning: the installer would not start setup.exe: no pack "
                            "delivers setup.exe"),
            std::string::npos)
      << run.output;
  // The warning does not stop the output being written.
  EXPECT_TRUE(fs::exists(scene.Output()));
}

// Without an integrity record the installer takes a gzip pack as zlib's gz
// reader does: built, with a word of warning; with one it is refused above.
TEST(BuildRefusal, AGzipPackThatIsNotGzipIsBuiltWithAWarningWithoutARecord) {
  const Scene scene;
  // --no-record is what turns this refusal into a warning.
  const ProgramRun run =
      RunKxbuild(scene.Build({"--no-record", "data.sgz=" + scene.Write("plain.txt", "plain text")}));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("kxbuild: warning: " + scene.Path("plain.txt") +
                            ": The gzip file \"data.sgz\" is damaged: it is not gzip data; the "
                            "installer takes it as it is only without an integrity record"),
            std::string::npos)
      << run.output;
}

// Meant, the overlap is built, with a warning that names both items and
// says which one the installer leaves.
TEST(BuildRefusal, TwoItemsDeliveringOneFileAreBuiltWithAWarningWhenMeant) {
  const Scene scene;
  // The other file is delivered as setup.exe, the same name the folder delivers.
  const std::string other = "setup.exe=" + scene.Write("other.exe", "MZ other");
  const std::string folder = scene.Folder();
  // Without --allow-overlap the build is refused, and the message names that option.
  const ProgramRun refused = RunKxbuild(scene.BuildExpectingSetup({other, folder}));
  EXPECT_EQ(refused.exitCode, 1) << refused.output;
  EXPECT_NE(refused.output.find("--allow-overlap"), std::string::npos) << refused.output;
  EXPECT_FALSE(fs::exists(scene.Output()));
  // With the option added, the same items build, and the warning says which item's file the
  // installer keeps.
  const ProgramRun run = RunKxbuild(scene.BuildExpectingSetup({"--allow-overlap", other, folder}));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("kxbuild: warning: \"" + other + "\" and \"" + folder +
                            "\" both deliver \"./setup.exe\" in the work directory; the installer "
                            "leaves the one from \"" + folder + "\""),
            std::string::npos)
      << run.output;
}

TEST(BuildRefusal, HelpAndVersionAreAnswersNotErrors) {
  // --help is an answer: exit code 0 and the usage text on output.
  const ProgramRun help = RunKxbuild({"--help"});
  EXPECT_EQ(help.exitCode, 0) << help.output;
  const std::string synopsis =
      "usage:\n  kxbuild build [--stub STUB.exe | --language CODE] -o OUT.exe";
  // rfind(x, 0) == 0 checks that the output begins with the synopsis.
  EXPECT_EQ(help.output.rfind(synopsis, 0), 0u)
      << help.output;
  EXPECT_NE(help.output.find("--without-setup"), std::string::npos) << help.output;
  // "build --help" prints exactly the same text.
  EXPECT_EQ(RunKxbuild({"build", "--help"}).output, help.output);
  const ProgramRun version = RunKxbuild({"--version"});
  // --version also exits with 0. The check covers only the start of its text.
  EXPECT_EQ(version.exitCode, 0) << version.output;
  EXPECT_EQ(version.output.rfind("kxbuild 6.0.1.0 (integrity record format 3)\nstub: ", 0), 0u)
      << version.output;
}

TEST(BuildRefusal, UsageErrorsExitWithTwo) {
  // Exit code 2 covers every usage error: no arguments, an unknown command, build without -o, and
  // extract with only one argument.
  EXPECT_EQ(RunKxbuild({}).exitCode, 2);
  EXPECT_EQ(RunKxbuild({"pack", "x"}).exitCode, 2);
  EXPECT_EQ(RunKxbuild({"build", "m.txt"}).exitCode, 2);
  EXPECT_EQ(RunKxbuild({"extract", "only-one"}).exitCode, 2);
}

}  // namespace
}  // namespace kx::test
