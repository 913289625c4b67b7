// names.bin (NameGenerator::read). A damaged file either fails whole,
// storing nothing, or gives groups within the format's limits; names never
// run past their 32 bytes, and every region kind is named from what was read.

#include <memory>
#include <sstream>
#include <string>

#include "fuzz/harness/fuzz.h"
#include "tq/common/random/random.h"
#include "tq/game/names/namegenerator.h"
#include "tq/world/region.h"

namespace tq::fuzz {

namespace {

class NamesDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  int unitInputs() const override { return 200; }

  std::vector<Seed> seeds() override {
    // The first groups are where counts and tags sit closest together.
    return {{"built names.bin", ReadFile(PackageFolder() + NameGenerator::kFileName), 4096, 0}};
  }

  std::string run(const Input& input) override {
    NameGenerator names;
    std::istringstream in(input.bytes);
    const bool read = names.read(in);
    if (!read) {
      for (const NameGroup& group : names.mGroups) {
        if (!group.empty()) return "a failed read stored groups";
      }
      if (input.bytes == input.seed->bytes) return "the built names.bin did not read";
      return {};
    }
    for (int g = 0; g < NameGenerator::kGroupCount; ++g) {
      const NameGroup& group = names.mGroups[static_cast<std::size_t>(g)];
      if (group.size() >= 20) return "a group with 20 lists or more";
      for (std::size_t l = 0; l < group.size(); ++l) {
        if (group[l].candidates.size() >= 10000) return "a list with 10000 names or more";
        if (group[l].usesNpc != ((g == 2 || g == 3) && l == 2)) return "the <NPC> flag on the wrong list";
        for (const NameCandidate& candidate : group[l].candidates) {
          if (candidate.text().size() > 32) return "a name ran past its 32 bytes";
        }
      }
    }
    // Every region kind once, with and without a named NPC.
    names.mLoaded = true;
    Random random(static_cast<std::uint32_t>(input.index) + 1);
    for (int type = 0; type <= 29; ++type) {
      for (const int custom : {0, 2, 6, 36, 38, 40, 64, 73, 90}) {
        Region region;
        region.type = static_cast<RegionType>(type);
        region.attributes.customRegionType = static_cast<CustomRegionType>(custom);
        region.attributes.snowing = custom % 4 == 0;
        if (custom % 3 == 0) {
          RegionNPC npc;
          npc.kind = 16;
          npc.setName("Mira");
          region.npcs.push_back(npc);
        }
        names.generateName(region, random);
      }
    }
    return {};
  }
};

}  // namespace

std::unique_ptr<Driver> MakeNamesDriver() { return std::make_unique<NamesDriver>(); }

}  // namespace tq::fuzz
