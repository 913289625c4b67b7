// What humanoids carry and wear, by their mob and human type.

#include "tq/system/mobspawner.h"

namespace tq {

void MobSpawner::equipMob(Random& /*random*/, EntityID /*entity*/, int /*mobType*/, int /*humanType*/,
                          int /*culture*/, bool /*giveWeapon*/, bool /*giveClothes*/, bool /*nameEmpty*/) {}

}  // namespace tq
