#pragma once
// A player for the whole game: it looks at the screen only through the display list (objects' names, their
// visibility and stage positions, and which picture a dish clip shows) and answers with the pointer: taps on
// buttons and text windows, drags of cooked dishes from the kitchen bar to the guests whose balloons ask for
// them. It keeps no knowledge of the game's state.
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mc/common/CookingMC.h"
#include "mc/store/OrderBalloonMC.h"
#include "pop/NewYearDirectionPop.h"
#include "rt/display.h"
#include "rt/stage.h"
#include "rt/time.h"

namespace playbot {

inline void pointer(rt::InputEvent::Kind k, double x, double y) {
    rt::InputEvent e;
    e.kind = k;
    e.x = x;
    e.y = y;
    rt::Player::instance().queueInput(e);
}

inline void ticks(int n) {
    for (int i = 0; i < n; ++i) rt::Player::instance().tick();
}

struct Seen {
    rt::DisplayObjectPtr obj;
    rt::Rectangle box;  // stage bounds
};

class PlayerBot {
  public:
    // What the bot did in its last step (for the trace and for tests).
    std::string lastAction;
    long long taps = 0, drags = 0;
    // What the player has seen: every dish that lay in the kitchen, and the longest a balloon stood (game ms).
    std::set<int> kitchenDishes;
    int64_t longestWaitMs = 0;

    // One look at the screen and one answer; false when there was nothing to do (the caller lets time pass).
    bool step() {
        look();
        // Prompts and buttons first, in the order a player meets them on top of each other.
        for (const char* n : {"button_dontSee", "button_fun", "button_dontReview", "button_close", "button_start"})
            if (auto* s = find(n)) return tap(*s, n);
        if (auto* s = find("mc_displayTap")) return tap(*s, "mc_displayTap");
        if (auto* s = find("mc_close")) return tap(*s, "mc_close");
        if (auto* w = find("mc_textWindow")) {
            for (auto& f : seen)
                if (f.obj->name == "mc_frame" && isInside(f.obj, w->obj)) return tap(f, "text");
        }
        if (banner) return tapAt(320, 560, "banner");
        return serveOne();
    }

  private:
    std::vector<Seen> seen;
    std::vector<std::pair<int, Seen>> balloons;  // dish shown, balloon
    std::vector<std::pair<int, Seen>> slots;     // dish shown, kitchen slot
    std::vector<Seen> hitAreas;                  // the seats' hit areas (invisible, in the list by name)
    bool banner = false;
    std::map<const rt::DisplayObject*, int64_t> waiting;  // balloons on show, since which look

    static bool watched(const std::string& n) {
        static const std::set<std::string> names = {"button_dontSee", "button_fun",    "button_dontReview",
                                                    "button_close",   "button_start",  "mc_displayTap",
                                                    "mc_close",       "mc_textWindow", "mc_frame"};
        return names.count(n) > 0;
    }

    static bool isInside(const rt::DisplayObjectPtr& o, const rt::DisplayObjectPtr& ancestor) {
        for (auto* p = o.get(); p; p = p->parentRaw())
            if (p == ancestor.get()) return true;
        return false;
    }

    void look() {
        seen.clear();
        balloons.clear();
        slots.clear();
        hitAreas.clear();
        banner = false;
        auto& stage = rt::Player::instance().stage();
        walk(rt::Player::instance().stagePtr(), true, 1.0, &stage);
        const int64_t now = rt::clock::nowMs();
        std::map<const rt::DisplayObject*, int64_t> still;
        for (auto& [dish, b] : balloons) {
            auto it = waiting.find(b.obj.get());
            const int64_t since = it == waiting.end() ? now : it->second;
            still[b.obj.get()] = since;
            longestWaitMs = std::max(longestWaitMs, now - since);
        }
        waiting.swap(still);
        for (auto& [dish, slot] : slots) kitchenDishes.insert(dish);
    }

    void walk(const rt::DisplayObjectPtr& o, bool shown, double alpha, rt::DisplayObject* stage) {
        if (!o) return;
        const bool vis = shown && o->visible && alpha * o->alpha() > 0.01;
        if (!o->name.empty()) {
            // Only what the player looks for is measured (measuring every named object costs more than the game).
            if (vis && watched(o->name)) seen.push_back({o, o->getBounds(stage)});
            // Seat hit areas are hidden on purpose; those of a shown table are where the guests sit.
            if (shown && o->name.find("HitArea") != std::string::npos && o->name.rfind("mc_guest", 0) == 0)
                hitAreas.push_back({o, o->getBounds(stage)});
        }
        if (vis) {
            if (dynamic_cast<game::NewYearDirectionPop*>(o.get())) banner = true;
            if (auto* b = dynamic_cast<game::OrderBalloonMC*>(o.get());
                b && b->currentFrame() >= game::OrderBalloonMC::HOLD_FRAME)
                if (int d = dishIn(o)) balloons.push_back({d, {o, o->getBounds(stage)}});
            if (o->name.rfind("mc_cookWaku", 0) == 0)
                if (int d = dishIn(o)) slots.push_back({d, {o, o->getBounds(stage)}});
        }
        if (!vis) return;
        if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(o.get()))
            for (int i = 0; i < c->numChildren(); ++i) walk(c->getChildAt(i), true, alpha * o->alpha(), stage);
    }

    // The dish a clip shows: its visible dish picture "mc_cook" (the picture's number).
    static int dishIn(const rt::DisplayObjectPtr& o) {
        auto* c = dynamic_cast<rt::DisplayObjectContainer*>(o.get());
        if (!c) return 0;
        for (int i = 0; i < c->numChildren(); ++i) {
            auto ch = c->getChildAt(i);
            if (!ch || !ch->visible) continue;
            if (auto* cook = dynamic_cast<game::CookingMC*>(ch.get()))
                if (cook->isDisp() && !cook->isTempHidden()) return cook->cookNo();
            if (int d = dishIn(ch)) return d;
        }
        return 0;
    }

    const Seen* find(const std::string& name) const {
        // The topmost one: the last in drawing order.
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->obj->name == name && it->box.width > 0 && it->box.height > 0) return &*it;
        return nullptr;
    }

    bool tap(const Seen& s, const std::string& what) {
        return tapAt(s.box.x + s.box.width / 2, s.box.y + s.box.height / 2, what);
    }
    bool tapAt(double x, double y, const std::string& what) {
        pointer(rt::InputEvent::PointerDown, x, y);
        ticks(1);
        pointer(rt::InputEvent::PointerUp, x, y);
        ticks(3);
        ++taps;
        lastAction = "tap " + what + " @" + std::to_string(int(x)) + "," + std::to_string(int(y));
        return true;
    }

    // A balloon whose dish lies cooked in the kitchen: drag it to the guest below the balloon.
    bool serveOne() {
        for (auto& [dish, b] : balloons) {
            const Seen* slot = nullptr;
            for (auto& [d, s] : slots)
                if (d == dish) slot = &s;
            if (!slot) continue;
            // The guest the balloon stands over: of the seats straight below it, the one whose top lies nearest
            // the balloon's foot (a table's front and back seats overlap).
            const double bx = b.box.x + b.box.width / 2;
            const double by = b.box.y + b.box.height;
            const Seen* seat = nullptr;
            double best = 1e9;
            for (auto& h : hitAreas) {
                if (bx < h.box.x || bx >= h.box.x + h.box.width || h.box.y + h.box.height < by) continue;
                const double d = std::abs(h.box.y - by);
                if (d < best) best = d, seat = &h;
            }
            if (!seat) continue;
            const double fx = slot->box.x + slot->box.width / 2, fy = slot->box.y + slot->box.height / 2;
            const double tx = seat->box.x + seat->box.width / 2;
            const double ty = seat->box.y + seat->box.height / 2 + 80;  // the dish rides 80 px above the finger
            pointer(rt::InputEvent::PointerDown, fx, fy);
            ticks(2);
            pointer(rt::InputEvent::PointerMove, (fx + tx) / 2, (fy + ty) / 2);
            ticks(2);
            pointer(rt::InputEvent::PointerMove, tx, ty);
            ticks(2);
            pointer(rt::InputEvent::PointerUp, tx, ty);
            ticks(3);
            ++drags;
            lastAction = "serve " + std::to_string(dish) + " " + seat->obj->name + " balloon " +
                         std::to_string(int(bx)) + "," + std::to_string(int(by)) + " drop " + std::to_string(int(tx)) +
                         "," + std::to_string(int(ty));
            return true;
        }
        return false;
    }
};

}  // namespace playbot
