#pragma once
// The world objects a whole forest generation reaches for once its caves
// have ground (doors, torches, wall mushrooms and crystals, the cave plants'
// objects) for the forest tests' packages; the door shows
// "sprite/wo/door_internal_cathedral", the others "sprite/t/small".

#include <string>

#include "generator/support/toolkit_fixture.h"

namespace tq::test {

inline void AddForestObjects(TestPackage& p) {
  p.add("wo", "wo/door_internal",
        R"({"name": "Door", "type": "idoor", "grounded": true, "requires_wall": true,
            "sprite": "sprite/wo/door_internal_cathedral"})");
  struct Small {
    const char* name;
    const char* attachment;
  };
  for (const Small& o : {Small{"wo/torch", "side"}, Small{"wo/moss_wall_mushrooms", "wall"},
                         Small{"wo/rock_wall_crystals", "wall"}, Small{"wo/stalactite", "hanging"},
                         Small{"wo/crystal_floor", nullptr}, Small{"wo/crystal_roof", "hanging"},
                         Small{"wo/crystal_side", "side"}, Small{"wo/glow_wyrm", "hanging"},
                         Small{"wo/plant_bluecap_side", "side"}, Small{"wo/plant_cave_side", "side"}}) {
    const std::string attachment = o.attachment != nullptr ? std::string(R"(, "att": ")") + o.attachment + "\"" : "";
    p.add("wo", o.name, std::string(R"({"name": ")") + o.name + "\"" + attachment + R"(, "sprite": "sprite/t/small"})");
  }
}

}  // namespace tq::test
