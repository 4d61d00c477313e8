/*
 * Reports what verify says about an installer's Authenticode signature. ReadSignatureFacts reads
 * the PE image and, when it has a certificate table, makes three checks in turn: CheckKind reads
 * the table's 8-byte header, the packs' end is compared with the table's start, and CheckEnd
 * compares the table's end with the file's size. Findings that hold go to `lines`, and findings
 * that may stop the signature from holding go to `warnings`. An image whose certificate offset is
 * 0 gets no facts at all.
 */
#include "tools/signature_facts.h"

#include "core/pack_format.h"
#include "tools/le_fields.h"
#include "tools/pe_image.h"
#include "tools/tool_support.h"

namespace kx::tools {

namespace {

// WIN_CERTIFICATE: dwLength, wRevision, wCertificateType.
constexpr uint16_t kCertificateRevision2 = 0x0200;
constexpr uint16_t kPkcsSignedData = 0x0002;

struct CertificateHeader {
  uint32_t length = 0;
  uint16_t revision = 0;
  uint16_t type = 0;
};

bool ReadCertificateHeader(File& file, uint32_t offset, CertificateHeader& header) {
  const std::string bytes = ReadBytesAt(file, offset, 8);
  // A short read means the header would lie past the end of the file, which CheckKind reports as a
  // cut file.
  if (bytes.size() != 8) return false;
  header.length = Le32(bytes, 0);
  header.revision = static_cast<uint16_t>(Le16(bytes, 4));
  header.type = static_cast<uint16_t>(Le16(bytes, 6));
  return true;
}

std::string Hex(uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
  return text;
}

void CheckKind(File& file, const PeImage& image, SignatureFacts& facts) {
  CertificateHeader header;
  if (!ReadCertificateHeader(file, image.certificateOffset, header)) {
    facts.warnings.push_back("the certificate table cannot be read: the file is cut short");
    return;
  }
  // The header's own length must fit inside the size given in the directory entry, or the entry is
  // not taken as a signature even when its revision and type match.
  if (header.revision == kCertificateRevision2 && header.type == kPkcsSignedData &&
      header.length <= image.certificateSize) {
    facts.lines.push_back("an Authenticode signature (PKCS #7); osslsigncode verify or "
                          "signtool verify /pa checks the signature itself");
    return;
  }
  facts.warnings.push_back("the certificate table holds no Authenticode signature (revision " +
                           Hex(header.revision) + ", type " + Hex(header.type) + ")");
}

void CheckEnd(const PeImage& image, int64_t fileSize, SignatureFacts& facts) {
  // The sum is done in 64 bits so that a large offset plus size cannot wrap and then pass the
  // comparison with the file size.
  const int64_t tableEnd = int64_t{image.certificateOffset} + image.certificateSize;
  if (tableEnd > fileSize) {
    facts.warnings.push_back("the certificate table runs " + std::to_string(tableEnd - fileSize) +
                             " bytes past the end of the file: the file is cut short");
  } else if (tableEnd < fileSize) {
    facts.warnings.push_back(std::to_string(fileSize - tableEnd) +
                             " bytes follow the certificate table: the file was changed after "
                             "it was signed, and the signature may no longer hold; sign it "
                             "again");
  }
}

}  // namespace

SignatureFacts ReadSignatureFacts(File& file, int64_t payloadEnd) {
  SignatureFacts facts;
  const PeImage image = ReadPeImage(file);
  if (image.certificateOffset == 0) return facts;
  CheckKind(file, image, facts);
  // payloadEnd is where the final end marker starts, so the packs stop after the marker's bytes.
  // With a marker of k bytes at 1000, they stop at 1000+k, and a table that starts exactly there
  // still counts as covering them (<=).
  const int64_t payloadStop = payloadEnd + static_cast<int64_t>(Markers().end.size());
  if (payloadStop <= image.certificateOffset) {
    facts.lines.push_back("its hash covers every pack: the packs end at byte " +
                          std::to_string(payloadStop) + ", the certificate table starts at " +
                          std::to_string(image.certificateOffset));
  } else {
    facts.warnings.push_back("the packs end at byte " + std::to_string(payloadStop) +
                             ", inside the certificate table: the signature does not cover them");
  }
  CheckEnd(image, file.Size(), facts);
  return facts;
}

}  // namespace kx::tools
