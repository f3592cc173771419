// Fades of one sound as the manager steps them: the fade tables, when each step comes, a fade-out started
// mid fade-in, the category volume changed mid fade, suspension mid fade, and the current-music states.
#include "sound_fixture.h"

using namespace soundtest;

namespace {

// Levels the channel takes, one per step, until the fade ends (or limit ticks), with the channel position at
// each step.
struct Steps {
    // Filled in pairs: positions[k] is where the channel stood when levels[k] was first seen.
    std::vector<double> levels, positions;
};

// Ticks frame by frame and notes each change of level, starting from the level at the call, so a
// level already reached is not listed. It returns when the fade or the sound ends; the limit keeps
// a fade that never finishes from hanging the test.
Steps record(SoundRig& rig, const std::string& name, int limit = 200) {
    Steps out;
    auto s = rig.bgm(name);
    double last = rig.level(name);
    for (int i = 0; i < limit && s->isPlay() && s->isFade(); ++i) {
        ticks(1);
        // The tick may have stopped the sound and taken its channel; -1 stands for that and is
        // never recorded, so the last step of a fade-out adds no entry.
        const double now = s->channel() ? s->channelLevel() : -1;
        if (s->channel() && now != last) {
            out.levels.push_back(now);
            out.positions.push_back(s->channel()->position());
        }
        last = now;
    }
    return out;
}

}  // namespace

TEST(SoundFade, FadeInStepsComeOncePerNewSlotOfPlayingPosition) {
    struct Case {
        double msec, categoryVol;
        std::vector<double> levels;
    };
    // The number of steps follows from the length, one per 100 ms: 500 ms gives 5 steps of 0.2 and
    // 1000 ms gives 10 of 0.1. A category volume of 0.5 halves the levels but not their number.
    for (const Case& c :
         {Case{500, 1, {0.2, 0.4, 0.6, 0.8, 1.0}}, Case{1000, 1, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
          Case{500, 0.5, {0.1, 0.2, 0.3, 0.4, 0.5}}}) {
        SCOPED_TRACE(c.msec);
        SoundRig rig(25);
        rig.sm().setBgmVol(c.categoryVol);
        rig.front->playFadeBGM("BGM_MAIN1", c.msec);
        EXPECT_EQ(rig.level("BGM_MAIN1"), 0) << "a fade-in starts silent";
        const Steps st = record(rig, "BGM_MAIN1");
        ASSERT_EQ(st.levels.size(), c.levels.size());
        for (size_t k = 0; k < c.levels.size(); ++k) {
            EXPECT_NEAR(st.levels[k], c.levels[k], 1e-9) << "step " << k + 1;
            // Step k+1 comes on the first frame whose position lies beyond k x 100 ms.
            EXPECT_GT(st.positions[k], 100.0 * static_cast<double>(k));
            // A frame is 40 ms, so this is the position one frame earlier, which must not yet lie
            // beyond the slot's edge. For k = 1 the step comes at 120 ms, with 80 before it; for k
            // = 2 at 240, with exactly 200 before it, hence the "or equal".
            EXPECT_LE(st.positions[k] - 40, 100.0 * static_cast<double>(k));
        }
        EXPECT_FALSE(rig.bgm("BGM_MAIN1")->isFade());
        EXPECT_EQ(rig.sm().currentBGM(), "BGM_MAIN1");
    }
}

TEST(SoundFade, FadeOutFrom08TakesTwentyStepsAndCallsBackOnce) {
    SoundRig rig(25);
    rig.front->changeDefaultBgmVol("BGM_MAIN2", 0.8);
    rig.front->playBGM("BGM_MAIN2");
    ticks(5);
    auto s = rig.bgm("BGM_MAIN2");
    ASSERT_DOUBLE_EQ(s->channelLevel(), 0.8);
    int callbacks = 0;
    // Called on the sound itself, since the test needs to pass its own callback.
    s->_stop_fade(2000, [&] { ++callbacks; });
    EXPECT_DOUBLE_EQ(s->channelLevel(), 0.8) << "nothing changes before the first step";
    std::vector<double> levels;
    for (int i = 0; i < 100 && s->isPlay(); ++i) {
        ticks(1);
        // isPlay is asked again after the tick because the last step drops the channel, and
        // reading its level would then fail.
        if (s->isPlay() && (levels.empty() || levels.back() != s->channelLevel())) levels.push_back(s->channelLevel());
    }
    // 2000 ms make 20 steps of 0.8 / 20 = 0.04. The twentieth stops the sound instead of setting
    // level 0, so 19 levels are seen, from 0.76 down to 0.04.
    ASSERT_EQ(levels.size(), 19u);
    for (size_t k = 0; k < levels.size(); ++k) EXPECT_NEAR(levels[k], 0.8 - 0.04 * static_cast<double>(k + 1), 1e-12);
    EXPECT_FALSE(s->isPlay());
    EXPECT_EQ(s->channel(), nullptr);
    EXPECT_FALSE(s->isLoaded()) << "a stop releases the audio";
    EXPECT_EQ(callbacks, 1);
    // More frames after the end would show a callback that fires again.
    ticks(10);
    EXPECT_EQ(callbacks, 1);
}

TEST(SoundFade, FadeOutStartedMidFadeInStartsFromTheLevelReached) {
    SoundRig rig(25);
    rig.front->playFadeBGM("BGM_MAIN1", 1000);
    auto s = rig.bgm("BGM_MAIN1");
    while (s->fadeStep() < 5) rig.tickToNextStep(s);
    ASSERT_NEAR(s->channelLevel(), 0.5, 1e-12);
    rig.front->stopFadeBGM(1000);
    EXPECT_EQ(s->fadeDirection(), game::MySound::FADE_OUT);
    // The new table begins with the level reached, not with full volume, so there is no jump. Ten
    // steps from 0.5 take 0.05 each, which puts the first at 0.45.
    EXPECT_NEAR(s->fadeTable().front(), 0.5, 1e-12);
    rig.tickToNextStep(s);
    EXPECT_NEAR(s->channelLevel(), 0.45, 1e-12);
}

TEST(SoundFade, CategoryVolumeChangedMidFadeRebuildsTheTableAtOnce) {
    SoundRig rig(25);
    rig.front->playFadeBGM("BGM_MAIN1", 1000);
    auto s = rig.bgm("BGM_MAIN1");
    while (s->fadeStep() < 3) rig.tickToNextStep(s);
    ASSERT_NEAR(s->channelLevel(), 0.3, 1e-12);
    // No frame is ticked between this call and the checks: the table is rebuilt and the channel's
    // level set within the call. Step 3 of 10 now means 0.3 x 0.5 = 0.15.
    rig.front->setBgmVol(0.5);
    EXPECT_NEAR(s->fadeTable().back(), 0.5, 1e-12);
    EXPECT_NEAR(s->channelLevel(), 0.15, 1e-12) << "the new table's level of the step reached";
    const Steps st = record(rig, "BGM_MAIN1");
    ASSERT_FALSE(st.levels.empty());
    // The fade goes on from the step it had reached and ends at the new category volume.
    EXPECT_NEAR(st.levels.back(), 0.5, 1e-12);
}

TEST(SoundFade, SuspensionMidFadeKeepsPositionStepAndCallback) {
    for (bool fadeOut : {false, true}) {
        SCOPED_TRACE(fadeOut ? "fade-out" : "fade-in");
        SoundRig rig(25);
        auto s = rig.bgm("BGM_MAIN1");
        // A fade-out needs a music already playing, while a fade-in starts its own. Either way the
        // fade is then run to step 4 of 10.
        if (fadeOut) {
            rig.front->playBGM("BGM_MAIN1");
            ticks(3);
            rig.front->stopFadeBGM(1000);
        } else {
            rig.front->playFadeBGM("BGM_MAIN1", 1000);
        }
        while (s->fadeStep() < 4) rig.tickToNextStep(s);
        const double levelBefore = s->channelLevel();
        const double posBefore = s->channel()->position();

        // The lifecycle's order: the flag first, then the suspension.
        rig.main->chudanFlg = 1;
        rig.front->chudanBGM();
        EXPECT_TRUE(s->isChudan());
        EXPECT_EQ(rt::audio::playingChannels(), 0u);
        // Thirty frames are 1200 ms, longer than the whole fade, so a step still counting during
        // the suspension would show.
        ticks(30);
        EXPECT_EQ(s->fadeStep(), 4);
        EXPECT_EQ(rig.sm().currentBGM(), "BGM_MAIN1");

        rig.main->chudanFlg = 0;
        rig.front->rePlayBGM();
        // Suspension left no channel playing, so resuming has to supply one and give it back the
        // old position and level.
        ASSERT_NE(s->channel(), nullptr);
        EXPECT_NEAR(s->channel()->position(), posBefore, 1.0) << "goes on from where it stopped";
        EXPECT_NEAR(s->channelLevel(), levelBefore, 1e-12);
        // Recording starts at the level of step 4, which is therefore not counted again.
        const Steps st = record(rig, "BGM_MAIN1");
        // Steps 5 to 10 are left: a fade-in takes each level, a fade-out stops at step 10 without taking one.
        EXPECT_EQ(st.levels.size(), fadeOut ? 5u : 6u) << "the fade finishes from its step";
        if (fadeOut) {
            EXPECT_FALSE(s->isPlay());
            EXPECT_EQ(rig.sm().currentBGM(), "") << "only the end of the fade-out clears the current music";
        } else {
            EXPECT_NEAR(s->channelLevel(), 1.0, 1e-12);
        }
    }
}

TEST(SoundFade, CurrentMusicStates) {
    SoundRig rig(25);
    auto& sm = rig.sm();
    // The same two sound objects are followed through the whole test, across stops and new plays.
    auto m1 = rig.bgm("BGM_MAIN1"), m2 = rig.bgm("BGM_MAIN2");

    rig.front->playBGM("BGM_MAIN1");
    ticks(5);
    // Kept to tell a music left alone from one restarted, which would sound on another channel.
    const auto ch = m1->channel();
    rig.front->playBGM("BGM_MAIN1");
    EXPECT_EQ(m1->channel(), ch) << "the current music again: nothing";

    rig.front->playBGM("BGM_MAIN7");
    EXPECT_EQ(sm.currentBGM(), "BGM_MAIN1") << "an unregistered name changes nothing";
    EXPECT_EQ(m1->channel(), ch);

    rig.front->playBGM("BGM_MAIN2");
    EXPECT_FALSE(m1->isPlay());
    EXPECT_TRUE(m2->isPlay());
    EXPECT_NEAR(m2->channel()->position(), 0, 1e-9) << "from its start";
    EXPECT_EQ(sm.currentBGM(), "BGM_MAIN2");

    // A music fading out stays current: the same name is refused until the fade has ended.
    rig.front->stopFadeBGM(2000);
    // 400 ms into a fade of 2000 ms, so BGM_MAIN2 is still playing when it is asked for again. The
    // refusal also leaves the fade-out running.
    ticks(10);
    rig.front->playBGM("BGM_MAIN2");
    EXPECT_EQ(m2->fadeDirection(), game::MySound::FADE_OUT);
    // The fade-out needs about 50 frames; the bound of 100 only stops the loop if it never ends.
    for (int i = 0; i < 100 && m2->isPlay(); ++i) ticks(1);
    EXPECT_EQ(sm.currentBGM(), "");
    rig.front->playBGM("BGM_MAIN2");
    EXPECT_TRUE(m2->isPlay());
    EXPECT_EQ(sm.currentBGM(), "BGM_MAIN2");

    // Another music during a fade-out: the fading one stops at once, the other fades in and stays current.
    rig.front->stopFadeBGM(2000);
    ticks(5);
    rig.front->playFadeBGM("BGM_MAIN3", 500);
    EXPECT_FALSE(m2->isPlay());
    EXPECT_EQ(sm.currentBGM(), "BGM_MAIN3");
    // 80 frames are 3200 ms, past both the 500 ms fade-in and the rest of the broken-off fade-out.
    // Had that one still run to its end, it would have cleared the current music by now.
    ticks(80);
    EXPECT_EQ(sm.currentBGM(), "BGM_MAIN3");
    EXPECT_NEAR(rig.level("BGM_MAIN3"), 1.0, 1e-12);

    // Refused while suspended, and not remembered.
    rig.main->chudanFlg = 1;
    rig.front->chudanBGM();
    rig.front->playBGM("BGM_MAIN4");
    // Stopping is refused during suspension just like playing: BGM_MAIN3 is still current and
    // sounds again after the resume.
    rig.front->stopBGM();
    rig.main->chudanFlg = 0;
    rig.front->rePlayBGM();
    EXPECT_EQ(sm.currentBGM(), "BGM_MAIN3");
    EXPECT_TRUE(rig.bgm("BGM_MAIN3")->isPlay());
    EXPECT_FALSE(rig.bgm("BGM_MAIN4")->isPlay());

    rig.front->stopBGM();
    EXPECT_EQ(sm.currentBGM(), "");
    EXPECT_EQ(rt::audio::playingChannels(), 0u);
}

TEST(SoundFade, RepeatsCountPlaysAndAFinishedSoundStaysLoaded) {
    SoundRig rig(25);
    for (int loops : {1, 3}) {
        SCOPED_TRACE(loops);
        const std::string name = "T" + std::to_string(loops);
        // Registered under a new name for each count, T1 and T3, so the second round meets a sound
        // with no history.
        rig.sm().addSE(name, "T_TONE_300", 0, loops, 1);
        auto s = rig.se(name);
        s->_play();
        int channels = 0;
        std::shared_ptr<rt::SoundChannel> last;
        for (int i = 0; i < 100 && s->isPlay(); ++i) {
            // A new channel means a new play. Holding the last one keeps its address from being
            // reused, so two plays in a row can't look like one.
            if (s->channel() != last) ++channels;
            last = s->channel();
            ticks(1);
        }
        EXPECT_EQ(channels, loops) << "each play on a channel of its own, one after the other";
        EXPECT_FALSE(s->isPlay());
        EXPECT_EQ(s->loopCount(), loops);
        // Running out and being stopped differ: after the last play the audio and the loop count
        // remain, and only _stop releases the one and resets the other to 0.
        EXPECT_TRUE(s->isLoaded()) << "kept until the next stop or unload";
        s->_stop();
        EXPECT_FALSE(s->isLoaded());
        EXPECT_EQ(s->loopCount(), 0);
    }
}
