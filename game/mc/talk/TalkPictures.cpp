/*
 * Expands two compact tables into one list of picture descriptions and turns a tag into a live
 * picture. The list is built once, on first use, and the library factories keep pointers to its
 * entries, so it must never change afterwards. Creating a picture first registers the classes,
 * then looks the tag up and falls back step by step until some picture exists. The picture then
 * reads its description when its clips are checked and when its music starts or stops.
 */
#include "mc/talk/TalkPictures.h"

#include <map>
#include <sstream>

#include "Main.h"
#include "Tables.h"
#include "mc/common/CookingMC.h"
#include "mc/talk/StorySound.h"
#include "mc/talk/TalkPictureArt.h"
#include "rt/library.h"

namespace game {

namespace {

// One row of the description table: the settings and the tags that share them.
struct Row {
    // Plates are numbered independently of characters: the row of 2002_2 places characters 1 and 2
    // but only plate 3.
    std::vector<int> chars, plates;
    bool master, dirad;
    std::vector<int> start;
    std::vector<std::pair<int, int>> fixed;
    // Separated by spaces. A tag belongs in one row only, because find() returns the first match.
    const char* tags;
};

// Main chapters (every chapter but the opening one, which the fallback picture serves).
const Row CHAPTER_ROWS[] = {
    {{1},
     {1},
     true,
     false,
     {1},
     {},
     "1982_1 1982_2 1982_3 1983_1 1983_2 1983_3 1984_1 1984_2 1984_3 1985_1 1985_3 1986_2 1986_3 1987_2 1988_3 "
     "1990_3 1991_1 1991_2 1993_2 1994_1 1995_3 1996_1 1997_2 1999_1 2000_1 2001_1 2002_1 2003_1 2003_2 2005_1 "
     "2007_1 2007_2 2008_2 2011_2 2015_1 2015_2 2016_2 2016_3 1987_3"},
    {{1, 2},
     {1},
     true,
     false,
     {1},
     {},
     "1985_2 1986_1 1988_1 1988_2 1989_3 1990_1 1992_1 1992_2 1992_3 1996_2 1997_1 1998_1 1998_2 1998_3 2009_1 "
     "2009_2 2012_1 2012_2 2013_1 2013_2 2013_3"},
    {{1, 2, 3}, {1}, true, false, {1}, {}, "1987_1 2002_3 2010_1"},
    {{1, 2, 3}, {1}, true, false, {1, 3}, {}, "2000_2 2001_2 2004_1 2005_2"},
    {{1, 2, 3, 4}, {1}, true, false, {1}, {}, "1999_3"},
    {{1}, {1}, true, true, {1}, {}, "1989_1 1989_2 1990_2 1991_3 1995_1 1996_3 2004_2 2005_3 2011_1 2014_2 2014_3"},
    {{1, 2}, {1}, true, true, {1}, {}, "1993_1 2014_1 2016_1"},
    {{1, 2}, {1}, true, true, {1, 2}, {}, "2010_2"},
    {{1, 2}, {1, 2}, true, false, {1, 2}, {{2, 18}}, "1993_3"},
    {{1, 2}, {1, 2}, true, false, {1, 2}, {{2, 19}}, "1994_2"},
    {{1, 2}, {1, 2}, true, false, {1, 2}, {{2, 25}}, "1995_2"},
    {{1, 2}, {1, 2}, true, true, {1, 2}, {{2, 29}}, "1999_2"},
    {{1, 2}, {2}, true, false, {1}, {{2, 14}}, "2008_1"},
    {{1, 2}, {3}, true, false, {1}, {{3, 1}}, "2002_2"},
    {{1}, {1}, false, true, {1}, {}, "2006_1"},
    {{1, 2, 3}, {1}, false, true, {1, 3}, {}, "2006_2"},
    {{}, {}, false, false, {}, {}, "2017_1"},
};

// Has no plates, master, Dirad or start list; those keep the empty or false defaults of
// TalkPictureDesc.
struct SubRow {
    std::vector<int> chars;
    const char* afterBgm;
    const char* tags;
};

const SubRow SUB_ROWS[] = {
    {{},
     "BGM_AFTER_THANKYOU",
     "1982_3_sub 1984_1_sub 1985_3_sub 1987_3_sub 1988_1_sub 1992_2_sub 1993_1_sub 1994_2_sub 1998_1_sub 1998_2_sub "
     "1999_3_sub 2002_3_sub 2005_2_sub 2007_1_sub 2012_2_sub 2014_3_sub"},
    {{}, "BGM_NEXT_DOOR", "1990_1_sub"},
    {{1}, "BGM_AFTER_THANKYOU", "2003_2_sub 2011_1_sub"},
    {{}, "", "2015_1_sub"},
};

// Splits on whitespace. The tag lists above are adjacent string literals that join into one, so
// each literal but the last needs its trailing space; without it "1988_3" and "1990_3" would fuse
// into one unknown tag.
std::vector<std::string> words(const char* s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::vector<TalkPictureDesc> buildTable() {
    std::vector<TalkPictureDesc> out;
    for (const Row& r : CHAPTER_ROWS) {
        for (const auto& tag : words(r.tags)) {
            TalkPictureDesc d;
            d.tag = tag;
            d.chars = r.chars;
            d.plates = r.plates;
            d.master = r.master;
            d.dirad = r.dirad;
            d.start = r.start;
            d.fixedDishes = r.fixed;
            // Set by tag and not by row, since 1987_3 shares its row with chapters that have no
            // hook.
            d.blackFadeHook = tag == "1987_3";
            d.endingMusicHook = tag == "2017_1";
            out.push_back(std::move(d));
        }
    }
    for (const SubRow& r : SUB_ROWS) {
        for (const auto& tag : words(r.tags)) {
            TalkPictureDesc d;
            d.tag = tag;
            d.chars = r.chars;
            d.afterBgm = r.afterBgm;
            d.stopBgmAtClose = true;
            d.sub = true;
            out.push_back(std::move(d));
        }
    }
    return out;
}

}  // namespace

void TalkPictureChapter::checkPrearrangedMc() {
    TalkPictureBase::checkPrearrangedMc();
    if (!desc_ || desc_->sub) return;  // a sub story's persons stay hidden until a cue brings them in
    for (int n : desc_->start) changeKeyPersonDisp(n);
    // For 1993_3 this puts menu 18 on plate 2; plate 1 gets no dish here.
    for (const auto& [plate, menu] : desc_->fixedDishes) setCookNo(plate, menu);
}

// Main chapters have an empty afterBgm, so they open without a music change.
void TalkPictureChapter::startAfterBGM() {
    if (desc_ && !desc_->afterBgm.empty()) StorySound::playFadeBGM(desc_->afterBgm, 500);
}

void TalkPictureChapter::stopAfterBGM() {
    if (desc_ && desc_->stopBgmAtClose) StorySound::stopFadeBGM(1000);
}

void TalkPicture1987_3::fadeAnimStart() {
    if (fadeAnimNo == 1) StorySound::stopFadeBGM(1000);
}

// Fades with another number leave the spotlight, the plate and the music as they are.
void TalkPicture1987_3::fadeAnimSwitching() {
    if (fadeAnimNo != 1) return;
    dispSpotlight();
    hideCook(1);
    StorySound::stopFadeBGM(1000);
}

// Replaces the table-driven start, so afterBgm is not read. The inherited stopAfterBGM() does
// nothing here because a main chapter's stopBgmAtClose stays false.
void TalkPicture2017_1::startAfterBGM() { StorySound::playFadeBGM("BGM_ENDING", 500); }

namespace TalkPictures {

// For "1982_3_sub" the underscores are at 4 and 6, which gives year "1982" and second "3", joined
// with "Sub". A tag without an underscore becomes all year, and its name ends in "_".
std::string className(const std::string& tag) {
    const size_t us = tag.find('_');
    const std::string year = tag.substr(0, us);
    std::string second;
    if (us != std::string::npos) {
        const size_t us2 = tag.find('_', us + 1);
        second = tag.substr(us + 1, us2 == std::string::npos ? std::string::npos : us2 - us - 1);
    }
    if (tag.find("sub") != std::string::npos) return CLASS_PREFIX + year + "Sub" + second;
    return CLASS_PREFIX + year + "_" + second;
}

const std::vector<TalkPictureDesc>& table() {
    static const std::vector<TalkPictureDesc> t = buildTable();
    return t;
}

// Exact match by linear scan; null for an unknown tag. The pointer stays valid for the rest of the
// program, as it points into the static table.
const TalkPictureDesc* find(const std::string& tag) {
    for (const auto& d : table())
        if (d.tag == tag) return &d;
    return nullptr;
}

void registerAll() {
    auto& lib = rt::Library::instance();
    for (const auto& d : table()) {
        // The address of the table entry itself, since d is a reference; the factories copy this
        // pointer and use it long after the loop has ended.
        const TalkPictureDesc* p = &d;
        rt::Library::Factory f;
        if (d.blackFadeHook)
            f = [p] { return std::static_pointer_cast<rt::MovieClip>(std::make_shared<TalkPicture1987_3>(p)); };
        else if (d.endingMusicHook)
            f = [p] { return std::static_pointer_cast<rt::MovieClip>(std::make_shared<TalkPicture2017_1>(p)); };
        else
            f = [p] { return std::static_pointer_cast<rt::MovieClip>(std::make_shared<TalkPictureChapter>(p)); };
        lib.registerClass(className(d.tag), f);
    }
    lib.registerClass<TalkPictureBase>(FALLBACK);
    CookingMC::registerClass();
    // The art resolver answers the fallback's name; a library without it (a new or cleared one) gets it.
    if (!lib.findSymbol(FALLBACK)) TalkPictureArt::addResolver();
}

// Never returns null: the tag's own class comes first, then the fallback symbol, then a bare base
// picture.
std::shared_ptr<TalkPictureBase> create(const std::string& tag) {
    registerAll();
    auto& lib = rt::Library::instance();
    std::shared_ptr<TalkPictureBase> pic;
    const std::string name = className(tag);
    // A tag without a description, such as "1982_0", skips this even if the library has a symbol
    // of that name.
    if (find(tag) && lib.findSymbol(name)) pic = lib.createAs<TalkPictureBase>(name);
    if (!pic && lib.findSymbol(FALLBACK)) pic = lib.createAs<TalkPictureBase>(FALLBACK);
    if (!pic) {
        pic = std::make_shared<TalkPictureBase>();
        // This object did not come from the library, so construct() is called by hand.
        pic->construct();
    }
    return pic;
}

}  // namespace TalkPictures

}  // namespace game
