#include "tq/system/core/settingskeys.h"

#include "tq/common/data/dictionary.h"

namespace tq::settings {

bool Get(const Dictionary& settings, const Key<bool>& key) { return settings.get<bool>(key.name, key.defaultValue); }

int Get(const Dictionary& settings, const Key<int>& key) { return settings.get<int>(key.name, key.defaultValue); }

double Get(const Dictionary& settings, const Key<double>& key) {
  return settings.get<double>(key.name, key.defaultValue);
}

std::string Get(const Dictionary& settings, const Key<const char*>& key) {
  return settings.get<std::string>(key.name, key.defaultValue);
}

}  // namespace tq::settings
