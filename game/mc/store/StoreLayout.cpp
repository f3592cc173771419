/*
 * Decides from a table of year ranges which furniture shows on the floor. applyStoreLayout() walks
 * the table, finds each row's holder and clip by name, sets its visibility and starts or stops the
 * clips marked as playing. Nothing is remembered between calls, so the visibility depends only on
 * the year, the final-chapter flag and the clips present.
 */
#include "mc/store/StoreLayout.h"

#include "Tables.h"

namespace game {

namespace {
using E = StoreLayoutElement;
// Shared by the table row and the extra condition in applyStoreLayout(), which have to match.
constexpr const char* PHOTO = "mc_photo_2017";

rt::DisplayObjectContainer* holderOf(const rt::DisplayObjectContainer& floor, E::Holder h) {
    const char* name = nullptr;
    switch (h) {
        // The floor is its own holder here. The const is cast away so that this case returns the
        // same type as the named holders.
        case E::FLOOR: return const_cast<rt::DisplayObjectContainer*>(&floor);
        case E::COUNTER: name = "mc_counter"; break;
        case E::PIANOS: name = "mc_pianos"; break;
        case E::DESK1: name = "mc_desk1"; break;
        case E::DESK2: name = "mc_desk2"; break;
    }
    // Gives null if the child is missing or is not a container. The pointer does not own the
    // holder; it stays valid while the floor keeps that child.
    return dynamic_cast<rt::DisplayObjectContainer*>(floor.getChildByName(name).get());
}
}  // namespace

const std::vector<StoreLayoutElement>& storeLayoutElements() {
    // Both years are inclusive and 0 leaves that end open, so a replacement starts the year after
    // its predecessor ends: the 1982 counter goes up to 2002 and the 2003 one follows. The year
    // fields decide, not the numbers in the names: mc_pianos_cat_1999 shows from 2000 to 2006.
    // Rows for parts inside a desk or the pianos set only the part's own flag, so in 1982 the desk
    // boards stay unseen because the desks are hidden.
    static const std::vector<E> table = {
        {"mc_desk1", E::FLOOR, 1983, 0, false},
        {"mc_desk2", E::FLOOR, 1985, 0, false},
        {"mc_counter1_cardBoard", E::COUNTER, 0, 1983, false},
        {"mc_counter1_shelf2", E::COUNTER, 1984, 0, false},
        {"mc_counter1_shelf3", E::COUNTER, 1986, 0, false},
        {"mc_counter1_corner", E::COUNTER, 1989, 0, false},
        {"mc_counter1_shelf4", E::COUNTER, 1990, 0, false},
        {"mc_counter1_mill_1993", E::COUNTER, 1993, 0, false},
        {"mc_counter1_can_1997", E::COUNTER, 1997, 0, false},
        {"mc_counter1_siphon_1999", E::COUNTER, 1999, 0, true},
        {"mc_counter1_weighing_2004", E::COUNTER, 2004, 0, false},
        {"mc_counter1_bottle_2008", E::COUNTER, 2008, 0, false},
        {"mc_counter1_signboard_2009", E::COUNTER, 2009, 0, false},
        {"mc_counter1_vase_2011", E::COUNTER, 2011, 0, false},
        {"mc_counter1_manekiCat_2014", E::COUNTER, 2014, 0, false},
        {PHOTO, E::COUNTER, Tables::LAST_YEAR, 0, false},
        {"mc_counter1_counter1982", E::COUNTER, 0, 2002, false},
        {"mc_counter1_counter2003", E::COUNTER, 2003, 0, false},
        {"mc_desk1_topBoard1982", E::DESK1, 0, 2002, false},
        {"mc_desk2_topBoard1982", E::DESK2, 0, 2002, false},
        {"mc_desk1_topBoard2003", E::DESK1, 2003, 0, false},
        {"mc_desk2_topBoard2003", E::DESK2, 2003, 0, false},
        {"mc_floor_1982", E::FLOOR, 0, 1987, false},
        {"mc_pictureFrame_1991", E::FLOOR, 1991, 0, false},
        {"mc_partition_1992", E::FLOOR, 1992, 0, false},
        {"mc_foliagePlant_1994", E::FLOOR, 1994, 0, false},
        {"mc_pianos", E::FLOOR, 1996, 0, false},
        {"mc_roundPictureFrame_2001", E::FLOOR, 2001, 0, false},
        {"mc_coloredPaper_2006", E::FLOOR, 2006, 0, false},
        {"mc_pianos_cat_1999", E::PIANOS, 2000, 2006, true},
        {"mc_pianos_cat_2007", E::PIANOS, 2007, 2012, true},
        {"mc_pianos_cat_2014", E::PIANOS, 2014, 0, false},
    };
    return table;
}

rt::DisplayObjectPtr findStoreLayoutElement(const rt::DisplayObjectContainer& floor, const StoreLayoutElement& e) {
    auto* holder = holderOf(floor, e.holder);
    return holder ? holder->getChildByName(e.name) : nullptr;
}

void applyStoreLayout(rt::DisplayObjectContainer& floor, int year, bool finalChapterWatched) {
    for (const auto& e : storeLayoutElements()) {
        auto clip = findStoreLayoutElement(floor, e);
        if (!clip) continue;
        // For 2003, a row of 0 to 2002 is hidden and a row from 2003 with no end is shown.
        bool shown = year >= e.fromYear && (e.toYear == 0 || year <= e.toYear);
        // The std::string makes this compare the text; two const char pointers would compare
        // addresses.
        if (e.name == std::string(PHOTO)) shown = shown && finalChapterWatched;
        clip->visible = shown;
        // Clips not marked as playing keep their timeline as it is, and objects that are not movie
        // clips only change visibility.
        if (auto mc = std::dynamic_pointer_cast<rt::MovieClip>(clip); mc && e.playing) {
            if (shown)
                mc->play();
            else
                mc->stop();
        }
    }
}

}  // namespace game
