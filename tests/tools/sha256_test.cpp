// SHA-256 against the standard's own examples and the system's sha256sum.
#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"
#include "tests/support/test_support.h"
#include "tests/tools/tools_test_support.h"
#include "tools/sha256.h"

namespace kx::test {
namespace {

// One message and the digest it must hash to, written as 64 uppercase hex digits because HexDigest
// is compared to it as plain text.
struct Sha256Case {
  const char* title;
  std::string message;
  const char* digest;
};

// Three short messages and a million-byte one: the long message makes the hash run over many
// 64-byte blocks and carry its length past 32 bits of bit count arithmetic.
const Sha256Case kCases[] = {
    {"Empty", "", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
    {"Abc", "abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
    // 56 bytes: the padding's length no longer fits the block, a second follows.
    {"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
    {"MillionA", std::string(1000000, 'a'),
     "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
};

TEST(Sha256Test, StandardExamplesWholeAndInUnevenPieces) {
  for (const Sha256Case& c : kCases) {
    SCOPED_TRACE(c.title);
    tools::Sha256 whole;
    whole.Write(c.message.data(), c.message.size());
    EXPECT_EQ(whole.HexDigest(), c.digest);
    tools::Sha256 pieces;
    // Piece sizes run 1, 4, 13, 40, 24, 73, 26, … (step * 3 % 97 + 1 keeps them between 1 and 97),
    // so Writes start and end at shifting offsets inside 64-byte blocks; std::min clips the last
    // piece, and the empty message writes nothing at all.
    for (size_t at = 0, step = 1; at < c.message.size(); at += step, step = step * 3 % 97 + 1)
      pieces.Write(c.message.data() + at, std::min(step, c.message.size() - at));
    EXPECT_EQ(pieces.HexDigest(), c.digest);
  }
}

TEST(Sha256Test, FileHashIsSha256sumsInCapitals) {
  const ScratchDir dir;
  const std::string file = dir.path() + "/noise.bin";
  // 300001 bytes is 4687 whole blocks and 33 bytes more, so the file ends in a partial block.
  WriteWholeFile(file, NoiseBytes(300001, 7));
  const ProgramRun run = RunProgram({"sha256sum", file});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // sha256sum prints 64 lowercase hex digits and then the file name; only the digits are kept and
  // raised to capitals.
  std::string expected = run.output.substr(0, 64);
  for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(tools::Sha256OfFile(file), expected);
}

// A file that cannot be read is an error naming it, never the empty file's hash.
TEST(Sha256Test, FileThatCannotBeReadIsAnErrorNamingIt) {
  const ScratchDir dir;
  // A missing file and a folder both have to fail.
  for (const std::string& path : {dir.path() + "/missing.exe", dir.path()}) {
    SCOPED_TRACE(path);
    try {
      const std::string digest = tools::Sha256OfFile(path);
      ADD_FAILURE() << "hashed as " << digest;
    } catch (const kx::Error& error) {
      // rfind with position 0 is 0 only when the message starts with the path followed by ":
      // cannot be read: ".
      EXPECT_EQ(std::string(error.what()).rfind(path + ": cannot be read: ", 0), 0u) << error.what();
    }
  }
}

}  // namespace
}  // namespace kx::test
