// The layout audit, in two parts.
//
// 1. Every symbol of the library with the texts it holds, and the fields the game fills with every dish and
//    person name (menu detail, new-menu card, person detail, filled through the game's own code): each text
//    lies within its box, and a field that does not wrap on its own takes no more lines than its text brings.
//
// 2. The screens at rest on the desktop (640 x 1120), on the windows profile (the same stage, with the
//    recommended-apps button) and on a tall phone (1080 x 2340, the display 1270 high), reached through the
//    pointer as the player reaches them. On each screen:
// - every shown text field that holds text: its laid-out text lies within its box (no glyph cut at an edge);
//   a name or label field (txt_name, txt_label, txt_musicName, txt_title, txt_storyTitle) takes no more lines
//   than its text brings, so it never breaks inside a word; every row of the book's menu tab likewise;
// - every shown control (an object with a touch entry, not a whole screen or panel) lies on the screen, and
//   the points of its inner part reach it or something inside it, not another control laid over it;
// - with no popup open, every shown text: no picture drawn above it (later in the drawing order, shown, under
//   half the screen, not a part of the text's own clip) covers its laid-out text;
// - with a popup open, only the topmost popup's own controls are checked; its close button must not lie over
//   a button of the screen under the popups, and no close button of a popup below it may show through; each of
//   its texts lies on a picture of its own (dialog, card, ribbon), not on the dimmed screen below.
//    Screens: the title; the café of 1982, 1996 (and again with the piano's track name slid in) and 2010; the
//    game menu; the picture book on each of its four tabs with every dish released; the menu detail over the
//    book; the new-menu announcements shown on the way; the person detail over the book and the sub-story
//    prompt over it; a chapter replayed from the person's list (the story window with a speaker's name on its
//    plate and its log, skip and person buttons) and the list of its characters.
//
// What it leaves out: controls and texts under an open popup (beyond the close-button rules; a close button
// that takes no tap, dimmed under a popup that has none of its own, as under the story, or under two popups,
// is the screen below); pictures within a text's own clip; the transparent parts of a picture (its whole box counts, so
// a text beside a bubble's tail counts as covered); text drawn over text; animations in flight and transient overlays
// that the random draw may or may not show at the moment of the check (radio bubbles, balloons); the story's backlog
// (its own tests); the windows profile's banner (the floor's pointer test serves every slot with it shown); the colours
// and art themselves; outside pages (ads, web views).
#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

#include "Tables.h"
#include "lib/Pro.h"
#include "mc/pop/BaseSoundSlider.h"
#include "mc/pop/PictureBookRows.h"
#include "mc/pop/ScenarioTextWindow.h"
#include "mc/store/KitchenBarMC.h"
#include "pop/MenuPop.h"
#include "pop/NewMenuPop.h"
#include "pop/PictureBookDetailPops.h"
#include "pop/PictureBookPop.h"
#include "pop/ListOfCharactersPop.h"
#include "pop/StoryPop.h"
#include "rt/text.h"
#include "scene/StoreFloorLink.h"
#include "scene/StorePopLinks.h"
#include "scene/StoreScene.h"
#include "screens_fixture.h"
#include "system/MyClickManager.h"

using namespace screentest;
using game::StoreScene;

namespace {

rt::DeviceProfile tallPhone() {
    rt::DeviceProfile p;
    p.platform = "android";
    p.screenWidth = 1080;
    p.screenHeight = 2340;
    return p;
}

bool shownOnStage(const rt::DisplayObject* o) {
    for (; o; o = o->parentRaw())
        if (!o->visible || o->alpha() <= 0) return false;
    return true;
}
rt::Rectangle onStage(const rt::DisplayObject& o) { return o.getBounds(rt::Player::instance().stagePtr().get()); }
rt::Rectangle cut(const rt::Rectangle& a, const rt::Rectangle& b) {
    const double l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const double r = std::min(a.x + a.width, b.x + b.width), btm = std::min(a.y + a.height, b.y + b.height);
    return {l, t, std::max(0.0, r - l), std::max(0.0, btm - t)};
}
std::string path(const rt::DisplayObject* o) {
    std::string s;
    for (; o && o->parentRaw(); o = o->parentRaw()) s = "/" + (o->name.empty() ? std::string("?") : o->name) + s;
    return s;
}
// The visible display list in drawing order.
void drawOrder(rt::DisplayObject* o, std::vector<rt::DisplayObject*>& out) {
    if (!o->visible || o->alpha() <= 0 || o->isMaskOfOther || o->isHitAreaOfOther) return;
    out.push_back(o);
    if (auto c = dynamic_cast<rt::DisplayObjectContainer*>(o))
        for (const auto& k : c->children()) drawOrder(k.get(), out);
}
// The stage area the visible display covers on this profile.
rt::Rectangle visibleArea(game::Main& m) {
    const double dy = m.pro ? m.pro->dispCorrectionY() : 0;
    return {0, -dy, 640, 1120 + 2 * dy};
}

// Fields the game fills with a name or a label: one line for each line their text brings.
const std::set<std::string> LABELS = {"txt_name", "txt_label", "txt_musicName", "txt_title", "txt_storyTitle"};

struct Audit {
    game::Main& m;
    std::string screen;
    std::vector<std::string> faults;

    void fault(const std::string& f) { faults.push_back(screen + ": " + f); }

    void texts(const std::vector<rt::DisplayObject*>& order) {
        for (auto* o : order) {
            auto* t = dynamic_cast<rt::TextField*>(o);
            if (!t || t->text().empty() || !shownOnStage(t)) continue;
            const double w = t->textWidth(), h = t->textHeight();
            if (w > t->boxWidth() - 4 + 0.5 || h > t->boxHeight() - 4 + 0.5) {
                std::ostringstream s;
                s << path(t) << " \"" << t->text() << "\" " << w << "x" << h << " in " << t->boxWidth() << "x"
                  << t->boxHeight();
                fault(s.str());
            }
            if (LABELS.count(t->name)) {
                const std::string text = t->text();
                const int given = 1 + int(std::count(text.begin(), text.end(), '\r'));
                if (t->numLines() > given) fault(path(t) + " \"" + t->text() + "\" broken inside a word");
            }
        }
    }

    bool isControl(rt::DisplayObject* o) const {
        if (!shownOnStage(o) || !m.myClickManager->hitCheck(o->shared_from_this())) return false;
        const rt::Rectangle b = onStage(*o);
        if (b.width * b.height > 640 * 1120 * 0.3 || b.width <= 0) return false;  // a screen or a panel
        return !dynamic_cast<game::BasePop*>(o);
    }
    // The topmost open popup, if any: the layer the player acts on.
    static game::BasePop* topPopup(const std::vector<rt::DisplayObject*>& order) {
        game::BasePop* top = nullptr;
        for (auto* o : order)
            if (auto* p = dynamic_cast<game::BasePop*>(o); p && p->isOpen() && p->x == 0) top = p;
        return top;
    }

    void controls(const std::vector<rt::DisplayObject*>& order) {
        auto& stage = rt::Player::instance().stage();
        const rt::Rectangle area = visibleArea(m);
        auto* top = topPopup(order);
        // A popup's close button never lies over a button of the screen under the popups, and no close
        // button of a popup below the top one shows through.
        auto inOpenPopup = [&](rt::DisplayObject* o) {
            for (auto* p : order)
                if (auto* bp = dynamic_cast<game::BasePop*>(p); bp && bp->isOpen() && bp->contains(o)) return true;
            return false;
        };
        // A close button of the top popup: its own "close" or its "don't watch".
        auto isClose = [](rt::DisplayObject* o) { return o->name == "button_close" || o->name == "button_dontSee"; };
        bool topHasClose = false;
        for (auto* o : order) topHasClose = topHasClose || (isClose(o) && top && top->contains(o) && isControl(o));
        // A close button below that still takes the tap at its middle.
        auto answersTap = [&](rt::DisplayObject* o) {
            const rt::Rectangle b = onStage(*o);
            auto* hit = stage.hitTestInput(b.x + b.width / 2, b.y + b.height / 2);
            auto* oc = dynamic_cast<rt::DisplayObjectContainer*>(o);
            return hit && (hit == o || (oc && oc->contains(hit)));
        };
        // The open popups drawn above a close button: under two or more it lies dimmed twice over.
        auto layersAbove = [&](rt::DisplayObject* o) {
            int n = 0;
            bool after = false;
            for (auto* p : order) {
                after = after || p == o;
                if (auto* bp = dynamic_cast<game::BasePop*>(p); after && bp && bp->isOpen() && !bp->contains(o)) ++n;
            }
            return n;
        };
        if (top)
            for (auto* o : order) {
                if (!isClose(o) || !shownOnStage(o)) continue;
                if (!top->contains(o)) {
                    // Taking the tap, or beside the own close button of the one popup over it, it reads as a
                    // button of that popup; dimmed under a popup without one (the story), or under two popups,
                    // it is only the screen below.
                    if (inOpenPopup(o) && (answersTap(o) || (topHasClose && layersAbove(o) == 1)))
                        fault(path(o) + " shows behind the popup over it");
                    continue;
                }
                if (o->name != "button_close") continue;
                if (!isControl(o)) continue;
                for (auto* u : order)
                    if (!inOpenPopup(u) && isControl(u) && u->name.rfind("button_", 0) == 0) {
                        const rt::Rectangle c = cut(onStage(*o), onStage(*u));
                        if (c.width > 4 && c.height > 4) fault(path(o) + " lies over " + path(u));
                    }
            }
        for (auto* o : order) {
            if (top && !top->contains(o)) continue;
            if (!shownOnStage(o) || !m.myClickManager->hitCheck(o->shared_from_this())) continue;
            const rt::Rectangle b = onStage(*o);
            if (b.width * b.height > 640 * 1120 * 0.3 || b.width <= 0) continue;  // a screen or a panel
            if (std::dynamic_pointer_cast<game::BasePop>(o->shared_from_this())) continue;
            // A control outside the visible area cannot be used at all.
            const rt::Rectangle in = cut(b, area);
            if (in.width < b.width * 0.5 || in.height < b.height * 0.5) {
                fault(path(o) + " lies outside the screen");
                continue;
            }
            for (double fx : {0.3, 0.5, 0.7})
                for (double fy : {0.3, 0.5, 0.7}) {
                    const double x = b.x + b.width * fx, y = b.y + b.height * fy;
                    auto* hit = stage.hitTestInput(x, y);
                    if (!hit) continue;
                    auto* oc = dynamic_cast<rt::DisplayObjectContainer*>(o);
                    if (hit == o || (oc && oc->contains(hit))) continue;
                    // Another control over this one?
                    for (auto* h = hit; h; h = h->parentRaw()) {
                        if (h == o) break;
                        if (m.myClickManager->hitCheck(h->shared_from_this()) &&
                            onStage(*h).width * onStage(*h).height < 640 * 1120 * 0.3) {
                            std::ostringstream s;
                            s << path(o) << " covered by " << path(h) << " at " << x << "," << y;
                            fault(s.str());
                            fx = fy = 1;  // one report per control
                            break;
                        }
                    }
                }
        }
    }

    // The laid-out text on the stage, not the whole box (its lines placed by the field's alignment).
    static rt::Rectangle textRect(rt::TextField& t) {
        rt::Rectangle tb = onStage(t);
        const double kx = tb.width / std::max(1.0, t.boxWidth()), ky = tb.height / std::max(1.0, t.boxHeight());
        tb.height = std::min(tb.height, (t.textHeight() + 4) * ky);
        const double tw = std::min(tb.width, (t.textWidth() + 4) * kx);
        const auto align = t.defaultTextFormat().align.value_or(rt::TextAlign::Left);
        if (align == rt::TextAlign::Center) tb.x += (tb.width - tw) / 2;
        if (align == rt::TextAlign::Right) tb.x += tb.width - tw;
        tb.width = tw;
        return tb;
    }

    // Every text of the open popup lies on a picture of its own (its dialog, card or ribbon) drawn before it,
    // not on the dimmed screen below, where it would run into the screen's own texts and buttons.
    void popupTexts(const std::vector<rt::DisplayObject*>& order, game::BasePop* top) {
        for (size_t i = 0; i < order.size(); ++i) {
            auto* t = dynamic_cast<rt::TextField*>(order[i]);
            if (!t || t->text().empty() || !shownOnStage(t) || !top->contains(t)) continue;
            const rt::Rectangle tb = textRect(*t);
            bool onPicture = false;
            for (size_t j = 0; j < i && !onPicture; ++j) {
                auto* o = order[j];
                if (dynamic_cast<rt::TextField*>(o) || dynamic_cast<rt::DisplayObjectContainer*>(o)) continue;
                if (!top->contains(o) || !shownOnStage(o)) continue;
                bool dim = false;  // a part of the popup's dimming background
                for (auto* p = o; p && !dim; p = p->parentRaw()) dim = p->name == "mc_haikei";
                if (dim) continue;
                const rt::Rectangle ob = onStage(*o);
                onPicture = tb.x >= ob.x - 2 && tb.y >= ob.y - 2 && tb.x + tb.width <= ob.x + ob.width + 2 &&
                            tb.y + tb.height <= ob.y + ob.height + 2;
            }
            if (!onPicture) fault(path(t) + " \"" + t->text() + "\" lies on no picture of its popup");
        }
    }

    void coveredTexts(const std::vector<rt::DisplayObject*>& order) {
        for (size_t i = 0; i < order.size(); ++i) {
            auto* t = dynamic_cast<rt::TextField*>(order[i]);
            if (!t || t->text().empty() || !shownOnStage(t)) continue;
            const rt::Rectangle tb = textRect(*t);
            for (size_t j = i + 1; j < order.size(); ++j) {
                auto* o = order[j];
                if (dynamic_cast<rt::TextField*>(o) || dynamic_cast<rt::DisplayObjectContainer*>(o)) continue;
                if (!shownOnStage(o)) continue;
                // The parts of the text's own clip (a button's face, a plate's ribbon) are its design.
                auto* own = t->parentRaw() ? t->parentRaw()->parentRaw() : nullptr;
                if (own && own->contains(o)) continue;
                // A popup laid over the screen covers it on purpose.
                bool inPopup = false;
                for (auto* p = o->parentRaw(); p; p = p->parentRaw())
                    if (auto bp = dynamic_cast<game::BasePop*>(p); bp && !bp->contains(t)) inPopup = true;
                if (inPopup) continue;
                const rt::Rectangle ob = onStage(*o);
                if (ob.width * ob.height > 640 * 1120 * 0.5) continue;  // a background
                const rt::Rectangle c = cut(tb, ob);
                if (c.width > 6 && c.height > 6) {
                    std::ostringstream s;
                    s << path(t) << " \"" << t->text() << "\" under " << path(o);
                    fault(s.str());
                    break;
                }
            }
        }
    }

    void run(const std::string& name) {
        screen = name;
        std::vector<rt::DisplayObject*> order;
        drawOrder(&rt::Player::instance().stage(), order);
        texts(order);
        controls(order);
        if (auto* top = topPopup(order))
            popupTexts(order, top);
        else
            coveredTexts(order);
        Rig::shot("audit_" + name);
    }
};

std::shared_ptr<StoreScene> enterCafe(Rig& rig, int year) {
    auto& sd = *rig.main->saveDataManager;
    sd.changedTutorialEnd();
    sd.changedReviewEnd();
    sd.testTimeTravel(year);
    rig.main->sceneController->toScene(StoreScene::sceneClass());
    for (int i = 0; i < 400 && rig.main->sceneController->getStartClass() != StoreScene::sceneClass(); ++i) ticks(1);
    for (int i = 0; i < 200 && rig.main->sceneController->loading->isShown(); ++i) ticks(1);
    auto s = std::dynamic_pointer_cast<StoreScene>(rig.main->sceneController->getStartScene());
    // Whatever the start announces is closed.
    for (int i = 0; i < 400 && s; ++i) {
        auto nm = std::dynamic_pointer_cast<game::NewMenuPop>(s->popLinks().newMenu.pop);
        if (!(nm && nm->isOpen()) && !s->popLinks().newYear.animating() && s->storyPop()->stat() == 0) break;
        if (nm && nm->isOpen() && nm->animStat() == game::NewMenuPop::ANIM_END)
            Rig::tapObject(nm->getChildByName("button_close"));
        if (s->popLinks().newYear.animating() && i % 20 == 19) Rig::tap(320, 560);
        ticks(1);
    }
    ticks(24 * 5);  // the track name has slid in, balloons have popped in
    return s;
}

rt::DisplayObjectPtr find(const rt::DisplayObjectPtr& in, const std::string& name) {
    auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(in);
    if (!c) return nullptr;
    for (const auto& k : c->children()) {
        if (k->name == name) return k;
        if (auto f = find(k, name)) return f;
    }
    return nullptr;
}

void waitOpen(const std::shared_ptr<game::BasePop>& p) {
    for (int i = 0; i < 80 && p->isPlaying(); ++i) ticks(1);
    ticks(6);
}

// Ticks until done() holds, at most n.
void until(const std::function<bool()>& done, int n = 200) {
    for (int i = 0; i < n && !done(); ++i) ticks(1);
}

// The first shown row of the person detail's list (of the sub stories or the main chapters) lying wholly in
// its band.
std::shared_ptr<game::ListStoryMC> rowInBand(game::PeasonDetailPop& d, bool sub) {
    auto mask = find(d.shared_from_this(), "mc_mask");
    if (!mask) return nullptr;
    const rt::Rectangle band = onStage(*mask);
    for (int i = 1; d.storyRow(i); ++i) {
        auto r = d.storyRow(i);
        const rt::Rectangle b = onStage(*r);
        if (r->isSub == sub && r->enabled() && b.y >= band.y && b.y + b.height <= band.y + band.height) return r;
    }
    return nullptr;
}

// Over the book: the first person's detail, the sub-story prompt from its list; then a chapter replayed from
// it: the story window with a speaker's name on its plate, and the list of the chapter's characters.
void auditBookPopupsAndStory(Rig& rig, const std::shared_ptr<StoreScene>& s,
                             const std::shared_ptr<game::PictureBookPop>& pb, const std::string& tag, Audit& a) {
    auto& sd = *rig.main->saveDataManager;
    if (auto md = pb->menuDetail()) {
        Rig::tapObject(find(md, "button_close"));
        until([&] { return !md->isOpen(); }, 60);
    }
    // Every person met and every chapter watched, so that every row and cell takes a tap.
    auto& t = *rig.main->dataTable;
    for (int r = 1; r <= t.getPersonProfileMax(); ++r)
        if (sd.getPersonVisits(t.getPersonReferenceNumber(r)) == 0) sd.plusPersonVisits(t.getPersonReferenceNumber(r));
    for (int r = 1; pb->storyRow(r); ++r) {
        const auto& row = pb->storyRow(r);
        if (!row->isSub) sd.scenarioWatched(std::to_string(row->storyYear) + "_" + std::to_string(row->storyProgress));
    }
    pb->listUpdate();
    Rig::tapObject(pb->tabButton(game::PictureBookPop::TAB_PERSON));
    ticks(4);
    // The first person with a sub story in view.
    std::shared_ptr<game::PeasonDetailPop> detail;
    std::shared_ptr<game::ListStoryMC> sub;
    for (int c = 1; c <= 3 && pb->personCell(c) && !sub; ++c) {
        Rig::tapObject(pb->personCell(c));
        until([&] { return pb->personDetail() && pb->personDetail()->isOpen(); }, 20);
        detail = pb->personDetail();
        if (!detail || !detail->isOpen()) break;
        waitOpen(detail);
        if (c == 1) a.run(tag + "_person_detail");
        sub = rowInBand(*detail, true);
        if (!sub) {
            Rig::tapObject(find(detail, "button_close"));
            until([&] { return !detail->isOpen(); }, 60);
        }
    }
    if (!detail || !detail->isOpen()) {
        a.fault(tag + ": a tap on a person's cell opens no detail");
        return;
    }
    if (!sub) {
        a.fault(tag + ": no sub story in view in the first persons' details");
        return;
    }
    Rig::tapObject(sub);
    until([&] { return pb->subStoryPrompt() && pb->subStoryPrompt()->isOpen(); }, 20);
    auto prompt = pb->subStoryPrompt();
    if (!prompt || !prompt->isOpen()) {
        a.fault(tag + ": a tap on a sub story opens no prompt");
        return;
    }
    waitOpen(prompt);
    a.run(tag + "_substory_prompt");
    Rig::tapObject(find(prompt, "button_dontSee"));
    until([&] { return !prompt->isOpen(); }, 60);

    // A chapter replayed from the person's list: the story window at rest with a name on its plate.
    auto story = s->storyPop();
    auto main = rowInBand(*detail, false);
    if (!main) {
        a.fault(tag + ": no watched chapter in view in the person's detail");
        return;
    }
    Rig::tapObject(main);
    until([&] { return story->stat() > 0 && story->animStat() == game::StoryPop::POP_ANIM_WRITE; }, 400);
    auto window = story->textWindow();
    until([&] { return window->nameField() && !window->nameField()->text().empty(); }, 400);
    if (story->animStat() != game::StoryPop::POP_ANIM_WRITE || window->nameField()->text().empty()) {
        a.fault(tag + ": a tap on a watched chapter shows no story with a speaker");
        return;
    }
    ticks(24 * 3);  // the line typed out
    a.run(tag + "_story");
    Rig::tapObject(find(story, "button_person"));
    until([&] { return story->listOfCharactersPop() && story->listOfCharactersPop()->isOpen(); }, 20);
    if (auto list = story->listOfCharactersPop(); list && list->isOpen()) {
        waitOpen(list);
        a.run(tag + "_characters");
    } else {
        a.fault(tag + ": the story's person button opens no list of characters");
    }
}

void auditProfile(const rt::DeviceProfile& profile, const std::string& tag, std::vector<std::string>& faults) {
    Rig rig(profile);
    auto& sd = *rig.main->saveDataManager;
    Audit a{*rig.main, "", {}};
    a.run(tag + "_title");
    for (int year : {1982, 1996, 2010}) {
        auto s = enterCafe(rig, year);
        ASSERT_TRUE(s);
        a.run(tag + "_cafe_" + std::to_string(year));
        if (year == 1996) {  // the piano's track name, slid in after a tap on the piano
            Rig::tapObject(find(s, "button_music"));
            ticks(24);
            a.run(tag + "_cafe_1996_track");
        }
        if (year != 2010) {
            rig.main->sceneController->toScene(game::TitleScene::sceneClass());
            for (int i = 0; i < 400 && rig.main->sceneController->getStartClass() != game::TitleScene::sceneClass();
                 ++i)
                ticks(1);
        }
    }
    auto s = std::dynamic_pointer_cast<StoreScene>(rig.main->sceneController->getStartScene());
    ASSERT_TRUE(s);
    // The game menu.
    auto menu = std::dynamic_pointer_cast<game::MenuPop>(s->popLinks().menu.pop);
    Rig::tapObject(s->getChildByName("button_menu"));
    waitOpen(menu);
    for (int i = 0; i < 60 && menu->getAnimStat() != game::MenuPop::ANIM_NONE; ++i) ticks(1);
    a.run(tag + "_menu");
    Rig::tapObject(find(menu, "button_close"));
    for (int i = 0; i < 60 && menu->isOpen(); ++i) ticks(1);

    // The picture book with every dish and person in it.
    for (int d = 1; d <= 41; ++d) sd.menuRelease(d);
    ticks(2);
    for (int i = 0; i < 4000; ++i) {  // the announcements of the releases, each closed
        auto nm = std::dynamic_pointer_cast<game::NewMenuPop>(s->popLinks().newMenu.pop);
        if (!nm->isOpen() && sd.newMenuFlg() == 0) break;
        if (nm->isOpen() && nm->animStat() == game::NewMenuPop::ANIM_END) {
            a.run(tag + "_newmenu_" + std::to_string(sd.newMenuFlg()));
            Rig::tapObject(nm->getChildByName("button_close"));
        }
        ticks(1);
    }
    auto pb = std::dynamic_pointer_cast<game::PictureBookPop>(s->popLinks().pictureBook.pop);
    ticks(10);
    Rig::tapObject(s->getChildByName("button_pictureBook"));
    for (int i = 0; i < 80 && (pb->isPlaying() || pb->animStat() != game::PictureBookPop::ANIM_NONE); ++i) ticks(1);
    ticks(4);
    for (int tab : {game::PictureBookPop::TAB_MENU, game::PictureBookPop::TAB_PERSON, game::PictureBookPop::TAB_STORY,
                    game::PictureBookPop::TAB_OBJECTIVE}) {
        Rig::tapObject(pb->tabButton(tab));
        ticks(4);
        a.run(tag + "_book_" + std::to_string(tab));
    }
    // Every row of the menu tab, scrolled into view in turn: each name on its field.
    Rig::tapObject(pb->tabButton(game::PictureBookPop::TAB_MENU));
    ticks(4);
    for (int r = 1; pb->menuRow(r); ++r) {
        auto name = pb->menuRow(r)->getChildByName("mc_name");
        auto box = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(name);
        auto t = box ? box->getChild<rt::TextField>("txt_name") : nullptr;
        if (!t) continue;
        if (t->textWidth() > t->boxWidth() - 4 + 0.5 || t->numLines() > 1)
            a.fault(tag + " book row " + std::to_string(r) + " \"" + t->text() + "\" does not fit its field");
    }
    // The menu detail over the book.
    Rig::tapObject(pb->menuRow(1)->getChildByName("button_detail"));
    if (pb->menuDetail()) {
        waitOpen(pb->menuDetail());
        a.run(tag + "_menu_detail");
    } else {
        a.fault(tag + ": the first row's detail button opens no detail");
    }
    auditBookPopupsAndStory(rig, s, pb, tag, a);
    faults.insert(faults.end(), a.faults.begin(), a.faults.end());
}

}  // namespace

TEST(LayoutAudit, DesktopScreensAtRest) {
    std::vector<std::string> faults;
    auditProfile(rt::DeviceProfile{}, "desktop", faults);
    for (auto& f : faults) ADD_FAILURE() << f;
}

TEST(LayoutAudit, TallPhoneScreensAtRest) {
    std::vector<std::string> faults;
    auditProfile(tallPhone(), "phone", faults);
    for (auto& f : faults) ADD_FAILURE() << f;
}

// The windows profile: the desktop's stage with the phone's house ads (the recommended-apps button shows).
TEST(LayoutAudit, WindowsScreensAtRest) {
    rt::DeviceProfile p;
    p.platform = "windows";
    p.os = "Windows 10";
    p.screenWidth = 640;
    p.screenHeight = 1120;
    std::vector<std::string> faults;
    auditProfile(p, "windows", faults);
    for (auto& f : faults) ADD_FAILURE() << f;
}

namespace {

// A field's laid-out text within its box, and a field that does not wrap on its own taking no more lines than
// its text brings.
void checkField(const rt::TextField& t, const std::string& where, std::vector<std::string>& faults) {
    if (t.text().empty()) return;
    std::ostringstream s;
    if (t.textWidth() > t.boxWidth() - 4 + 0.5 || t.textHeight() > t.boxHeight() - 4 + 0.5)
        s << where << " \"" << t.text() << "\" " << t.textWidth() << "x" << t.textHeight() << " in " << t.boxWidth()
          << "x" << t.boxHeight();
    const std::string text = t.text();
    const int given = 1 + int(std::count(text.begin(), text.end(), '\r') + std::count(text.begin(), text.end(), '\n'));
    if (!t.wordWrap && t.numLines() > given) s << where << " \"" << text << "\" broken inside a word";
    if (!s.str().empty()) faults.push_back(s.str());
}
void checkFields(const rt::DisplayObjectPtr& o, const std::string& where, std::vector<std::string>& faults) {
    if (auto t = std::dynamic_pointer_cast<rt::TextField>(o)) checkField(*t, where + "/" + t->name, faults);
    if (auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(o))
        for (const auto& k : c->children()) checkFields(k, where + "/" + (k->name.empty() ? "?" : k->name), faults);
}

}  // namespace

// Every symbol of the library with the texts it holds, and the fields the game fills with every dish and person
// name through the game's own code: each text within its box, no label broken inside a word. (Texts the story
// writes into its window and backlog have their own tests; scenes are left out, their texts are the screens'.)
TEST(LayoutAudit, EveryLibraryTextAndEveryNameFitItsBox) {
    Rig rig;
    std::vector<std::string> faults;
    auto& lib = rt::Library::instance();
    for (const auto& name : lib.symbolNames()) {
        if (name.find("Scene") != std::string::npos) continue;
        auto o = lib.create(name);
        if (o) checkFields(o, name, faults);
    }
    game::Tables& t = *rig.main->dataTable;
    auto menuDetail = game::MenuDetailPop::create();
    auto personDetail = game::PeasonDetailPop::create();
    const int rows = t.menuDispMax();
    ASSERT_GT(rows, 0);
    for (int r = 1; r <= rows; ++r) {
        menuDetail->changeMenuDetail(r);
        checkFields(menuDetail, "menu detail " + std::to_string(r), faults);
        auto card = game::NewMenuPop::create();
        rig.main->saveDataManager->menuRelease(t.getMenuNo(r));
        card->popOpen();
        checkFields(card, "new-menu card " + std::to_string(r), faults);
        card->remove();
    }
    for (int r = 1; r <= t.getPersonProfileMax(); ++r) {
        personDetail->changePeasonDetail(r);
        checkFields(personDetail, "person detail " + std::to_string(r), faults);
    }
    for (auto& f : faults) ADD_FAILURE() << f;
}

// On the tall phone every control of the café and of the game menu answers a tap through the pointer queue, in
// device pixels: one table of control and effect, each effect undone by the next control where it opened
// something.
TEST(TallPhoneTaps, EveryControlOfTheCafeAndTheMenuAnswersATap) {
    Rig rig(tallPhone());
    auto s = enterCafe(rig, 1996);
    ASSERT_TRUE(s);
    auto& links = s->popLinks();
    auto menu = std::dynamic_pointer_cast<game::MenuPop>(links.menu.pop);
    ASSERT_TRUE(menu);
    auto dialogOf = [](const game::PopLink& l, const std::string& name) { return find(l.pop, name); };
    auto musicName = find(s, "txt_musicName");
    ASSERT_TRUE(musicName);
    struct Row {
        const char* control;
        std::function<rt::DisplayObjectPtr()> target;
        const char* effect;
        std::function<bool()> done;
    };
    const Row rows[] = {
        {"piano", [&] { return find(s, "button_music"); }, "the track name slides in",
         [&] { return shownOnStage(musicName.get()) && onStage(*musicName).x >= -1; }},
        {"すぐ来店", [&] { return s->getChildByName("button_storySkip"); }, "the visit-soon offer opens",
         [&] { return links.visitSoon.shown(); }},
        {"offer: やめる", [&] { return dialogOf(links.visitSoon, "button_dontSee"); }, "the offer closes",
         [&] { return !links.visitSoon.shown(); }},
        {"ずかん", [&] { return s->getChildByName("button_pictureBook"); }, "the picture book opens",
         [&] { return links.pictureBook.shown(); }},
        {"book: ✕", [&] { return links.pictureBook.pop->getChildByName("button_close"); }, "the book closes",
         [&] { return !links.pictureBook.shown(); }},
        {"メニュー", [&] { return s->getChildByName("button_menu"); }, "the menu opens",
         [&] { return links.menu.shown() && menu->getAnimStat() == game::MenuPop::ANIM_NONE; }},
        {"menu: 公式アカウント", [&] { return dialogOf(links.menu, "button_info"); }, "the account page opens",
         [&] { return links.lineAt.shown(); }},
        {"account page: ✕", [&] { return dialogOf(links.lineAt, "button_close"); }, "the account page closes",
         [&] { return !links.lineAt.shown(); }},
        {"menu: シェア", [&] { return dialogOf(links.menu, "button_share"); }, "the share page opens",
         [&] { return links.share.shown(); }},
        {"share page: ✕", [&] { return dialogOf(links.share, "button_close"); }, "the share page closes",
         [&] { return !links.share.shown(); }},
        {"menu: おすすめアプリ", [&] { return dialogOf(links.menu, "button_osusume"); }, "the house-ads page starts",
         [&] { return rig.ad->count("_start_jishaWall") == 1; }},
        {"menu: ✕", [&] { return find(menu, "button_close"); }, "the menu closes", [&] { return !links.menu.shown(); }},
        {"メニュー again", [&] { return s->getChildByName("button_menu"); }, "the menu opens",
         [&] { return links.menu.shown() && menu->getAnimStat() == game::MenuPop::ANIM_NONE; }},
        {"menu: タイトルへ", [&] { return dialogOf(links.menu, "button_title"); }, "the title scene starts",
         [&] { return rig.main->sceneController->getStartClass() == game::TitleScene::sceneClass(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.control) + " -> " + r.effect);
        ticks(30);  // what the last tap opened has landed
        auto target = r.target();
        ASSERT_TRUE(target) << "no such control";
        ASSERT_TRUE(shownOnStage(target.get())) << "not shown";
        ASSERT_FALSE(r.done()) << "already so before the tap";
        Rig::tapObject(target);
        until(r.done, 120);
        EXPECT_TRUE(r.done());
    }
}

// The menu's two volume sliders on the tall phone: a drag along each track sets its volume.
TEST(TallPhoneTaps, TheMenuSlidersFollowTheFinger) {
    Rig rig(tallPhone());
    auto s = enterCafe(rig, 1982);
    ASSERT_TRUE(s);
    auto menu = std::dynamic_pointer_cast<game::MenuPop>(s->popLinks().menu.pop);
    Rig::tapObject(s->getChildByName("button_menu"));
    until([&] { return menu->isOpen() && menu->getAnimStat() == game::MenuPop::ANIM_NONE && !menu->isPlaying(); });
    ticks(3);
    for (bool music : {true, false}) {
        SCOPED_TRACE(music ? "music" : "effects");
        rt::DisplayObjectPtr slider = music ? rt::DisplayObjectPtr(menu->bgmSlider()) : menu->seSlider();
        ASSERT_TRUE(slider);
        Rig::slideToAThird(slider);
        EXPECT_DOUBLE_EQ(music ? rig.sound().bgmVol() : rig.sound().seVol(), 0.33);
    }
}
