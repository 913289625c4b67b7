#include "regiongen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <sstream>
#include <thread>

#include "tq/common/data/dictionary.h"
#include "tq/common/data/jsontools.h"
#include "tq/common/log.h"
#include "tq/component/item.h"
#include "tq/component/spritedriver.h"
#include "tq/component/worldobject.h"
#include "tq/generator/framework/worldgenerator.h"
#include "tq/generator/framework/worldgeneratorimpl.h"
#include "tq/system/core/core.h"
#include "tq/system/entity/entity.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"
#include "tq/world/region.h"
#include "tq/world/world.h"

namespace velmora::regiongen {

namespace {

using Clock = std::chrono::steady_clock;

template <typename T>
void Put(std::string& bytes, const T& value) {
  char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  bytes.append(raw, sizeof(T));
}

void PutText(std::string& bytes, const std::string& text) {
  Put(bytes, static_cast<std::uint32_t>(text.size()));
  bytes += text;
}

void PutItem(std::string& bytes, const tq::RegionWOItem& item) {
  Put(bytes, item.kind);
  Put(bytes, item.count);
  Put(bytes, item.block);
  Put(bytes, item.layer);
  Put(bytes, item.item.value);
  Put(bytes, item.extraByte);
  Put(bytes, item.extraByte2);
  Put(bytes, static_cast<std::uint8_t>(item.extraFlag));
  for (int aspect : item.aspects) Put(bytes, aspect);
}

void PutObject(std::string& bytes, const tq::WorldObjectInfo& woi) {
  Put(bytes, static_cast<std::int32_t>(woi.kind));
  Put(bytes, woi.type.value);
  Put(bytes, woi.sprite.value);
  Put(bytes, woi.seed);
  PutText(bytes, woi.text);
  Put(bytes, static_cast<std::uint8_t>(woi.serialise));
  Put(bytes, woi.x);
  Put(bytes, woi.y);
  Put(bytes, woi.attachX);
  Put(bytes, woi.attachY);
  Put(bytes, woi.flipped);
  Put(bytes, woi.layer);
  PutText(bytes, woi.name);
  Put(bytes, woi.plant.value);
  Put(bytes, woi.plantValue);
  Put(bytes, woi.plantExtra);
  PutText(bytes, std::string(woi.fixedText.c_str()));
  for (const tq::RegionWOItem& item : woi.items) PutItem(bytes, item);
  Put(bytes, woi.woFlag);
  Put(bytes, woi.bridgeValue);
  Put(bytes, static_cast<std::uint8_t>(woi.isDoor));
  Put(bytes, woi.doorIndex);
  Put(bytes, woi.toRegion);
  Put(bytes, woi.toRegionDoor);
  Put(bytes, woi.lockedSprite.value);
  Put(bytes, woi.keyItem.value);
  Put(bytes, static_cast<std::uint8_t>(woi.locked));
  Put(bytes, static_cast<std::uint8_t>(woi.openAtStart));
  Put(bytes, woi.openLeft);
  Put(bytes, woi.woValue);
  Put(bytes, woi.linkA);
  Put(bytes, woi.linkB);
  Put(bytes, woi.dirX);
  Put(bytes, woi.dirY);
  Put(bytes, woi.checkpointIndex);
  Put(bytes, static_cast<std::uint8_t>(woi.checkpointFlag));
  Put(bytes, woi.statCounted);
  Put(bytes, woi.spanX);
  Put(bytes, woi.spanY);
  Put(bytes, woi.spanWidth);
  Put(bytes, woi.spanHeight);
}

// Keeps the picture and the region's bytes before the front releases them,
// and times each stage.
class Observer : public tq::GenerationObserver {
 public:
  Observer(Report& report, const Request& request) : mReport(report), mRequest(request) {}

  void stageDone(const char* stage) override {
    const Clock::time_point now = Clock::now();
    mReport.stages.push_back(Stage{stage, std::chrono::duration<double, std::milli>(now - mStart).count()});
    mStart = now;
  }

  void generated(tq::WorldGeneratorImpl& generator) override {
    mReport.attempts = generator.mAttempt + 1;
    std::vector<tq::WorldObjectInfo> objects;
    for (const auto& layer : generator.mObjects) objects.insert(objects.end(), layer.begin(), layer.end());
    struct NoUserData {};
    tq::Array2D<NoUserData> none;
    mReport.picture = tq::PrintWorldGlyphs<NoUserData>(
        generator.mBlocks, none, objects,
        [](const sf::Vector2<int>&, tq::BlockData&, NoUserData&, bool&, tq::Glyph&) { return false; });
    regionBytes = GeneratedRegionBytes(generator);
    if (mRequest.inspect) mRequest.inspect(generator);
    mStart = Clock::now();  // the observer's own work belongs to no stage
    if (mRequest.html) {
      generator.dumpWorldHtml();
      stageDone("html dump");
    }
  }

  void restart() { mStart = Clock::now(); }

  std::string regionBytes;

 private:
  Report& mReport;
  const Request& mRequest;
  Clock::time_point mStart = Clock::now();
};

// The world's chunk storage for one run: the program's when it has one,
// else allocated here and freed again.
class ScopedWorldChunks {
 public:
  ScopedWorldChunks() : mOwned(tq::gWorldChunks[1 * tq::WorldHeight + 1] == nullptr) {
    if (mOwned) tq::AllocateWorldChunks();
  }
  ~ScopedWorldChunks() {
    if (mOwned) tq::FreeWorldChunks();
  }
  ScopedWorldChunks(const ScopedWorldChunks&) = delete;
  ScopedWorldChunks& operator=(const ScopedWorldChunks&) = delete;

 private:
  bool mOwned;
};

void PutEntity(std::string& bytes, const EntityRecord& entity) {
  Put(bytes, entity.type);
  Put(bytes, entity.x);
  Put(bytes, entity.y);
  PutText(bytes, entity.name);
  Put(bytes, entity.sprite);
  Put(bytes, entity.frame);
}

// Where a version-4 world save keeps its save time: after the marker, the
// version, the header size, the two dimensions, the horizon, the spawn cell
// and the bounds.
constexpr std::size_t kSaveTimeOffset = 4 + 4 + 4 + 4 + 4 + 8 + 8 + 16;

}  // namespace

std::uint64_t Fnv1a(std::uint64_t hash, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

ScopedGenerationWorld::ScopedGenerationWorld(tq::World& world)
    : mSaved(tq::gCore != nullptr ? tq::gCore->world : nullptr) {
  clearEntities();
  if (tq::gCore != nullptr) tq::gCore->world = &world;
}

ScopedGenerationWorld::~ScopedGenerationWorld() {
  clearEntities();
  if (tq::gCore != nullptr) tq::gCore->world = mSaved;
}

void ScopedGenerationWorld::clearEntities() {
  if (tq::gCore != nullptr && tq::gCore->entitySystem != nullptr) tq::gCore->entitySystem->clear();
}

std::string GeneratedRegionBytes(const tq::WorldGeneratorImpl& generator) {
  std::string bytes;
  const tq::Array2D<tq::BlockData>& blocks = generator.mBlocks;
  Put(bytes, blocks.width());
  Put(bytes, blocks.height());
  for (int y = 0; y < blocks.height(); ++y) {
    for (int x = 0; x < blocks.width(); ++x) {
      const tq::BlockData& cell = blocks.at(x, y);
      Put(bytes, cell.foreground.type);
      Put(bytes, cell.foreground.packedState());
      Put(bytes, cell.background.type);
      Put(bytes, cell.background.packedState());
      Put(bytes, cell.foregroundExtra);
      Put(bytes, cell.backgroundExtra);
      Put(bytes, static_cast<std::uint8_t>((cell.fluid ? 1 : 0) | (cell.fire ? 2 : 0)));
      Put(bytes, cell.fluidKind);
    }
  }
  for (const std::vector<tq::WorldObjectInfo>& layer : generator.mObjects) {
    Put(bytes, static_cast<std::uint32_t>(layer.size()));
    for (const tq::WorldObjectInfo& woi : layer) PutObject(bytes, woi);
  }
  return bytes;
}

std::vector<EntityRecord> ListEntities() {
  std::vector<EntityRecord> list;
  if (tq::gCore == nullptr || tq::gCore->entitySystem == nullptr) return list;
  tq::EntityPool& pool = tq::gCore->entitySystem->mEntities;
  std::vector<tq::EntityID> ids;
  for (std::int32_t d = 0; d < pool.size(); ++d) {
    if (pool.at(d).id != tq::InvalidID) ids.push_back(pool.at(d).id);
  }
  std::sort(ids.begin(), ids.end(), [](tq::EntityID a, tq::EntityID b) { return a.value < b.value; });
  for (const tq::EntityID id : ids) {
    tq::Entity& e = tq::gCore->entitySystem->getEntity(id);
    EntityRecord record;
    if (e.has<tq::WorldObject>()) record.type = e.get<tq::WorldObject>().type.value;
    if (record.type == 0 && e.has<tq::Item>()) record.type = e.get<tq::Item>().itemInfoId.value;
    record.x = static_cast<int>(std::floor(e.position.x));
    record.y = static_cast<int>(std::floor(e.position.y));
    record.name = e.name.str();
    if (e.has<tq::SpriteDriver>()) {
      record.sprite = e.get<tq::SpriteDriver>().spriteId.value;
      record.frame = e.get<tq::SpriteDriver>().frame;
    }
    list.push_back(std::move(record));
  }
  return list;
}

std::string LogMessageText(const cpplog::LogData& data) {
  std::string text;
  for (std::size_t i = 0; i < sizeof data.buffer && data.buffer[i] != '\0'; ++i) {
    const char c = data.buffer[i];
    if (!tq::IsLogColourByte(c)) text += c == '\n' ? ' ' : c;
  }
  const std::string header = std::string(data.fileName) + "(" + std::to_string(data.line) + "): ";
  if (const std::size_t at = text.find(header); at != std::string::npos) text.erase(0, at + header.size());
  // A check without a message ends in its "): ".
  while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
  return text;
}

std::string PictureText(const tq::Array2D<tq::Glyph>& picture) {
  std::string text;
  text.reserve(static_cast<std::size_t>(picture.width() + 1) * static_cast<std::size_t>(picture.height()));
  for (int y = picture.height() - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width(); ++x) {
      const tq::Glyph glyph = picture.at(x, y);
      text += tq::GlyphColour(glyph) == 0x0E ? ' ' : tq::GlyphCharacter(glyph);
    }
    text += '\n';
  }
  return text;
}

std::string StableWorldSave(const tq::World& world) {
  std::ostringstream out(std::ios::binary);
  world.save(out);
  std::string bytes = out.str();
  static_assert(tq::kWorldHeaderVersion == 4, "the save time moves with the header version");
  if (bytes.size() >= kSaveTimeOffset + 8) std::memset(bytes.data() + kSaveTimeOffset, 0, 8);
  return bytes;
}

Report GenerateRegion(const Request& request) {
  Report report;
  Observer observer(report, request);

  tq::Region region;
  if (!request.specPath.empty()) {
    tq::Dictionary spec;
    if (!tq::JsonTools::Load(&spec, request.specPath.c_str())) {
      report.error = "can't read the region spec " + request.specPath;
      return report;
    }
    region.readSpec(spec);
  }
  if (!request.name.empty()) region.name = request.name;
  if (region.name.empty()) region.name = "Region";
  region.type = request.type;
  region.seed = request.seed;

  tq::WorldGeneratorPtr front;
  try {
    front = tq::CreateWorldGenerator(region);
  } catch (const tq::FatalError&) {
    // The FATAL line says why.
    report.error = "no generator for " + tq::RegionTypeToString(request.type);
    return report;
  } catch (const std::exception& error) {
    report.error = "no generator for " + tq::RegionTypeToString(request.type) + ": " + error.what();
    return report;
  }
  if (front == nullptr || front->impl() == nullptr) {
    report.error = "no generator for " + tq::RegionTypeToString(request.type);
    return report;
  }
  observer.stageDone("set-up");

  // As the game's loader does: generation runs on a thread of its own, into
  // a three by three world and the two managers.
  const ScopedWorldChunks chunks;
  tq::World world(tq::WorldWidth, tq::WorldHeight);
  tq::FluidManager fluid;
  tq::FireManager fire;
  const ScopedGenerationWorld populated(world);
  front->setObserver(&observer);
  bool generated = false;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      generated = front->generate(&world, &fluid, &fire, false);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  worker.join();
  front->setObserver(nullptr);
  if (failure) std::rethrow_exception(failure);
  report.generated = generated;
  // Only a region that came out reaches the observer.
  if (report.attempts == 0) report.attempts = tq::WorldGenerator::kMaxAttempts;
  report.entities = ListEntities();
  world.region = nullptr;  // the region record is ours and goes with this call
  const std::string worldBytes = StableWorldSave(world);

  observer.restart();
  std::ostringstream plan(std::ios::binary);
  front->savePlan(plan);
  const std::string planBytes = plan.str();
  observer.stageDone("plan");

  report.digest = Fnv1a(kFnvOffset, planBytes.data(), planBytes.size());
  report.digest = Fnv1a(report.digest, observer.regionBytes.data(), observer.regionBytes.size());
  report.digest = Fnv1a(report.digest, worldBytes.data(), worldBytes.size());
  std::string entityBytes;
  for (const EntityRecord& entity : report.entities) PutEntity(entityBytes, entity);
  report.digest = Fnv1a(report.digest, entityBytes.data(), entityBytes.size());
  return report;
}

}  // namespace velmora::regiongen
