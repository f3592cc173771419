#pragma once
// The live map of the local store: text keys to values. Writing through operator[] creates the key;
// reading a key that is not there (through get() or a const map) gives undefined, which reads as 0.
#include <map>
#include <string>

#include "system/StoreValue.h"

namespace game {

class StoreData {
  public:
    using Map = std::map<std::string, StoreValue, std::less<>>;

    StoreValue& operator[](const std::string& key) { return m_[key]; }
    const StoreValue& operator[](const std::string& key) const { return get(key); }
    const StoreValue& get(const std::string& key) const;
    bool has(const std::string& key) const { return m_.find(key) != m_.end(); }
    // Taking a key out keeps its row in the table; set it to null and flush to delete the row.
    void erase(const std::string& key) { m_.erase(key); }
    void clear() { m_.clear(); }
    size_t size() const { return m_.size(); }
    bool empty() const { return m_.empty(); }
    Map::iterator begin() { return m_.begin(); }
    Map::iterator end() { return m_.end(); }
    Map::const_iterator begin() const { return m_.begin(); }
    Map::const_iterator end() const { return m_.end(); }

  private:
    Map m_;
};

}  // namespace game
