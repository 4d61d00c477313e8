// What verify says of an installer's Authenticode signature. The signature's
// hash covers the whole file before the certificate table, less the PE
// checksum and the certificate table's directory entry, both in the header:
// the packs lie before the table, so signing covers them all. Bytes after
// the table are not the signer's: the file was changed after signing.
// Whether the signature itself holds is for osslsigncode or signtool to say.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace kx::tools {

struct SignatureFacts {
  std::vector<std::string> lines;     // what is so, one line each
  std::vector<std::string> warnings;  // what may keep the signature from holding
};

// The facts of the file's certificate table, for an installer whose
// payload's final end marker stands at `payloadEnd`; none when unsigned.
SignatureFacts ReadSignatureFacts(File& file, int64_t payloadEnd);

}  // namespace kx::tools
