// The fluid and fire sections of a region save (FluidManager::load and
// FireManager::load), from sections the managers wrote over a few
// sub-chunks. A section that loads holds only full sources of the four
// fluid kinds, or fire levels up to a generated fire's, and saves as bytes
// that load and save the same again (a loading manager keeps all of its
// sub-chunks, so the first save holds more than the seed); one that does
// not load leaves the manager reset.

#include <sstream>

#include "fuzz/harness/fuzz.h"
#include "tq/system/fluids/firemanager.h"
#include "tq/system/fluids/fluidmanager.h"

namespace tq::fuzz {

namespace {

constexpr int kFluidTag = 0;
constexpr int kFireTag = 1;

// The sub-chunks a seed holds, and the cells of each it fills.
constexpr int kSubChunks[][2] = {{0, 0}, {3, 9}, {15, 15}};

template <typename Manager>
std::string Saved(const Manager& manager) {
  std::ostringstream out(std::ios::binary);
  manager.save(out);
  return out.str();
}

template <typename Manager>
bool Loaded(Manager& manager, const std::string& bytes) {
  std::istringstream in(bytes, std::ios::binary);
  return manager.load(in);
}

// Every cell of every sub-chunk of the table's chunks.
template <typename Table, typename Visit>
void VisitCells(const Table& table, Visit&& visit) {
  for (int cx = 0; cx < static_cast<int>(table.width()); ++cx) {
    for (int cy = 0; cy < static_cast<int>(table.height()); ++cy) {
      const auto* chunk = table.get(cx, cy);
      if (chunk == nullptr) continue;
      for (int sx = 0; sx < 16; ++sx) {
        for (int sy = 0; sy < 16; ++sy) {
          const auto* data = chunk->getSubChunk(sx, sy);
          if (data == nullptr) continue;
          for (const auto& cell : data->cells) visit(cell);
        }
      }
    }
  }
}

std::string FluidSeed() {
  FluidManager manager;
  FluidChunk& chunk = manager.mFluidArray.create(0, 0);
  int n = 0;
  for (const auto& [sx, sy] : kSubChunks) {
    FluidSubChunkData& data = *chunk.createSubChunk(sx, sy);
    for (const int kind : {0, 1, 2, 4}) {
      data.cells[(n++ * 37) % 256].set(static_cast<std::uint8_t>(kind), FluidCell::kFull, true);
    }
    data.cells[200].set(2, 3, false);  // flowing: not kept
  }
  return Saved(manager);
}

std::string FireSeed() {
  FireManager manager;
  FireChunk& chunk = manager.mFireArray.create(0, 0);
  int n = 0;
  for (const auto& [sx, sy] : kSubChunks) {
    FireSubChunkData& data = *chunk.createSubChunk(sx, sy);
    for (const int level : {1, 4, 7, 8}) data.cells[(n++ * 41) % 256].set(static_cast<std::uint8_t>(level), InvalidID);
  }
  return Saved(manager);
}

std::string CheckFluids(const Input& input) {
  FluidManager manager;
  const bool loaded = Loaded(manager, input.bytes);
  std::string verdict;
  VisitCells(manager.mFluidArray, [&](const FluidCell& cell) {
    if (!loaded && cell.amount != 0) verdict = "a section that did not load left fluid behind";
    if (loaded && cell.isSource && !IsKnownFluidKind(cell.type)) {
      verdict = "a source of kind " + std::to_string(cell.type) + " was kept";
    }
    if (loaded && (cell.isSource ? cell.amount != FluidCell::kFull : cell.amount != 0)) {
      verdict = "a loaded cell is neither a full source nor dry";
    }
  });
  if (!verdict.empty()) return verdict;
  if (!loaded) return input.bytes == input.seed->bytes ? "an undamaged section did not load" : "";
  const std::string once = Saved(manager);
  FluidManager again;
  if (!Loaded(again, once) || Saved(again) != once) return "the section saved after loading does not load the same";
  return {};
}

std::string CheckFires(const Input& input) {
  FireManager manager;
  const bool loaded = Loaded(manager, input.bytes);
  std::string verdict;
  VisitCells(manager.mFireArray, [&](const FireCell& cell) {
    if (!loaded && (cell.fire != 0 || cell.nextFire != 0)) verdict = "a section that did not load left fire behind";
    if (cell.fire > kMaxFireLevel || cell.nextFire != cell.fire) {
      verdict = "a cell holds fire level " + std::to_string(cell.fire);
    }
  });
  if (!verdict.empty()) return verdict;
  if (!loaded) return input.bytes == input.seed->bytes ? "an undamaged section did not load" : "";
  const std::string once = Saved(manager);
  FireManager again;
  if (!Loaded(again, once) || Saved(again) != once) return "the section saved after loading does not load the same";
  return {};
}

class FluidFireDriver : public Driver {
 public:
  InputKind kind() const override { return InputKind::Binary; }
  int unitInputs() const override { return 150; }

  std::vector<Seed> seeds() override {
    return {{"fluid section, three sub-chunks", FluidSeed(), 0, kFluidTag},
            {"fire section, three sub-chunks", FireSeed(), 0, kFireTag}};
  }

  std::string run(const Input& input) override {
    return input.seed->tag == kFluidTag ? CheckFluids(input) : CheckFires(input);
  }
};

}  // namespace

std::unique_ptr<Driver> MakeFluidFireDriver() { return std::make_unique<FluidFireDriver>(); }

}  // namespace tq::fuzz
