#pragma once
// The picture book in the story tests' start-up (the shipped data files or the test's own, the symbol library
// with the generated art, a store in a temporary folder, the virtual clock) with an ad facade whose rewarded videos the
// test answers. The book is made from its library symbol and stepped frame by frame as the café steps it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../story/story_fixture.h"
#include "../support/stage_shot.h"
#include "Tables.h"
#include "lib/SaveDataManager.h"
#include "mc/pop/ObjectiveMC.h"
#include "mc/pop/PictureBookRows.h"
#include "pop/AdFailurePop.h"
#include "pop/PictureBookDetailPops.h"
#include "pop/PictureBookPop.h"
#include "rt/bitmap.h"
#include "rt/platform.h"
#include "system/AdManager.h"
#include "system/MyScroll.h"

namespace pbtest {

// Rewarded videos: in stock or not; each request is recorded and its callback kept for the test to answer.
class VideoAd : public game::AdManager {
  public:
    bool ready = true;
    std::vector<std::string> events;
    VideoAdCallback pending;
    std::vector<std::string> calls;
    bool isReadyRewardedAd() const override { return ready; }
    void playRewardedAd(const std::string& name, VideoAdCallback cb) override {
        events.push_back(name);
        pending = std::move(cb);
    }
    void closeRectan() override { calls.push_back("closeRectan"); }
    void answer(const std::string& result) {
        auto cb = std::move(pending);
        pending = nullptr;
        if (cb) cb(result);
    }
};

class BookTest : public storytest::StoryTest {
  protected:
    void SetUp() override {
        StoryTest::SetUp();
        launch();
        ad = std::make_shared<VideoAd>();
        m->adManager = ad;
    }
    void TearDown() override {
        if (book) book->remove();
        book.reset();
        StoryTest::TearDown();
    }
    game::SaveDataManager& save() { return *m->saveDataManager; }
    game::Tables& tables() { return *m->dataTable; }

    // The book as the café has it: built and on the stage, closed, with the standard buttons' guard over.
    void makeBook() {
        book = game::PictureBookPop::create();
        rt::Player::instance().stage().addChild(book);
        frames(4);
    }
    // One café frame: the book's step, then the player's tick (input, timers, timelines).
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            if (book) book->play_loop();
            cafetest::ticks(1);
        }
    }
    // Opens the book and waits until the dialog has slid in.
    void openBook() {
        book->popOpen();
        for (int i = 0; i < 80 && (book->isPlaying() || book->animStat() != game::PictureBookPop::ANIM_NONE); ++i)
            frames();
        frames();
    }
    // A short press without a drag, as the last touch of the popup.
    void cleanTap() {
        book->recordTouchDown({100, 100}, 1000);
        book->recordTouchUp({100, 100}, 1100);
    }
    static void queue(rt::InputEvent::Kind k, double x, double y) {
        rt::InputEvent e{};
        e.kind = k;
        e.x = x;
        e.y = y;
        rt::Player::instance().queueInput(e);
    }
    // A press and a release two frames apart on the middle of an object, then two frames for the owner.
    void tapObject(const rt::DisplayObjectPtr& o) {
        const rt::Rectangle b = o->getBounds(rt::Player::instance().stagePtr().get());
        queue(rt::InputEvent::PointerDown, b.x + b.width / 2, b.y + b.height / 2);
        frames(2);
        queue(rt::InputEvent::PointerUp, b.x + b.width / 2, b.y + b.height / 2);
        frames(2);
    }
    // A PNG of the stage when CAFE_SHOTS_DIR is set.
    static void bookShot(const std::string& name) { testboot::shot(name); }
    // The chronology row number of a tag, and marking it watched.
    void watch(const std::string& tag) { save().scenarioWatched(tag); }
    void setYear(int year, int progress) {
        save().testTimeTravel(year);
        for (int i = 0; i < progress; ++i) save().nextYearlyProgress();
    }

    std::shared_ptr<VideoAd> ad;
    std::shared_ptr<game::PictureBookPop> book;
};

}  // namespace pbtest
