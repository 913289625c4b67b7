#pragma once
// Seeded pickers over the built-in name tables (nametables.h): the same seed
// and index always give the same text.

namespace tq {

// A first name. The seed shuffles both name lists; kind 1 takes the first
// list, kind 0 the first list for even indices and the second for odd ones,
// any other kind the second list. The index wraps around the list.
const char* PickPersonName(int seed, unsigned index, int kind);

// A town text. The seed shuffles all four tables; kind 0 gives a tavern name,
// 1 an outfitter name, 2 a store name, any other kind a sign text. The index
// wraps around the table.
const char* PickTownName(int seed, unsigned index, int kind);

}  // namespace tq
