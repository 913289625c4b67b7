#pragma once
// Resource names in JSON tables: the id of the name under a key.

#include "tq/common/strongalias.h"

namespace tq {

class Dictionary;

// GetResourceID of the text under the key; the invalid id when the key is
// missing or holds no string (the latter with the Dictionary's type warning).
ResourceID ReadResourceID(const Dictionary& dict, const char* key);

}  // namespace tq
