#pragma once
// The one record with which generators, spawn sets, the region editor and
// code that wants a mob at once ask the mob spawner for one mob. A request is
// a value: copies carry their own item list, name and callback.

#include <cstdint>
#include <functional>
#include <string>

#include "tq/common/gametypes.h"
#include "tq/common/strongalias.h"
#include "vek/inlined_vector.h"

namespace tq {

class Entity;
class MobSpawner;

// The kind of mob a request asks for; the spawner creates nothing for any
// other value.
enum class MobType : std::int32_t {
  Mob = 8,        // a creature built from its mob type
  Human = 16,     // a villager: a named human character
  Humanoid = 32,  // a humanoid creature of the spawn sets
};

struct MobSpawnRequest {
  // Defined in mobspawnrequest.cpp: inline, the record's lists and texts were set up and
  // copied again in every file that makes one.
  MobSpawnRequest();
  MobSpawnRequest(const MobSpawnRequest&);
  MobSpawnRequest(MobSpawnRequest&&);
  MobSpawnRequest& operator=(const MobSpawnRequest&);
  MobSpawnRequest& operator=(MobSpawnRequest&&);
  ~MobSpawnRequest();

  int seed = 0;  // 0: the spawner draws one
  MobType type = MobType::Mob;
  int variant = 0;  // the NPC kind; 8, 11, 12, 13: the special talking characters
  ResourceID mob;
  bool autoPosition = true;  // the spawner looks for a place in the request's sub-chunk
  double x = 0.0;
  double y = 0.0;
  bool untracked = false;  // persistent: not booked in the spawner's 16 by 16 cell areas
  bool freeUnlessFirst = false;
  bool spriteFlag = false;   // pops in
  float areaWeight = -1.0f;  // the cost; below 0: the mob type's own
  int areaKind = 0;          // the spawn category; 0: the mob type's bank
  bool giveWeapon = true;
  bool giveClothes = true;
  vek::inlined_vector<ResourceID, 8> items;  // special items
  std::string name;  // empty: from the mob's table entry, or generated for humans
  // Humanoids.
  HumanType humanType = HumanType::Custom;
  int look = 5;
  std::uint32_t colourA = 0;
  std::uint32_t colourB = 0;
  bool male = true;
  bool guard = false;
  bool guardStill = false;
  int role = 16;  // the interaction; 32: the talking set-up (trade)
  int culture = 0;
  int dialogueIndex = 0;
  int recipeList = 0;
  int nameSeed = 0;  // 0: the spawner draws one from 0 to 9999
  // Called once with the new entity and the spawner after the mob exists.
  std::function<void(Entity&, MobSpawner*)> onSpawned;
};

// Lists of requests: the growable form moves to the heap past 16 requests
// (what generators and spawn sets return); the fixed form refuses a 17th.
using MobSpawnRequestList = vek::inlined_vector<MobSpawnRequest, 16, true>;
using FixedMobSpawnRequestList = vek::inlined_vector<MobSpawnRequest, 16>;

}  // namespace tq

// Compiled once, in mobspawnrequest.cpp: the lists' virtual operations were
// otherwise compiled again in every generator and spawner file.
extern template class vek::inlined_vector<tq::ResourceID, 8>;
extern template class vek::inlined_vector<tq::MobSpawnRequest, 16, true>;
extern template class vek::inlined_vector<tq::MobSpawnRequest, 16>;
