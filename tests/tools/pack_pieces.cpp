/*
 * Splits a zstd or xz pack into the independent pieces a reader meets. For each piece it records
 * the content size, whether the header states its sizes, and whether the piece carries its own
 * checksum. ZstdPieces walks the pack frame after frame from its start. XzPieces reads one
 * stream's header and footer, decodes the index the footer points back to, and then reads each
 * block's header at the offset the index gives. If a zstd frame, the xz stream header or footer,
 * or the xz index fails to parse, the result is an empty list rather than a partial one.
 */
#include "tests/tools/pack_pieces.h"

#define ZSTD_STATIC_LINKING_ONLY  // ZSTD_getFrameHeader
#include <lzma.h>
#include <zstd.h>

#include <cstdlib>

namespace kx::test {

std::vector<PackPiece> ZstdPieces(const std::string& pack) {
  std::vector<PackPiece> pieces;
  for (size_t at = 0; at < pack.size();) {
    // The length of the whole frame that begins at `at`, or an error code when no complete frame
    // starts there; adding it to `at` lands on the next frame.
    const size_t n = ZSTD_findFrameCompressedSize(pack.data() + at, pack.size() - at);
    ZSTD_frameHeader h{};
    // Both an error and a header that needs more bytes (a nonzero return) drop every piece found
    // so far.
    if (ZSTD_isError(n) || ZSTD_getFrameHeader(&h, pack.data() + at, n) != 0) return {};
    PackPiece piece;
    piece.sizesStated = h.frameContentSize != ZSTD_CONTENTSIZE_UNKNOWN;
    piece.contentSize = piece.sizesStated ? h.frameContentSize : 0;
    piece.checked = h.checksumFlag != 0;
    pieces.push_back(piece);
    at += n;
  }
  return pieces;
}

// One stream: its index (behind the footer) gives the blocks, each block's
// header whether it states its sizes.
std::vector<PackPiece> XzPieces(const std::string& pack) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(pack.data());
  if (pack.size() < 2 * LZMA_STREAM_HEADER_SIZE) return {};
  lzma_stream_flags header, footer;
  if (lzma_stream_header_decode(&header, bytes) != LZMA_OK ||
      lzma_stream_footer_decode(&footer, bytes + pack.size() - LZMA_STREAM_HEADER_SIZE) != LZMA_OK)
    return {};
  // The index lies just before the footer; backward_size is its length.
  const size_t indexAt = pack.size() - LZMA_STREAM_HEADER_SIZE - footer.backward_size;
  lzma_index* index = nullptr;
  uint64_t memlimit = UINT64_MAX;
  size_t pos = indexAt;
  // Decodes the index from indexAt up to the footer, with no memory limit; pos advances as bytes
  // are consumed.
  if (lzma_index_buffer_decode(&index, &memlimit, nullptr, bytes, &pos, pack.size() - LZMA_STREAM_HEADER_SIZE) !=
      LZMA_OK)
    return {};
  std::vector<PackPiece> pieces;
  lzma_index_iter iter;
  lzma_index_iter_init(&iter, index);
  while (!lzma_index_iter_next(&iter, LZMA_INDEX_ITER_BLOCK)) {
    const uint64_t at = iter.block.compressed_file_offset;  // from the file's start
    lzma_filter filters[LZMA_FILTERS_MAX + 1];
    lzma_block block{};
    block.version = 1;
    block.filters = filters;
    block.header_size = lzma_block_header_size_decode(bytes[at]);
    block.check = header.check;
    PackPiece piece;
    piece.contentSize = iter.block.uncompressed_size;
    if (lzma_block_header_decode(&block, nullptr, bytes + at) == LZMA_OK) {
      piece.sizesStated = block.compressed_size != LZMA_VLI_UNKNOWN &&
                          block.uncompressed_size != LZMA_VLI_UNKNOWN;
      // The header decode allocates each filter's options, and the filter list ends at an id of
      // LZMA_VLI_UNKNOWN.
      for (size_t i = 0; filters[i].id != LZMA_VLI_UNKNOWN; ++i) free(filters[i].options);
    }
    // Only a CRC64 check, taken from the stream header and so shared by every block, counts as the
    // piece's own checksum.
    piece.checked = header.check == LZMA_CHECK_CRC64;
    pieces.push_back(piece);
  }
  lzma_index_end(index, nullptr);
  return pieces;
}

}  // namespace kx::test
