#pragma once
// Registry of the data files: one TextLoader per file name, added at start-up and kept for the run.
//
// Start-up (the root object):
//     textManager->addAllFiles();                       // the twelve files, in their fixed order
//     dataTable->setTextSource(TextManager::textSource(textManager));
//     textManager->whenLoaded([..](bool ok, const std::vector<std::string>& errors) {
//         // ok: every file arrived and holds text; then dataTable->parseAll() must return no errors
//         // before the first scene starts. Otherwise the errors name each file that failed.
//     });
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Tables.h"
#include "system/TextLoader.h"

namespace game {

class TextManager {
  public:
    using LoadedCallback = std::function<void(bool ok, const std::vector<std::string>& errors)>;

    // Files are read from the install folder's textfile/.
    TextManager();
    // Files are read from the given folder (tools and tests).
    explicit TextManager(std::string folder);

    // Creates the file's loader, which starts its read, and files it under the name.
    void addFile(const std::string& fileName);
    // Adds the twelve data files in their fixed order.
    void addAllFiles();
    // The loader's text; "" for a name never added or a file not yet arrived.
    std::string getLoadText(const std::string& fileName) const;
    void clearAllText();

    // Every added file has arrived and holds text.
    bool isLoaded() const;
    // Every read has completed (successfully or not).
    bool isDone() const;
    // One message per file that is missing, unreadable or empty.
    std::vector<std::string> errors() const;
    // "textfile/NAME (what)" for each file that arrived damaged (TextLoader::damage), in the fixed order.
    std::vector<std::string> damaged() const;
    // Calls fn once, when every read has completed (at once when they already have).
    void whenLoaded(LoadedCallback fn);

    const std::map<std::string, std::shared_ptr<TextLoader>>& textLoaderArr() const { return impl_->loaders; }

    // The text source for Tables: a file's text once it has arrived, nothing before.
    static Tables::TextSource textSource(const std::shared_ptr<TextManager>& manager);

  private:
    struct Impl {
        std::string folder;
        bool useInstallDir = true;
        std::map<std::string, std::shared_ptr<TextLoader>> loaders;
        std::vector<std::string> order;
        std::vector<LoadedCallback> waiting;
    };
    static void check(const std::shared_ptr<Impl>& impl);
    static bool allDone(const Impl& impl);
    static bool loadedOf(const Impl& impl);
    static std::vector<std::string> errorsOf(const Impl& impl);
    std::shared_ptr<Impl> impl_;
};

}  // namespace game
