/*
 * Makes a clip from the library, keeps pointers to its named children and looks up deeper ones by
 * a dotted path. Unlike a clip with a bare fallback, create() logs an error and returns null when
 * the symbol is missing, so callers must test the result.
 */
#include "DataIkouMC.h"

#include "rt/library.h"
#include "rt/platform.h"
#include "system/BaseClass.h"

namespace game {

std::shared_ptr<DataIkouMC> DataIkouMC::create() {
    auto& lib = rt::Library::instance();
    lib.registerClass<DataIkouMC>(SYMBOL);
    std::shared_ptr<DataIkouMC> mc;
    if (lib.findSymbol(SYMBOL)) mc = lib.createAs<DataIkouMC>(SYMBOL);
    if (!mc) BaseClass::logError("DataIkouMC", "create() @ the library has no clip \"DataIkouMC\"");
    return mc;
}

void DataIkouMC::construct() {
    top_in = getChildByName("top_in");
    sousin_in = getChildByName("sousin_in");
    sousin2_in = getChildByName("sousin2_in");
    jusin_in = getChildByName("jusin_in");
    jusin2_in = getChildByName("jusin2_in");
    tushinchu = getChildByName("tushinchu");
    umeume = getChild<rt::TextField>("umeume");
}

// Walks one name per turn: "top_in.a" looks up "top_in", then continues from index 7 with "a". A
// name that is not found gives null.
rt::DisplayObjectPtr DataIkouMC::find(const std::string& path) const {
    const rt::DisplayObjectContainer* at = this;
    rt::DisplayObjectPtr found;
    size_t from = 0;
    while (at) {
        const size_t dot = path.find('.', from);
        found = at->getChildByName(path.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (!found || dot == std::string::npos) return found;
        // A found child that is no container makes this null, which ends the loop although names
        // remain.
        at = dynamic_cast<const rt::DisplayObjectContainer*>(found.get());
        from = dot + 1;
    }
    return nullptr;
}

}  // namespace game
