#include "tq/component/compositedriver.h"

#include "tq/common/resourceid.h"

namespace tq {

int PartIndexMap::homeEntry(std::string_view name) {
  return static_cast<int>(MurmurHash2(name.data(), static_cast<int>(name.size())) % kEntries);
}

bool PartIndexMap::insert(std::string_view name, std::int32_t index) {
  const int home = homeEntry(name);
  int i = home;
  do {
    Entry& entry = mEntries[i];
    if (!entry.occupied) {
      entry.name.assign(name.data(), name.data() + name.size());
      entry.index = index;
      entry.occupied = true;
      ++mCount;
      return true;
    }
    i = (i + 1) % kEntries;
  } while (i != home);
  return false;
}

std::int32_t PartIndexMap::find(std::string_view name) const {
  const int home = homeEntry(name);
  int i = home;
  do {
    const Entry& entry = mEntries[i];
    if (entry.occupied && entry.name.view() == name) return entry.index;
    i = (i + 1) % kEntries;
  } while (i != home);
  return -1;
}

}  // namespace tq
