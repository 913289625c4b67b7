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
  Human = 16,     // a named human character
  Humanoid = 32,  // a humanoid creature of the spawn sets
};

struct MobSpawnRequest {
  int seed = 0;  // 0: the spawner draws one
  MobType type = MobType::Mob;
  int variant = 0;  // 8, 11, 12, 13: the special talking characters
  ResourceID mob;
  bool flagA = true;
  double x = 0.0;
  double y = 0.0;
  bool untracked = false;  // not booked in the spawner's 16 by 16 cell areas
  bool flagB = false;
  bool spriteFlag = false;
  float areaWeight = -1.0f;  // below 0 counts as 0
  int areaKind = 0;
  bool flagC = true;
  bool flagD = true;
  vek::inlined_vector<ResourceID, 8> items;
  std::string name;  // empty: from the mob's table entry, or generated for humans
  HumanType humanType = HumanType::Custom;
  int valueE = 5;
  int valueF = 0;
  int valueG = 0;
  bool male = true;
  bool flagH = false;
  bool flagI = false;
  int role = 16;  // 32: the talking set-up
  int valueJ = 0;
  int valueK = 0;
  int valueL = 0;
  int nameSeed = 0;  // 0: the spawner draws one from 0 to 9999
  // Called once with the new entity and the spawner after the mob exists.
  std::function<void(Entity&, MobSpawner*)> onSpawned;
};

// Lists of requests: the growable form moves to the heap past 16 requests
// (what generators and spawn sets return); the fixed form refuses a 17th.
using MobSpawnRequestList = vek::inlined_vector<MobSpawnRequest, 16, true>;
using FixedMobSpawnRequestList = vek::inlined_vector<MobSpawnRequest, 16>;

}  // namespace tq
