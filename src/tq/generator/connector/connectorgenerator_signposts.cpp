// The built pieces of a surface path: ladders up steps and pit walls, the
// bridge over a pit with its hanging ladders, and the signposts at the ends.

#include <cstddef>
#include <optional>
#include <vector>

#include "tq/common/log.h"
#include "tq/common/random/random.h"
#include "tq/common/data/resourceid.h"
#include "tq/generator/connector/connectorgenerator.h"
#include "tq/generator/toolkit/templateset.h"
#include "tq/generator/toolkit/templatestamp.h"
#include "tq/system/resources/templatemanager.h"
#include "tq/world/regionrecords.h"

namespace tq {

namespace {

constexpr std::uint16_t kLadder = 128;
constexpr std::uint16_t kLadderStone = 134;
constexpr std::uint16_t kSoil = 205;
constexpr std::uint16_t kSoilSlope = 207;

constexpr int kHangingLadderLength = 20;

const TemplateSet& PlainLadders() {
  static const TemplateSet set{"template/surface_connector/ladd_1", "template/surface_connector/ladd_2",
                               "template/surface_connector/ladd_3", "template/surface_connector/ladd_4"};
  return set;
}

const TemplateSet& CrossedLadders() {
  static const TemplateSet set{"template/surface_connector/ladd_1_x", "template/surface_connector/ladd_2_x",
                               "template/surface_connector/ladd_3_x", "template/surface_connector/ladd_4_x"};
  return set;
}

const TemplateSet& WoodenSupports() {
  static const TemplateSet set{"template/surface_connector/bridge_wood_1_left",
                               "template/surface_connector/bridge_wood_2_left"};
  return set;
}

const TemplateSet& StoneSupports() {
  static const TemplateSet set{"template/surface_connector/bridge_stone_1_left",
                               "template/surface_connector/bridge_stone_2_left"};
  return set;
}

const TemplateSet& WoodenRightSupport() {
  static const TemplateSet set{"template/surface_connector/bridge_wood_3_right"};
  return set;
}

// Soil in a stamped piece becomes the ground block it stands in.
StampOptions SoilReplacing(std::uint16_t block, std::uint16_t slopedBlock) {
  StampOptions options;
  options.replaceBlocks = true;
  options.replacementMode = BlockReplacementMode::Map;
  options.blockReplacements[{kSoil, true}] = block;
  options.blockReplacements[{kSoilSlope, true}] = slopedBlock;
  return options;
}

// The element's grid cell in the stamp; none outside the grid.
std::optional<sf::Vector2i> StampedElement(const Array2D<BlockData>& blocks, const StampResult& stamp,
                                           const Template* tmpl, const char* name, bool mirrored) {
  const Template::Element element = tmpl->getElement(name, mirrored);
  return ElementCell(blocks, stamp.origin, element.x, element.y);
}

struct PostStyle {
  const char* sprite;
  SignpostStyle style;
  TemplateSet posts;
};

const std::vector<PostStyle>& PostStyles() {
  static const std::vector<PostStyle> styles{
      {"sprite/wo/signpost",
       SignpostStyle::Town,
       {"template/connectors/town_post", "template/connectors/town_post_2", "template/connectors/town_post_3"}},
      {"sprite/wo/signpost_pale",
       SignpostStyle::Pale,
       {"template/connectors/forest_post", "template/connectors/forest_post_2", "template/connectors/forest_post_3"}},
      {"sprite/wo/signpost_mesa",
       SignpostStyle::Mesa,
       {"template/connectors/mesa_post", "template/connectors/mesa_post_2", "template/connectors/mesa_post_3"}},
      {"sprite/wo/signpost_pyre",
       SignpostStyle::Pyre,
       {"template/connectors_new/lava_post_1", "template/connectors_new/lava_post_2",
        "template/connectors_new/lava_post_3"}},
      {"sprite/wo/signpost_veil", SignpostStyle::Veil, {"template/connectors/veil_post"}},
  };
  return styles;
}

}  // namespace

void ConnectorGenerator::buildLadder(int x, int y0, int y1, bool facesRight, std::uint16_t block,
                                     std::uint16_t slopedBlock, bool plainAllowed, int maxOffset) {
  if (y0 >= y1 - 4) return;
  Random& random = *mRandom;
  StampOptions options = SoilReplacing(block, slopedBlock);
  options.markGround = true;
  options.flip = !facesRight;

  int y = y0;
  do {
    // The ladder leans out from the wall at the bottom and meets it at the top.
    const double climbed = static_cast<double>(y - y0) / static_cast<double>(y1 - y0);
    const int off = static_cast<int>((1.0 - climbed) * maxOffset);
    const TemplateSet* set = &CrossedLadders();
    if (plainAllowed && (y == y0 || random.uniform() < 0.33)) set = &PlainLadders();
    const Template* piece = set->at(static_cast<std::size_t>(random.uniformInt(0, 3)));
    const int column = facesRight ? x - off + 1 : x + off;

    StampResult stamp = StampTemplate(mBlocks, random, piece, column, y, StampMode::Normal, options);
    if (!stamp.success) return;
    for (const WorldObjectInfo& woi : stamp.objects) insertWorldObject(woi.layer, woi);
    // A piece that covers no rows would never get the ladder anywhere.
    if (stamp.bounds.height <= 0) return;
    y += stamp.bounds.height;
  } while (y < y1 - 4);
}

void ConnectorGenerator::buildBridge(int leftX, int rightX, int row, std::uint16_t leftBlock,
                                     std::uint16_t leftSloped, std::uint16_t rightBlock, std::uint16_t rightSloped,
                                     bool woodenBridge, bool noBridgeObject, bool bridgeLadders) {
  Random& random = *mRandom;
  const TemplateSet& supports = woodenBridge ? WoodenSupports() : StoneSupports();
  const Template* left = supports.at(static_cast<std::size_t>(random.uniformInt(0, 1)));
  const Template* right = left;
  bool ownRight = false;
  if (woodenBridge && random.uniform() < 0.5) {
    right = WoodenRightSupport().at(0);
    ownRight = true;
  }

  const StampResult leftStamp =
      StampTemplate(mBlocks, random, left, leftX, row, StampMode::Normal, SoilReplacing(leftBlock, leftSloped));
  if (!leftStamp.success) {
    TQ_LOG(WARN) << "Couldn't stamp bridge support";
    return;
  }
  for (const WorldObjectInfo& woi : leftStamp.objects) insertWorldObject(woi.layer, woi);
  const std::optional<sf::Vector2i> bridgeStart = StampedElement(mBlocks, leftStamp, left, "bridge", false);
  const std::optional<sf::Vector2i> ladderLeft = StampedElement(mBlocks, leftStamp, left, "ladder", false);

  // The right support is the left one mirrored, unless it is drawn as a right one.
  StampOptions rightOptions = SoilReplacing(rightBlock, rightSloped);
  rightOptions.flip = !ownRight;
  const StampResult rightStamp = StampTemplate(mBlocks, random, right, rightX, row, StampMode::Normal, rightOptions);
  if (!rightStamp.success) {
    TQ_LOG(WARN) << "Couldn't stamp bridge support";
    return;
  }
  for (const WorldObjectInfo& woi : rightStamp.objects) insertWorldObject(woi.layer, woi);
  const std::optional<sf::Vector2i> ladderRight = StampedElement(mBlocks, rightStamp, right, "ladder", rightOptions.flip);

  if (!noBridgeObject && bridgeStart) {
    // The population pass grows the bridge rightwards from its start.
    WorldObjectInfo bridge;
    bridge.kind = WorldObjectType::Bridge;
    bridge.x = bridgeStart->x;
    bridge.y = bridgeStart->y;
    bridge.bridgeValue = (random.uniform() >= 0.5 ? 1 : 0) + (woodenBridge ? 0 : 2);
    insertWorldObject(0, bridge);
  }

  if (bridgeLadders) {
    const std::uint16_t ladder = woodenBridge ? kLadder : kLadderStone;
    for (const std::optional<sf::Vector2i>& start : {ladderLeft, ladderRight}) {
      if (!start) continue;
      for (int i = 0; i < kHangingLadderLength; ++i) {
        if (!setBlockIfEmpty(start->x, start->y - i, ladder)) break;
      }
    }
  }
}

bool ConnectorGenerator::setBlockIfEmpty(int x, int y, std::uint16_t type) {
  if (!mBlocks.inBounds(x, y)) return false;
  BlockData& cell = mBlocks.at(x, y);
  if (!cell.empty()) return false;
  cell.writeForeground(Block(type));
  return true;
}

sf::Vector2i ConnectorGenerator::placeSignpost(const Template* postTemplate, sf::Vector2i cell) {
  if (postTemplate == nullptr) throw WorldGeneratorError("Bad surface signpost template");
  Random& random = *mRandom;
  StampOptions options;
  options.flip = random.uniform() < 0.5;
  options.markGround = true;
  const StampResult stamp = StampTemplate(mBlocks, random, postTemplate, cell.x, cell.y, StampMode::Normal, options);
  if (!stamp.success) return {0, 0};
  for (const WorldObjectInfo& woi : stamp.objects) insertWorldObject(woi.layer, woi);
  if (!postTemplate->hasElement("signpost")) {
    TQ_LOG(WARN) << "Warning template " << postTemplate->name << " doesn't have a signpost!";
  }
  // A post whose sign stands off the grid answers as a failed stamp.
  return StampedElement(mBlocks, stamp, postTemplate, "signpost", options.flip).value_or(sf::Vector2i(0, 0));
}

SignpostChoice ChooseSignpostTemplate(Random& random, const RegionDoor& door) {
  if (door.wo != GetResourceID("wo/signpost")) {
    TQ_LOG(FATAL) << "Check failed: (door.wo == RES(\"wo/signpost\")): ";
  }
  SignpostChoice choice;
  for (const PostStyle& style : PostStyles()) {
    if (door.woSprite != GetResourceID(style.sprite)) continue;
    choice.style = style.style;
    const std::vector<const Template*> templates = style.posts.templates();
    const int pick = templates.size() > 1 ? random.uniformInt(0, static_cast<int>(templates.size()) - 1) : 0;
    const Template* tmpl = templates[static_cast<std::size_t>(pick)];
    if (tmpl == nullptr) TQ_LOG(FATAL) << "Check failed: (tmpl != nullptr): ";
    choice.postTemplate = tmpl;
    return choice;
  }
  return choice;
}

}  // namespace tq
