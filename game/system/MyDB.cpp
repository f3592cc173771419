#include "system/MyDB.h"

namespace game {

MyDB::MyDB(int id, std::string prefix, std::string host)
    : appID(id), appPrefix(std::move(prefix)), domain(std::move(host)) {}
MyDB::~MyDB() = default;

void MyDB::_install(const std::shared_ptr<MySqlLite>&) {}

}  // namespace game
