#include "tq/game/plans/plandiagram.h"

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/stringtools.h"
#include "tq/game/items/itemfactory.h"
#include "tq/game/items/itemmanager.h"
#include "tq/platform/atomicfile.h"
#include "tq/system/mobs/mobmanager.h"
#include "tq/system/resources/womanager.h"
#include "tq/world/blockmanager.h"
#include "tq/world/regiontype.h"

namespace tq {

namespace {

// The page up to the data: the diagram library, the seeded random script,
// the diagram's div and the start of the script the data belongs to.
const char* const kPageHead = R"(
<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>Planned game</title>
<script src="go.js"></script>
<script src="seedrandom.min.js"></script>
</head>
<body>
<div id="diagram" style="width:800px; height:800px; background-color: #aaa;"></div>
<script>
Math.seedrandom(1234);
var $ = go.GraphObject.make;
var model = $(go.GraphLinksModel);
var forestColour = "#afa";
var areaColour = "#ccc";
	// DATA
)";

// The diagram over the model, its templates and the resize handler.
const char* const kPageTail = R"(// END DATA
var diagram = $(go.Diagram, "diagram", {
  initialAutoScale: go.Diagram.Uniform,
  initialContentAlignment: go.Spot.Center,
  contentAlignment: go.Spot.Center,
  allowCopy: false,
  allowDelete: false,
  "undoManager.isEnabled": true,
  layout: $(go.ForceDirectedLayout, { maxIterations: 200, defaultSpringLength: 20, defaultElectricalCharge: 100 })
});
diagram.model = model;
var itemTemplate = $(go.Panel,
  $(go.TextBlock, { font: "bold 14px sans-serif", stroke: "#333333" }, new go.Binding("text", "name")));
diagram.groupTemplate = $(go.Group, "Vertical",
  $(go.TextBlock, { font: "bold 12pt sans-serif" }, new go.Binding("text", "key")),
  $(go.Panel, "Auto",
    $(go.Shape, "RoundedRectangle", { fill: "#ddd", strokeWidth: 0 }),
    $(go.Placeholder, { padding: 5 })));
diagram.linkTemplate = $(go.Link, { relinkableFrom: false, relinkableTo: false, toShortLength: 3 },
  $(go.Shape, { strokeWidth: 1 }, new go.Binding("stroke", "color")));
diagram.nodeTemplate = $(go.Node, "Auto", { locationSpot: go.Spot.Center },
  $(go.Shape, "RoundedRectangle", { strokeWidth: 0 }, new go.Binding("fill", "color")),
  $(go.Panel, "Table",
    $(go.TextBlock, { row: 0, font: "bold 16px sans-serif" }, new go.Binding("text", "name")),
    $(go.TextBlock, { row: 1, font: "bold 16px sans-serif", stroke: "#666" }, new go.Binding("text", "kind")),
    $(go.Panel, "Vertical", { row: 2, itemTemplate: itemTemplate }, new go.Binding("itemArray", "items"))));
var resizePending = false;
window.addEventListener("resize", function() {
  if (resizePending) return;
  resizePending = true;
  setTimeout(function() {
    resizePending = false;
    var div = document.getElementById("diagram");
    div.style.width = document.documentElement.clientWidth + "px";
    div.style.height = document.documentElement.clientHeight + "px";
    diagram.requestUpdate();
  }, 66);
});
</script>
</body>
</html>
)";

// A value inside a quoted script string: quotes, backslashes and line breaks
// would end or break the string.
std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Quoted(const std::string& text) { return "\"" + Escaped(text) + "\""; }

struct Filter {
  std::optional<std::regex> include;
  std::optional<std::regex> exclude;

  bool passes(const std::string& text) const {
    return (!include || std::regex_search(text, *include)) && (!exclude || !std::regex_search(text, *exclude));
  }
};

// One region's box items as they are written.
class Items {
 public:
  Items(const Filter& filter, std::string& out) : mFilter(filter), mOut(out) {}

  void add(const std::string& text) {
    if (mFilter.passes(text)) mOut += "{\"name\": " + Quoted(text) + "},";
  }

 private:
  const Filter& mFilter;
  std::string& mOut;
};

const char* MoonName(int moon) {
  switch (moon) {
    case 1: return "none";
    case 8: return "pale";
    case 9: return "giant";
    case 10: return "skull";
    case 11: return "ice";
    case 12: return "sand";
    case 13: return "sanguine";
    case 14: return "water";
    case 15: return "treasure";
    case 16: return "rock";
    case 17: return "frog";
    case 18: return "fire";
    default: return "unknown";
  }
}

std::string MobName(ResourceID mob) {
  const MobInfo* info = MOB_INFO(mob);
  return info != nullptr ? info->name : GetResourceName(mob);
}

std::string HumanName(HumanType type) {
  const char* name = FindHumanTypeName(type);
  return name != nullptr ? name : "UNKNOWN";
}

std::string Counted(std::string text, int count) {
  if (count > 1) text += " (x" + std::to_string(count) + ")";
  return text;
}

const char* HouseText(int houseType) {
  switch (houseType) {
    case 0: return "house: unknown";
    case 1: return "house";
    case 3: return "house: blacksmith";
    case 4: return "house: other";
    case 10: return "house: merchant";
    case 20: return "house: flowerbed";
    default: return nullptr;
  }
}

std::string OreText(const RegionFeature& feature) {
  static const char* const kOres[] = {"none",     "iron ore", "gold ore",  "coal",
                                      "silver ore", "jade ore", "salt ore", "sugar ore"};
  static const char* const kFrequencies[] = {"", " (very common)", " (common)", " (less common)", " (rare)",
                                             " (very rare)"};
  std::string text = feature.oreType >= 0 && feature.oreType < 8
                         ? std::string("ore: ") + kOres[feature.oreType]
                         : "ore: unknown " + std::to_string(feature.oreType);
  if (feature.oreFrequency >= 1 && feature.oreFrequency <= 5) text += kFrequencies[feature.oreFrequency];
  if (feature.position != RegionPosition::Standard) text += " " + RegionPositionToString(feature.position);
  return text;
}

// Empty for the features the diagram leaves out.
std::string FeatureText(const RegionFeature& feature) {
  switch (feature.type) {
    case 0: case 2: case 3: case 140: case 141: case 143: case 144: case 256: case 286: case 320:
      return {};
    case 1: {
      const char* text = HouseText(feature.houseType);
      return text != nullptr ? text : std::string();
    }
    case 16:
      if (feature.subType == 0) return "trees";
      if (feature.subType == 8) return "trees (ironoak)";
      return "trees (type: " + std::to_string(feature.subType) + ")";
    case 20: return OreText(feature);
    case 24: return "obstruction";
    case 32: return "bone";
    case 64: return "surface cave";
    case 65: return "cove";
    case 66: return "ruins";
    case 67: return "hive: " + GetBlockInfo(feature.hiveBlock, true).name;
    case 68: return "cave";
    case 128: return "tower";
    case 142: return "room: blacksmith";
    case 321: return "room: treasure";
    case 322: return "room: merchant";
    default: return "unknown " + std::to_string(feature.type);
  }
}

// The NPCs one by one, then the creatures and humans counted instead.
void AddNPCs(const Region& region, Items& items) {
  std::map<ResourceID, int> mobs;
  std::map<HumanType, int> humans;
  for (const RegionNPC& npc : region.npcs) {
    std::string text;
    if (npc.kind == 8) {
      if (!npc.hasName) {
        ++mobs[npc.mob];
        continue;
      }
      text = "mob: " + MobName(npc.mob);
    } else if (npc.kind == 16) {
      if (npc.mobType != 32) {
        if (!npc.hasName) continue;
        text = "npc:";
      } else {
        const std::string list = RecipeListTypeToString(npc.recipeList);
        text = "npc: " + TitleCase(list.size() > 3 ? list.substr(3) : std::string());
      }
    } else if (npc.kind == 32) {
      if (!npc.hasName && npc.guard == 0) {
        ++humans[npc.humanType];
        continue;
      }
      text = "hum: " + HumanName(npc.humanType);
    } else {
      text = "mob: Unknown";
    }
    // The quotes come out as \" in the page, like any quote of a value.
    if (npc.hasName) text += " \"" + npc.getName() + "\"";
    if (npc.guard == 1) text += " [guard " + std::to_string(npc.positionIndex) + "]";
    if (npc.guard == 2) text += " [guard+ " + std::to_string(npc.positionIndex) + "]";
    items.add(text);
  }
  for (const auto& [mob, count] : mobs) items.add(Counted("mob: " + MobName(mob), count));
  for (const auto& [human, count] : humans) items.add(Counted("hum: " + HumanName(human), count));
}

std::string InventoryEntry(const RegionWOItem& item, Random& random) {
  std::string entry;
  if (item.kind == 2) {
    const ItemInfo* info = GetItemInfo(item.item);
    const std::string base = info != nullptr ? info->name : GetResourceName(item.item);
    std::vector<ItemAspect> aspects;
    for (const int aspect : item.aspects) {
      if (aspect != 0) aspects.push_back(static_cast<ItemAspect>(aspect));
    }
    entry = aspects.empty() ? base : "*" + GenerateItemName(aspects, random, base);
  } else if (item.kind == 1) {
    entry = GetBlockInfo(item.block, item.layer == 0).name;
  } else {
    return DescribeRegionWOItem(item);
  }
  return Counted(entry, item.count);
}

// The contents as lines of a few entries, each line ended once it passes 30
// characters.
void AddInventory(const Region& region, const RegionWO& wo, Items& items, Random& random) {
  std::string line = "| ";
  for (const int index : wo.inventory) {
    if (index < 0 || index >= static_cast<int>(region.items.size())) continue;
    line += InventoryEntry(region.items[static_cast<std::size_t>(index)], random) + ", ";
    if (line.size() > 30) {
      items.add(line);
      line = "| ";
    }
  }
  if (line.size() > 3) items.add(line);
}

void AddWorldObjects(const Region& region, Items& items, Random& random) {
  for (const RegionWO& wo : region.wos) {
    if (wo.attachment == 2) {
      const WOInfo* info = FindWOInfo(wo.wo);
      const std::string name = info != nullptr ? info->name : GetResourceName(wo.wo);
      items.add((info != nullptr && info->type == WOType::Chest ? "$ " : "# ") + name);
    } else {
      items.add("wo");
    }
    if (wo.hasInventory) AddInventory(region, wo, items, random);
  }
}

void AddMobSets(const RegionAttributes& a, Items& items) {
  const std::pair<const char*, int> sets[] = {
      {"common", a.commonMobSet},
      {"primary", a.primaryMobSet},
      {"secondary", a.secondaryMobSet},
      {"forest cave", a.forestMobSets[3]},
      {"forest hive", a.forestMobSets[4]},
      {"forest pond", a.forestMobSets[2]},
      {"forest surface", a.forestMobSets[0]},
      {"forest under", a.forestMobSets[1]},
      {"mountain castle", a.mountainMobSets[3]},
      {"mountain lower", a.mountainMobSets[1]},
      {"mountain upper", a.mountainMobSets[2]},
      {"mountain lower", a.mountainMobSets[5]},
      {"mountain upper", a.mountainMobSets[4]},
      {"mountain surface", a.mountainMobSets[0]},
  };
  const std::map<int, std::string>& names = MobSpawnSetNames();
  for (const auto& [label, set] : sets) {
    if (set == 1) continue;
    const auto name = names.find(set);
    items.add(std::string("mobset: ") + label + ": " + (name != names.end() ? name->second : "UNKNOWN"));
  }
}

void AddRegionItems(const std::vector<Region>& regions, const Region& region, Items& items, Random& random) {
  items.add(std::string("moon: ") + MoonName(region.moonType));
  for (std::size_t j = 0; j < region.doors.size(); ++j) {
    const RegionDoor& door = region.doors[j];
    const bool known = door.toRegion >= 0 && door.toRegion < static_cast<int>(regions.size());
    items.add(std::string("door") + (door.locked ? " (locked)" : "") + " [" + std::to_string(j) +
              "]: " + (known ? regions[static_cast<std::size_t>(door.toRegion)].name : "?") + ": " +
              RegionPositionToString(door.position));
  }
  for (const std::string& note : region.stringList) items.add("note: * " + note);

  const RegionAttributes& attributes = region.attributes;
  if (attributes.snowing) items.add("att: snowing");
  if (attributes.flooded) items.add("att: flooded");
  if (attributes.skyBow == 1) items.add("att: rainbow");
  if (attributes.skyBow == 2) items.add("att: arc");

  std::vector<const RegionFeature*> features;
  for (const RegionFeature& feature : region.features) features.push_back(&feature);
  std::stable_sort(features.begin(), features.end(),
                   [](const RegionFeature* a, const RegionFeature* b) { return a->type < b->type; });
  for (const RegionFeature* feature : features) {
    const std::string text = FeatureText(*feature);
    if (!text.empty()) items.add(text);
  }

  AddNPCs(region, items);
  AddWorldObjects(region, items, random);
  AddMobSets(attributes, items);
}

std::string Page(const std::vector<Region>& regions, const Filter& filter) {
  // Item names with aspects draw their affixes; a fixed seed keeps the page
  // the same for the same game.
  Random random(1234);
  std::string page = kPageHead;
  page += "model.nodeDataArray = [\n";
  for (std::size_t k = 0; k < regions.size(); ++k) {
    const Region& region = regions[k];
    const std::string kind = RegionTypeToString(region.type);
    page += "{ key: \"" + std::to_string(k) + "\", name: " +
            Quoted(region.name + " (" + std::to_string(region.i) + ")") + ", color: areaColour, ";
    page += "kind: " + Quoted(kind) + ", ";
    // The later kind is the one shown.
    const CustomRegionType custom = region.attributes.customRegionType;
    page += "kind: " +
            Quoted(custom != CustomRegionType::Unknown ? kind + ": " + CustomRegionTypeToString(custom) : kind) +
            ", ";
    page += "items: [\n";
    Items items(filter, page);
    AddRegionItems(regions, region, items, random);
    page += "]}, \n";
  }
  page += "];\nmodel.linkDataArray = [\n";
  for (std::size_t i = 0; i < regions.size(); ++i) {
    for (const RegionDoor& door : regions[i].doors) {
      // Each pair once, from its lower end.
      if (door.toRegion > static_cast<int>(i)) {
        page += "{ from: \"" + std::to_string(i) + "\", to : \"" + std::to_string(door.toRegion) + "\" },\n";
      }
    }
  }
  page += "];\n";
  page += kPageTail;
  return page;
}

}  // namespace

void WritePlanDiagram(PlanDiagramOptions options, const std::vector<Region>& regions) {
  Filter filter;
  try {
    if (!options.include.empty()) filter.include.emplace(options.include, std::regex::ECMAScript);
    if (!options.exclude.empty()) filter.exclude.emplace(options.exclude, std::regex::ECMAScript);
  } catch (const std::regex_error& error) {
    TQ_LOG(WARN) << "Plan diagram " << options.path << " not written: bad pattern (include \"" << options.include
                 << "\", exclude \"" << options.exclude << "\"): " << error.what();
    return;
  }

  std::string error;
  if (!platform::WriteFileAtomically(options.path, Page(regions, filter), &error)) {
    TQ_LOG(WARN) << "Couldn't write " << options.path << ": " << error;
  }
  TQ_LOG(INFO) << "Wrote world to " << options.path;
  TQ_LOG(INFO) << "Include: " << options.include;
  TQ_LOG(INFO) << "Exclude: " << options.exclude;
}

}  // namespace tq
