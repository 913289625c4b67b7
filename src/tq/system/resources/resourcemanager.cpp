#include "tq/system/resources/resourcemanager.h"

#include "tq/common/log.h"
#include "tq/system/resources/resourcepackage.h"

namespace tq {

namespace {

constexpr std::size_t kReservedRecords = 1024;

// Types reported once per process: those with a class but no loader, and
// those without a class. Used only by the loading pass.
std::unordered_set<int>& ReportedWithoutLoader() {
  static std::unordered_set<int> types;
  return types;
}
std::unordered_set<int>& ReportedWithoutClass() {
  static std::unordered_set<int> types;
  return types;
}

}  // namespace

std::size_t ResourceTable::KeyHash::operator()(const Key& key) const noexcept {
  return std::hash<ResourceID>()(key.id) ^ (key.classType.hash_code() * 0x9e3779b97f4a7c15ull);
}

bool ResourceTable::insert(const LoadedResource& record) {
  return mEntries.try_emplace(Key{record.id, std::type_index(*record.classType)}, record).second;
}

const LoadedResource* ResourceTable::find(ResourceID id, const std::type_info& classType) const {
  const auto it = mEntries.find(Key{id, std::type_index(classType)});
  return it == mEntries.end() ? nullptr : &it->second;
}

ResourceManager::ResourceManager() { reset(); }

void ResourceManager::reset() {
  mLoaded.clear();
  mLoaded.reserve(kReservedRecords);
  mNumLoaded = 0;
  mNumResources = 0;
  mFinished = false;
}

bool ResourceManager::loadAll(ResourcePackage& package) {
  const std::vector<ResourcePackage::Resource>& resources = package.resources();
  mNumLoaded = 0;
  mNumResources = static_cast<int>(resources.size());
  TQ_LOG(INFO) << "Loading " << resources.size() << " resources";
  mFinished = false;

  package.openArchive();
  for (const ResourcePackage::Resource& r : resources) {
    if (mCancel.load()) return false;

    if (mIgnoredTypes.count(r.typeId) != 0) {
      mNumLoaded.fetch_add(1, std::memory_order_relaxed);
      continue;
    }

    const auto type = mTypes.find(r.typeId);
    if (type == mTypes.end()) {
      if (ReportedWithoutClass().insert(r.typeId).second) {
        TQ_LOG(WARN) << "No resource loader registered for type " << r.type;
      }
      continue;
    }

    const std::type_info& classType = *type->second;
    const auto loader = mLoaders.find(std::type_index(classType));
    if (loader == mLoaders.end() || !loader->second) {
      if (ReportedWithoutLoader().insert(r.typeId).second) {
        TQ_LOG(WARN) << "No resource loader registered for type " << r.type;
      }
      mNumLoaded.fetch_add(1, std::memory_order_relaxed);
      continue;
    }

    if (mCancel.load()) return false;
    void* object = loader->second(r.path, r.name, r.id);
    if (object != nullptr) {
      // Owned before anything else can throw.
      const auto deleter = mDeleters.find(std::type_index(classType));
      if (deleter != mDeleters.end()) mOwned.emplace_back(object, deleter->second);
      LoadedResource record;
      record.id = r.id;
      record.typeId = r.typeId;
      record.classType = &classType;
      record.object = object;
      record.name = r.name;
      mLoaded.push_back(record);
    } else {
      TQ_LOG(WARN) << "Error loading resource " << r.name << " (" << r.type << ")\n";
    }
    mNumLoaded.fetch_add(1, std::memory_order_relaxed);
  }
  package.closeArchive();

  mFinished = true;
  return true;
}

void ResourceManager::commit(ResourceTable& table) {
  for (const LoadedResource& record : mLoaded) table.insert(record);
}

void ResourceManager::finalise() {
  for (const LoadedResource& record : mLoaded) {
    const auto type = mTypes.find(record.typeId);
    if (type == mTypes.end()) continue;
    const auto step = mPostLoad.find(std::type_index(*type->second));
    if (step != mPostLoad.end()) step->second(record.object);
  }
  mLoaded.clear();
}

float ResourceManager::progress() const {
  const int total = numResources();
  if (total <= 0) return 0.0f;
  const float value = static_cast<float>(numLoaded()) / static_cast<float>(total);
  return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

}  // namespace tq
