#include "tq/common/data/readresourceid.h"

#include "tq/common/data/dictionary.h"
#include "tq/common/data/resourceid.h"

namespace tq {

ResourceID ReadResourceID(const Dictionary& dict, const char* key) {
  const char* name = dict.get<const char*>(key, nullptr);
  return name ? GetResourceID(name) : ResourceID();
}

}  // namespace tq
