#pragma once
// The names builder: the readable tables of content/names into the name
// generator's groups, written as "names.bin" with the game's own writer.
//
// lists.csv (group, list, weight, about) gives every list of every group, in
// order; names.csv (group, list, weight, tags, name) the names of each list.
// Tags are words (see kNameTagWords) separated by blanks, or "-".

#include <string>

#include "tq/game/names/namegenerator.h"

namespace tq::tools {

struct NameTagWord {
  const char* word;
  int code;
};
// The tag words and the codes the generator knows them by.
extern const NameTagWord kNameTagWords[];
extern const int kNameTagWordCount;

// Fills the generator's groups from the two tables' texts (sources name
// them in messages), with each list's "<NPC>" flag as the reader sets it;
// false with "<source>:<line>: <problem>" for anything malformed.
bool BuildNameGroups(const std::string& listsText, const std::string& listsSource, const std::string& namesText,
                     const std::string& namesSource, NameGenerator& out, std::string& error);

// Reads <folder>/lists.csv and <folder>/names.csv and writes <packageDir>/names.bin.
bool BuildNamesFile(const std::string& folder, const std::string& packageDir, std::string& error);

}  // namespace tq::tools
