/*
 * Keeps a loader per file name and tells waiting callbacks when every read has completed. Each
 * loader's completion and each whenLoaded() call lead to check(), which fires only once all
 * loaders are done. The loaders sit in a map for lookup, while a separate list keeps the order of
 * adding for messages.
 */
#include "system/TextManager.h"

namespace game {

TextManager::TextManager() : impl_(std::make_shared<Impl>()) {}

TextManager::TextManager(std::string folder) : impl_(std::make_shared<Impl>()) {
    impl_->folder = std::move(folder);
    impl_->useInstallDir = false;
}

void TextManager::addFile(const std::string& fileName) {
    // A repeated name is ignored, so a file is read once and listed once.
    if (impl_->loaders.count(fileName)) return;
    auto loader = impl_->useInstallDir ? std::make_shared<TextLoader>(fileName)
                                       : std::make_shared<TextLoader>(fileName, impl_->folder);
    // Registered before onDone(), which may call back at once; check() must then find this loader
    // in the map.
    impl_->loaders[fileName] = loader;
    impl_->order.push_back(fileName);
    // Weak, so that a loader's callback does not keep its own owner alive in a cycle.
    std::weak_ptr<Impl> weak = impl_;
    loader->onDone([weak] {
        if (auto impl = weak.lock()) check(impl);
    });
}

void TextManager::addAllFiles() {
    for (const char* name : Tables::FILE_NAMES) addFile(name);
}

std::string TextManager::getLoadText(const std::string& fileName) const {
    auto it = impl_->loaders.find(fileName);
    return it == impl_->loaders.end() ? std::string() : it->second->getText();
}

// The loaders stay done and loaded, so isLoaded() does not change and textSource() then hands out
// "".
void TextManager::clearAllText() {
    for (auto& [name, loader] : impl_->loaders) loader->clearText();
}

// True when no file has been added; loadedOf() is false in that case.
bool TextManager::allDone(const Impl& impl) {
    for (auto& [name, loader] : impl.loaders)
        if (!loader->isDone()) return false;
    return true;
}

bool TextManager::isDone() const { return allDone(*impl_); }

bool TextManager::loadedOf(const Impl& impl) {
    if (impl.loaders.empty()) return false;
    for (auto& [name, loader] : impl.loaders)
        if (!loader->isLoaded()) return false;
    return true;
}

bool TextManager::isLoaded() const { return loadedOf(*impl_); }

std::vector<std::string> TextManager::errors() const { return errorsOf(*impl_); }

std::vector<std::string> TextManager::damaged() const {
    std::vector<std::string> out;
    for (const std::string& name : impl_->order) {
        const auto& loader = impl_->loaders.at(name);
        if (loader->isLoaded() && !loader->damage().empty())
            out.push_back("textfile/" + name + " (" + loader->damage() + ")");
    }
    return out;
}

std::vector<std::string> TextManager::errorsOf(const Impl& impl) {
    std::vector<std::string> out;
    for (const std::string& name : impl.order) {
        const auto& loader = impl.loaders.at(name);
        // A pending file is reported too, so the list can be non-empty before any read has failed.
        if (!loader->isDone())
            out.push_back("textfile/" + name + ": not loaded yet");
        else if (!loader->error().empty())
            out.push_back(loader->error());
    }
    return out;
}

// Add the files first: with none added, fn runs at once with ok false and no errors.
void TextManager::whenLoaded(LoadedCallback fn) {
    if (!fn) return;
    impl_->waiting.push_back(std::move(fn));
    check(impl_);
}

void TextManager::check(const std::shared_ptr<Impl>& impl) {
    if (impl->waiting.empty() || !allDone(*impl)) return;
    bool ok = loadedOf(*impl);
    std::vector<std::string> errs = errorsOf(*impl);
    // The list is emptied before the calls, so each callback runs once, and one that calls
    // whenLoaded() again does not alter the vector being walked.
    auto waiting = std::move(impl->waiting);
    impl->waiting.clear();
    for (auto& fn : waiting) fn(ok, errs);
}

Tables::TextSource TextManager::textSource(const std::shared_ptr<TextManager>& manager) {
    // The source does not keep the manager alive; once it is gone, every lookup gives nullopt.
    std::weak_ptr<TextManager> weak = manager;
    return [weak](const std::string& fileName) -> std::optional<std::string> {
        auto m = weak.lock();
        if (!m) return std::nullopt;
        auto it = m->impl_->loaders.find(fileName);
        // A failed read leaves loadFlg at 0 and gives nullopt, while an empty file gives "".
        if (it == m->impl_->loaders.end() || it->second->loadFlg() == 0) return std::nullopt;
        return it->second->getText();
    };
}

}  // namespace game
