#pragma once
// A fixed list of templates named by resource, in the order random picks
// index it. The ids are made once, so a set can live in a function-local
// static; the templates are looked up on each use, so such a set never
// points at the templates of a package since unloaded. A template the
// package lacks is a null entry (the lookup warns).

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "tq/common/strongalias.h"

namespace tq {

struct Template;

class TemplateSet {
 public:
  TemplateSet(std::initializer_list<const char*> names);

  std::size_t size() const { return mIds.size(); }
  const Template* at(std::size_t index) const;
  std::vector<const Template*> templates() const;

 private:
  std::vector<ResourceID> mIds;
};

}  // namespace tq
