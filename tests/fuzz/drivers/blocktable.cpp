// The block table (the block tool's ReadBlockTable over content/blocks/
// blocks.csv): the package's table and the reproducers below. A table is
// taken whole or refused with a message naming the file and line; what is
// taken is a table the game's block loader starts with (one row per key, every
// "same_as" a row of its layer, keys a resource reference holds, health a
// finite number above 0, drops the game can mean).

#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "blockcontent.h"
#include "fuzz/harness/fuzz.h"

namespace tq::fuzz {

namespace {

constexpr const char* kHeader =
    "layer,key,name,collision,geometry,same_as,health,mining,level,drop,light,flammable,cover,porous,soil,"
    "foundation,natural,render,sfx,particle,sprite,variants,colour,texture,flags\n";

// A block row with the key, parent, health and flags given.
std::string Row(const std::string& layer, const std::string& key, const std::string& sameAs = "-",
                const std::string& health = "8", const std::string& flags = "-") {
  return layer + "," + key + "," + key + " block,FULL,FULL," + sameAs + "," + health +
         ",ORE,1,self,OPAQUE,n,n,-,ROCK,NORMAL,NORMAL,-,SOLIDSTONE,STONE,SIMPLE,1,#808080,noise," + flags + "\n";
}

std::string Table(const std::string& rows) { return kHeader + Row("block", "STONE") + Row("wall", "STONE_WALL") + rows; }

// Tables the tool wrote and the game then ended on at start, or read as
// something else (a nan health written as null, a second item replacing the
// first but keeping its count).
std::vector<std::pair<std::string, std::string>> Reproducers() {
  return {
      {"two rows with one key", Table(Row("block", "STONE"))},
      {"two keys of one resource name", Table(Row("block", "Stone"))},
      {"a wall with a block's key", Table(Row("wall", "STONE"))},
      {"same_as naming no row", Table(Row("block", "COBBLE", "GRAVEL"))},
      {"same_as naming a row of the other layer", Table(Row("block", "COBBLE", "STONE_WALL"))},
      {"a key with a control byte", Table(Row("block", std::string("CO\x01") + "BBLE"))},
      {"a key with a blank", Table(Row("block", "CO BBLE"))},
      {"health nan", Table(Row("block", "COBBLE", "-", "nan"))},
      {"health inf", Table(Row("block", "COBBLE", "-", "inf"))},
      {"health -1", Table(Row("block", "COBBLE", "-", "-1"))},
      {"health 0", Table(Row("block", "COBBLE", "-", "0"))},
      {"health with text after it", Table(Row("block", "COBBLE", "-", "5x"))},
      {"two item flags", Table(Row("block", "COBBLE", "-", "8", "item:stone_raw:2:0.5:proper item:coal"))},
  };
}

std::string Sound(const std::vector<velmora::blocks::BlockRow>& rows) {
  std::map<std::string, bool> layers;  // resource name -> wall
  int counts[2] = {0, 0};
  for (const velmora::blocks::BlockRow& r : rows) {
    if (!layers.emplace(velmora::blocks::ResourceName(r.key), r.wall).second) return "two rows of key " + r.key;
    if (++counts[r.wall ? 1 : 0] >= 1024) return "a layer of 1024 rows";
    for (const char c : r.key) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '/') return "a key no reference holds";
    }
    if (!std::isfinite(r.health) || !(r.health > 0.0)) return "a health of " + std::to_string(r.health);
    if (!r.dropItem.empty() && (r.dropItemCount < 1 || r.dropItemCount > 99 ||
                                !(r.dropItemChance > 0.0 && r.dropItemChance <= 1.0))) {
      return "a drop the game cannot mean";
    }
  }
  for (const velmora::blocks::BlockRow& r : rows) {
    if (r.sameAs.empty()) continue;
    const auto it = layers.find(velmora::blocks::ResourceName(r.sameAs));
    if (it == layers.end() || it->second != r.wall) return "a same_as naming no row of its layer";
  }
  return {};
}

class BlockTableDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  bool mayBeFatal() const override { return false; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    std::vector<Seed> seeds = {{"blocks.csv", ReadFile(VELMORA_BLOCK_TABLE), 0, 0},
                               {"a small table", Table(Row("block", "COBBLE", "STONE", "2.5", "item:stone_raw:3:0.25")), 0, 0}};
    for (auto& [name, text] : Reproducers()) seeds.push_back({"reproducer: " + name, text, 0, kReproducerTag});
    return seeds;
  }

  std::string run(const Input& input) override {
    const std::string path = ScratchFolder() + "/fuzz.csv";
    WriteFile(path, input.bytes);
    std::vector<velmora::blocks::BlockRow> rows;
    std::string error;
    const bool taken = velmora::blocks::ReadBlockTable(path, rows, error);
    if (input.bytes == input.seed->bytes) {
      if (input.seed->tag == kReproducerTag && taken) return "the reproducer was taken";
      if (input.seed->tag != kReproducerTag && !taken) return "an undamaged table was refused: " + error;
    }
    if (!taken) {
      if (error.rfind(path + ":", 0) != 0) return "the fault names no file and line: " + error;
      return {};
    }
    return Sound(rows);
  }
};

}  // namespace

std::unique_ptr<Driver> MakeBlockTableDriver() { return std::make_unique<BlockTableDriver>(); }

}  // namespace tq::fuzz
