// The floor's layout by year: which furniture and decorations show, and which play.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "mc/store/StoreLayout.h"

namespace {

// A floor carrying every element of the layout in its holder, each a two-frame clip.
struct Floor {
    // The root stands in for the floor itself: elements whose holder is FLOOR become its direct
    // children, the others go one level deeper.
    std::shared_ptr<rt::MovieClip> root = std::make_shared<rt::MovieClip>();
    std::map<std::string, std::shared_ptr<rt::MovieClip>> clips;
    Floor() {
        using H = game::StoreLayoutElement::Holder;
        std::map<H, std::shared_ptr<rt::MovieClip>> holders = {{game::StoreLayoutElement::FLOOR, root}};
        // These four clips play two parts: they hold other elements and can be switched
        // themselves, so they go into both maps.
        for (auto [h, name] : {std::pair{game::StoreLayoutElement::COUNTER, "mc_counter"},
                               std::pair{game::StoreLayoutElement::PIANOS, "mc_pianos"},
                               std::pair{game::StoreLayoutElement::DESK1, "mc_desk1"},
                               std::pair{game::StoreLayoutElement::DESK2, "mc_desk2"}}) {
            auto c = std::make_shared<rt::MovieClip>();
            c->name = name;
            root->addChild(c);
            holders[h] = c;
            clips[name] = c;  // the pianos and the tables are elements themselves
        }
        for (const auto& e : game::storeLayoutElements()) {
            // An element already made as a holder must not get a second clip: that would replace
            // its entry in clips and put two children of one name in the tree.
            if (clips.count(e.name)) continue;
            auto c = std::make_shared<rt::MovieClip>();
            c->setTimeline(2);
            c->name = e.name;
            // A holder value missing from the map above would give a null pointer here, so a new
            // holder needs its entry there first.
            holders[e.holder]->addChild(c);
            clips[e.name] = c;
        }
    }
    // Reads each clip's own flag and ignores its parents. In 1982 mc_desk1_topBoard1982 therefore
    // counts as shown although mc_desk1 is hidden.
    std::set<std::string> shown() const {
        std::set<std::string> s;
        for (auto& [n, c] : clips)
            if (c->visible) s.insert(n);
        return s;
    }
};

// Valid for 1982 itself, not for later years: the cardboard is gone by 1985 and mc_floor_1982 by
// 1988.
const std::set<std::string> ALWAYS_1982 = {"mc_counter1_cardBoard", "mc_counter1_counter1982", "mc_desk1_topBoard1982",
                                           "mc_desk2_topBoard1982", "mc_floor_1982"};

}  // namespace

TEST(StoreLayout, EachYearShowsItsOwnElements) {
    // An element named in neither set is left unchecked for that year, so a row lists just what
    // matters at its boundary.
    struct Row {
        int year;
        bool finalWatched;
        std::set<std::string> mustShow, mustHide;
    };
    const Row rows[] = {
        {1982, false, ALWAYS_1982, {"mc_desk1", "mc_desk2", "mc_pianos", "mc_counter1_shelf2"}},
        {1983, false, {"mc_desk1", "mc_counter1_cardBoard"}, {"mc_desk2", "mc_counter1_shelf2"}},
        {1985, false, {"mc_desk1", "mc_desk2", "mc_counter1_shelf2", "mc_floor_1982"}, {"mc_counter1_cardBoard"}},
        {1988, false, {"mc_counter1_shelf3"}, {"mc_floor_1982", "mc_counter1_corner"}},
        {1996, false, {"mc_pianos", "mc_foliagePlant_1994", "mc_partition_1992"}, {"mc_pianos_cat_1999"}},
        {2000, false, {"mc_pianos_cat_1999", "mc_counter1_siphon_1999"}, {"mc_pianos_cat_2007"}},
        {2003,
         false,
         {"mc_counter1_counter2003", "mc_desk1_topBoard2003", "mc_desk2_topBoard2003"},
         {"mc_counter1_counter1982", "mc_desk1_topBoard1982", "mc_desk2_topBoard1982"}},
        {2007, false, {"mc_pianos_cat_2007", "mc_coloredPaper_2006"}, {"mc_pianos_cat_1999"}},
        {2013,
         false,
         {"mc_counter1_vase_2011"},
         {"mc_pianos_cat_1999", "mc_pianos_cat_2007", "mc_pianos_cat_2014", "mc_counter1_manekiCat_2014"}},
        {2014, false, {"mc_pianos_cat_2014", "mc_counter1_manekiCat_2014"}, {"mc_pianos_cat_2007"}},
        {2017, false, {"mc_counter1_manekiCat_2014"}, {"mc_photo_2017"}},
        {2017, true, {"mc_photo_2017"}, {}},
    };
    Floor f;
    // Applied from a late year back to an early one and forth: every element is set anew each time.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& r : rows) {
            // Dirties the floor before the year under test, so a flag that is only ever set, and
            // never cleared, is caught. Pass 0 comes from 2017, pass 1 from the mirrored year: for
            // 1983 that is 1982 + 34 = 2016, for 2013 it is 1986. The final chapter counts as
            // watched here, so the row for 2017 without it must hide mc_photo_2017 again.
            game::applyStoreLayout(*f.root, pass ? 1982 + (2017 - r.year) : 2017, true);
            game::applyStoreLayout(*f.root, r.year, r.finalWatched);
            auto shown = f.shown();
            for (auto& n : r.mustShow) EXPECT_TRUE(shown.count(n)) << r.year << " shows " << n;
            for (auto& n : r.mustHide) EXPECT_FALSE(shown.count(n)) << r.year << " hides " << n;
        }
    }
    // Playing clips: the siphon and the cat of its years; the others stay stopped.
    game::applyStoreLayout(*f.root, 2001, false);
    EXPECT_TRUE(f.clips["mc_counter1_siphon_1999"]->isPlaying());
    EXPECT_TRUE(f.clips["mc_pianos_cat_1999"]->isPlaying());
    EXPECT_FALSE(f.clips["mc_pianos_cat_2007"]->isPlaying());
    game::applyStoreLayout(*f.root, 2008, false);
    EXPECT_FALSE(f.clips["mc_pianos_cat_1999"]->isPlaying());
    EXPECT_TRUE(f.clips["mc_pianos_cat_2007"]->isPlaying());
    // The siphon was playing in 2001, so going back before its year has to stop it.
    game::applyStoreLayout(*f.root, 1998, false);
    EXPECT_FALSE(f.clips["mc_counter1_siphon_1999"]->isPlaying());
}

// The floor here has a single desk and none of the other holders. Getting through both calls is
// half of the test; the other half is that the desk still follows its years.
TEST(StoreLayout, MissingHoldersAndElementsAreSkipped) {
    auto bare = std::make_shared<rt::MovieClip>();
    auto desk = std::make_shared<rt::MovieClip>();
    desk->name = "mc_desk1";
    bare->addChild(desk);
    game::applyStoreLayout(*bare, 1982, false);
    EXPECT_FALSE(desk->visible);
    game::applyStoreLayout(*bare, 1990, false);
    EXPECT_TRUE(desk->visible);
}
