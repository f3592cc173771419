#include "system/MyShare.h"

#include "rt/bitmap.h"

namespace game {

MyShare::MyShare() = default;
MyShare::~MyShare() = default;

void MyShare::shareStrImage(const std::string&, std::shared_ptr<rt::BitmapData>, const std::string&) {}

}  // namespace game
