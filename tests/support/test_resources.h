#pragma once
// Records of a test's own in the core's resource table, registered as the
// loaders register theirs (the test keeps the record alive).

#include <string>
#include <typeinfo>

#include "tq/common/strongalias.h"
#include "tq/system/core/core.h"
#include "tq/system/resources/resourcemanager.h"

namespace tq::test {

template <class T>
bool RegisterTestResource(ResourceID id, const std::string& name, T& object) {
  LoadedResource record;
  record.id = id;
  record.classType = &typeid(T);
  record.object = &object;
  record.name = name;
  return gCore->resources->insert(record);
}

}  // namespace tq::test
