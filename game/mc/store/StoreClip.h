#pragma once
// Making a café clip from its library symbol, bound to its class; a bare instance of the class when the
// library has no such symbol.
#include <memory>

#include "rt/library.h"

namespace game {

template <typename T>
std::shared_ptr<T> createStoreClip(const char* symbol) {
    auto& lib = rt::Library::instance();
    lib.registerClass<T>(symbol);
    if (auto c = lib.createAs<T>(symbol)) return c;
    auto c = std::make_shared<T>();
    c->construct();
    return c;
}

}  // namespace game
