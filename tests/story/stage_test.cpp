// The speakers of every chapter and sub story against the persons its picture draws. Each row of the story
// text is played on the real picture (its cues with skip, as the popup forwards them); a speaker of the row
// must then be in the picture, in his or her figure of that year: a visible slot, an extra, the master or
// Dirad (a body in brackets, a thought or a narration, is not speech). A speaker who talks from elsewhere (on the
// phone, in a memory, from outside) is listed with the reason in textfile/src/offstage.tsv (tag, speaker, reason; tag
// "*" for every chapter). The check writes the list of every chapter's speakers on stage and persons drawn to
// story_stage.txt in the build tree.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "mc/talk/TalkPictureArt.h"
#include "mc/talk/TalkPictureBase.h"
#include "mc/talk/TalkPictureTraits.h"
#include "mc/talk/TalkPictures.h"
#include "../support/person_identity.h"
#include "story_fixture.h"

namespace storytest {

namespace {

// The person a speaker's name stands for: a given name, "源さん" for the first name beginning with "源", else
// a family name (the one who came first, 大河内 the father).
const testpersons::Identity* speakerIdentity(const std::vector<testpersons::Identity>& ids,
                                             const std::string& speaker) {
    for (const auto& i : ids)
        if (i.given == speaker) return &i;
    const std::string san = "さん";
    if (speaker.size() > san.size() && speaker.compare(speaker.size() - san.size(), san.size(), san) == 0) {
        const std::string stem = speaker.substr(0, speaker.size() - san.size());
        for (const auto& i : ids)
            if (i.given.rfind(stem, 0) == 0) return &i;
    }
    for (const auto& i : ids)
        if (i.family == speaker) return &i;
    return nullptr;
}

struct OffStage {
    std::map<std::pair<std::string, std::string>, std::string> rows;  // (tag or "*", speaker) -> reason
    bool has(const std::string& tag, const std::string& speaker) const {
        return rows.count({tag, speaker}) || rows.count({"*", speaker});
    }
};

OffStage readOffStage(const std::string& path, std::vector<std::string>& errors) {
    OffStage out;
    std::ifstream f(path);
    if (!f) errors.push_back(path + ": missing");
    int n = 0;
    for (std::string line; std::getline(f, line);) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto cells = game::splitText(line, '\t');
        if (cells.size() != 3 || cells[0].empty() || cells[1].empty() || cells[2].empty()) {
            errors.push_back(path + ":" + std::to_string(n) + ": expected tag, speaker and reason");
            continue;
        }
        if (cells[0] == "タグ") continue;
        out.rows[{cells[0], cells[1]}] = cells[2];
    }
    return out;
}

}  // namespace

class StageCheck : public StoryTest {};

TEST_F(StageCheck, EverySpeakerOnStageIsDrawn) {
    launch();
    game::ConversationPop::registerClass();
    auto frame = rt::Library::instance().createAs<game::ConversationPicture>(game::ConversationPicture::SYMBOL);
    ASSERT_TRUE(frame);
    auto& t = *m->dataTable;
    std::vector<std::string> errors;
    const OffStage off = readOffStage(std::string(CAFE_SOURCE_DIR) + "/textfile/src/offstage.tsv", errors);
    const auto ids = testpersons::identities(t);
    std::set<std::pair<std::string, std::string>> offUsed;
    std::ostringstream list;
    for (int i = 1; i <= t.getScenarioChronologyMax(); ++i) {
        const std::string tag = t.getScenarioChronologyShortcut(i);
        if (tag.empty()) continue;
        const int year = game::Tables::toInt(tag.substr(0, 4));
        frame->changePicture(tag);
        auto pic = frame->picture();
        ASSERT_TRUE(pic) << tag;
        const auto cast = game::talkPictureCast(t, tag);
        const auto* desc = game::TalkPictures::find(tag);
        const int masterNo = t.getMasterShiftCharNo(year);
        // Who a figure is: the person rows it draws (the master's row for the cook; Dirad, the master's wife).
        const testpersons::Identity* master = nullptr;
        for (const auto& id : ids)
            if (id.rows.count(masterNo)) master = &id;
        auto figureDraws = [&](const game::TalkFigure& f, const std::string& speaker) {
            if (!f.look.empty()) return game::TalkPictureTraitsTable::lookSpeaker(f.look) == speaker;
            const testpersons::Identity* id = speaker == "マスター" ? master : speakerIdentity(ids, speaker);
            return id && id->rows.count(f.master ? masterNo : f.person) > 0;
        };
        auto shown = [&](int slot) {
            auto k = pic->keyPerson(slot);
            return k && k->visible;
        };
        auto drawnNow = [&](const std::string& speaker) {
            if (speaker == "マスター" && shown(100)) return true;
            if (speaker == "さやか" && shown(101)) return true;
            for (const auto& f : cast)
                if ((f.slot == 0 || shown(f.slot)) && figureDraws(f, speaker)) return true;
            return false;
        };
        std::set<std::string> onStage, missing;
        const auto rows = t.getStageScenario(tag);
        for (size_t r = 2; r < rows.size() && rows[r][0] != "end"; ++r) {
            // A row's speakers talk while its cues play: one who leaves on the row says goodbye in the
            // picture, one who comes in speaks once there.
            const auto speakers = game::splitText(rows[r][1], '&');
            std::set<std::string> before;
            for (const auto& sp : speakers)
                if (drawnNow(sp)) before.insert(sp);
            playRowCues(*frame, rows[r][0]);
            // A body in brackets is a thought or the narration of a later moment, not a word spoken here.
            if (rows[r][2].rfind("（", 0) == 0) continue;
            for (const auto& sp : speakers) {
                if (sp.empty() || sp == "+" || sp == "　") continue;
                if (off.has(tag, sp)) {
                    offUsed.insert({off.rows.count({tag, sp}) ? tag : "*", sp});
                    continue;
                }
                onStage.insert(sp);
                if (sp == "みんな") continue;  // everyone in the room at once
                if (!before.count(sp) && !drawnNow(sp)) {
                    if (missing.insert(sp).second)
                        errors.push_back(tag + " " + t.getStageScenarioTitle(tag) + ": " + sp + " speaks (row " +
                                         std::to_string(r - 1) +
                                         ") but is not in the picture, nor off stage in textfile/src/offstage.tsv");
                }
            }
        }
        // Each figure is the generator's render of the person row that applies in the year.
        for (const auto& f : cast) {
            const int p = f.master ? masterNo : f.person;
            const std::string fig = f.look.empty() ? game::TalkPictureArt::figureSymbol(p, year)
                                                   : game::TalkPictureArt::lookSymbol(f.look, year);
            if (fig == "StoryFigure_guest" && (p > 0 || !f.look.empty()))
                errors.push_back(tag + ": slot " + std::to_string(f.slot) + " has no render of its figure in " +
                                 std::to_string(year) + " (assets/art/renders.json)");
            // The cook's rows follow the master shift data (his row of an ill year does not last).
            for (const auto& id : ids) {
                if (!id.rows.count(p)) continue;
                int want = p;
                if (id.rows.count(masterNo))
                    want = masterNo;
                else
                    for (int q : id.rows)
                        if (t.getPersonYear(q) > t.getPersonYear(want) && t.getPersonYear(q) <= year) want = q;
                if (want != p)
                    errors.push_back(tag + ": person " + std::to_string(p) + " drawn in " + std::to_string(year) +
                                     ", where the row " + std::to_string(want) + " of the same person applies");
            }
        }
        std::string drawn;
        auto name = [&](const game::TalkFigure& f) {
            if (!f.look.empty()) return game::TalkPictureTraitsTable::lookSpeaker(f.look);
            const int p = f.master ? masterNo : f.person;
            return p > 0 ? t.getPersonName(p) + "(" + std::to_string(p) + ")" : std::string("-");
        };
        if (pic->keyPerson(100)) drawn += " master:" + t.getPersonName(masterNo);
        if (pic->keyPerson(101)) drawn += " Dirad:さやか";
        for (const auto& f : cast) drawn += " " + (f.slot ? std::to_string(f.slot) + ":" : std::string("+")) + name(f);
        list << tag << "\t" << t.getStageScenarioTitle(tag) << "\ton stage:";
        for (const auto& s : onStage) list << " " << s;
        list << "\tdrawn:" << drawn << (desc ? "" : " (fallback picture)") << "\n";
    }
    for (const auto& [key, reason] : off.rows)
        if (!offUsed.count(key))
            errors.push_back("textfile/src/offstage.tsv: " + key.first + " " + key.second +
                             " is listed but does not speak there");
    std::ofstream(std::string(CAFE_BINARY_DIR) + "/story_stage.txt") << list.str();
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    EXPECT_TRUE(errors.empty()) << errors.size() << " faults (list of every chapter in build/story_stage.txt):\n"
                                << all;
    frame->remove();
}

}  // namespace storytest
