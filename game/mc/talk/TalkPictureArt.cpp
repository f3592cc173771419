#include "mc/talk/TalkPictureArt.h"

#include "common/SplitText.h"
#include <memory>

#include "Main.h"
#include "Tables.h"
#include "mc/talk/TalkPictures.h"
#include "rt/library.h"

namespace game::TalkPictureArt {

namespace {
constexpr double FIGURE_Y = 196;  // feet, below the counter top
constexpr double PLATE_Y = 118;   // on the counter top
constexpr double MASTER_X = 212;
constexpr double DIRAD_X = 84;
constexpr double TALK_SCALE = 1.7;  // the generator's renders for the story (assets/art/renders.json)
constexpr double FIG_ORIGIN_X = 75, FIG_ORIGIN_Y = 204;  // feet in the generator's 150 x 210 figure box
constexpr const char* TALK_FIGURE = "StoryTalkFigure_";

Tables* tables() {
    auto m = Main::getInstance();
    return m ? m->dataTable.get() : nullptr;
}

rt::ChildDef symbolChild(const std::string& name, const std::string& symbol, double x, double y, double scale = 1,
                         bool visible = true, bool mirror = false) {
    rt::ChildDef c;
    c.name = name;
    c.kind = "symbol";
    c.symbol = symbol;
    rt::Keyframe k;
    k.frame = 1;
    k.x = x;
    k.y = y;
    k.scaleX = mirror ? -scale : scale;
    k.scaleY = scale;
    k.visible = visible;
    c.keys.push_back(k);
    return c;
}

double figureScale(const std::string&) { return 1; }

// A figure symbol around the generator's render of a person in a year, origin at the feet.
std::shared_ptr<const rt::SymbolDef> talkFigure(const std::string& name) {
    const std::string key = name.substr(std::string(TALK_FIGURE).size());
    const std::string bitmap = (key.rfind("DIRAD_", 0) == 0 ? "TALK_" : "TALK_CHAR_") + key;
    auto def = std::make_shared<rt::SymbolDef>();
    def->name = name;
    def->file = "story pictures";
    rt::ChildDef c;
    c.kind = "bitmap";
    c.symbol = bitmap;
    rt::Keyframe k;
    k.x = -FIG_ORIGIN_X * TALK_SCALE;
    k.y = -FIG_ORIGIN_Y * TALK_SCALE;
    c.keys.push_back(k);
    def->children.push_back(c);
    return def;
}

std::string decade(int year) {
    if (year < 1990) return "1980";
    if (year < 2000) return "1990";
    if (year < 2010) return "2000";
    return "2010";
}

std::shared_ptr<const rt::SymbolDef> compose(const std::string& name) {
    const TalkPictureDesc* desc = nullptr;
    for (const auto& d : TalkPictures::table())
        if (TalkPictures::className(d.tag) == name) desc = &d;
    const bool fallback = name == TalkPictures::FALLBACK;
    if (!desc && !fallback) return nullptr;
    const std::string tag = desc ? desc->tag : "1982_0";
    const int year = Tables::toInt(tag.substr(0, 4));
    auto def = std::make_shared<rt::SymbolDef>();
    def->name = name;
    def->file = "story pictures";
    def->linkage = name;
    const bool night = desc && desc->sub;
    def->children.push_back(symbolChild("", std::string("StoryPlace_") + (night ? "night" : "day"), 0, 0));
    def->children.push_back(symbolChild("", "StoryProps_" + decade(year), 0, 0));
    const bool master = fallback || (desc && desc->master);
    auto* t = tables();
    // Dirad stands behind the counter with the master, a little behind him.
    if (desc && desc->dirad) {
        const std::string bitmap = "TALK_DIRAD_" + std::to_string(year);
        const bool drawn = rt::Library::instance().has(bitmap);
        def->children.push_back(symbolChild(
            "mc_dirad",
            drawn ? std::string(TALK_FIGURE) + "DIRAD_" + std::to_string(year) : std::string("StoryFigure_dirad"),
            DIRAD_X, FIGURE_Y, 1, true, true));
    }
    if (master) {
        const int masterNo = t ? t->getMasterShiftCharNo(year) : 0;
        const std::string fig = figureSymbol(masterNo > 0 ? masterNo : 1, year);
        def->children.push_back(symbolChild("mc_master", fig, MASTER_X, FIGURE_Y, figureScale(fig), true, true));
    }
    if (desc) {
        const auto persons = slotPersons(tag);
        for (int n : desc->chars) {
            const int person = n - 1 < static_cast<int>(persons.size()) ? persons[n - 1] : 0;
            const std::string fig = figureSymbol(person, year);
            def->children.push_back(
                symbolChild("mc_keyPerson" + std::to_string(n), fig, slotX(n), FIGURE_Y, figureScale(fig)));
        }
    }
    def->children.push_back(symbolChild("", "StoryCounter_" + decade(year), 0, 0));
    if (desc)
        for (int n : desc->plates)
            def->children.push_back(symbolChild("mc_cook_" + std::to_string(n), "CookingMC", slotX(n), PLATE_Y));
    if (desc && desc->blackFadeHook) {
        def->children.push_back(symbolChild("mc_spotlight", "StorySpotlight", slotX(1), 0, 1, false));
        def->children.push_back(symbolChild("mc_fadeBlack", "StoryCoverBlack", 0, 0, 1, false));
    }
    return def;
}
}  // namespace

double slotX(int slot) {
    static const double xs[] = {0, -150, -16, -272, 96};
    return slot >= 1 && slot <= 4 ? xs[slot] : -150 + 120.0 * (slot - 1);
}

std::vector<int> slotPersons(const std::string& tag) {
    std::vector<int> out;
    auto* t = tables();
    if (!t) return out;
    const int year = Tables::toInt(tag.substr(0, 4));
    const int masterNo = t->getMasterShiftCharNo(year);
    const std::string masterName = masterNo > 0 ? t->getPersonName(masterNo) : "";
    auto isMaster = [&](int p) { return p == masterNo || (!masterName.empty() && t->getPersonName(p) == masterName); };
    const int key = t->getKeyPersonNo(tag);
    if (key > 0 && !isMaster(key)) out.push_back(key);
    for (int p : splitNumbers(t->getScenarioAppearanceCharactor(tag))) {
        if (p <= 0 || isMaster(p)) continue;
        bool have = false;
        for (int q : out) have = have || q == p;
        if (!have) out.push_back(p);
    }
    return out;
}

std::string figureSymbol(int personNo, int year) {
    auto& lib = rt::Library::instance();
    const std::string key = std::to_string(personNo) + "_" + std::to_string(year);
    const std::string own = "StoryFigure_" + std::to_string(personNo);
    if (lib.has("TALK_CHAR_" + key)) return TALK_FIGURE + key;
    if (lib.findSymbol(own)) return own;
    return "StoryFigure_guest";
}

void addResolver() {
    rt::Library::instance().addResolver([](const std::string& name) -> std::shared_ptr<const rt::SymbolDef> {
        if (name.rfind(TALK_FIGURE, 0) == 0) return talkFigure(name);
        if (name.rfind(TalkPictures::CLASS_PREFIX, 0) != 0) return nullptr;
        return compose(name);
    });
}

}  // namespace game::TalkPictureArt
