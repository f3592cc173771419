#pragma once
// The symbol library: JSON files under assets/library/ (format in docs/ASSETS.md).
// Symbols are created by class name; class linkage binds a symbol to a C++ factory.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rt/display.h"
#include "rt/geom.h"

namespace rt {

class BitmapData;

struct Keyframe {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible;
    bool tween = true;  // tween properties towards the next keyframe
};

struct ChildDef {
    std::string name;            // instance name ("" allowed)
    std::string kind;            // "symbol", "shape", "text", "bitmap"
    std::string symbol;          // kind symbol/bitmap: the class name
    int from = 1, to = 0;        // frames on which the child exists (to 0: to the last)
    std::vector<Keyframe> keys;  // at least the placement
    // kind shape: a recipe (see docs/ASSETS.md); kind text: a text recipe.
    std::shared_ptr<const void> recipe;
    std::string recipeJson;
};

struct FrameAction {
    int frame = 1;
    std::string action;  // "stop", "hide", "stopHide", "show", "detach", "gotoAndPlay", "gotoAndStop"
    std::string label;   // goto target
};

struct SymbolDef {
    std::string name;
    std::string file;     // where it was defined (for errors)
    std::string linkage;  // C++ class bound to it ("" = plain MovieClip)
    std::string base;     // "MovieClip" (default) or "Sprite"
    int frames = 1;
    std::map<int, std::string> labels;
    std::vector<FrameAction> actions;
    std::vector<ChildDef> children;
};

class Library {
  public:
    static Library& instance();
    // Loads every *.json below the folder. Throws std::runtime_error naming file, symbol and field.
    void loadFolder(const std::string& dir);
    void loadFile(const std::string& path);
    void clear();

    bool has(const std::string& name) const;  // symbol, bitmap or sound
    // nullptr (and one log line) when unknown.
    std::shared_ptr<DisplayObject> create(const std::string& name);
    template <class T>
    std::shared_ptr<T> createAs(const std::string& name) {
        return std::dynamic_pointer_cast<T>(create(name));
    }
    // A copy of its own for every caller (disposing it frees no other owner's pixels); nullptr when unknown.
    // Decoded pictures are kept within a budget (setting library.bitmapBudgetMB, in MB): past it, those asked for least
    // recently that no bitmap holds any more are let go and decoded again when next asked for.
    std::shared_ptr<BitmapData> bitmapData(const std::string& name);
    static constexpr int64_t kDefaultBitmapBudgetMB = 16;
    // Bytes of the decoded pictures the library keeps.
    size_t decodedBitmapBytes() const;
    const SymbolDef* symbol(const std::string& name) const;
    // A symbol by name, asking the resolvers of rule-made families when it is not listed.
    std::shared_ptr<const SymbolDef> findSymbol(const std::string& name);
    // Builds one placed child of a symbol (used by MovieClip::initFromSymbol).
    std::shared_ptr<DisplayObject> createChild(const ChildDef& c, const SymbolDef& owner, size_t index);
    // References that cannot be resolved now (placed symbols and bitmaps), one line each naming file, symbol
    // and field.
    std::vector<std::string> check();
    std::vector<std::string> symbolNames() const;

    using Factory = std::function<std::shared_ptr<MovieClip>()>;
    // Binds a linkage name to a C++ class; placed children whose symbol has this linkage are built as it.
    void registerClass(const std::string& linkage, Factory f);
    template <class T>
    void registerClass(const std::string& linkage) {
        registerClass(linkage, [] { return std::static_pointer_cast<MovieClip>(std::make_shared<T>()); });
    }
    // Rule-made families: a resolver gets a name and may answer a symbol made on demand.
    using Resolver = std::function<std::shared_ptr<const SymbolDef>(const std::string& name)>;
    void addResolver(Resolver r);
    // Bitmaps by class name: a PNG path or a generator.
    void addBitmap(const std::string& name, const std::string& pngPath);
    void addBitmapGenerator(const std::string& name, std::function<std::shared_ptr<BitmapData>()> gen);
    // Sounds by class name (registered by the audio layer): path of the decoded file.
    void addSound(const std::string& name, const std::string& path);
    std::string soundPath(const std::string& name) const;
    std::vector<std::string> soundNames() const;
    // The files behind the bitmaps and sounds (PNG and WAV paths), each once.
    std::vector<std::string> assetFiles() const;

  private:
    Library() = default;
    struct Impl;
    void trimDecoded();
    void replaceBitmap(const std::string& name, std::string png, std::function<std::shared_ptr<BitmapData>()> gen);
    std::shared_ptr<DisplayObject> build(const std::shared_ptr<const SymbolDef>& def);
    std::shared_ptr<Impl> impl_;
    Impl& impl();
    const Impl* implOrNull() const { return impl_.get(); }
};

}  // namespace rt
