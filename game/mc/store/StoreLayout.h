#pragma once
// The café floor's furniture and decorations by year: which of the floor's named children show in a year.
// Every element is shown or hidden anew each time, so a layout can also be applied to an earlier year.
#include <string>
#include <vector>

#include "rt/display.h"

namespace game {

struct StoreLayoutElement {
    enum Holder { FLOOR, COUNTER, PIANOS, DESK1, DESK2 };
    const char* name;
    Holder holder;
    int fromYear;  // first year shown
    int toYear;    // last year shown (0: no end)
    bool playing;  // a clip that plays while shown
};

// The table of elements, in the order they are applied.
const std::vector<StoreLayoutElement>& storeLayoutElements();

// Applies the layout of the year to the floor (its holders mc_counter, mc_pianos, mc_desk1, mc_desk2 found by
// name). finalChapterWatched: the last chapter of the story has been watched (the counter photo shows from
// then on, in its year). Missing holders and elements are skipped.
void applyStoreLayout(rt::DisplayObjectContainer& floor, int year, bool finalChapterWatched);

// The element's clip in the floor, or null.
rt::DisplayObjectPtr findStoreLayoutElement(const rt::DisplayObjectContainer& floor, const StoreLayoutElement& e);

}  // namespace game
