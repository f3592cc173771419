#pragma once
// The art of the story pictures, composed on demand: for a picture class name the resolver answers a symbol
// bound to that class, holding the place of the chapter's decade (the café by day; at night for a sub
// story), the persons of the chapter in their slots (slot 1 the chapter's key person, then the other persons
// of the chapter in their data order, the master left out), the master of the year, Dirad, the plates on
// the counter and, where the description table declares them, the covers and the spotlight.
//
// A person's figure is "StoryFigure_" + person number from assets/library/story.json, or the café floor's
// standing clip of that person and year ("CHAR_ANIM_" + person + "_" + year + "_STANDBY") at the story's
// scale when the library has one.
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
