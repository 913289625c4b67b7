#pragma once
// One-call compression of short byte strings (the text form of a game seed)
// as zlib streams.

#include <cstddef>
#include <string>

namespace tq {

// Decompressed strings larger than this are refused: compressed text comes from
// outside (pasted seeds) and must not make us allocate without bound.
constexpr std::size_t kMaxDecompressedStringSize = std::size_t{16} << 20;

// A zlib stream of the bytes at the default level; empty on failure, with the
// warning "Couldn't compress string! (Not enough space.)".
std::string CompressString(const std::string& bytes);

// The bytes of a complete zlib stream; empty on failure (not a zlib stream, cut
// short, or more than kMaxDecompressedStringSize bytes), with the warning
// "Couldn't uncompress string!".
std::string DecompressString(const std::string& compressed);

}  // namespace tq
