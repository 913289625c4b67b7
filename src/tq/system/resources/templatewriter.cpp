#include "tq/system/resources/templatewriter.h"

#include <json/json.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string_view>
#include <utility>

#include "tq/common/data/archive.h"
#include "tq/common/data/resourceid.h"
#include "tq/platform/atomicfile.h"
#include "tq/system/fluids/fluidcell.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {

namespace {

void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xffu));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffffu));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// In 64 bits: an object's attach point is its cell plus an offset of any size.
bool Inside(long long value, int size) { return value >= 0 && value < size; }

// The reader takes block and sprite names as C strings: a NUL would cut the
// name.
bool HasNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// The first of the texts that would not be written as it is, or null.
const char* ChangedText(std::initializer_list<std::pair<const char*, std::string_view>> texts) {
  for (const auto& [what, text] : texts) {
    if (!IsTemplateText(text)) return what;
  }
  return nullptr;
}

// The names of the ids a layer uses; false when one has no name.
bool LayerNames(const std::vector<TemplateBlock>& layer, const std::vector<Template::BlockName>& names,
                const char* what, Json::Value& db, std::string& error) {
  std::set<std::uint16_t> ids;
  for (const TemplateBlock& cell : layer) {
    if (cell.type != 0) ids.insert(cell.type);
  }
  db = Json::Value(Json::objectValue);
  for (const std::uint16_t id : ids) {
    if (id >= names.size() || !names[id].present || names[id].name.empty()) {
      error = std::string(what) + " block id " + std::to_string(id) + " has no name";
      return false;
    }
    if (HasNul(names[id].name.str()) || !IsTemplateText(names[id].name.view())) {
      error = std::string(what) + " block id " + std::to_string(id) + " has a name with a NUL byte or not UTF-8";
      return false;
    }
    db[std::to_string(id)] = names[id].name.str();
  }
  return true;
}

}  // namespace

bool IsTemplateText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // The length of the sequence and the least code point of that length.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > text.size()) return false;
    std::uint32_t point = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3Fu);
    }
    constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

bool TemplateToFormatOne(const Template& t, std::string& out, std::string& error, bool blockData,
                         std::string_view fluidCells) {
  const std::string label = "template \"" + t.name + "\": ";
  auto fail = [&](const std::string& message) {
    error = label + message;
    return false;
  };

  if (t.w < 1 || t.h < 1 || static_cast<long long>(t.w) * t.h > kMaxTemplateCells) {
    return fail("size " + std::to_string(t.w) + " x " + std::to_string(t.h));
  }
  const std::size_t cells = static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h);
  if (t.foreground.size() != cells) return fail("foreground layer is not w x h cells");
  const bool excludeBg = t.background.empty();
  if (!excludeBg && t.background.size() != cells) return fail("background layer is not w x h cells");
  if (!Inside(t.anchorX, t.w) || !Inside(t.anchorY, t.h)) return fail("anchor outside the template");

  if (const char* what = ChangedText({{"name", t.name}, {"note", t.note}})) {
    return fail(std::string(what) + " that is not UTF-8");
  }

  Json::Value root(Json::objectValue);
  root["version"] = 1;
  root["name"] = t.name;
  root["note"] = t.note;
  root["block_db_version"] = kTemplateBlockDbVersion;
  root["w"] = t.w;
  root["h"] = t.h;
  // Rows in the file count upwards from the bottom row.
  root["ax"] = t.anchorX;
  root["ay"] = t.h - t.anchorY - 1;
  root["base_x"] = t.baseX;
  root["base_w"] = t.baseW;

  if (t.hardBounds != sf::IntRect(0, 0, 0, 0)) {
    const sf::IntRect& hb = t.hardBounds;
    if (!Inside(hb.left, t.w) || !Inside(hb.top, t.h) || hb.width < 0 || hb.height < 0) {
      return fail("hard bounds outside the template");
    }
    Json::Value bounds(Json::objectValue);
    bounds["x"] = hb.left;
    bounds["y"] = t.h - hb.top - 1;
    bounds["w"] = hb.width;
    bounds["h"] = hb.height;
    root["hard_bounds"] = bounds;
  }

  Json::Value fgDb;
  Json::Value bgDb;
  std::string nameError;
  if (!LayerNames(t.foreground, t.foregroundNames, "foreground", fgDb, nameError)) return fail(nameError);
  if (!excludeBg && !LayerNames(t.background, t.backgroundNames, "background", bgDb, nameError)) {
    return fail(nameError);
  }
  std::string bytes;
  bytes.reserve(cells * (excludeBg ? 6 : 12));
  for (std::size_t i = 0; i < cells; ++i) {
    Put16(bytes, t.foreground[i].type);
    Put32(bytes, t.foreground[i].packedState());
    if (excludeBg) continue;
    Put16(bytes, t.background[i].type);
    Put32(bytes, t.background[i].packedState());
  }
  if (excludeBg) root["exclude_bg"] = true;
  if (blockData) {
    root["block_format"] = "base64_v2";
    root["block_data"] = Base64Encode(bytes);
    if (!fgDb.empty()) root["fg_db"] = fgDb;
    if (!bgDb.empty()) root["bg_db"] = bgDb;
  } else if (!fgDb.empty() || !bgDb.empty()) {
    return fail("blocks left out of a template that has some");
  }

  if (!t.fluids.empty()) {
    std::string fluid(cells * 2, '\0');
    for (const Template::Fluid& f : t.fluids) {
      if (!Inside(f.x, t.w) || !Inside(f.y, t.h)) return fail("fluid outside the template");
      if (!IsKnownFluidKind(f.kind)) return fail("fluid of unknown kind " + std::to_string(f.kind));
      const std::size_t at = (static_cast<std::size_t>(f.y) * static_cast<std::size_t>(t.w) + f.x) * 2;
      if (fluid[at] != 0) return fail("two fluids on one cell");
      fluid[at] = 1;
      fluid[at + 1] = static_cast<char>(f.kind);
    }
    if (!fluidCells.empty()) {
      if (fluidCells.size() != fluid.size()) return fail("fluid cells are not w x h cells");
      for (std::size_t at = 0; at < fluid.size(); at += 2) {
        const bool source = fluidCells[at] != 0;
        if (source != (fluid[at] != 0) || (source && fluidCells[at + 1] != fluid[at + 1])) {
          return fail("fluid cells do not hold the template's sources");
        }
      }
      fluid.assign(fluidCells);
    }
    root["fluid_format"] = "base64";
    root["fluid_data"] = Base64Encode(fluid);
  } else if (!fluidCells.empty()) {
    if (fluidCells.size() != cells * 2) return fail("fluid cells are not w x h cells");
    for (std::size_t at = 0; at < fluidCells.size(); at += 2) {
      if (fluidCells[at] != 0) return fail("fluid cells do not hold the template's sources");
    }
  }

  Json::Value objects(Json::arrayValue);
  for (const Template::Object& o : t.objects) {
    if (o.kind != Template::WorldObject && o.kind != Template::Plant) {
      return fail("object of kind " + std::to_string(o.kind));
    }
    const long long y = static_cast<long long>(t.h) - o.y - 1;
    const long long ax = static_cast<long long>(o.x) + o.offsetX;
    const long long ay = y + o.offsetY;
    if (!Inside(o.x, t.w) || !Inside(o.y, t.h) || !Inside(ax, t.w) || !Inside(ay, t.h)) {
      return fail("object or its attach point outside the template");
    }
    Json::Value entry(Json::objectValue);
    entry["x"] = o.x;
    entry["y"] = static_cast<int>(y);
    entry["ax"] = static_cast<int>(ax);
    entry["ay"] = static_cast<int>(ay);
    const std::string sprite = o.sprite != ResourceID() ? GetResourceName(o.sprite) : std::string();
    if (HasNul(sprite)) return fail("sprite name with a NUL byte");
    if (const char* what = ChangedText({{"message", o.message}, {"sprite", sprite}})) {
      return fail(std::string("object ") + what + " that is not UTF-8");
    }
    if (!o.message.empty()) entry["message"] = o.message;
    if (o.sprite != ResourceID()) entry["sprite"] = sprite;
    if (o.kind == Template::WorldObject) {
      entry["type"] = "wo";
      const std::string res = !o.resourceName.empty() ? o.resourceName.str()
                                                      : (o.id != ResourceID() ? GetResourceName(o.id) : std::string());
      if (res.empty()) return fail("world object without a resource name");
      if (!IsTemplateText(res)) return fail("object res that is not UTF-8");
      entry["res"] = res;
    } else {
      entry["type"] = "plant";
      if (o.sprite == ResourceID()) return fail("plant without a sprite");
    }
    objects.append(entry);
  }
  if (!objects.empty()) root["objects"] = objects;

  Json::Value elements(Json::arrayValue);
  for (const Template::Element& e : t.elements) {
    // JSON has no form for these: they would come back as 0 or not at all.
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) return fail("element " + e.name.str() + " at no number");
    if (const char* what = ChangedText({{"name", e.name.view()}, {"note", e.note}})) {
      return fail(std::string("element ") + what + " that is not UTF-8");
    }
    Json::Value entry(Json::objectValue);
    entry["name"] = e.name.str();
    entry["note"] = e.note;
    entry["x"] = e.x;
    entry["y"] = e.y;
    elements.append(entry);
  }
  if (!elements.empty()) root["elements"] = elements;

  Json::StreamWriterBuilder builder;
  builder["indentation"] = "\t";
  builder["precision"] = 17;
  out = Json::writeString(builder, root) + "\n";
  return true;
}

bool WriteTemplateFile(const Template& t, const std::string& path, std::string& error, bool blockData,
                       std::string_view fluidCells) {
  std::string text;
  if (!TemplateToFormatOne(t, text, error, blockData, fluidCells)) return false;
  std::string writeError;
  if (!platform::WriteFileAtomically(path, text, &writeError)) {
    error = "couldn't write " + path + ": " + writeError;
    return false;
  }
  return true;
}

}  // namespace tq
