// The family list, made from drivers.def.

#include "fuzz/harness/fuzz.h"

namespace tq::fuzz {

#define FUZZ_DRIVER(name, maker, description) std::unique_ptr<Driver> maker();
#include "fuzz/harness/drivers.def"
#undef FUZZ_DRIVER

const std::vector<Family>& Families() {
  static const std::vector<Family> families = {
#define FUZZ_DRIVER(name, maker, description) {name, description, &maker},
#include "fuzz/harness/drivers.def"
#undef FUZZ_DRIVER
  };
  return families;
}

const Family* FindFamily(const std::string& name) {
  for (const Family& family : Families()) {
    if (name == family.name) return &family;
  }
  return nullptr;
}

}  // namespace tq::fuzz
