#pragma once
// Templates: hand-made pieces of block world (houses, trees, starting areas)
// that world generators stamp into regions. Each is a "template" resource in
// one of two JSON formats: format 1, written by the region editor, and the
// older format 0. The manager is the loader of the type; after the resource
// pass (block and plant tables loaded) resolveAll turns the stored block names
// into this build's ids and checks the objects against the world-object and
// plant tables.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SFML/Graphics/Rect.hpp>

#include "tq/common/strongalias.h"
#include "tq/system/resources/templateblocks.h"
#include "vek/fixed_string.h"

namespace tq {

class Dictionary;

// Larger templates are rejected rather than allocated; no side is longer.
inline constexpr int kMaxTemplateCells = 1 << 24;

struct Template {
  struct BlockName {
    bool present = false;
    bool forceFgAir = false;  // format 0
    vek::fixed_string<40> name;
    std::uint16_t id = 0;  // this build's id once resolved
    bool wall = false;
    bool hflip = false;  // format 0
    bool vflip = false;  // format 0
    int variant = 0;     // format 0
  };

  enum ObjectKind : int { Marker = 0, WorldObject = 2, Plant = 3 };

  struct Object {
    int kind = Marker;
    ResourceID id;  // world object: the id of "res"; plant: the plant id once resolved
    int offsetX = 0;
    int offsetY = 0;
    ResourceID sprite;
    vek::fixed_string<40> resourceName;
    bool resolved = false;
    int typeValue = 0;  // format-0 marker: index into objectTypes
    int x = 0;
    int y = 0;
    std::string message;  // format 1: the object's text, kept as read
  };

  // What a format-0 marker value places; the offset is its direction.
  struct ObjectType {
    int kind = Marker;
    ResourceID id;
    int offsetX = 0;
    int offsetY = 0;
    ResourceID sprite;
    vek::fixed_string<40> resourceName;
    bool resolved = false;
  };

  struct Element {
    int kind = 0;  // 1 for every element read; 0 in the empty element
    vek::fixed_string<32> name;
    std::string note;
    double x = 0.0;
    double y = 0.0;
  };

  struct Fluid {
    std::uint8_t kind = 0;  // 0 water, 1 swamp, 2 lava, 4 mud
    int y = 0;
    int x = 0;
  };

  std::vector<TemplateBlock> foreground;  // w x h, row-major, row 0 first in the file
  std::vector<TemplateBlock> background;  // w x h, or empty ("exclude_bg")
  std::vector<Object> objects;
  std::vector<Element> elements;
  std::vector<Fluid> fluids;
  std::vector<ObjectType> objectTypes;  // format 0, indexed by marker value
  std::string name;
  std::string note;  // format 1: the designer's note, kept as read
  std::string path;
  ResourceID resourceId;
  int version = 0;
  int blockDbVersion = 0;
  int w = 0;
  int h = 0;
  int anchorX = 0;
  int anchorY = 0;
  int baseX = 0;
  int baseW = 1;
  int hardW = 0;
  sf::IntRect hardBounds{0, 0, 0, 0};
  int nameCount = 1;
  std::vector<BlockName> backgroundNames;  // indexed by the id in the file
  std::vector<BlockName> foregroundNames;

  // The first element of that name, with x = floor(x) (w - floor(x) - 1 when
  // flipped) and y = floor(y); the empty element when none matches.
  Element getElement(const std::string& elementName, bool flipped) const;
  // Every element of that name, converted the same way, in order.
  std::vector<Element> getElements(const std::string& elementName, bool flipped) const;
  bool hasElement(const std::string& elementName) const;
};

// Whether an element's coordinate names a cell: finite, its floor within the
// int range. The reader skips an element without one.
bool IsElementCoordinate(double coordinate);

// Destroys a template and gives its memory back to the template pool.
struct TemplateDeleter {
  void operator()(Template* t) const;
};
using TemplateHolder = std::unique_ptr<Template, std::function<void(Template*)>>;

// Cell layouts of older block forms (without the template reader's
// adjustments).
TemplateBlock BlockFromV0(std::uint16_t type, std::uint32_t state);
TemplateBlock BlockFromV1(std::uint16_t type, std::uint32_t state);

class TemplateManager {
 public:
  TemplateManager() = default;
  TemplateManager(const TemplateManager&) = delete;
  TemplateManager& operator=(const TemplateManager&) = delete;

  // The loader of the "template" type: the new template, or null when the
  // file was rejected.
  void* load(const std::string& path, const std::string& name, ResourceID id);

  // Reads a template: a package file, or (fromDisk) a file-system path.
  // Empty when the file was rejected.
  TemplateHolder loadTemplate(const std::string& path, bool fromDisk);

  // Block names to this build's ids; objects checked against the
  // world-object and plant tables.
  void resolveIds(Template& t);
  void resolveAll();

  // The template loaded under the resource name, or null (with a warning).
  Template* findByName(const std::string& resourceName);

  // Where block names are looked up (the core sets the block table and the
  // built-in lists).
  void setBlockLookup(TemplateBlockLookup lookup) { mBlockLookup = std::move(lookup); }

  std::map<std::string, TemplateHolder> templates;
  std::vector<std::string> names;  // resource names in load order

 private:
  bool loadTemplateV0(const Dictionary& o, const std::string& path, Template& t);
  bool loadTemplateV1(const Dictionary& o, const std::string& path, Template& t);

  TemplateBlockLookup mBlockLookup;
};

// The core's template manager's findByName; null with a second warning.
Template* GetTemplateByName(const char* resourceName);
// The template of the resource table under the id; null with a warning.
Template* GetTemplate(ResourceID id);

}  // namespace tq
