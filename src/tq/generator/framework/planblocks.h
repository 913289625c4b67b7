#pragma once
// Fixed blocks of plan bytes. Most of a region plan is records in their
// empty state (the retired sub-chunk grid, an NPC's unused status slots), and
// the archive writes and reads every field of them with a stream call of its
// own. Such a record's bytes are made once, by its own serialise, then
// written as one block and recognised as one block when read.

#include <cstddef>
#include <istream>
#include <sstream>
#include <string>
#include <string_view>

#include "tq/common/data/archive.h"

namespace tq {

// The bytes that write(archive) puts into a fresh output archive.
template <typename Write>
std::string ArchivedBytes(Write&& write) {
  std::ostringstream out(std::ios::out | std::ios::binary);
  Archive archive(&out, "OutArchive");
  write(archive);
  return out.str();
}

// Consumes the longest run, of at most `most` copies of block, that comes
// next in the stream and returns its length. What follows the run stays
// unread and the stream as it was, so that the ordinary reader takes it from
// there, errors and all. A stream that failed or cannot tell its position is
// not read.
std::size_t SkipRepeatedBlock(std::istream& in, std::string_view block, std::size_t most);

}  // namespace tq
