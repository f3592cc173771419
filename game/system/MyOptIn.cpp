#include "system/MyOptIn.h"

namespace game {

MyOptIn::MyOptIn(IdfaCallback cb) : idfaCallback(std::move(cb)) {}
MyOptIn::~MyOptIn() = default;

bool MyOptIn::shouldShowOptInDialogs() const { return false; }
void MyOptIn::showOptInDialogs() {}

}  // namespace game
