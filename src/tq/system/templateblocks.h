#pragma once
// What templates need of the block world: the cell record they fill and the
// name-to-id lookups that resolve their block names.
//
// The cell is the world's block cell (type, five 4-bit values, four flags,
// the packed word and whether it is valid). The world model is not in this
// build yet, so the record is declared here with the cell's member names;
// when the world model lands, TemplateBlock becomes an alias of tq::Block and
// UnpackTemplateBlock its own unpacking. The lookups are filled by the core
// (block table, built-in name lists) and by tests.

#include <cstdint>
#include <functional>
#include <string>

namespace tq {

struct TemplateBlock {
  std::uint16_t type = 0;
  std::uint8_t variant = 0;  // value 1
  std::uint8_t aux1 = 0;     // value 2
  std::uint8_t aux2 = 0;     // value 3
  std::uint8_t aux3 = 0;     // value 4
  std::uint8_t aux4 = 0;     // value 5
  bool flipH = false;        // flag 1
  bool flipV = false;        // flag 2
  bool locked = false;       // flag 3
  bool auxFlag = false;      // flag 4
  bool packedValid = false;
  std::uint32_t packedCache = 0;

  TemplateBlock() = default;
  explicit TemplateBlock(std::uint16_t blockType) : type(blockType) {}
};

// The current serialised form: values from bits 24-27, 20-23, 16-19, 12-15,
// 8-11, flags from bits 31, 30, 29, 28; the word is kept and marked valid.
inline void UnpackTemplateBlock(TemplateBlock& b, std::uint32_t packed) {
  b.variant = b.aux1 = b.aux2 = b.aux3 = b.aux4 = 0;
  b.flipH = b.flipV = b.locked = b.auxFlag = false;
  b.packedValid = true;
  b.packedCache = packed;
  if (packed == 0) return;
  b.variant = static_cast<std::uint8_t>((packed >> 24) & 15u);
  b.aux1 = static_cast<std::uint8_t>((packed >> 20) & 15u);
  b.aux2 = static_cast<std::uint8_t>((packed >> 16) & 15u);
  b.aux3 = static_cast<std::uint8_t>((packed >> 12) & 15u);
  b.aux4 = static_cast<std::uint8_t>((packed >> 8) & 15u);
  b.auxFlag = ((packed >> 28) & 1u) != 0;
  b.locked = ((packed >> 29) & 1u) != 0;
  b.flipV = ((packed >> 30) & 1u) != 0;
  b.flipH = ((packed >> 31) & 1u) != 0;
}

// The block database version of this build: a template written with it
// stores current ids.
inline constexpr int kTemplateBlockDbVersion = 1576203638;

// Name-to-id lookups for template resolution; an unset lookup knows no name.
struct TemplateBlockLookup {
  // The block table: the current id of a foreground block (wall false) or a
  // wall (wall true) of that name, 0 when unknown. Used by format-0 files.
  std::function<std::uint16_t(const std::string& name, bool wall)> blockTableId;
  // The built-in name lists: position + 1 of the name in the foreground list
  // (wall false, 266 names) or the wall list (wall true, 72 names), 0 when
  // absent. Used by format-1 files of an older block database.
  std::function<std::uint16_t(const std::string& name, bool wall)> builtinListId;
};

}  // namespace tq
