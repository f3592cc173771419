/*
 * Builds symbol definitions for story pictures and their figures at the moment the library asks
 * for a name. addResolver installs the entry point, which sends figure names to talkFigure and
 * picture class names to compose. compose adds the children from back to front: place, weather,
 * props, persons, counter, plates and covers. It refers to figures by symbol name, so those names
 * can come back through the same resolver. The child names it gives are the ones that
 * TalkPictureBase looks up later.
 */
#include "mc/talk/TalkPictureArt.h"

#include "common/SplitText.h"
#include <algorithm>
#include <cmath>
#include <memory>

#include "Main.h"
#include "Tables.h"
#include "mc/talk/TalkPictureTraits.h"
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
    // A negative x scale flips the figure about its own origin, so its feet stay at x.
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
    const bool own = key.rfind("DIRAD_", 0) == 0 || key.rfind("LOOK_", 0) == 0;
    // "StoryTalkFigure_12_1990" has the key "12_1990" and uses the bitmap "TALK_CHAR_12_1990".
    // Keys that begin with DIRAD_ or LOOK_ get the shorter prefix, as in "TALK_DIRAD_1990".
    const std::string bitmap = (own ? "TALK_" : "TALK_CHAR_") + key;
    auto def = std::make_shared<rt::SymbolDef>();
    def->name = name;
    def->file = "story pictures";
    rt::ChildDef c;
    c.kind = "bitmap";
    c.symbol = bitmap;
    rt::Keyframe k;
    // Moves the bitmap so that the feet fall on the symbol's origin: -75 * 1.7 = -127.5 across and
    // -204 * 1.7 = -346.8 up.
    k.x = -FIG_ORIGIN_X * TALK_SCALE;
    k.y = -FIG_ORIGIN_Y * TALK_SCALE;
    c.keys.push_back(k);
    def->children.push_back(c);
    return def;
}

// Years outside the range take the nearest set: 1975 gives "1980" and 2025 gives "2010".
std::string decade(int year) {
    if (year < 1990) return "1980";
    if (year < 2000) return "1990";
    if (year < 2010) return "2000";
    return "2010";
}

// Where the figures of a picture stand: the slots at their places, the extras at the first free place.
double extraX(std::vector<double>& taken, bool master) {
    // The places are tried in this order, and one is free when it is at least 60 from every taken
    // x. With -150 and 212 taken, the first extra gets -16 and the next one -272, because each
    // answer is added to taken.
    static const double xs[] = {-150, -16, -272, 96, 212, 84, -84, 150, -210, 30};
    std::vector<double> order(std::begin(xs), std::end(xs));
    if (master) order.insert(order.begin(), MASTER_X);
    for (double x : order) {
        bool free = true;
        for (double t : taken) free = free && std::abs(t - x) >= 60;
        if (free) {
            taken.push_back(x);
            return x;
        }
    }
    // When no place is left the extra goes to the middle, where it may overlap others.
    taken.push_back(0);
    return 0;
}

std::shared_ptr<const rt::SymbolDef> compose(const std::string& name) {
    const TalkPictureDesc* desc = nullptr;
    for (const auto& d : TalkPictures::table())
        if (TalkPictures::className(d.tag) == name) desc = &d;
    const bool fallback = name == TalkPictures::FALLBACK;
    if (!desc && !fallback) return nullptr;
    // The fallback picture has no description, so it borrows the traits and cast of "1982_0"; it
    // gets a master but no plates or covers.
    const std::string tag = desc ? desc->tag : "1982_0";
    const int year = Tables::toInt(tag.substr(0, 4));
    const TalkPictureTraits& traits = TalkPictureTraitsTable::of(tag);
    auto def = std::make_shared<rt::SymbolDef>();
    def->name = name;
    def->file = "story pictures";
    def->linkage = name;
    const bool cafe = traits.place == "cafe";
    def->children.push_back(symbolChild("", "StoryPlace_" + traits.place + "_" + traits.time, 0, 0));
    if (traits.weather != "clear")
        def->children.push_back(symbolChild("", "StoryWeather_" + traits.weather + "_" + traits.place, 0, 0));
    if (cafe) def->children.push_back(symbolChild("", "StoryProps_" + decade(year), 0, 0));
    // A prop "photo@SE_CAMERA" waits, hidden, for the row that plays the effect.
    for (const auto& p : traits.props) {
        // "photo@SE_CAMERA" becomes a hidden child "mc_on_SE_CAMERA" that shows "StoryProp_photo".
        // TalkPictureBase::effectPlayed builds the same name from the effect, so the prefix must
        // match on both sides.
        const auto at = p.find('@');
        if (at == std::string::npos)
            def->children.push_back(symbolChild("", "StoryProp_" + p, 0, 0));
        else
            def->children.push_back(
                symbolChild("mc_on_" + p.substr(at + 1), "StoryProp_" + p.substr(0, at), 0, 0, 1, false));
    }
    const bool master = fallback || (desc && desc->master);
    auto* t = tables();
    std::vector<double> taken;
    // Dirad stands behind the counter with the master, a little behind him.
    if (desc && desc->dirad) {
        const std::string bitmap = "TALK_DIRAD_" + std::to_string(year);
        // Without a render for this year the drawn figure "StoryFigure_dirad" is used.
        const bool drawn = rt::Library::instance().has(bitmap);
        def->children.push_back(symbolChild(
            "mc_dirad",
            drawn ? std::string(TALK_FIGURE) + "DIRAD_" + std::to_string(year) : std::string("StoryFigure_dirad"),
            DIRAD_X, FIGURE_Y, 1, true, true));
        taken.push_back(DIRAD_X);
    }
    if (master) {
        // Person 1 stands in when there is no table or the table names nobody for the year.
        const int masterNo = t ? t->getMasterShiftCharNo(year) : 0;
        const std::string fig = figureSymbol(masterNo > 0 ? masterNo : 1, year);
        def->children.push_back(symbolChild("mc_master", fig, MASTER_X, FIGURE_Y, figureScale(fig), true, true));
        taken.push_back(MASTER_X);
    }
    const auto cast = t ? talkPictureCast(*t, tag) : std::vector<TalkFigure>{};
    bool slots = false, cook = master;
    int standing = 0;  // extras on their feet in front of the counter
    // Tells whether a person is under three in the picture's year. Someone aged 1 in their own
    // table year 1990 is 2 in 1991 and counts as a baby, but is 3 in 1992 and does not.
    auto baby = [&](const TalkFigure& f) {
        return t && f.person > 0 && t->getPersonAge(f.person) + year - t->getPersonYear(f.person) < 3;
    };
    // This pass has to finish before any extra is placed. It reserves the x of each slot,
    // including those later in the cast, and counts the standing extras, whose number sets the
    // spacing of the row.
    for (const auto& f : cast) {
        if (f.slot > 0) taken.push_back(slotX(f.slot));
        slots = slots || f.slot > 0;
        if (f.slot == 0 && f.master && cafe) cook = true;
        if (f.slot == 0 && !(f.master && cafe) && !baby(f)) ++standing;
    }
    // Without slots (the sub stories, the last chapter) the extras stand together in the room, the cook at his
    // place.
    const double right = cook ? 110 : 270;
    int k = 0;
    double lastX = 0;
    for (const auto& f : cast) {
        const std::string fig = f.look.empty() ? figureSymbol(f.person, year) : lookSymbol(f.look, year);
        if (f.slot > 0) {
            def->children.push_back(
                symbolChild("mc_keyPerson" + std::to_string(f.slot), fig, slotX(f.slot), FIGURE_Y, figureScale(fig)));
            continue;
        }
        double x, y = FIGURE_Y;
        // The place depends on the order of the cast: lastX is the x of the extra handled just
        // before, so one at -80 puts the baby at -46. Babies are left out of the standing count
        // and do not use up a place in the row.
        if (baby(f)) {  // in the arms of the one beside her, above the counter
            x = lastX + 34;
            y = PLATE_Y + 4;
        } else if (f.master && cafe && !master) {
            x = MASTER_X;
        } else if (!slots) {
            // side by side about a figure's width apart, closer where many share the room
            const double step = standing > 1 ? std::min(150.0, (right + 270) / (standing - 1)) : 0;
            // The row is centred between -270 and right. With a cook right is 110, which keeps
            // clear of his place at 212: three extras stand 150 apart at -230, -80 and 70, while
            // five close up to 95 apart, from -270 to 110. A single extra stands at -150.
            x = standing > 1 ? (right - 270) / 2 + (k - (standing - 1) / 2.0) * step : -150;
            ++k;
        } else {
            x = extraX(taken, f.master);
        }
        lastX = x;
        // Figures to the right of 150 are mirrored, as the master at 212 is.
        def->children.push_back(symbolChild("", fig, x, y, figureScale(fig), true, x > 150));
    }
    // Comes after the figures so that the counter covers their lower part, and before the plates
    // so that they stand on top of it.
    if (cafe) def->children.push_back(symbolChild("", "StoryCounter_" + decade(year), 0, 0));
    if (desc)
        for (int n : desc->plates)
            def->children.push_back(symbolChild("mc_cook_" + std::to_string(n), "CookingMC", slotX(n), PLATE_Y));
    // The spotlight and the cover start hidden and come last, so that they lie over everything
    // else.
    if (desc && desc->blackFadeHook) {
        def->children.push_back(symbolChild("mc_spotlight", "StorySpotlight", slotX(1), 0, 1, false));
        def->children.push_back(symbolChild("mc_fadeBlack", "StoryCoverBlack", 0, 0, 1, false));
    }
    return def;
}
}  // namespace

double slotX(int slot) {
    // Entry 0 only fills the unused index. Slots past 4 go on in steps of 120, so slot 5 is at
    // -150 + 480 = 330.
    static const double xs[] = {0, -150, -16, -272, 96};
    return slot >= 1 && slot <= 4 ? xs[slot] : -150 + 120.0 * (slot - 1);
}

std::vector<int> slotPersons(const std::string& tag) {
    std::vector<int> out;
    auto* t = tables();
    if (!t) return out;
    for (const auto& f : talkPictureCast(*t, tag)) {
        if (f.slot <= 0) continue;
        // The list grows to the highest slot seen, and gaps stay 0: person 12 in slot 1 and person
        // 7 in slot 3 give 12, 0, 7.
        if (static_cast<int>(out.size()) < f.slot) out.resize(static_cast<size_t>(f.slot), 0);
        out[static_cast<size_t>(f.slot - 1)] = f.person;
    }
    return out;
}

std::string figureSymbol(int personNo, int year) {
    // A slot that the chapter leaves without a person (a seat the text does not fill) stands empty.
    if (personNo <= 0) return "StoryFigure_empty";
    auto& lib = rt::Library::instance();
    const std::string key = std::to_string(personNo) + "_" + std::to_string(year);
    const std::string own = "StoryFigure_" + std::to_string(personNo);
    // The render of the exact year is preferred, then the person's drawing for any year, then the
    // general guest, so a person with a number always gets a symbol name.
    if (lib.has("TALK_CHAR_" + key)) return TALK_FIGURE + key;
    if (lib.findSymbol(own)) return own;
    return "StoryFigure_guest";
}

std::string lookSymbol(const std::string& look, int year) {
    const std::string key = "LOOK_" + look + "_" + std::to_string(year);
    if (rt::Library::instance().has("TALK_" + key)) return TALK_FIGURE + key;
    return "StoryFigure_guest";
}

void addResolver() {
    rt::Library::instance().addResolver([](const std::string& name) -> std::shared_ptr<const rt::SymbolDef> {
        // A find at position 0 is a prefix test. A name with neither prefix gets null, which means
        // this resolver has no symbol for it.
        if (name.rfind(TALK_FIGURE, 0) == 0) return talkFigure(name);
        if (name.rfind(TalkPictures::CLASS_PREFIX, 0) != 0) return nullptr;
        return compose(name);
    });
}

}  // namespace game::TalkPictureArt
