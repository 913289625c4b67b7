#include "tq/game/plans/planfile_json.h"

#include <json/json.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/game/plans/gameplan.h"
#include "tq/system/resources/templatewriter.h"

namespace tq {

namespace {

// ---------------------------------------------------------------------------
// Names of the enumerations, both ways. Built once (thread-safe static
// initialisation) from the game's own printers, and only read afterwards.

class EnumNames {
 public:
  EnumNames() = default;
  // A copy's views would point into the original; a move keeps the nodes.
  EnumNames(const EnumNames&) = delete;
  EnumNames(EnumNames&&) = default;

  void add(int value, std::string name) {
    // The map's nodes keep their place, so the views stay valid.
    const std::string& kept = mNames.emplace(value, std::move(name)).first->second;
    mValues.emplace(kept, value);
  }
  bool find(std::string_view name, int& value) const {
    const auto it = mValues.find(name);
    if (it == mValues.end()) return false;
    value = it->second;
    return true;
  }
  const std::string* name(int value) const {
    const auto it = mNames.find(value);
    return it == mNames.end() ? nullptr : &it->second;
  }

 private:
  std::map<int, std::string> mNames;
  std::unordered_map<std::string_view, int> mValues;
};

// The names of an enumeration's values first to last, by its printer.
template <class Enum, class Name>
EnumNames RangeNames(Enum first, Enum last, Name name) {
  EnumNames n;
  for (int v = static_cast<int>(first); v <= static_cast<int>(last); ++v) n.add(v, name(static_cast<Enum>(v)));
  return n;
}

const EnumNames& RegionTypeNames() {
  static const EnumNames names = RangeNames(RegionType::GenericStart, RegionType::Test2, [](auto v) { return RegionTypeToString(v); });
  return names;
}

const EnumNames& SituationTypeNames() {
  static const EnumNames names = [] {
    EnumNames n;
    for (int v = ST_STANDARD; v <= ST_MOUNTAIN_CASTLE; ++v) {
      if (v != ST_FOREST_CAVE) n.add(v, SituationTypeName(v));
    }
    n.add(ST_FOREST_CAVE, "ST_FOREST_CAVE");  // the printer has no name for it
    return n;
  }();
  return names;
}

const EnumNames& FeatureTypeNames() {
  static const EnumNames names = RangeNames(PlanFeatureType::RegionFeature, PlanFeatureType::Moonstone, [](auto v) { return PlanFeatureTypeName(v); });
  return names;
}

const EnumNames& PositionNames() {
  static const EnumNames names = [] {
    EnumNames n;
    // The printer knows the listed positions and gives nothing for the rest.
    for (int v = 0; v <= static_cast<int>(RegionPosition::TestOuterRight); ++v) {
      std::string name = RegionPositionToString(v);
      if (!name.empty()) n.add(v, std::move(name));
    }
    return n;
  }();
  return names;
}

const EnumNames& OreTypeNames() {
  static const EnumNames names = [] {
    EnumNames n;
    for (int v = 0; v <= 8; ++v) n.add(v, OreTypeToString(v));
    return n;
  }();
  return names;
}

const EnumNames& RecipeListNames() {
  static const EnumNames names = [] {
    EnumNames n;
    for (const RecipeListName& entry : gRecipeListNames) n.add(entry.value, entry.name);
    return n;
  }();
  return names;
}

const EnumNames& MiningTypeNames() {
  static const EnumNames names = RangeNames(MiningType::None, MiningType::Smash, [](auto v) { return MiningTypeToString(v); });
  return names;
}

const EnumNames& DamageTypeNames() {
  static const EnumNames names = RangeNames(DamageType::Normal, DamageType::Rust, [](auto v) { return DamageTypeToString(v); });
  return names;
}

const EnumNames& MoonstoneNames() {
  static const EnumNames names = RangeNames(MoonstoneType::Pale, MoonstoneType::Pyre, [](auto v) { return MoonstoneTypeToString(v); });
  return names;
}

const EnumNames& TagKindNames() {
  static const EnumNames names = [] {
    EnumNames n;
    n.add(0, "General");
    n.add(1, "Mining");
    n.add(2, "Damage");
    n.add(3, "Item");
    return n;
  }();
  return names;
}

// ---------------------------------------------------------------------------
// Reading. Each object's members are walked once, in the JSON library's
// order; the place of a value ("situations[3].features[1].door.wo") is put
// together only when something fails.

struct Where {
  const Where* parent = nullptr;
  const char* key = nullptr;  // a member, or null for an array element
  int index = 0;

  std::string text() const {
    if (parent == nullptr && key == nullptr) return {};  // the file's object itself
    std::string out = parent != nullptr ? parent->text() : std::string();
    if (key != nullptr) {
      if (!out.empty()) out += '.';
      out += key;
    } else {
      out += "[" + std::to_string(index) + "]";
    }
    return out;
  }
};

// A member's name; the JSON library ends it with a zero.
const char* MemberName(const Json::ValueConstIterator& it) {
  const char* end = nullptr;
  return it.memberName(&end);
}

// The position of the name in the list, or -1.
template <std::size_t N>
int FieldOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

class Reader {
 public:
  explicit Reader(std::string& error) : mError(error) {}

  bool fail(const Where& where, const std::string& why) {
    const std::string place = where.text();
    mError = place.empty() ? why : place + ": " + why;
    return false;
  }
  bool unknown(const Where& where, const char* name) {
    return fail(where, "unknown field \"" + std::string(name) + "\"");
  }

  template <class T>
  bool integer(const Json::Value& value, const Where& at, T& out) {
    if (!value.isInt64()) return fail(at, "not an integer");
    const std::int64_t v = value.asInt64();
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
      return fail(at, "out of range");
    }
    out = static_cast<T>(v);
    return true;
  }

  bool boolean(const Json::Value& value, const Where& at, bool& out) {
    if (!value.isBool()) return fail(at, "not true or false");
    out = value.asBool();
    return true;
  }

  bool real(const Json::Value& value, const Where& at, double& out) {
    if (!value.isNumeric()) return fail(at, "not a number");
    out = value.asDouble();
    return true;
  }

  bool text(const Json::Value& value, const Where& at, std::string& out) {
    std::string_view read;
    if (!view(value, at, read)) return false;
    out = read;
    return true;
  }

  // The text of a string value, without a copy. The JSON library takes any
  // bytes but writes those that are not UTF-8 as other characters, so such a
  // text would not be the same once written.
  bool view(const Json::Value& value, const Where& at, std::string_view& out) {
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!value.isString() || !value.getString(&begin, &end)) return fail(at, "not a text");
    out = std::string_view(begin, static_cast<std::size_t>(end - begin));
    if (!IsTemplateText(out)) return fail(at, "not UTF-8");
    return true;
  }

  bool resource(const Json::Value& value, const Where& at, ResourceID& out) {
    std::string_view name;
    if (!view(value, at, name)) return false;
    if (name.empty()) return fail(at, "an empty resource name");
    out = GetResourceID(std::string(name));
    return true;
  }

  template <class T>
  bool named(const Json::Value& value, const Where& at, const EnumNames& names, T& out) {
    std::string_view name;
    if (!view(value, at, name)) return false;
    int v = 0;
    if (!names.find(name, v)) return fail(at, "unknown name \"" + std::string(name) + "\"");
    out = static_cast<T>(v);
    return true;
  }

  bool offset(const Json::Value& value, const Where& at, sf::Vector2i& out) {
    if (!value.isArray() || value.size() != 2 || !value[0].isInt() || !value[1].isInt()) {
      return fail(at, "not [x, y]");
    }
    out = {value[0].asInt(), value[1].asInt()};
    return true;
  }

  bool object(const Json::Value& value, const Where& at) {
    return value.isObject() || fail(at, "not an object");
  }
  bool list(const Json::Value& value, const Where& at) { return value.isArray() || fail(at, "not a list"); }

  bool door(const Json::Value& value, const Where& where, RegionDoor& door) {
    static constexpr std::array<std::string_view, 10> kFields = {
        "name", "toRegion", "toRegionDoor", "wo", "woSprite", "position", "positionOffset", "positionIndex",
        "locked", "key"};
    if (!object(value, where)) return false;
    for (auto it = value.begin(); it != value.end(); ++it) {
      const char* key = MemberName(it);
      const Where at{&where, key};
      bool ok = false;
      switch (FieldOf(kFields, key)) {
        case 0: ok = text(*it, at, door.name); break;
        case 1: ok = integer(*it, at, door.toRegion); break;
        case 2: ok = integer(*it, at, door.toRegionDoor); break;
        case 3: ok = resource(*it, at, door.wo); break;
        case 4: ok = resource(*it, at, door.woSprite); break;
        case 5: ok = named(*it, at, PositionNames(), door.position); break;
        case 6: ok = offset(*it, at, door.positionOffset); break;
        case 7: ok = integer(*it, at, door.positionIndex); break;
        case 8: ok = boolean(*it, at, door.locked); break;
        case 9: ok = resource(*it, at, door.key); break;
        default: return unknown(where, key);
      }
      if (!ok) return false;
    }
    return true;
  }

  bool regionFeature(const Json::Value& value, const Where& where, RegionFeature& feature) {
    static constexpr std::array<std::string_view, 15> kFields = {
        "type",    "templateId", "position", "positionOffset", "positionIndex", "isCustom",  "flipped",  "scale",
        "subType", "oreType",    "oreFrequency", "block",      "extraKind",     "houseType", "hiveBlock"};
    if (!object(value, where)) return false;
    for (auto it = value.begin(); it != value.end(); ++it) {
      const char* key = MemberName(it);
      const Where at{&where, key};
      bool ok = false;
      switch (FieldOf(kFields, key)) {
        case 0: ok = integer(*it, at, feature.type); break;
        case 1: ok = resource(*it, at, feature.templateId); break;
        case 2: ok = named(*it, at, PositionNames(), feature.position); break;
        case 3: ok = offset(*it, at, feature.positionOffset); break;
        case 4: ok = integer(*it, at, feature.positionIndex); break;
        case 5: ok = boolean(*it, at, feature.isCustom); break;
        case 6: ok = boolean(*it, at, feature.flipped); break;
        case 7: ok = real(*it, at, feature.scale); break;
        case 8: ok = integer(*it, at, feature.subType); break;
        case 9: ok = named(*it, at, OreTypeNames(), feature.oreType); break;
        case 10: ok = integer(*it, at, feature.oreFrequency); break;
        case 11: ok = integer(*it, at, feature.block); break;
        case 12: ok = integer(*it, at, feature.extraKind); break;
        case 13: ok = integer(*it, at, feature.houseType); break;
        case 14: ok = integer(*it, at, feature.hiveBlock); break;
        default: return unknown(where, key);
      }
      if (!ok) return false;
    }
    return true;
  }

  bool item(const Json::Value& value, const Where& where, RegionWOItem& item) {
    static constexpr std::array<std::string_view, 9> kFields = {
        "kind", "count", "block", "layer", "item", "extraByte", "extraByte2", "extraFlag", "aspects"};
    if (!object(value, where)) return false;
    for (auto it = value.begin(); it != value.end(); ++it) {
      const char* key = MemberName(it);
      const Where at{&where, key};
      bool ok = false;
      switch (FieldOf(kFields, key)) {
        case 0: ok = integer(*it, at, item.kind); break;
        case 1: ok = integer(*it, at, item.count); break;
        case 2: ok = integer(*it, at, item.block); break;
        case 3: ok = integer(*it, at, item.layer); break;
        case 4: ok = resource(*it, at, item.item); break;
        case 5: ok = integer(*it, at, item.extraByte); break;
        case 6: ok = integer(*it, at, item.extraByte2); break;
        case 7: ok = boolean(*it, at, item.extraFlag); break;
        case 8:
          if (!it->isArray() || it->size() != std::size(item.aspects)) return fail(at, "not a list of 8 numbers");
          ok = true;
          for (Json::ArrayIndex a = 0; ok && a < it->size(); ++a) ok = integer((*it)[a], at, item.aspects[a]);
          break;
        default: return unknown(where, key);
      }
      if (!ok) return false;
    }
    return true;
  }

  bool items(const Json::Value& value, const Where& where, std::vector<RegionWOItem>& out) {
    if (!list(value, where)) return false;
    std::vector<RegionWOItem> read(value.size());
    for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
      if (!item(value[i], {&where, nullptr, static_cast<int>(i)}, read[i])) return false;
    }
    out = std::move(read);
    return true;
  }

  bool feature(const Json::Value& value, const Where& where, PlanFeature& out) {
    static constexpr std::array<std::string_view, 20> kFields = {
        "type",   "removed",    "index",     "door",    "subType",      "oreType",       "oreFrequency",
        "mobGroup", "mobType",  "recipeList", "obstructionBlock", "seamBlock", "templateId", "containerItems",
        "woAttachment", "wo",   "feature",   "giveItems", "homeStyle",  "moonstoneType"};
    if (!object(value, where)) return false;
    const Json::Value* typeName = value.find("type", "type" + 4);
    if (typeName == nullptr) return fail(where, "no type");
    PlanFeatureType type{};
    if (!named(*typeName, {&where, "type"}, FeatureTypeNames(), type)) return false;
    PlanFeature feature(type);
    for (auto it = value.begin(); it != value.end(); ++it) {
      const char* key = MemberName(it);
      const Where at{&where, key};
      bool ok = false;
      switch (FieldOf(kFields, key)) {
        case 0: ok = true; break;  // read above
        case 1: ok = boolean(*it, at, feature.removed); break;
        case 2: ok = integer(*it, at, feature.index); break;
        case 3: ok = door(*it, at, feature.door); break;
        case 4: ok = integer(*it, at, feature.subType); break;
        case 5: ok = named(*it, at, OreTypeNames(), feature.oreType); break;
        case 6: ok = integer(*it, at, feature.oreFrequency); break;
        case 7: ok = integer(*it, at, feature.mobGroup); break;
        case 8: ok = integer(*it, at, feature.mobType); break;
        case 9: ok = named(*it, at, RecipeListNames(), feature.recipeList); break;
        case 10: ok = integer(*it, at, feature.obstructionBlock); break;
        case 11: ok = integer(*it, at, feature.seamBlock); break;
        case 12: ok = resource(*it, at, feature.templateId); break;
        case 13: ok = items(*it, at, feature.containerItems); break;
        case 14: ok = integer(*it, at, feature.woAttachment); break;
        case 15: ok = resource(*it, at, feature.wo); break;
        case 16: ok = regionFeature(*it, at, feature.feature); break;
        case 17: ok = items(*it, at, feature.giveItems); break;
        case 18: ok = integer(*it, at, feature.homeStyle); break;
        case 19: ok = named(*it, at, MoonstoneNames(), feature.moonstoneType); break;
        default: return unknown(where, key);
      }
      if (!ok) return false;
    }
    out = std::move(feature);
    return true;
  }

  bool tag(const Json::Value& value, const Where& where, Tag& out) {
    static constexpr std::array<std::string_view, 9> kFields = {
        "kind", "gearTag", "miningType", "miningLevel", "damageType", "damage", "tagText", "item", "count"};
    if (!object(value, where)) return false;
    Tag read;  // the defaults, for the fields the file leaves out
    std::string text;
    bool hasText = false;
    for (auto it = value.begin(); it != value.end(); ++it) {
      const char* key = MemberName(it);
      const Where at{&where, key};
      bool ok = false;
      switch (FieldOf(kFields, key)) {
        case 0: ok = named(*it, at, TagKindNames(), read.kind); break;
        case 1: ok = integer(*it, at, read.gearTag); break;
        case 2: ok = named(*it, at, MiningTypeNames(), read.miningType); break;
        case 3: ok = integer(*it, at, read.miningLevel); break;
        case 4: ok = named(*it, at, DamageTypeNames(), read.damageType); break;
        case 5: ok = integer(*it, at, read.damage); break;
        case 6: ok = hasText = this->text(*it, at, text); break;
        case 7: ok = resource(*it, at, read.item); break;
        case 8: ok = integer(*it, at, read.count); break;
        default: return unknown(where, key);
      }
      if (!ok) return false;
    }
    // Each kind from its own constructor, then whatever else the file sets.
    Tag tag;
    if (read.kind == 0) {
      tag = Tag::general(read.gearTag);
    } else if (read.kind == 1) {
      tag = Tag::mining(read.miningType, read.miningLevel);
    } else if (read.kind == 3 && hasText) {
      tag = Tag::itemTag(read.item, text.c_str());
    }
    tag.kind = read.kind;
    tag.gearTag = read.gearTag;
    tag.miningType = read.miningType;
    tag.miningLevel = read.miningLevel;
    tag.damageType = read.damageType;
    tag.damage = read.damage;
    tag.item = read.item;
    tag.count = read.count;
    if (hasText && !tag.hasTagText) tag.setText(text);
    out = tag;
    return true;
  }

  bool situation(const Json::Value& value, const Where& where, std::vector<Situation>& out) {
    static constexpr std::array<std::string_view, 7> kFields = {"type",    "regionIndex", "parentIndex", "index",
                                                                "removed", "features",    "tags"};
    if (!object(value, where)) return false;
    const Json::Value* typeName = value.find("type", "type" + 4);
    if (typeName == nullptr) return fail(where, "no type");
    SituationType type = ST_STANDARD;
    if (!named(*typeName, {&where, "type"}, SituationTypeNames(), type)) return false;
    Situation situation(type);
    for (auto it = value.begin(); it != value.end(); ++it) {
      const char* key = MemberName(it);
      const Where at{&where, key};
      bool ok = false;
      switch (FieldOf(kFields, key)) {
        case 0: ok = true; break;  // read above
        case 1: ok = integer(*it, at, situation.regionIndex); break;
        case 2: ok = integer(*it, at, situation.parentIndex); break;
        case 3: ok = integer(*it, at, situation.index); break;
        case 4: ok = boolean(*it, at, situation.removed); break;
        case 5:
          ok = list(*it, at);
          for (Json::ArrayIndex i = 0; ok && i < it->size(); ++i) {
            PlanFeature feature;
            ok = this->feature((*it)[i], {&at, nullptr, static_cast<int>(i)}, feature);
            if (ok) situation.features.push_back(std::move(feature));
          }
          break;
        case 6: {
          ok = list(*it, at);
          std::vector<Tag> built(ok ? it->size() : 0);
          for (Json::ArrayIndex i = 0; ok && i < it->size(); ++i) {
            ok = tag((*it)[i], {&at, nullptr, static_cast<int>(i)}, built[i]);
          }
          situation.tags = std::move(built);
          break;
        }
        default: return unknown(where, key);
      }
      if (!ok) return false;
    }
    out.push_back(std::move(situation));
    return true;
  }

  bool graph(const Json::Value& value, const Where& where, PlanGraph& graph) {
    if (!object(value, where)) return false;
    const Json::Value* vertices = nullptr;
    const Json::Value* links = nullptr;
    for (auto it = value.begin(); it != value.end(); ++it) {
      const std::string_view key = MemberName(it);
      if (key == "vertices") {
        vertices = &*it;
      } else if (key == "links") {
        links = &*it;
      } else {
        return unknown(where, MemberName(it));
      }
    }
    // The vertices first, then each link both ways.
    if (vertices != nullptr) {
      const Where at{&where, "vertices"};
      if (!list(*vertices, at)) return false;
      for (Json::ArrayIndex i = 0; i < vertices->size(); ++i) {
        int id = 0;
        if (!integer((*vertices)[i], at, id)) return false;
        graph.addVertex(id);
      }
    }
    if (links != nullptr) {
      const Where at{&where, "links"};
      if (!list(*links, at)) return false;
      for (Json::ArrayIndex i = 0; i < links->size(); ++i) {
        const Json::Value& link = (*links)[i];
        if (!link.isArray() || link.size() != 2 || !link[0].isInt() || !link[1].isInt()) {
          return fail(at, "link " + std::to_string(i) + " is not [a, b]");
        }
        // An edge of a situation to itself has no reverse to write it as.
        if (link[0].asInt() == link[1].asInt()) {
          return fail(at, "link " + std::to_string(i) + " joins a situation to itself");
        }
        graph.addEdge(link[0].asInt(), link[1].asInt());
        graph.addEdge(link[1].asInt(), link[0].asInt());
      }
    }
    return true;
  }

  bool plan(const Json::Value& root, GamePlan& out) {
    const Where where;
    if (!object(root, where)) return false;
    const Json::Value* name = nullptr;
    const Json::Value* regionList = nullptr;
    const Json::Value* situationList = nullptr;
    const Json::Value* graphValue = nullptr;
    const Json::Value* tagList = nullptr;
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string_view key = MemberName(it);
      const Json::Value** slot = key == "name"         ? &name
                                 : key == "regions"    ? &regionList
                                 : key == "situations" ? &situationList
                                 : key == "graph"      ? &graphValue
                                 : key == "tags"       ? &tagList
                                                       : nullptr;
      if (slot == nullptr) return unknown(where, MemberName(it));
      *slot = &*it;
    }
    std::string planName;
    if (name == nullptr) return fail(where, "no name");
    if (!text(*name, {&where, "name"}, planName)) return false;
    if (planName.empty()) return fail(where, "no name");

    // The regions, the situations in order, then the graph.
    std::vector<RegionPlan> regions;
    if (regionList != nullptr) {
      const Where list{&where, "regions"};
      if (!this->list(*regionList, list)) return false;
      for (Json::ArrayIndex i = 0; i < regionList->size(); ++i) {
        const Json::Value& value = (*regionList)[i];
        const Where at{&list, nullptr, static_cast<int>(i)};
        if (!object(value, at)) return false;
        RegionPlan region;
        region.attributes = RegionAttributes();
        bool typed = false;
        for (auto it = value.begin(); it != value.end(); ++it) {
          if (std::string_view(MemberName(it)) != "type") return unknown(at, MemberName(it));
          if (!named(*it, {&at, "type"}, RegionTypeNames(), region.type)) return false;
          typed = true;
        }
        if (!typed) return fail(at, "no type");
        regions.push_back(region);
      }
    }

    std::vector<Situation> situations;
    if (situationList != nullptr) {
      const Where list{&where, "situations"};
      if (!this->list(*situationList, list)) return false;
      situations.reserve(situationList->size());
      for (Json::ArrayIndex i = 0; i < situationList->size(); ++i) {
        if (!situation((*situationList)[i], {&list, nullptr, static_cast<int>(i)}, situations)) return false;
      }
    }

    PlanGraph planGraph;
    if (graphValue != nullptr && !graph(*graphValue, {&where, "graph"}, planGraph)) return false;

    std::vector<int> tags;
    if (tagList != nullptr) {
      const Where at{&where, "tags"};
      if (!list(*tagList, at)) return false;
      tags.resize(tagList->size());
      for (Json::ArrayIndex i = 0; i < tagList->size(); ++i) {
        if (!integer((*tagList)[i], at, tags[i])) return false;
      }
    }

    out = GamePlan(planName, regions, situations, planGraph);
    out.tags = std::move(tags);
    return true;
  }

 private:
  std::string& mError;
};

// ---------------------------------------------------------------------------
// Writing: every field that differs from its record's default.

class Writer {
 public:
  explicit Writer(std::string& error) : mError(error) {}

  bool fail(const std::string& why) {
    if (mError.empty()) mError = why;
    return false;
  }

  template <class T>
  void number(Json::Value& out, const char* key, T value, T defaultValue) {
    if (value != defaultValue) out[key] = static_cast<Json::Int64>(value);
  }
  void flag(Json::Value& out, const char* key, bool value, bool defaultValue) {
    if (value != defaultValue) out[key] = value;
  }

  bool resource(Json::Value& out, const char* key, ResourceID id) {
    if (id == ResourceID()) return true;
    const std::string name = GetResourceName(id);
    if (ResourceID(MurmurHash2(name.data(), static_cast<int>(name.size()))) != id) return fail(std::string(key) + ": resource id " + std::to_string(id.value) +
                                               " has no registered name");
    out[key] = name;
    return true;
  }

  template <class T>
  bool named(Json::Value& out, const char* key, const EnumNames& names, T value, T defaultValue) {
    if (value == defaultValue) return true;
    const std::string* name = names.name(static_cast<int>(value));
    if (name == nullptr) return fail(std::string(key) + ": value " + std::to_string(static_cast<int>(value)) +
                                     " has no name");
    out[key] = *name;
    return true;
  }

  void offset(Json::Value& out, const char* key, const sf::Vector2i& value) {
    if (value == sf::Vector2i(0, 0)) return;
    Json::Value pair(Json::arrayValue);
    pair.append(value.x);
    pair.append(value.y);
    out[key] = pair;
  }

  bool door(Json::Value& out, const RegionDoor& door) {
    const RegionDoor d;
    if (door.name != d.name) out["name"] = door.name;
    number(out, "toRegion", door.toRegion, d.toRegion);
    number(out, "toRegionDoor", door.toRegionDoor, d.toRegionDoor);
    offset(out, "positionOffset", door.positionOffset);
    number(out, "positionIndex", door.positionIndex, d.positionIndex);
    flag(out, "locked", door.locked, d.locked);
    return resource(out, "wo", door.wo) && resource(out, "woSprite", door.woSprite) &&
           named(out, "position", PositionNames(), door.position, d.position) && resource(out, "key", door.key);
  }

  bool regionFeature(Json::Value& out, const RegionFeature& feature) {
    const RegionFeature d;
    number(out, "type", feature.type, d.type);
    offset(out, "positionOffset", feature.positionOffset);
    number(out, "positionIndex", feature.positionIndex, d.positionIndex);
    flag(out, "isCustom", feature.isCustom, d.isCustom);
    flag(out, "flipped", feature.flipped, d.flipped);
    if (feature.scale != d.scale) out["scale"] = feature.scale;
    number(out, "subType", feature.subType, d.subType);
    number(out, "oreFrequency", feature.oreFrequency, d.oreFrequency);
    number(out, "block", feature.block, d.block);
    number(out, "extraKind", feature.extraKind, d.extraKind);
    number(out, "houseType", feature.houseType, d.houseType);
    number(out, "hiveBlock", feature.hiveBlock, d.hiveBlock);
    return resource(out, "templateId", feature.templateId) &&
           named(out, "position", PositionNames(), feature.position, d.position) &&
           named(out, "oreType", OreTypeNames(), feature.oreType, d.oreType);
  }

  bool items(Json::Value& out, const char* key, const std::vector<RegionWOItem>& items) {
    if (items.empty()) return true;
    Json::Value list(Json::arrayValue);
    const RegionWOItem d;
    for (const RegionWOItem& item : items) {
      Json::Value value(Json::objectValue);
      number(value, "kind", item.kind, d.kind);
      number(value, "count", item.count, d.count);
      number(value, "block", item.block, d.block);
      number(value, "layer", item.layer, d.layer);
      number(value, "extraByte", item.extraByte, d.extraByte);
      number(value, "extraByte2", item.extraByte2, d.extraByte2);
      flag(value, "extraFlag", item.extraFlag, d.extraFlag);
      if (std::any_of(std::begin(item.aspects), std::end(item.aspects), [](int a) { return a != 0; })) {
        Json::Value aspects(Json::arrayValue);
        for (const int a : item.aspects) aspects.append(a);
        value["aspects"] = aspects;
      }
      if (!resource(value, "item", item.item)) return false;
      list.append(value);
    }
    out[key] = list;
    return true;
  }

  bool feature(Json::Value& out, const PlanFeature& feature) {
    const PlanFeature d(feature.type);
    const std::string* type = FeatureTypeNames().name(static_cast<int>(feature.type));
    if (type == nullptr) return fail("a feature of type " + std::to_string(static_cast<int>(feature.type)));
    out["type"] = *type;
    flag(out, "removed", feature.removed, d.removed);
    number(out, "index", feature.index, d.index);
    Json::Value door(Json::objectValue);
    if (!this->door(door, feature.door)) return false;
    if (!door.empty()) out["door"] = door;
    number(out, "subType", feature.subType, d.subType);
    number(out, "oreFrequency", feature.oreFrequency, d.oreFrequency);
    number(out, "mobGroup", feature.mobGroup, d.mobGroup);
    number(out, "mobType", feature.mobType, d.mobType);
    number(out, "obstructionBlock", feature.obstructionBlock, d.obstructionBlock);
    number(out, "seamBlock", feature.seamBlock, d.seamBlock);
    number(out, "woAttachment", feature.woAttachment, d.woAttachment);
    number(out, "homeStyle", feature.homeStyle, d.homeStyle);
    Json::Value region(Json::objectValue);
    if (!regionFeature(region, feature.feature)) return false;
    if (!region.empty()) out["feature"] = region;
    return named(out, "oreType", OreTypeNames(), feature.oreType, d.oreType) &&
           named(out, "recipeList", RecipeListNames(), feature.recipeList, d.recipeList) &&
           resource(out, "templateId", feature.templateId) && resource(out, "wo", feature.wo) &&
           items(out, "containerItems", feature.containerItems) && items(out, "giveItems", feature.giveItems) &&
           named(out, "moonstoneType", MoonstoneNames(), feature.moonstoneType, d.moonstoneType);
  }

  bool tag(Json::Value& out, const Tag& tag) {
    const Tag d;
    number(out, "gearTag", tag.gearTag, d.gearTag);
    number(out, "miningLevel", tag.miningLevel, d.miningLevel);
    number(out, "damage", tag.damage, d.damage);
    number(out, "count", tag.count, d.count);
    if (tag.hasTagText) out["tagText"] = tag.getText();
    return named(out, "kind", TagKindNames(), tag.kind, d.kind) &&
           named(out, "miningType", MiningTypeNames(), tag.miningType, d.miningType) &&
           named(out, "damageType", DamageTypeNames(), tag.damageType, d.damageType) &&
           resource(out, "item", tag.item);
  }

  bool situation(Json::Value& out, const Situation& situation) {
    const Situation d(situation.type);
    const std::string* type = SituationTypeNames().name(situation.type);
    if (type == nullptr) return fail("a situation of type " + std::to_string(situation.type));
    out["type"] = *type;
    number(out, "regionIndex", situation.regionIndex, d.regionIndex);
    number(out, "parentIndex", situation.parentIndex, d.parentIndex);
    number(out, "index", situation.index, d.index);
    flag(out, "removed", situation.removed, d.removed);
    if (!situation.features.empty()) {
      Json::Value list(Json::arrayValue);
      for (const PlanFeature& feature : situation.features) {
        Json::Value value(Json::objectValue);
        if (!this->feature(value, feature)) return false;
        list.append(value);
      }
      out["features"] = list;
    }
    if (!situation.tags.empty()) {
      Json::Value list(Json::arrayValue);
      for (const Tag& tag : situation.tags) {
        Json::Value value(Json::objectValue);
        if (!this->tag(value, tag)) return false;
        list.append(value);
      }
      out["tags"] = list;
    }
    return true;
  }

  // The vertices, and each pair of opposite edges as one link [a, b], a < b.
  bool graph(Json::Value& out, const PlanGraph& graph) {
    if (graph.undirected) return fail("the graph stores its edges one way only");
    Json::Value vertices(Json::arrayValue);
    Json::Value links(Json::arrayValue);
    int edges = 0;
    for (const auto& [a, vertex] : graph.vertices) {
      vertices.append(a);
      for (const int b : vertex.out) {
        ++edges;
        const auto other = graph.vertices.find(b);
        if (a == b || other == graph.vertices.end() || !other->second.out.count(a) || !other->second.in.count(a)) {
          return fail("the graph edge " + std::to_string(a) + "->" + std::to_string(b) + " has no reverse");
        }
        if (a < b) {
          Json::Value link(Json::arrayValue);
          link.append(a);
          link.append(b);
          links.append(link);
        }
      }
      if (vertex.in != vertex.out) return fail("the graph's vertex " + std::to_string(a) + " has one-way edges");
    }
    if (edges != graph.edgeCount) return fail("the graph's edge count is off");
    if (!vertices.empty()) out["vertices"] = vertices;
    if (!links.empty()) out["links"] = links;
    return true;
  }

  bool plan(Json::Value& root, const GamePlan& plan) {
    root["name"] = plan.name;
    if (!plan.regions.empty()) {
      Json::Value list(Json::arrayValue);
      for (const RegionPlan& region : plan.regions) {
        if (!(region.attributes == RegionAttributes())) return fail("region attributes off their defaults");
        Json::Value value(Json::objectValue);
        const std::string* type = RegionTypeNames().name(static_cast<int>(region.type));
        if (type == nullptr) return fail("a region of type " + std::to_string(static_cast<int>(region.type)));
        value["type"] = *type;
        list.append(value);
      }
      root["regions"] = list;
    }
    if (!plan.situations.empty()) {
      Json::Value list(Json::arrayValue);
      for (const Situation& situation : plan.situations) {
        Json::Value value(Json::objectValue);
        if (!this->situation(value, situation)) {
          mError = "situation " + std::to_string(list.size()) + ": " + mError;
          return false;
        }
        list.append(value);
      }
      root["situations"] = list;
    }
    Json::Value graph(Json::objectValue);
    if (!this->graph(graph, plan.graph)) return false;
    if (!graph.empty()) root["graph"] = graph;
    if (!plan.tags.empty()) {
      Json::Value tags(Json::arrayValue);
      for (const int tag : plan.tags) tags.append(tag);
      root["tags"] = tags;
    }
    return true;
  }

 private:
  std::string& mError;
};

}  // namespace

bool ReadPlanJson(std::string_view text, const std::string& fileName, GamePlan& plan, std::string& error) {
  error.clear();
  // Strict JSON (no comments, no trailing text, no repeated member), read
  // straight from the text.
  static const Json::CharReaderBuilder builder = [] {
    Json::CharReaderBuilder b;
    Json::CharReaderBuilder::strictMode(&b.settings_);
    return b;
  }();
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  bool parsed = false;
  try {
    parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
  } catch (const Json::Exception& e) {
    errors = e.what();  // nesting past the reader's limit throws
  }
  if (!parsed) {
    error = fileName + ": not JSON: " + errors;
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    return false;
  }
  Reader walker(error);
  if (!walker.plan(root, plan)) {
    error = fileName + ": " + error;
    return false;
  }
  return true;
}

bool WritePlanJson(const GamePlan& plan, std::string& text, std::string& error) {
  error.clear();
  Json::Value root(Json::objectValue);
  Writer writer(error);
  if (!writer.plan(root, plan)) {
    error = plan.name + ": " + error;
    return false;
  }
  // Without comments the JSON library keeps short lists of numbers on one
  // line; the rest as the game's other JSON files.
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "\t";
  builder["commentStyle"] = "None";
  text = Json::writeString(builder, root) + "\n";
  return true;
}

}  // namespace tq
