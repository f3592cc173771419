#pragma once
// The share sheet. A desktop system has none, so sharing does nothing.
#include <memory>
#include <string>

namespace rt {
class BitmapData;
}

namespace game {

class MyShare {
  public:
    MyShare();
    virtual ~MyShare();

    virtual void shareStrImage(const std::string& message, std::shared_ptr<rt::BitmapData> image = nullptr,
                               const std::string& url = "");
};

}  // namespace game
