/*
 * Null-tolerant helpers for popup code: a missing clip, or one that is not a text field, turns
 * each call into a no-op or an empty result.
 */
#include "pop/PopParts.h"

#include "Main.h"
#include "rt/text.h"
#include "system/ButtonManager.h"

namespace game {

void addCodeButton(const rt::DisplayObjectPtr& button, std::function<void()> store) {
    auto m = Main::getInstance();
    if (!button || !m || !m->buttonManager) return;
    // The event is dropped, so store must carry whatever it needs in its own captures, and it must
    // not be empty.
    m->buttonManager->addEventListenerDownUp(
        button, [store = std::move(store)](rt::Event&) { store(); }, 0.9);
}

void setFieldText(const rt::DisplayObjectPtr& field, const std::string& text) {
    if (auto t = std::dynamic_pointer_cast<rt::TextField>(field)) t->setText(text);
}

std::string fieldText(const rt::DisplayObjectPtr& field) {
    auto t = std::dynamic_pointer_cast<rt::TextField>(field);
    return t ? t->text() : std::string();
}

}  // namespace game
