// Region spec blobs (Region::readSpec): each base64 member of a written spec
// damaged in turn. Fixed text fields always end inside their capacity.

#include <stdexcept>

#include "fuzz/harness/fuzz.h"
#include "tq/common/data/archive.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/log.h"
#include "tq/common/data/resourceid.h"
#include "tq/world/region.h"

namespace tq::fuzz {

namespace {

constexpr const char* kKeys[] = {"_block_database", "_door_data",  "_npc_data", "_wo_data",    "_item_data",
                                 "_feature_data",   "_attributes", "_tags",     "_checkpoints"};

Region SpecRegion() {
  Region region;
  region.seed = 123456789u;
  region.type = RegionType::Town;
  RegionDoor door;
  door.toRegion = 1;
  door.locked = true;
  region.doors = {door, door};
  RegionNPC npc;
  npc.setName("Mira");
  region.npcs = {npc, npc};
  RegionWO wo;
  wo.setName("Sign text");
  region.addWOItem(wo, RegionWOItem(GetResourceID("item/key_iron"), 2), 4);
  region.addWOItem(wo, RegionWOItem(static_cast<std::uint16_t>(214)), 5);
  region.wos = {wo};
  RegionFeature obstruction;
  obstruction.type = 24;
  region.features = {obstruction, RegionFeature()};
  region.tags = {Tag::mining(5, 2), Tag::itemTag(GetResourceID("item/key_gold"), "Gold Key")};
  region.checkpoints.resize(2);
  return region;
}

class RegionSpecDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  int unitInputs() const override { return 300; }

  std::vector<Seed> seeds() override {
    Region written = SpecRegion();
    written.writeSpec(mSpec);
    std::vector<Seed> seeds;
    for (int k = 0; k < static_cast<int>(std::size(kKeys)); ++k) {
      seeds.push_back({std::string("spec member ") + kKeys[k],
                       Base64Decode(mSpec.get<std::string>(kKeys[k], std::string())), 0, k});
    }
    return seeds;
  }

  std::string run(const Input& input) override {
    const char* key = kKeys[input.seed->tag];
    Dictionary corrupt;
    corrupt.merge(mSpec);
    corrupt.set(key, Base64Encode(input.bytes));
    const ScopedArchiveErrorsAreFatal errors(input.index % 3 == 0);
    Region region;
    try {
      region.readSpec(corrupt);
    } catch (const std::runtime_error&) {
      // An unknown mining code stops the read every time, even after a
      // first FATAL; anything else after it must not throw.
      if (!gFatalRaised || RecentLog().find("Unknown MiningType") == std::string::npos) throw;
    }
    for (const RegionNPC& npc : region.npcs) {
      if (npc.name[kRegionTextSize - 1] != '\0') return "an NPC name runs past its field";
    }
    for (const RegionWO& wo : region.wos) {
      if (wo.name[kRegionTextSize - 1] != '\0') return "a world-object name runs past its field";
    }
    for (const Tag& tag : region.tags) {
      if (tag.tagText[Tag::kTextSize - 1] != '\0') return "a tag text runs past its field";
    }
    return {};
  }

 private:
  Dictionary mSpec;
};

}  // namespace

std::unique_ptr<Driver> MakeRegionSpecDriver() { return std::make_unique<RegionSpecDriver>(); }

}  // namespace tq::fuzz
