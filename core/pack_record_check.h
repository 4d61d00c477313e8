// Holding the packs of one payload to its integrity record: the names and
// lengths before anything is copied, each pack's checksum while it is copied,
// so the file is read once.
#pragma once

#include <string>
#include <vector>

#include "core/pack_record.h"
#include "core/pack_table.h"
#include "platform/file_io.h"

namespace kx {

enum class RecordState {
  Absent,   // no record: the payload is read as it always was
  Present,  // the record stands first and names exactly the packs found
  Damaged,  // the record, or a pack it names, is not as built
};

class TPackRecordCheck {
 public:
  // With the table BuildPackTable filled. Present takes the record's entry
  // out of `table`, so entry i is the record's pack i; the other answers
  // leave the table alone. Leaves the file position undefined.
  RecordState Begin(File& file, std::vector<TExtraPack>& table);

  bool present() const { return present_; }
  // The first difference, in words; empty while there is none.
  const std::string& problem() const { return problem_; }
  // Pack count and format version of a present record, and where its text
  // stands in the file.
  size_t packCount() const { return record_.packs.size(); }
  int version() const { return record_.version; }
  int64_t recordStart() const { return recordStart_; }
  int32_t recordLength() const { return recordLength_; }
  const RecordedPack& recorded(size_t index) const { return record_.packs.at(index); }
  uint32_t recordedChecksum(size_t index) const { return recorded(index).checksum; }
  // What is known of table entry `index`'s expansion: with a record, that
  // it is whole, and (version 2) its length; nothing without one.
  ExpansionBounds Bounds(size_t index) const;
  // The bytes of files table entry `index`'s tar delivers, each hard-link
  // copy counted (version 3); kUnknownLength otherwise.
  int64_t Delivered(size_t index) const;

  // Feeds table entry `index`'s bytes to its checksum while it is copied;
  // empty without a record.
  CopyObserver Observe(size_t index);
  // After entry `index` was fed whole: false (and the problem set) when its
  // checksum differs from the record's.
  bool Matches(size_t index, const std::string& name);

 private:
  RecordState Fail(const std::string& problem);
  RecordState CheckRecord(File& file, std::vector<TExtraPack>& table);
  RecordState LookForDamagedRecord(File& file, const TExtraPack& first);

  bool present_ = false;
  int64_t recordStart_ = 0;
  int32_t recordLength_ = 0;
  std::string problem_;
  PackRecord record_;
  std::vector<PackSum> sums_;
};

}  // namespace kx
