/*
 * Reads a program's headers through ReadPeHeaders and reduces them to whether the image is PE32, a
 * reason when it is not, and where its certificate table lies.
 */
#include "tools/pe_image.h"

#include "core/pack_format.h"
#include "core/pe_headers.h"

namespace kx::tools {

namespace {

const char* Problem(TPeRead read) {
  switch (read) {
    case TPeRead::Pe32: return "";
    case TPeRead::NoMz: return "no \"MZ\" executable header";
    case TPeRead::NoPeSignature: return "no \"PE\" signature where the MZ header points";
    case TPeRead::NoOptionalHeader:
    case TPeRead::OptionalHeaderCut: return "the optional header is missing or cut short";
    case TPeRead::NotPe32: return "not a 32-bit (PE32) image";
  }
  return "unreadable";
}

}  // namespace

PeImage ReadPeImage(File& file) {
  const TPeHeaders headers = ReadPeHeaders(file);
  PeImage image;
  image.isPe32 = headers.read == TPeRead::Pe32;
  image.problem = Problem(headers.read);
  // The certificate fields are kept only when the directory table reaches the certificate entry;
  // otherwise they stay 0, read as unsigned.
  if (image.isPe32 && headers.directoryCount > kCertificateDirectory) {
    image.certificateOffset = headers.certificateOffset;
    image.certificateSize = headers.certificateSize;
  }
  return image;
}

}  // namespace kx::tools
