#pragma once
// The built-in name tables: first names and town texts (tavern, outfitter and
// store names, sign texts). The entries are authored in content/dialogue and
// compiled into a generated source at build time; entries repeat within a
// table. tq::PickPersonName and tq::PickTownName (random_names.h) draw from
// them.

#include <cstddef>

namespace tq {

// A first name and the lists it belongs to: class 0 both lists, class 1 the
// first list only, class 2 the second list only.
struct FirstName {
  const char* name;
  int nameClass;
};

inline constexpr std::size_t kFirstNameCount = 193;
inline constexpr std::size_t kTavernNameCount = 918;
inline constexpr std::size_t kOutfitterNameCount = 951;
inline constexpr std::size_t kStoreNameCount = 832;
inline constexpr std::size_t kSignTextCount = 9999;

extern const FirstName gFirstNames[kFirstNameCount];
extern const char* const gTavernNames[kTavernNameCount];
extern const char* const gOutfitterNames[kOutfitterNameCount];
extern const char* const gStoreNames[kStoreNameCount];
extern const char* const gSignTexts[kSignTextCount];

}  // namespace tq
