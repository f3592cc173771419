#pragma once
// Small helpers the popups of the title, the menus and the announcements share: finding a placed child
// inside a placed child, and making a clip a standard button (press scale 0.9) that only stores a code.
#include <functional>
#include <memory>
#include <string>

#include "rt/display.h"

namespace game {

// The named direct child of container as T; null when either is missing or of another kind.
template <class T = rt::DisplayObject>
std::shared_ptr<T> childOf(const rt::DisplayObjectPtr& container, const std::string& name) {
    auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(container);
    if (!c) return nullptr;
    return std::dynamic_pointer_cast<T>(c->getChildByName(name));
}

// A standard button of the button manager with press scale 0.9 whose release runs store(); nothing for a
// missing clip or before the button manager exists.
void addCodeButton(const rt::DisplayObjectPtr& button, std::function<void()> store);

// Sets a text field's plain text; nothing for a missing field.
void setFieldText(const rt::DisplayObjectPtr& field, const std::string& text);
std::string fieldText(const rt::DisplayObjectPtr& field);

}  // namespace game
