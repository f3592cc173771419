/*
 * Starts reading a file on construction and keeps the outcome in a state shared with the pending
 * callback. complete() records the text or the error, then runs the registered callback.
 */
#include "system/TextLoader.h"

#include "Tables.h"
#include "rt/filecheck.h"
#include "rt/files.h"
#include "rt/platform.h"
#include "system/BaseClass.h"

namespace game {

TextLoader::TextLoader(std::string fileName)
    : TextLoader(fileName, rt::files::join(rt::sys::installDir(), "textfile")) {}

TextLoader::TextLoader(std::string fileName, const std::string& folder)
    : fileName_(std::move(fileName)), state_(std::make_shared<State>()) {
    state_->name = fileName_;
    state_->path = rt::files::join(folder, fileName_);
    start();
}

void TextLoader::start() {
    // The pending read holds only a weak reference: if the loader goes first, the result is
    // dropped. While complete() runs, the lock keeps the state alive.
    std::weak_ptr<State> weak = state_;
    rt::files::readTextAsync(state_->path, [weak](bool ok, std::string text) {
        if (auto st = weak.lock()) complete(*st, ok, std::move(text));
    });
}

void TextLoader::complete(State& st, bool ok, std::string text) {
    if (st.done) return;
    // Set before the callback runs, so that the callback already sees this loader as done.
    st.done = true;
    if (!ok) {
        st.error = "textfile/" + st.name + ": missing or unreadable (" + st.path + ")";
        BaseClass::logError("TextLoader", "complete() @ " + st.error);
    } else {
        // Checked on the raw text, because normalise() trims away the final line end that the
        // check looks for.
        st.damage = rt::files::textDamage(text);
        st.loadText = normalise(text);
        // Set for an empty file too; only the error tells it from a usable one.
        st.loadFlg = 1;
        if (st.loadText.empty()) {
            st.error = "textfile/" + st.name + ": empty";
            BaseClass::logError("TextLoader", "complete() @ " + st.error);
        }
    }
    if (st.onDone) {
        auto fn = std::move(st.onDone);
        st.onDone = nullptr;
        fn();
    }
}

std::string TextLoader::getText() const { return state_->loadFlg == 0 ? std::string() : state_->loadText; }

void TextLoader::clearText() { state_->loadText.clear(); }

// There is one slot: before completion, a second call replaces the first callback.
void TextLoader::onDone(std::function<void()> fn) {
    if (state_->done) {
        if (fn) fn();
        return;
    }
    state_->onDone = std::move(fn);
}

std::string TextLoader::normalise(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The pair is consumed together, or it would yield two CRs and an extra blank line.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += '\r';
            ++i;
        } else if (c == '\n') {
            out += '\r';
        } else {
            out += c;
        }
    }
    return Tables::trim(out);
}

}  // namespace game
