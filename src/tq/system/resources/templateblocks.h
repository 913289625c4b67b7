#pragma once
// What templates need of the block world: the cell record they fill and the
// name-to-id lookups that resolve their block names. The cell is the world's
// block cell; the lookups are filled by the core (block table, built-in name
// lists) and by tests.

#include <cstdint>
#include <functional>
#include <string>

#include "tq/world/block.h"

namespace tq {

using TemplateBlock = Block;

// The current serialised form: values from bits 24-27, 20-23, 16-19, 12-15,
// 8-11, flags from bits 31, 30, 29, 28; the word is kept and marked valid.
inline void UnpackTemplateBlock(TemplateBlock& b, std::uint32_t packed) { b.setPackedState(packed); }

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
