/*
 * Holds one payload's packs to its integrity record, and Begin must run first. Begin resets all
 * state and, when table entry 0 is the record, parses it, compares every name and length, makes
 * one running checksum per recorded pack and removes the record's entry. Otherwise it looks for a
 * record whose frame was damaged. Observe then feeds each pack's bytes to its checksum while the
 * caller copies it, and Matches compares the result once the pack is whole.
 */
#include "core/pack_record_check.h"

#include <algorithm>

namespace kx {

namespace {

// Enough before a pack's first data byte for its start marker, separator and
// the longest name line the scan accepts.
constexpr int32_t kHeaderReach = 1100;

// Bytes [from, from + count) of the file, or empty when they cannot be read.
std::string ReadAt(File& file, int64_t from, int32_t count) {
  // A negative count would become a huge size_t, so it is clamped to zero and answered with an
  // empty string.
  std::string bytes(static_cast<size_t>(std::max(count, 0)), '\0');
  if (count <= 0 || file.Seek(from, SeekOrigin::Begin) != from ||
      file.Read(bytes.data(), count) != count)
    return std::string();
  return bytes;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

RecordState TPackRecordCheck::Fail(const std::string& problem) {
  problem_ = problem;
  return RecordState::Damaged;
}

RecordState TPackRecordCheck::Begin(File& file, std::vector<TExtraPack>& table) {
  present_ = false;
  problem_.clear();
  record_ = PackRecord();
  sums_.clear();
  if (table.empty()) return RecordState::Absent;
  if (table.front().Name == kPackRecordName) return CheckRecord(file, table);
  return LookForDamagedRecord(file, table.front());
}

RecordState TPackRecordCheck::CheckRecord(File& file, std::vector<TExtraPack>& table) {
  const int64_t whole = PackLength(table.front());
  // Checked before narrowing to int32, so a longer length cannot wrap; a negative one reads as
  // empty, which no header matches.
  if (whole > kMaxPackRecordSize) return Fail("the integrity record is too long to be one");
  const int32_t length = static_cast<int32_t>(whole);
  const std::string text = ReadAt(file, table.front().DataStart, length);
  if (!ParsePackRecord(text, record_)) return Fail("the integrity record is not readable");
  const std::vector<RecordedPack>& packs = record_.packs;
  const size_t found = table.size() - 1;
  // Runs to the longer list so an extra or a missing pack is reported, numbered after the record
  // itself: a record naming 3 packs beside 2 found ones fails at i = 2 with "pack 3 ... is
  // missing".
  for (size_t i = 0; i < std::max(packs.size(), found); ++i) {
    const std::string at = "pack " + std::to_string(i + 1) + " ";
    if (i >= found) return Fail(at + Quoted(packs[i].name) + " is missing");
    const TExtraPack& p = table[i + 1];
    if (i >= packs.size()) return Fail(at + Quoted(p.Name) + " is not in the integrity record");
    if (p.Name != packs[i].name)
      return Fail(at + "is named " + Quoted(p.Name) + ", the record names " + Quoted(packs[i].name));
    if (PackLength(p) != packs[i].length)
      return Fail(at + Quoted(p.Name) + " holds " + std::to_string(PackLength(p)) +
                  " bytes, the record " + std::to_string(packs[i].length));
  }
  // Sums are made only once every name and length agrees, so after the erase below sums_[i]
  // belongs to table entry i.
  for (const RecordedPack& p : record_.packs) sums_.emplace_back(p.kind, p.length);
  recordStart_ = table.front().DataStart;
  recordLength_ = length;
  table.erase(table.begin());
  present_ = true;
  return RecordState::Present;
}

// A record whose start marker or name line was damaged is no longer the first
// pack; its text still stands before the first start marker, or ends the
// first pack's data.
RecordState TPackRecordCheck::LookForDamagedRecord(File& file, const TExtraPack& first) {
  const int32_t trailer = static_cast<int32_t>(kPackRecordTrailer.size());
  // Start marker intact, name line damaged: the record became the first pack under another name,
  // and its data ends with the trailer. The data's last byte is at DataEnd - 2, so with DataStart
  // 100 and 19 bytes, DataEnd is 120 and bytes 100 to 118 are read.
  if (PackLength(first) >= trailer &&
      EndsLikePackRecord(ReadAt(file, first.DataEnd - 1 - trailer, trailer)))
    return Fail("the integrity record's name line is damaged");
  const int64_t from = std::max<int64_t>(0, first.DataStart - kHeaderReach);
  const std::string before = ReadAt(file, from, static_cast<int32_t>(first.DataStart - from));
  // Start marker damaged: the first start marker in reach is then the first pack's own, with the
  // record's text and an end marker right before it.
  const size_t marker = before.find(Markers().start);
  if (marker == std::string::npos) return RecordState::Absent;
  const std::string_view head = std::string_view(before).substr(0, marker);
  const std::string& end = Markers().end;
  if (head.size() >= end.size() && head.substr(head.size() - end.size()) == end &&
      EndsLikePackRecord(head.substr(0, head.size() - end.size())))
    return Fail("the integrity record's start marker is damaged");
  return RecordState::Absent;
}

ExpansionBounds TPackRecordCheck::Bounds(size_t index) const {
  ExpansionBounds bounds;
  if (!present_ || index >= record_.packs.size()) return bounds;
  bounds.whole = true;
  bounds.expandedLength = record_.packs[index].expanded;
  return bounds;
}

int64_t TPackRecordCheck::Delivered(size_t index) const {
  if (!present_ || index >= record_.packs.size() || !HoldsTarPack(record_.packs[index].name))
    return kUnknownLength;
  return record_.packs[index].delivered;
}

CopyObserver TPackRecordCheck::Observe(size_t index) {
  if (!present_ || index >= sums_.size()) return CopyObserver();
  // The lambda keeps a pointer into sums_, which Begin clears, so the observer must not be called
  // after the next Begin.
  PackSum* sum = &sums_[index];
  return [sum](int64_t offset, const char* data, int32_t size) {
    sum->Add(offset, data, static_cast<size_t>(size));
  };
}

bool TPackRecordCheck::Matches(size_t index, const std::string& name) {
  if (!present_ || index >= sums_.size()) return true;
  if (sums_[index].Value() == recordedChecksum(index)) return true;
  problem_ = "pack " + std::to_string(index + 1) + " " + Quoted(name) + " has checksum " +
             HexChecksum(sums_[index].Value()) + ", the record " +
             HexChecksum(recordedChecksum(index));
  return false;
}

}  // namespace kx
