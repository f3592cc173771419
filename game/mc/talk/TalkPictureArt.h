#pragma once
// The art of the story pictures, composed on demand: for a picture class name the resolver answers a symbol
// bound to that class, holding the place of the chapter's decade (the café by day; at night for a sub
// story), the persons of the chapter in their slots (slot 1 the chapter's key person, then the other persons
// of the chapter in their data order, the master left out), the master of the year, Dirad, the plates on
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
// The persons shown in the character slots of a tag's picture, slot 1 first.
std::vector<int> slotPersons(const std::string& tag);
// The figure symbol of a person in a year.
std::string figureSymbol(int personNo, int year);
void addResolver();

}  // namespace game::TalkPictureArt
