#pragma once
// Bridges over a gap between two cliff edges: a post standing on the ground
// at each end and a row of planks one row lower, level with that ground,
// sagging towards the middle. One bridge entity (tq::Bridge) owns the parts;
// every part is a world object of its own that can be walked on and broken,
// and breaking any part takes the whole bridge down (the parts' killWith is
// the bridge).
//
// Bridge types 0 to 3 differ in their sprites, whether the wood burns and
// carries lumber, and whether the planks sag down or bow up; type 2 has
// invisible posts. Each operation stores the new entity in out and returns
// it, or the invalid id when it makes nothing.

#include <span>

#include "tq/common/strongalias.h"

namespace tq {

// The sag in pixels (8 to a block) of the planks from the bridge's ends
// inwards, by the number of planks.
std::span<const int> BridgeSagProfile(int span);

// A bridge whose first post stands in (x, y) on the ground below, built
// rightwards when toRight, else leftwards, to the first cell within
// maxLength further on where a second post can stand. Refused (nothing made)
// when (x, y) cannot hold a post, when the start is no cliff edge (full
// ground beside it, at its level or one below) or when no second point is
// found.
EntityID& TryCreateBridge(EntityID& out, int maxLength, bool toRight, int type, int x, int y);
// One post of a bridge standing in (x, y), showing "west" or "east" by its
// end. A type without a post sprite gets an invisible post (no drawing, no
// body).
EntityID& CreateBridgePost(EntityID& out, bool westEnd, EntityID bridge, int type, int x, int y);
// One plank in cell (x, y), lowered by sag pixels (raised when negative).
// Nothing for a type without plank sprites.
EntityID& CreateBridgePlank(EntityID& out, int sag, EntityID bridge, int type, int x, int y);

}  // namespace tq
