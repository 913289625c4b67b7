#include "tq/generator/toolkit/templateset.h"

#include "tq/common/data/resourceid.h"
#include "tq/system/resources/templatemanager.h"

namespace tq {

TemplateSet::TemplateSet(std::initializer_list<const char*> names) {
  mIds.reserve(names.size());
  for (const char* name : names) mIds.push_back(GetResourceID(name));
}

const Template* TemplateSet::at(std::size_t index) const { return GetTemplate(mIds.at(index)); }

std::vector<const Template*> TemplateSet::templates() const {
  std::vector<const Template*> list;
  list.reserve(mIds.size());
  for (ResourceID id : mIds) list.push_back(GetTemplate(id));
  return list;
}

}  // namespace tq
