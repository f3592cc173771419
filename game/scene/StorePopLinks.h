#pragma once
// What the café scene needs of each of its popups beyond the popup base: how to open it and the notices it
// raises. A link is bound to the popup's class in StorePopLinks.cpp when the popup is in the scene; an
// unbound link (its popup absent) is never shown and raises nothing.
#include <functional>
#include <memory>
#include <string>

#include "base/BasePop.h"

namespace game {

class StoreScene;

struct PopLink {
    std::shared_ptr<BasePop> pop;
    std::function<void()> open;

    bool shown() const { return pop && pop->stat() > 0; }
    void step() const {
        if (pop) pop->play_loop();
    }
    // Never on a popup that is open already (its open operation would run its extras again).
    void popOpen() const {
        if (pop && open && !shown()) open();
    }
    void remove() {
        if (pop) pop->remove();
        pop.reset();
        open = nullptr;
    }
};

// A notice read and set back to 0 (false when unbound).
using TakeNotice = std::function<bool()>;

// The prologue of the first play.
struct OpPopLink : PopLink {
    TakeNotice takeOp1End;
};

// The game menu asks for the messenger or the share popup.
struct MenuPopLink : PopLink {
    TakeNotice takeLineAtOpen, takeShareOpen;
};

// The picture book asks for a story to replay (the tag, or empty) and refreshes its lists.
struct PictureBookLink : PopLink {
    std::function<std::string()> takeStoryStart;
    std::function<void()> listUpdate;
};

// The visit-soon offer reports a finished rewarded video.
struct VisitSoonLink : PopLink {
    TakeNotice takeVisitSoon;
};

// The new-year banner: not a popup of the base; it blocks while it animates.
struct NewYearLink {
    std::shared_ptr<rt::DisplayObject> clip;
    std::function<void()> play_loop, openMoveSet, animStart, remove;
    std::function<bool()> isAnim;
    TakeNotice takeClose, takeAnimEnd;

    bool bound() const { return clip != nullptr; }
    bool animating() const { return isAnim && isAnim(); }
};

struct StorePopLinks {
    OpPopLink op;
    NewYearLink newYear;
    PopLink newMenu, review, lineAt, share;
    MenuPopLink menu;
    PictureBookLink pictureBook;
    VisitSoonLink visitSoon;
    PopLink testTime;
};

// Binds the links to the popups found in (or made for) the scene. The prologue is bound separately, since
// it is made only on the first play.
void bindStorePopups(StoreScene& scene, StorePopLinks& links);
// Makes the prologue, adds it on top of the scene and binds its link; false when there is none.
bool makePrologue(StoreScene& scene, OpPopLink& link);

}  // namespace game
