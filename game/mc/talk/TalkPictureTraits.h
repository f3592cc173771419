#pragma once
// What a chapter's picture shows besides its slots' behaviour: the place, the time of day, the weather, the
// props the text names, and who stands in it. The cast of a picture is, by rule, slot 1 the chapter's key
// person and the further slots the other persons of the chapter in their data order (the cook of the year
// left out: he stands behind the counter); a row of the table below may give a slot another figure and add
// figures that stand in the picture throughout (the persons of a sub story, the family of the last chapter).
// A figure is a person of the person table or, for a speaker without a person row, a look of its own
// (the standing render "TALK_LOOK_<look>_<year>" of the character generator, assets/art/renders.json).
#include <string>
#include <vector>

namespace game {

class Tables;

struct TalkFigure {
    int slot = 0;         // 1..99 a character slot (cues bring it in and out); 0 in the picture throughout
    int person = 0;       // a person number, or 0 with a look
    std::string look;     // a look without a person row ("nao"), or ""
    bool master = false;  // the cook of the year (an extra behind the counter)
};

struct TalkPictureTraits {
    std::string place = "cafe";       // cafe, street, room
    std::string time = "day";         // day, evening, night
    std::string weather = "clear";    // clear, rain, storm
    std::vector<std::string> props;   // signboard, photo; "photo@SE_CAMERA" from the row of that effect
    std::vector<TalkFigure> figures;  // slot figures that differ from the rule, and the extras
};

namespace TalkPictureTraitsTable {
// The traits of a tag ("1982_1", "1982_3_sub"); a tag without a row is the café by day.
const TalkPictureTraits& of(const std::string& tag);
// A look's speaker name ("nao" -> "ナオ"); "" for an unknown look.
std::string lookSpeaker(const std::string& look);
// Every look and the speaker it draws.
const std::vector<std::pair<std::string, std::string>>& looks();
}  // namespace TalkPictureTraitsTable

// The figures a tag's picture shows: its character slots (in the description table's slot order, each with
// its person or look) and its extras (slot 0), the cook of the year marked; Dirad and the placed master are
// not in it. `tables` gives the persons of the chapter.
std::vector<TalkFigure> talkPictureCast(Tables& tables, const std::string& tag);

}  // namespace game
