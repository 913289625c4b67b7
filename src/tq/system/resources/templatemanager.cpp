#include "tq/system/resources/templatemanager.h"

#include <json/json.h>

#include <atomic>
#include <boost/pool/pool.hpp>
#include <cmath>
#include <exception>
#include <fstream>
#include <limits>
#include <mutex>
#include <new>
#include <set>

#include "tq/common/data/archive.h"
#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/common/stringtools.h"
#include "tq/common/data/readresourceid.h"
#include "tq/common/data/resourceid.h"
#include "tq/common/gametypes.h"
#include "tq/system/core/core.h"
#include "tq/system/fluids/fluidcell.h"
#include "tq/system/resources/plantmanager.h"
#include "tq/system/resources/resourcemanager.h"
#include "tq/system/resources/templatewriter.h"
#include "tq/system/resources/womanager.h"

namespace tq {

namespace {

// The newest block database version whose templates store cells in the
// oldest layout.
constexpr int kLastLayout0BlockDbVersion = 1502675187;

// Every template record comes from one pool, grown 512 records at a time.
struct TemplatePool {
  std::mutex mutex;
  boost::pool<> pool{sizeof(Template), 512};
};
TemplatePool& GetTemplatePool() {
  static TemplatePool pool;
  return pool;
}

// The locked-cell messages are written once per process and layer.
std::atomic<bool> gReportLockedForeground{true};
std::atomic<bool> gReportLockedBackground{true};

std::uint8_t Bits(std::uint32_t word, int first, int count) {
  return static_cast<std::uint8_t>((word >> first) & ((1u << count) - 1u));
}
bool Bit(std::uint32_t word, int bit) { return ((word >> bit) & 1u) != 0; }

// Little-endian reader over decoded bytes; bytes past the end read as zero.
class ByteStream {
 public:
  explicit ByteStream(const std::string& bytes) : mBytes(bytes) {}
  std::uint8_t u8() {
    const std::uint8_t value = mPos < mBytes.size() ? static_cast<std::uint8_t>(mBytes[mPos]) : 0;
    ++mPos;
    return value;
  }
  std::uint16_t u16() {
    const std::uint16_t lo = u8();
    return static_cast<std::uint16_t>(lo | (u8() << 8));
  }
  std::uint32_t u32() {
    const std::uint32_t lo = u16();
    return lo | (static_cast<std::uint32_t>(u16()) << 16);
  }

 private:
  const std::string& mBytes;
  std::size_t mPos = 0;
};

// A JSON number as an int (non-numbers read as 0, reals truncated).
int JsonInt(const Json::Value& v) {
  if (v.isInt()) return v.asInt();
  if (!v.isNumeric()) return 0;
  const double d = v.asDouble();
  if (!std::isfinite(d)) return 0;
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(d);
}

// The members of an array, or of an object in member order.
const Json::Value& Members(const Dictionary& o, const char* key) {
  static const Json::Value empty;
  const Json::Value* root = o.view();
  if (root == nullptr || !root->isObject()) return empty;
  const Json::Value* member = root->find(key, key + std::char_traits<char>::length(key));
  if (member == nullptr || !(member->isArray() || member->isObject())) return empty;
  return *member;
}

TemplateBlock DecodeCell(int layout, std::uint16_t type, std::uint32_t state) {
  switch (layout) {
    case 0:
      return BlockFromV0(type, state);
    case 1:
      return BlockFromV1(type, state);
    default: {
      TemplateBlock cell(type);
      UnpackTemplateBlock(cell, state);
      return cell;
    }
  }
}

// The template reader's own adjustments of a decoded cell.
void AdjustCell(TemplateBlock& cell, int layout, bool background, const std::string& path) {
  if (layout == 1) {
    cell.aux1 = cell.aux2 = cell.aux3 = cell.aux4 = 0;
    cell.locked = cell.auxFlag = false;
    cell.packedValid = false;
    return;
  }
  if (!cell.locked) return;
  cell.locked = false;
  cell.packedValid = false;
  if (!background) {
    if (gReportLockedForeground.exchange(false)) {
      TQ_LOG(DEBUG) << path << " contains locked block. There may be more in other files?";
    }
  } else if (gReportLockedBackground.exchange(false)) {
    TQ_LOG(DEBUG) << path << " contains locked block! There may be more..";
  }
}

void ClearEntry(Template::BlockName& entry) { entry = Template::BlockName(); }

bool SizeIsValid(int w, int h) {
  return w >= 0 && h >= 0 && w <= kMaxTemplateCells && h <= kMaxTemplateCells &&
         static_cast<long long>(w) * h <= kMaxTemplateCells;
}

// Reads an int key that, when present, must lie in [lo, hi] (the template's
// cells for a coordinate); outside it warns naming the template and the key
// (with what happens to the record after "; ") and returns false. The default
// (also what a value of the wrong type reads as) is accepted as it is when
// the key is absent.
bool ReadInRange(const Dictionary& o, const char* key, int lo, int hi, int fallback, int& out, const std::string& path,
                 const char* label, const char* outcome = nullptr) {
  out = o.get<int>(key, fallback);
  if (out == fallback || (out >= lo && out <= hi)) return true;
  TQ_LOG(WARN) << "Template " << path << " has \"" << label << "\" " << out << " outside " << lo << " to " << hi
               << (outcome != nullptr ? "; " : "") << (outcome != nullptr ? outcome : "");
  return false;
}

// A text key of format 1. Text the writer would write back changed (not
// UTF-8) is left out with a warning.
std::string ReadText(const Dictionary& o, const char* key, const std::string& path, const char* label) {
  std::string text = o.get<std::string>(key, "");
  if (IsTemplateText(text)) return text;
  TQ_LOG(WARN) << "Template " << path << " has \"" << label << "\" that is not UTF-8 text; it is left out";
  return {};
}

Template::Element Converted(const Template::Element& e, int w, bool flipped) {
  Template::Element copy = e;
  // Exact in doubles for every coordinate the reader keeps: a mirrored
  // x = -2^31 is w + 2^31 - 1, which no int holds; ElementCell refuses it.
  const double fx = std::floor(e.x);
  copy.x = flipped ? static_cast<double>(w) - fx - 1.0 : fx;
  copy.y = std::floor(e.y);
  return copy;
}

struct WoMarkerType {
  const char* type;
  const char* id;
  const char* sprite;
};

// What a format-0 "wo_map" type places.
constexpr WoMarkerType kWoMarkerTypes[] = {
    {"chest", "wo/chest_iron", nullptr},
    {"torch", "wo/torch", nullptr},
    {"cauldron", "wo/cauldron", nullptr},
    {"door3", "wo/door_wooden", nullptr},
    {"door_wooden", "wo/door_wooden", nullptr},
    {"door_iron", "wo/door_iron", nullptr},
    {"twig", "wo/branch", nullptr},
    {"stone_wall_column_2x6", "wo/wall_decoration", "sprite/wo/stone_wall_column_2x6"},
    {"window_small", "wo/window_small_stone", nullptr},
    {"window_medium", "wo/window_medium_stone", nullptr},
    {"hanging_lantern", "wo/hanging_lantern", nullptr},
    {"furnace", "wo/forge_iron", nullptr},
    {"wall_stone_curl_left", "wo/wall_decoration", "sprite/wo/wall_stone_curl_left"},
    {"wall_stone_curl_right", "wo/wall_decoration", "sprite/wo/wall_stone_curl_right"},
    {"shelf_small_stone", "wo/shelf_small_stone", nullptr},
    {"shelf_medium_stone", "wo/shelf_medium_stone", nullptr},
    {"workbench", "wo/workbench", nullptr},
    {"crates", "wo/crates", nullptr},
    {"wine_barrel", "wo/barrel", nullptr},
    {"books", "wo/books", nullptr},
    {"skull_spike", "wo/skull_pike", nullptr},
    {"skull_pile", "wo/bones", nullptr},
};

// Marker types that place nothing, without a message.
constexpr const char* kSilentMarkerTypes[] = {"lamp", "mushroom", "furnace_chimney", "fpv", "fpc2",
                                              "fpc1", "fph1", "feature", "table"};

void ReadObjectType(const Dictionary& entry, Template::ObjectType& record) {
  record = Template::ObjectType();
  const std::string type = entry.get<std::string>("type", "");
  bool known = false;
  for (const WoMarkerType& marker : kWoMarkerTypes) {
    if (type != marker.type) continue;
    record.kind = Template::WorldObject;
    record.id = GetResourceID(marker.id);
    if (marker.sprite) record.sprite = GetResourceID(marker.sprite);
    known = true;
    break;
  }
  if (!known) {
    bool silent = false;
    for (const char* name : kSilentMarkerTypes) silent = silent || type == name;
    if (!silent) TQ_LOG(WARN) << "TemplateManager:: Unknown wo type: " << type;
  }
  const std::string dir = entry.get<std::string>("dir", "");
  if (dir == "n") record.offsetY = 1;
  else if (dir == "e") record.offsetX = 1;
  else if (dir == "s") record.offsetY = -1;
  else if (dir == "w") record.offsetX = -1;
}

}  // namespace

// ---- Cells ----

TemplateBlock BlockFromV0(std::uint16_t type, std::uint32_t state) {
  TemplateBlock cell(type);
  cell.flipH = Bit(state, 0);
  cell.flipV = Bit(state, 1);
  cell.variant = Bits(state, 2, 4);
  cell.aux1 = Bits(state, 6, 4);
  cell.locked = Bit(state, 10);
  cell.aux2 = Bits(state, 11, 4);
  cell.aux3 = Bits(state, 15, 4);
  return cell;
}

TemplateBlock BlockFromV1(std::uint16_t type, std::uint32_t state) {
  TemplateBlock cell(type);
  cell.flipH = Bit(state, 0);
  cell.flipV = Bit(state, 1);
  cell.variant = Bits(state, 2, 4);
  cell.aux1 = Bits(state, 8, 4);
  cell.locked = Bit(state, 12);
  cell.aux2 = Bits(state, 16, 4);
  cell.aux3 = Bits(state, 20, 4);
  cell.auxFlag = Bit(state, 24);
  cell.aux4 = Bits(state, 25, 4);
  return cell;
}

// ---- Template ----

Template::Element Template::getElement(const std::string& elementName, bool flipped) const {
  for (const Element& e : elements) {
    if (e.name.view() == elementName) return Converted(e, w, flipped);
  }
  return Element();
}

std::vector<Template::Element> Template::getElements(const std::string& elementName, bool flipped) const {
  std::vector<Element> found;
  for (const Element& e : elements) {
    if (e.name.view() == elementName) found.push_back(Converted(e, w, flipped));
  }
  return found;
}

bool Template::hasElement(const std::string& elementName) const {
  for (const Element& e : elements) {
    if (e.name.view() == elementName) return true;
  }
  return false;
}

bool IsElementCoordinate(double v) {
  return std::isfinite(v) && v >= static_cast<double>(std::numeric_limits<int>::min()) &&
         v < static_cast<double>(std::numeric_limits<int>::max()) + 1.0;
}

void TemplateDeleter::operator()(Template* t) const {
  if (t == nullptr) return;
  t->~Template();
  TemplatePool& pool = GetTemplatePool();
  std::lock_guard lock(pool.mutex);
  pool.pool.ordered_free(t);
}

// ---- Loading ----

void* TemplateManager::load(const std::string& path, const std::string& name, ResourceID id) {
  TemplateHolder holder = loadTemplate(path, false);
  if (!holder) return nullptr;
  holder->resourceId = id;
  names.push_back(name);
  const auto it = templates.emplace(name, std::move(holder));
  TQ_CHECK(it.second);
  if (!it.second) return nullptr;
  return it.first->second.get();
}

TemplateHolder TemplateManager::loadTemplate(const std::string& path, bool fromDisk) {
  // The parse result is not checked: a file that does not parse reads as an
  // empty object (after the parser's message), an empty format-0 template.
  Dictionary o;
  if (fromDisk) {
    std::ifstream in(path);
    if (in.is_open()) JsonTools::Parse(&o, in, "<no path>");
  } else {
    JsonTools::LoadResource(&o, path.c_str());
  }

  Template* ut = nullptr;
  {
    TemplatePool& pool = GetTemplatePool();
    std::lock_guard lock(pool.mutex);
    ut = static_cast<Template*>(pool.pool.ordered_malloc());
  }
  TQ_CHECK(ut);
  if (ut == nullptr) return TemplateHolder(nullptr, TemplateDeleter());
  new (ut) Template();
  TemplateHolder holder(ut, TemplateDeleter());

  ut->version = o.get<int>("version", 0);
  TQ_CHECK(ut->version == 0 || ut->version == 1) << "Unknown version " << ut->version << " in " << path;
  if (ut->version != 0 && ut->version != 1) return TemplateHolder(nullptr, TemplateDeleter());

  bool ok = false;
  const bool fatalBefore = gFatalRaised.load();
  try {
    ok = ut->version == 1 ? loadTemplateV1(o, path, *ut) : loadTemplateV0(o, path, *ut);
  } catch (const std::exception& e) {
    // A failed check goes on up; a text too long for its field rejects the
    // template.
    if (!fatalBefore && gFatalRaised.load()) throw;
    TQ_LOG(WARN) << "Template " << path << " rejected: " << e.what();
    ok = false;
  }
  if (!ok) return TemplateHolder(nullptr, TemplateDeleter());
  return holder;
}

bool TemplateManager::loadTemplateV1(const Dictionary& o, const std::string& path, Template& t) {
  t.name = ReadText(o, "name", path, "name");
  t.note = ReadText(o, "note", path, "note");
  t.path = path;
  t.blockDbVersion = o.get<int>("block_db_version", -1);
  t.w = o.get<int>("w", 1);
  t.h = o.get<int>("h", 1);
  // The size first: the anchor and bounds below are computed from it. The
  // writer writes no template without cells.
  if (!SizeIsValid(t.w, t.h) || t.w < 1 || t.h < 1) {
    TQ_LOG(WARN) << "Template " << path << " has an invalid size " << t.w << " x " << t.h;
    return false;
  }
  int ay = 0;
  if (!ReadInRange(o, "ax", 0, t.w - 1, t.w / 2, t.anchorX, path, "ax")) return false;
  if (!ReadInRange(o, "ay", 0, t.h - 1, t.h - 1, ay, path, "ay")) return false;
  t.anchorY = t.h - ay - 1;
  t.baseX = o.get<int>("base_x", t.anchorX);
  t.baseW = o.get<int>("base_w", 1);
  t.hardW = 1;
  if (o.has("hard_bounds")) {
    const Dictionary hb = o.getDictionary("hard_bounds");
    int x = 0, y = 0, w = 0, h = 0;
    if (!ReadInRange(hb, "x", 0, t.w - 1, 0, x, path, "hard_bounds.x") ||
        !ReadInRange(hb, "y", 0, t.h - 1, 0, y, path, "hard_bounds.y") ||
        !ReadInRange(hb, "w", 0, kMaxTemplateCells, 0, w, path, "hard_bounds.w") ||
        !ReadInRange(hb, "h", 0, kMaxTemplateCells, 0, h, path, "hard_bounds.h")) {
      return false;
    }
    t.hardBounds = sf::IntRect(x, t.h - y - 1, w, h);
  }

  const bool excludeBg = o.get<bool>("exclude_bg", false);
  const std::size_t cells = static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h);
  t.foreground.assign(cells, TemplateBlock());
  if (excludeBg) t.background.clear();
  else t.background.assign(cells, TemplateBlock());

  std::set<std::uint16_t> fgIds;
  std::set<std::uint16_t> bgIds;
  if (o.has("block_data")) {
    const std::string format = o.get<std::string>("block_format", "");
    if (format != "base64" && format != "base64_v2") {
      TQ_LOG(WARN) << "Unknown block serialisation " << format << " for " << path;
      return false;
    }
    const int layout = t.blockDbVersion <= kLastLayout0BlockDbVersion ? 0 : (format == "base64" ? 1 : 2);
    if (layout == 1 && !o.get<bool>("manually_checked", false)) {
      TQ_LOG(WARN) << "Template " << path << " has block format v1";
    }

    const std::string bytes = Base64Decode(o.get<std::string>("block_data", ""));
    ByteStream in(bytes);
    for (std::size_t i = 0; i < cells; ++i) {
      const std::uint16_t fgType = in.u16();
      const std::uint32_t fgState = in.u32();
      if (fgType != 0) fgIds.insert(fgType);
      TemplateBlock fg = DecodeCell(layout, fgType, fgState);
      AdjustCell(fg, layout, false, path);
      t.foreground[i] = fg;
      if (fgType + 1 > t.nameCount) t.nameCount = fgType + 1;
      if (excludeBg) continue;
      const std::uint16_t bgType = in.u16();
      const std::uint32_t bgState = in.u32();
      if (bgType != 0) bgIds.insert(bgType);
      TemplateBlock bg = DecodeCell(layout, bgType, bgState);
      AdjustCell(bg, layout, true, path);
      t.background[i] = bg;
      if (bgType + 1 > t.nameCount) t.nameCount = bgType + 1;
    }
  }

  t.backgroundNames.assign(static_cast<std::size_t>(t.nameCount), Template::BlockName());
  t.foregroundNames.assign(static_cast<std::size_t>(t.nameCount), Template::BlockName());
  ClearEntry(t.backgroundNames[0]);
  ClearEntry(t.foregroundNames[0]);

  if (!fgIds.empty()) {
    TQ_CHECK(o.has("fg_db"));
    if (!o.has("fg_db")) return false;
  }
  if (!bgIds.empty()) {
    TQ_CHECK(o.has("bg_db"));
    if (!o.has("bg_db")) return false;
  }

  // A cell whose id has no name is air, as the writer would have it: it
  // writes no cell without a name.
  auto readNames = [&](const std::set<std::uint16_t>& ids, const char* key, std::vector<Template::BlockName>& table,
                       bool wall, std::vector<TemplateBlock>& layer) {
    const Dictionary db = o.getDictionary(key);
    std::set<std::uint16_t> unnamed;
    for (const std::uint16_t id : ids) {
      const std::string idText = std::to_string(id);
      if (!db.has(idText)) {
        TQ_LOG(WARN) << "Unknown block " << id << " in template " << t.name << "; its cells are air";
        unnamed.insert(id);
        continue;
      }
      // A name of another JSON type warns in the getter.
      const char* blockName = db.get<const char*>(idText, nullptr);
      if (blockName != nullptr && !IsTemplateText(blockName)) {
        TQ_LOG(WARN) << "Template " << path << " has \"" << key << "." << idText << "\" that is not UTF-8 text";
        blockName = nullptr;
      }
      if (blockName == nullptr || *blockName == '\0') {
        TQ_LOG(WARN) << "Block " << id << " of template " << t.name << " has no name; its cells are air";
        unnamed.insert(id);
        continue;
      }
      Template::BlockName& entry = table[id];
      entry.name = blockName;
      entry.wall = wall;
      entry.present = true;
    }
    if (unnamed.empty()) return;
    for (TemplateBlock& cell : layer) {
      if (unnamed.count(cell.type) != 0) cell = TemplateBlock();
    }
  };
  readNames(fgIds, "fg_db", t.foregroundNames, false, t.foreground);
  readNames(bgIds, "bg_db", t.backgroundNames, true, t.background);

  if (o.has("fluid_data")) {
    if (o.get<std::string>("fluid_format", "") != "base64") {
      TQ_LOG(WARN) << "Unknown fluid format for " << path;
      return false;
    }
    const std::string bytes = Base64Decode(o.get<std::string>("fluid_data", ""));
    ByteStream in(bytes);
    int unknownKinds = 0;
    for (int row = 0; row < t.h; ++row) {
      for (int x = 0; x < t.w; ++x) {
        const std::uint8_t present = in.u8();
        std::uint8_t kind = in.u8();
        if (present == 0) continue;
        if (!IsKnownFluidKind(kind)) {
          ++unknownKinds;
          kind = static_cast<std::uint8_t>(Fluid::Water);
        }
        t.fluids.push_back({kind, row, x});
      }
    }
    if (unknownKinds > 0) {
      TQ_LOG(WARN) << "Template " << path << " has " << unknownKinds << " fluid cells of unknown kinds; they are water";
    }
  }

  for (const Json::Value& value : Members(o, "objects")) {
    const Dictionary entry(&value);
    const std::string type = entry.get<std::string>("type", "wo");
    if (type != "wo" && type != "plant") {
      TQ_LOG(WARN) << "Unknown world object of type " << type << " in template " << path;
      continue;
    }
    Template::Object object;
    object.kind = type == "wo" ? Template::WorldObject : Template::Plant;
    // An object lies in the template, and so does its anchor.
    int x = 0, y = 0, ax = 0, ay = 0;
    const char* skipped = "object skipped";
    if (!ReadInRange(entry, "x", 0, t.w - 1, 0, x, path, "objects.x", skipped) ||
        !ReadInRange(entry, "y", 0, t.h - 1, 0, y, path, "objects.y", skipped) ||
        !ReadInRange(entry, "ax", 0, t.w - 1, 0, ax, path, "objects.ax", skipped) ||
        !ReadInRange(entry, "ay", 0, t.h - 1, 0, ay, path, "objects.ay", skipped)) {
      continue;
    }
    object.x = x;
    object.y = t.h - y - 1;
    object.offsetX = ax - x;
    object.offsetY = ay - y;
    // A sprite name is read as a C string.
    object.sprite = ReadResourceID(entry, "sprite");
    if (object.sprite != ResourceID() && !IsTemplateText(GetResourceName(object.sprite))) {
      TQ_LOG(WARN) << "Template " << path << " has \"objects.sprite\" that is not UTF-8 text; it is left out";
      object.sprite = ResourceID();
    }
    if (object.kind == Template::WorldObject) {
      const std::string res = ReadText(entry, "res", path, "objects.res");
      if (res.empty()) {
        TQ_LOG(WARN) << "Template " << path << " has a world object without \"res\"; " << skipped;
        continue;
      }
      object.id = GetResourceID(res);
      object.resourceName = res;
    } else if (object.sprite == ResourceID()) {
      TQ_LOG(WARN) << "Template " << path << " has a plant without \"sprite\"; " << skipped;
      continue;
    }
    object.message = ReadText(entry, "message", path, "objects.message");
    t.objects.push_back(object);
  }

  for (const Json::Value& value : Members(o, "elements")) {
    const Dictionary entry(&value);
    Template::Element element;
    element.kind = 1;
    element.name = ReadText(entry, "name", path, "elements.name");
    element.note = ReadText(entry, "note", path, "elements.note");
    element.x = entry.get<double>("x", 0.0);
    element.y = entry.get<double>("y", 0.0);
    // Generators turn the position into a cell: one that no int holds has
    // none. One outside the template is a point beside it.
    if (!IsElementCoordinate(element.x) || !IsElementCoordinate(element.y)) {
      TQ_LOG(WARN) << "Template " << path << " has element \"" << element.name.view() << "\" at ("
                   << ShortestNumberText(element.x) << ", " << ShortestNumberText(element.y)
                   << "), not a cell; element skipped";
      continue;
    }
    if (!(element.x >= 0.0 && element.x < t.w && element.y >= 0.0 && element.y < t.h)) {
      TQ_LOG(WARN) << "Template " << path << " has element \"" << element.name.view() << "\" at ("
                   << ShortestNumberText(element.x) << ", " << ShortestNumberText(element.y) << "), outside its "
                   << t.w << " x " << t.h << " cells";
    }
    t.elements.push_back(element);
  }
  return true;
}

bool TemplateManager::loadTemplateV0(const Dictionary& o, const std::string& path, Template& t) {
  t.name = o.get<std::string>("name", "");
  t.path = path;
  t.w = o.get<int>("w", 0);
  t.h = o.get<int>("h", 0);
  // The size first: the anchor and bounds below are computed from it.
  if (!SizeIsValid(t.w, t.h)) {
    TQ_LOG(WARN) << "Template " << path << " has an invalid size " << t.w << " x " << t.h;
    return false;
  }
  if (!ReadInRange(o, "ax", 0, t.w - 1, t.w / 2, t.anchorX, path, "ax")) return false;
  if (!ReadInRange(o, "ay", 0, t.h - 1, t.h - 1, t.anchorY, path, "ay")) return false;
  t.baseX = o.get<int>("base_x", t.anchorX);
  t.baseW = o.get<int>("base_w", 1);
  // A negative hard width means no hard bounds.
  if (!ReadInRange(o, "hard_w", std::numeric_limits<int>::min(), kMaxTemplateCells, 1, t.hardW, path, "hard_w")) {
    return false;
  }
  if (t.hardW >= 0) t.hardBounds = sf::IntRect(t.w / 2 - t.hardW / 2, t.h - 1, t.hardW, t.h);

  const std::size_t cells = static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h);
  t.foreground.assign(cells, TemplateBlock());
  t.background.assign(cells, TemplateBlock());

  std::set<std::uint16_t> fgValues;
  std::set<std::uint16_t> bgValues;
  // The check's text names the template through a pointer, as its message reads.
  auto readLayer = [&, t = &t](const char* key, const char* label, std::vector<TemplateBlock>& layer,
                               std::set<std::uint16_t>& values) {
    int iter = 0;
    for (const Json::Value& v : o.getArray(key)) {
      if (static_cast<std::size_t>(iter) == cells) {
        TQ_LOG(WARN) << label << path << " is too big";
        return false;
      }
      const auto value = static_cast<std::uint16_t>(JsonInt(v));
      layer[static_cast<std::size_t>(iter++)] = TemplateBlock(value);
      values.insert(value);
      if (value + 1 > t->nameCount) t->nameCount = value + 1;
    }
    if (o.has(key)) {
      TQ_CHECK(iter == t->w * t->h) << label << path << " is invalid size";
      if (static_cast<std::size_t>(iter) != cells) return false;
    }
    return true;
  };
  if (!readLayer("layer_fg", "fg_layer in ", t.foreground, fgValues)) return false;
  if (!readLayer("layer_bg", "bg_layer in ", t.background, bgValues)) return false;

  std::set<std::uint16_t> markerValues;
  for (const Json::Value& value : o.getArray("wo_list")) {
    const Dictionary entry(&value);
    Template::Object marker;
    marker.kind = Template::Marker;
    marker.resolved = true;
    marker.typeValue = entry.get<int>("value", 0);
    if (!ReadInRange(entry, "x", 0, t.w - 1, 0, marker.x, path, "wo_list.x", "marker skipped") ||
        !ReadInRange(entry, "y", 0, t.h - 1, 0, marker.y, path, "wo_list.y", "marker skipped")) {
      continue;
    }
    t.objects.push_back(marker);
    // Values outside the cell range cannot name a marker type.
    if (marker.typeValue < 0 || marker.typeValue > 65535) continue;
    markerValues.insert(static_cast<std::uint16_t>(marker.typeValue));
    if (marker.typeValue + 1 > t.nameCount) t.nameCount = marker.typeValue + 1;
  }

  for (const Json::Value& value : o.getArray("water_list")) {
    const Dictionary entry(&value);
    const std::string type = entry.get<std::string>("type", "water");
    Template::Fluid fluid;
    fluid.kind = type == "lava" ? 2 : (type == "swamp" ? 1 : (type == "mud" ? 4 : 0));
    if (fluid.kind == 0 && type != "water") {
      TQ_LOG(WARN) << "Template " << path << " has fluid of unknown type " << type << "; it is water";
    }
    if (!ReadInRange(entry, "x", 0, t.w - 1, 0, fluid.x, path, "water_list.x", "fluid skipped") ||
        !ReadInRange(entry, "y", 0, t.h - 1, 0, fluid.y, path, "water_list.y", "fluid skipped")) {
      continue;
    }
    t.fluids.push_back(fluid);
  }

  const auto count = static_cast<std::size_t>(t.nameCount);
  t.backgroundNames.assign(count, Template::BlockName());
  t.foregroundNames.assign(count, Template::BlockName());
  t.objectTypes.assign(count, Template::ObjectType());
  ClearEntry(t.backgroundNames[0]);
  ClearEntry(t.foregroundNames[0]);

  const Dictionary blockMap = o.getDictionary("block_map");
  for (const std::uint16_t value : fgValues) {
    const std::string key = std::to_string(value);
    if (!blockMap.has(key)) continue;
    const Dictionary entry = blockMap.getDictionary(key);
    Template::BlockName& name = t.foregroundNames[value];
    name.present = true;
    if (entry.has("force_fg_air")) name.forceFgAir = entry.get<bool>("force_fg_air", false);
    if (name.forceFgAir) continue;
    name.name = entry.get<std::string>("id", "");
    name.variant = entry.get<int>("variant", 0);
    name.hflip = entry.get<bool>("hflip", false);
    name.vflip = entry.get<bool>("vflip", false);
    name.wall = false;
  }
  for (const std::uint16_t value : bgValues) {
    const std::string key = std::to_string(value);
    if (!blockMap.has(key)) continue;
    const Dictionary entry = blockMap.getDictionary(key);
    Template::BlockName& name = t.backgroundNames[value];
    name.name = entry.get<std::string>("id", "");
    name.variant = entry.get<int>("variant", 0);
    name.hflip = entry.get<bool>("hflip", false);
    name.vflip = entry.get<bool>("vflip", false);
    name.wall = true;
    name.present = true;
  }

  const Dictionary woMap = o.getDictionary("wo_map");
  for (const std::uint16_t value : markerValues) {
    const std::string key = std::to_string(value);
    if (!woMap.has(key)) continue;
    ReadObjectType(woMap.getDictionary(key), t.objectTypes[value]);
  }
  return true;
}

// ---- Resolution ----

void TemplateManager::resolveIds(Template& t) {
  auto remapCurrent = [](std::uint16_t id) -> std::uint16_t {
    if (id == 243) return 245;  // VOLCANIC_ROCK -> VULCANITE
    if (id == 244) return 246;  // VOLCANIC_ROCK_SLOPE -> VULCANITE_SLOPE
    return id;
  };

  auto resolveTable = [&](std::vector<Template::BlockName>& table, bool foreground) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      Template::BlockName& entry = table[i];
      if (!entry.present) continue;
      const std::string name = entry.name.str();
      if (t.version == 0) {
        const std::uint16_t found = mBlockLookup.blockTableId ? mBlockLookup.blockTableId(name, entry.wall) : 0;
        entry.id = found;
        if (foreground) {
          if (found == 223) entry.id = 89;  // STONE_FLOOR -> GRAYSTONE_FLOOR
          else entry.id = remapCurrent(found);
        }
      } else if (t.blockDbVersion == kTemplateBlockDbVersion) {
        entry.id = static_cast<std::uint16_t>(i);
      } else {
        // Walls are searched in the wall list, other entries in the block list.
        const bool wall = !foreground && entry.wall;
        const std::uint16_t found = mBlockLookup.builtinListId ? mBlockLookup.builtinListId(name, wall) : 0;
        if (found == 0) {
          TQ_LOG(WARN) << "Template contains unknown block " << entry.name;
          entry.id = 0;
        } else {
          entry.id = wall ? found : remapCurrent(found);
        }
      }
    }
  };
  resolveTable(t.backgroundNames, false);
  resolveTable(t.foregroundNames, true);

  static const ResourceID lampStone = GetResourceID("wo/lamp_stone");
  static const ResourceID lampForestSprite = GetResourceID("sprite/wo/lamp_forest");
  static const ResourceID lampStoneSprite = GetResourceID("sprite/wo/lamp_stone");
  static const ResourceID bed = GetResourceID("wo/bed");
  static const ResourceID bedSprite = GetResourceID("sprite/wo/bed");

  const WOManager* woManager = gCore ? gCore->woManager : nullptr;
  const PlantManager* plantManager = gCore ? gCore->plantManager : nullptr;
  for (Template::Object& object : t.objects) {
    if (object.resolved) continue;
    if (object.kind == Template::WorldObject) {
      if (woManager && woManager->hasInfo(object.id)) object.resolved = true;
      if (object.id == lampStone && object.sprite == lampForestSprite) object.sprite = lampStoneSprite;
      if (object.id == bed && object.sprite == bedSprite) object.sprite = ResourceID();
    } else if (object.kind == Template::Plant) {
      const PlantInfo* plant = plantManager ? plantManager->findBySprite(object.sprite) : nullptr;
      if (plant) {
        object.id = ResourceID(static_cast<unsigned>(plant->id));
        object.resolved = true;
      } else {
        TQ_LOG(WARN) << "Unknown plant sprite " << GetResourceName(object.sprite) << " in template " << t.name;
      }
    }
  }
}

void TemplateManager::resolveAll() {
  for (auto& [name, holder] : templates) resolveIds(*holder);
}

Template* TemplateManager::findByName(const std::string& resourceName) {
  const auto it = templates.find(resourceName);
  if (it == templates.end()) {
    TQ_LOG(WARN) << "No template " << resourceName;
    return nullptr;
  }
  return it->second.get();
}

Template* GetTemplateByName(const char* resourceName) {
  const std::string name = resourceName ? resourceName : "";
  Template* t = (gCore && gCore->templateManager) ? gCore->templateManager->findByName(name) : nullptr;
  if (t == nullptr) TQ_LOG(WARN) << "No template named " << name;
  return t;
}

Template* GetTemplate(ResourceID id) {
  Template* t = (gCore && gCore->resources) ? gCore->resources->get<Template>(id) : nullptr;
  if (t == nullptr) TQ_LOG(WARN) << "No template with resource id " << GetResourceName(id);
  return t;
}

}  // namespace tq
