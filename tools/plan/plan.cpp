#include "plan.h"

#include <cerrno>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <system_error>

#include "regiongen.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/game/game.h"

namespace velmora::plan {

namespace {

std::string Position(tq::RegionPosition position, int index) {
  std::string name = tq::RegionPositionToString(position);
  if (name.empty()) name = "RP(" + std::to_string(static_cast<int>(position)) + ")";
  return name + " " + std::to_string(index);
}

std::string Name(tq::ResourceID id) { return id == tq::ResourceID{} ? "-" : tq::GetResourceName(id); }

bool ParseNumber(const std::string& text, unsigned long long limit, unsigned long long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtoull(text.c_str(), &end, 0);
  return !text.empty() && text[0] != '-' && *end == '\0' && errno == 0 && value <= limit;
}

bool ParseMode(const std::string& text, tq::GameMode& mode) {
  if (text == "beta" || text == "1") {
    mode = tq::GameMode::Beta;
  } else if (text == "test" || text == "100") {
    mode = tq::GameMode::Test;
  } else {
    return false;
  }
  return true;
}

void DescribeRegion(std::ostream& out, const tq::Region& region) {
  out << "region " << region.i << "  " << tq::RegionTypeToString(region.type) << "  seed " << region.seed << "  \""
      << region.name << "\"\n";
  for (std::size_t k = 0; k < region.doors.size(); ++k) {
    const tq::RegionDoor& door = region.doors[k];
    out << "  door " << k << "  -> region " << door.toRegion << " door " << door.toRegionDoor << "  "
        << Position(door.position, door.positionIndex) << "  " << Name(door.wo) << " " << Name(door.woSprite);
    if (door.locked) out << "  locked by " << Name(door.key);
    out << "\n";
  }
  for (std::size_t k = 0; k < region.npcs.size(); ++k) {
    const tq::RegionNPC& npc = region.npcs[k];
    out << "  npc " << k << "  kind " << npc.kind << "  " << Position(npc.position, npc.positionIndex);
    if (npc.mob != tq::ResourceID{}) out << "  " << Name(npc.mob);
    if (npc.humanType != tq::HumanType::Normal) out << "  human " << static_cast<int>(npc.humanType);
    if (npc.category != 0) out << "  category " << npc.category;
    if (npc.recipeList != tq::RL_UNKNOWN) out << "  " << tq::RecipeListTypeToString(npc.recipeList);
    if (npc.role != 0) out << "  role " << npc.role;
    if (npc.hasName) out << "  \"" << npc.getName() << "\"";
    out << "\n";
  }
  for (std::size_t k = 0; k < region.wos.size(); ++k) {
    const tq::RegionWO& wo = region.wos[k];
    out << "  wo " << k << "  " << Name(wo.wo) << "  " << Position(wo.position, wo.positionIndex);
    if (wo.recipeList != tq::RL_UNKNOWN) out << "  " << tq::RecipeListTypeToString(wo.recipeList);
    if (wo.hasInventory) {
      out << "  holds";
      for (const int item : wo.inventory) {
        if (item >= 0 && item < static_cast<int>(region.items.size())) {
          out << " " << tq::DescribeRegionWOItem(region.items[static_cast<std::size_t>(item)]);
        }
      }
    }
    out << "\n";
  }
  for (std::size_t k = 0; k < region.features.size(); ++k) {
    const tq::RegionFeature& feature = region.features[k];
    out << "  feature " << k << "  type " << feature.type << "  " << Position(feature.position, feature.positionIndex);
    if (feature.templateId != tq::ResourceID{}) out << "  " << Name(feature.templateId);
    if (feature.type == 20) {
      out << "  " << tq::OreTypeToString(feature.oreType) << " frequency " << feature.oreFrequency;
    }
    if (feature.type == 16 || feature.type == 32) out << "  kind " << feature.subType;
    out << "\n";
  }
  for (const std::string& note : region.stringList) out << "  note " << note << "\n";
}

}  // namespace

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

std::string Percent(int part, int whole) {
  if (whole == 0) return "-";
  std::ostringstream out;
  out << std::fixed << std::setprecision(0) << 100.0 * part / whole << "%";
  return out.str();
}

SeedArguments ReadSeedArguments(const std::vector<std::string>& arguments) {
  SeedArguments read;
  if (arguments.size() == 1) {
    if (!read.seed.fromString(false, arguments[0])) read.error = "not a seed text the game reads: " + arguments[0];
    return read;
  }
  if (arguments.size() != 3) {
    read.error = "give a seed text, or a seed number, mode and character";
    return read;
  }
  unsigned long long number = 0;
  if (!ParseNumber(arguments[0], 0xFFFFFFFFull, number)) {
    read.error = "the seed must be a number from 0 to 4294967295";
    return read;
  }
  read.seed.number = static_cast<std::uint32_t>(number);
  if (!ParseMode(arguments[1], read.seed.mode)) {
    read.error = "the mode must be beta or test";
    return read;
  }
  if (!ParseNumber(arguments[2], 0xFFFFull, number)) {
    read.error = "the character must be a number from 0 to 65535";
    return read;
  }
  read.seed.character = static_cast<std::uint16_t>(number);
  return read;
}

std::vector<std::string> RegionSpecTexts(tq::PlannedGame& game) {
  std::vector<std::string> texts;
  for (tq::Region& region : game.regions) {
    tq::Dictionary spec;
    region.writeSpec(spec);
    texts.push_back(tq::JsonTools::SaveToString(&spec));
  }
  return texts;
}

std::uint64_t PlannedGameDigest(tq::PlannedGame& game) {
  std::uint64_t digest = regiongen::kFnvOffset;
  const std::vector<std::string> specs = RegionSpecTexts(game);
  for (std::size_t k = 0; k < specs.size(); ++k) {
    digest = regiongen::Fnv1a(digest, specs[k].data(), specs[k].size());
    for (const std::string& note : game.regions[k].stringList) {
      digest = regiongen::Fnv1a(digest, note.data(), note.size() + 1);  // with its terminator
    }
  }
  return digest;
}

std::string DescribePlannedGame(const tq::PlannedGame& game) {
  std::ostringstream out;
  out << "plan " << game.planName << "  regions " << game.regions.size() << "  start region "
      << game.startRegionIndex << "\n";
  for (const tq::Region& region : game.regions) DescribeRegion(out, region);
  for (const tq::RegionWOItem& item : game.giveToPlayerItems) {
    out << "given to the player  " << tq::DescribeRegionWOItem(item) << "\n";
  }
  return out.str();
}

std::string DescribeNewGame(const tq::GameSeed& seed, const tq::NewGamePlan& plan) {
  std::ostringstream out;
  out << "seed " << seed.toString() << "\n";
  out << "game " << plan.name << "  " << tq::GameModeName(seed.mode) << "  character " << seed.character
      << "  plan level " << static_cast<int>(seed.planLevel) << "  plan boost " << static_cast<int>(seed.planBoost)
      << "\n";
  out << DescribePlannedGame(plan.game);
  return out.str();
}

WrittenSpecs WriteRegionSpecs(tq::PlannedGame& game, const std::filesystem::path& folder) {
  WrittenSpecs written;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    written.error = "can't make " + folder.string() + ": " + error.message();
    return written;
  }
  for (tq::Region& region : game.regions) {
    tq::Dictionary spec;
    region.writeSpec(spec);
    const std::filesystem::path path = folder / ("region_" + std::to_string(region.i) + ".json");
    if (!tq::JsonTools::SaveToFile(&spec, path.c_str())) {
      written.error = "can't write " + path.string();
      return written;
    }
    written.paths.push_back(path);
  }
  return written;
}

}  // namespace velmora::plan
