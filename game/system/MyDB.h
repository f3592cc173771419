#pragma once
// The install reporter: the install report, or the daily activity report, to the API host. The request
// itself comes with the ad subsystem; nothing is done at creation.
#include <memory>
#include <string>

namespace game {

class MySqlLite;

class MyDB {
  public:
    MyDB(int appID, std::string appPrefix, std::string domain);
    virtual ~MyDB();

    virtual void _install(const std::shared_ptr<MySqlLite>& so);

  protected:
    int appID;
    std::string appPrefix;
    std::string domain;
};

}  // namespace game
