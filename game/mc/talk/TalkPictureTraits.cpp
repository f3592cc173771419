#include "mc/talk/TalkPictureTraits.h"

#include <map>
#include <sstream>

#include "Tables.h"
#include "common/SplitText.h"
#include "mc/talk/TalkPictures.h"

namespace game {

namespace {

// scene: place (street, room; else the café), time (evening, night; else day), weather (rain, storm), props
// (signboard, photo; "photo@SE_CAMERA": shown from the row that plays the effect). cast: "N=WHO" gives slot N its
// figure, "+WHO" adds a figure that stands in the picture throughout; WHO is a person number, "m" (the cook of the
// year) or a look.
struct Row {
    const char* tag;
    const char* scene;
    const char* cast;
};

const Row ROWS[] = {
    {"1982_0", "", "1=4"},  // 源さん comes in through the door
    {"1982_1", "rain", ""},
    {"1982_3", "signboard photo@SE_CAMERA", ""},  // the photo is taken in front of the sign
    {"1982_3_sub", "room night", "+2"},
    {"1984_1_sub", "street evening rain", "+8 +9"},
    {"1985_3_sub", "", "+m +6"},
    {"1986_2", "", "+pupil"},
    {"1987_2", "night", ""},
    {"1987_3", "night storm", ""},
    {"1987_3_sub", "", "+m +6"},
    {"1988_1_sub", "", "+8 +9 +2 +3 +4 +m"},
    {"1990_1_sub", "street night", "+17 +18"},
    {"1992_2_sub", "rain", "+m +13"},
    {"1993_1_sub", "street", "+10 +15 +24"},
    {"1994_1", "evening", ""},
    {"1994_2_sub", "", "+m +11"},
    {"1996_2", "", "2=nao"},
    {"1998_1_sub", "street night", "+20 +16"},
    {"1998_2", "", "2=takahashi"},
    {"1998_2_sub", "street evening", "+26 +takahashi"},
    {"1999_3", "night", ""},
    {"1999_3_sub", "", "+m +15"},
    {"2000_2", "", "2=21 3=30"},  // 拓海 and ひかり at the counter; 由紀 comes in
    {"2001_2", "", "2=10 3=25"},  // 翔 and 葵; 大地 comes in
    {"2002_3", "night", "2=ishii 3=matsumoto"},
    {"2002_3_sub", "street night", "+26"},
    {"2003_2_sub", "", "1=17 +m +28"},
    {"2005_2", "", "2=emi 3=48"},
    {"2005_2_sub", "room night", "+32 +48"},
    {"2006_1", "", "+m"},
    {"2006_2", "", "2=29 3=0 +m"},  // the master as a guest, 湊 cooks, 千夏 comes in
    {"2007_1_sub", "street evening", "+m +15"},
    {"2010_1", "", "2=mayu 3=sora"},
    {"2010_2", "", "2=shizue"},
    {"2011_1_sub", "evening", "+m"},
    {"2012_2_sub", "street evening rain", "+8 +41"},
    {"2013_1", "", "2=nanami"},
    {"2014_3_sub", "street night", "+25 +26"},
    {"2015_1_sub", "room night", "+45"},
    {"2016_3", "night", ""},
    {"2017_1", "", "+m +39 +46 +43 +50 +29"},
};

// Speakers without a person row, and the look each is drawn with.
const std::vector<std::pair<std::string, std::string>> LOOKS = {
    {"pupil", "子どもたち"}, {"nao", "ナオ"},  {"takahashi", "高橋"}, {"ishii", "石井"},  {"matsumoto", "松本"},
    {"emi", "恵美"},         {"mayu", "まゆ"}, {"sora", "そら"},      {"shizue", "静江"}, {"nanami", "七海"},
};

std::vector<std::string> words(const char* s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TalkFigure figureOf(const std::string& who, int slot) {
    TalkFigure f;
    f.slot = slot;
    if (who == "m")
        f.master = true;
    else if (!who.empty() && who.find_first_not_of("0123456789") == std::string::npos)
        f.person = std::stoi(who);
    else
        f.look = who;
    return f;
}

std::map<std::string, TalkPictureTraits> build() {
    std::map<std::string, TalkPictureTraits> out;
    for (const Row& r : ROWS) {
        TalkPictureTraits t;
        for (const auto& w : words(r.scene)) {
            if (w == "street" || w == "room")
                t.place = w;
            else if (w == "evening" || w == "night")
                t.time = w;
            else if (w == "rain" || w == "storm")
                t.weather = w;
            else
                t.props.push_back(w);
        }
        for (const auto& w : words(r.cast)) {
            if (w[0] == '+') {
                t.figures.push_back(figureOf(w.substr(1), 0));
            } else if (auto eq = w.find('='); eq != std::string::npos) {
                t.figures.push_back(figureOf(w.substr(eq + 1), std::stoi(w.substr(0, eq))));
            }
        }
        out[r.tag] = std::move(t);
    }
    return out;
}

}  // namespace

namespace TalkPictureTraitsTable {

const TalkPictureTraits& of(const std::string& tag) {
    static const std::map<std::string, TalkPictureTraits> table = build();
    static const TalkPictureTraits plain;
    auto it = table.find(tag);
    return it == table.end() ? plain : it->second;
}

std::string lookSpeaker(const std::string& look) {
    for (const auto& [id, speaker] : LOOKS)
        if (id == look) return speaker;
    return "";
}

const std::vector<std::pair<std::string, std::string>>& looks() { return LOOKS; }

}  // namespace TalkPictureTraitsTable

std::vector<TalkFigure> talkPictureCast(Tables& t, const std::string& tag) {
    const int year = Tables::toInt(tag.substr(0, 4));
    const int masterNo = t.getMasterShiftCharNo(year);
    const std::string masterName = masterNo > 0 ? t.getPersonName(masterNo) : "";
    auto isMaster = [&](int p) { return p == masterNo || (!masterName.empty() && t.getPersonName(p) == masterName); };
    // The rule: the key person, then the persons of the chapter, the cook left out.
    std::vector<int> persons;
    auto add = [&](int p) {
        if (p <= 0 || isMaster(p)) return;
        for (int q : persons)
            if (q == p) return;
        persons.push_back(p);
    };
    add(t.getKeyPersonNo(tag));
    for (int p : splitNumbers(t.getScenarioAppearanceCharactor(tag))) add(p);

    const TalkPictureTraits& traits = TalkPictureTraitsTable::of(tag);
    std::vector<int> slots;
    if (const auto* d = TalkPictures::find(tag)) slots = d->chars;
    for (const auto& f : traits.figures) {
        bool have = f.slot == 0;
        for (int s : slots) have = have || s == f.slot;
        if (!have) slots.push_back(f.slot);
    }
    std::vector<TalkFigure> out;
    for (int n : slots) {
        TalkFigure f;
        f.slot = n;
        f.person = n - 1 < static_cast<int>(persons.size()) ? persons[n - 1] : 0;
        for (const auto& g : traits.figures)
            if (g.slot == n) f = g;
        if (f.master) f.person = masterNo;
        out.push_back(f);
    }
    for (const auto& g : traits.figures) {
        if (g.slot != 0) continue;
        TalkFigure f = g;
        if (f.master) f.person = masterNo;
        out.push_back(f);
    }
    return out;
}

}  // namespace game
