// Helpers for the builder tool's tests: running kxbuild and other programs
// with a time limit, a sample setup folder, tree comparison.
#pragma once

#include <string>
#include <vector>

namespace kx::test {

struct ProgramRun {
  int exitCode = -1;   // 124 when the time limit ended the program
  std::string output;  // standard output and standard error together
};

ProgramRun RunProgram(const std::vector<std::string>& argv);
ProgramRun RunKxbuild(const std::vector<std::string>& args);

// A file the tool fixture script made (stub.exe, stub_signed.exe, cert.pem, key.pem).
std::string ToolFixture(const std::string& name);

// The headers of a 32-bit Windows program and some filler: what setup.exe
// must start with.
std::string SetupProgram();

// n bytes that do not compress, the same on every run.
std::string NoiseBytes(size_t n, unsigned seed);

// A setup folder as a release engineer hands it over: setup.exe (a 32-bit
// program's headers unless `setup` says otherwise), text, an empty file, an
// empty folder, nested folders, bytes that do not compress.
void WriteSetupTree(const std::string& dir, const std::string& setup = SetupProgram());

// Same files and folders with the same bytes.
void ExpectSameTree(const std::string& expected, const std::string& actual);

}  // namespace kx::test
