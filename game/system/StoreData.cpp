/*
 * Looks a key up without adding it; misses share one undefined value.
 */
#include "system/StoreData.h"

namespace game {

const StoreValue& StoreData::get(const std::string& key) const {
    static const StoreValue undefinedValue;
    auto it = m_.find(key);
    return it == m_.end() ? undefinedValue : it->second;
}

}  // namespace game
