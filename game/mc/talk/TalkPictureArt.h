#pragma once
// The art of the story pictures, composed on demand: for a picture class name the resolver answers a symbol
// bound to that class, holding the place, time of day, weather and props of the chapter's traits
// (TalkPictureTraits.h; the café with its decade's props by day unless they say otherwise), the persons of
// its cast in their slots and the cast's extras at free places, the master of the year, Dirad, the plates on
// the counter and, where the description table declares them, the covers and the spotlight.
//
// A person's figure is the character generator's standing render of that person in the chapter's year
// ("TALK_CHAR_" + person + "_" + year, listed in assets/art/renders.json), or, for a person or year it has
// none of, the drawing "StoryFigure_" + person number of assets/library/story.json. Dirad (slot 101) is the
// master's wife behind the counter beside him: "TALK_DIRAD_" + year, chosen by the art script.
#include <string>
#include <vector>

namespace game::TalkPictureArt {

// Slot x positions inside a picture (origin on the centre line of the band); plates stand in front of them.
double slotX(int slot);
// The persons shown in the character slots of a tag's picture, slot 1 first (0: a slot without a person).
std::vector<int> slotPersons(const std::string& tag);
// The figure symbol of a person in a year (an empty one for person 0), and of a look without a person row.
std::string figureSymbol(int personNo, int year);
std::string lookSymbol(const std::string& look, int year);
void addResolver();

}  // namespace game::TalkPictureArt
