#include "scene/StorePopLinks.h"

#include "pop/LineAtPop.h"
#include "pop/MenuPop.h"
#include "pop/NewMenuPop.h"
#include "pop/NewYearDirectionPop.h"
#include "pop/OpPop.h"
#include "pop/PictureBookPop.h"
#include "pop/ReviewPop.h"
#include "pop/SharePop.h"
#include "pop/TestTimePop.h"
#include "pop/VisitSoonRewardPop.h"
#include "rt/library.h"
#include "scene/StoreScene.h"

namespace game {

namespace {

// The popup placed in the scene's layout under the name, else a new one added on top of the scene.
template <typename T>
std::shared_ptr<T> findOrMake(StoreScene& scene, const char* name) {
    if (auto child = scene.getChild<T>(name)) return child;
    auto made = T::create();
    if (!made) return nullptr;
    made->name = name;
    scene.addChild(made);
    return made;
}

// A notice field read and set back to 0.
template <typename T>
TakeNotice notice(const std::shared_ptr<T>& pop, int T::*field) {
    std::weak_ptr<T> weak = pop;
    return [weak, field] {
        auto p = weak.lock();
        if (!p || ((*p).*field) <= 0) return false;
        (*p).*field = 0;
        return true;
    };
}

template <typename T>
void bindPop(PopLink& link, const std::shared_ptr<T>& pop) {
    link.pop = pop;
    std::weak_ptr<T> weak = pop;
    link.open = [weak] {
        if (auto p = weak.lock()) p->popOpen();
    };
}

}  // namespace

void bindStorePopups(StoreScene& scene, StorePopLinks& links) {
    if (auto banner = findOrMake<NewYearDirectionPop>(scene, "mc_newYearDirection")) {
        std::weak_ptr<NewYearDirectionPop> weak = banner;
        auto call = [weak](void (NewYearDirectionPop::*fn)()) {
            return [weak, fn] {
                if (auto b = weak.lock()) ((*b).*fn)();
            };
        };
        links.newYear.clip = banner;
        // The banner is made visible when a year's last chapter ends, while the story popup may still ask about
        // the sub story: it lies below the story popup, so that the prompt's buttons stay within reach.
        if (auto story = scene.getChildByName("pop_conversation"); story && banner->parentRaw() == &scene)
            scene.setChildIndex(banner, scene.getChildIndex(story));
        links.newYear.play_loop = call(&NewYearDirectionPop::play_loop);
        links.newYear.openMoveSet = call(&NewYearDirectionPop::openMoveSet);
        links.newYear.animStart = call(&NewYearDirectionPop::animStart);
        links.newYear.remove = call(&NewYearDirectionPop::remove);
        links.newYear.isAnim = [weak] {
            auto b = weak.lock();
            return b && b->isAnim();
        };
        links.newYear.takeClose = notice(banner, &NewYearDirectionPop::parentNotifyClose);
        links.newYear.takeAnimEnd = notice(banner, &NewYearDirectionPop::parentAnimEnd);
    }
    if (auto p = findOrMake<NewMenuPop>(scene, "pop_newMenu")) bindPop(links.newMenu, p);
    if (auto p = findOrMake<ReviewPop>(scene, "pop_review")) bindPop(links.review, p);
    // The game menu goes in before the messenger and share popups: they open over the menu, which stays open
    // and frozen underneath, so they must lie above it (below it the player could neither see nor close them,
    // and the café would stay frozen under them).
    if (auto p = findOrMake<MenuPop>(scene, "pop_menu")) {
        bindPop(links.menu, p);
        links.menu.takeLineAtOpen = notice(p, &MenuPop::notifyParentLineAtOpen);
        links.menu.takeShareOpen = notice(p, &MenuPop::notifyParentShareOpen);
    }
    if (auto p = findOrMake<LineAtPop>(scene, "pop_lineAt")) bindPop(links.lineAt, p);
    if (auto p = findOrMake<SharePop>(scene, "pop_share")) bindPop(links.share, p);
    // Placed in the layout instead: still above the menu.
    if (links.menu.pop && links.menu.pop->parentRaw() == &scene)
        for (const auto& over : {links.lineAt.pop, links.share.pop})
            if (over && over->parentRaw() == &scene && scene.getChildIndex(over) < scene.getChildIndex(links.menu.pop))
                scene.setChildIndex(over, scene.getChildIndex(links.menu.pop));
    if (auto p = findOrMake<VisitSoonRewardPop>(scene, "pop_visitSoonReward")) {
        bindPop(links.visitSoon, p);
        links.visitSoon.takeVisitSoon = notice(p, &VisitSoonRewardPop::notifyParentVisitSoon);
    }
    if (auto p = findOrMake<PictureBookPop>(scene, "pop_pictureBook")) {
        bindPop(links.pictureBook, p);
        // Replays open over the book: it lies below the story popup.
        if (auto story = scene.getChildByName("pop_conversation"); story && p->parentRaw() == &scene)
            scene.setChildIndex(p, scene.getChildIndex(story));
        std::weak_ptr<PictureBookPop> weak = p;
        links.pictureBook.takeStoryStart = [weak] {
            auto b = weak.lock();
            if (!b) return std::string();
            std::string tag = b->parentNotifyStoryStart;
            b->parentNotifyStoryStart.clear();
            return tag;
        };
        links.pictureBook.listUpdate = [weak] {
            if (auto b = weak.lock()) b->listUpdate();
        };
    }
    // The developer year changer: stepped by the café with its input off; no control of the game opens it.
    if (auto p = findOrMake<TestTimePop>(scene, "pop_testTime")) bindPop(links.testTime, p);
}

bool makePrologue(StoreScene& scene, OpPopLink& link) {
    OpPop::registerClass();
    auto op = rt::Library::instance().createAs<OpPop>(OpPop::SYMBOL);
    if (!op) return false;
    op->name = "pop_op";
    scene.addChild(op);
    bindPop(link, op);
    link.takeOp1End = notice(op, &OpPop::notifyParentOp1End);
    return true;
}

}  // namespace game
