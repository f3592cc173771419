// Category switches and mutes, fades in odd corners, envelopes, resets, suspension of effects and the
// platform's global stop.
#include <cmath>

#include "sound_fixture.h"

using namespace soundtest;

// Playing and being heard are separate states here: with the category off the fade still runs to
// its end, the track gives up its place as the current music, and a new play starts before the
// category is back on.
TEST(SoundSwitches, AFadeOutWithTheCategoryOffEndsAndTheTrackCanPlayAgain) {
    SoundRig rig(25);
    rig.front->playBGM("BGM_MAIN1");
    ticks(3);
    rig.front->volOffBGM();
    rig.front->stopFadeBGM(1000);
    auto s = rig.bgm("BGM_MAIN1");
    // At 25 fps a frame is 40 ms, so 60 frames give 2.4 s to a 1 s fade. The bound turns a fade
    // that never ends into a failed check instead of a hang.
    for (int i = 0; i < 60 && s->isPlay(); ++i) {
        ticks(1);
        // The tick may have ended the sound and dropped its channel, hence the null check.
        if (s->channel()) { EXPECT_EQ(s->channel()->volume(), 0.0f) << "silent all along"; }
    }
    EXPECT_FALSE(s->isPlay());
    EXPECT_EQ(rig.sm().currentBGM(), "");
    rig.front->playBGM("BGM_MAIN1");
    EXPECT_TRUE(s->isPlay());
    EXPECT_EQ(rig.sm().currentBGM(), "BGM_MAIN1");
    rig.front->volOnBGM();
    // The finished fade must leave nothing behind in the level: 1.0, not the 0 it ended on.
    EXPECT_DOUBLE_EQ(s->channelLevel(), 1.0);
}

TEST(SoundSwitches, MutesAndCategorySwitchesEachKeepTheChannelSilent) {
    SoundRig rig(25);
    rig.front->setBgmVol(0.7);
    rig.front->playBGM("BGM_MAIN1");
    auto s = rig.bgm("BGM_MAIN1");
    auto& sm = rig.sm();
    struct Step {
        const char* what;
        std::function<void()> act;
        float volume;
        bool muted;
    };
    // The rows run in order on one rig, so an expectation rests on the rows above it: the 0.5 set
    // while the category is off is heard one row later, in place of the old 0.7. User mute, system
    // mute and the category switch are independent reasons for silence; isMuted() reports the two
    // mutes but not the switch.
    const std::vector<Step> steps = {
        {"user mute", [&] { sm.mute(false); }, 0, true},
        {"system mute", [&] { sm.mute(true); }, 0, true},
        {"system unmute: the user mute holds", [&] { sm.unMute(true); }, 0, true},
        {"user unmute", [&] { sm.unMute(false); }, 0.7f, false},
        {"category off", [&] { rig.front->volOffBGM(); }, 0, false},
        {"system mute over it", [&] { sm.mute(true); }, 0, true},
        {"system unmute: the category is still off", [&] { sm.unMute(true); }, 0, false},
        {"volume change while off", [&] { rig.front->setBgmVol(0.5); }, 0, false},
        {"category on", [&] { rig.front->volOnBGM(); }, 0.5f, false},
        {"effects off leave the music alone", [&] { rig.front->volOffSE(); }, 0.5f, false},
    };
    for (const Step& st : steps) {
        st.act();
        EXPECT_FLOAT_EQ(s->channel()->volume(), st.volume) << st.what;
        EXPECT_EQ(sm.isMuted(), st.muted) << st.what;
        // The second look, two frames on, catches a per-frame update that would write an audible
        // level back.
        ticks(2);
        EXPECT_FLOAT_EQ(s->channel()->volume(), st.volume) << st.what << ", frames later";
    }
    // A sound started while muted starts silent and is heard at its level once unmuted.
    rig.front->volOnSE();
    sm.mute(false);
    rig.front->playSE("SE_ORDER");
    EXPECT_FLOAT_EQ(rig.se("SE_ORDER")->channel()->volume(), 0);
    sm.unMute(false);
    EXPECT_FLOAT_EQ(rig.se("SE_ORDER")->channel()->volume(), 1);
}

TEST(SoundSwitches, WithTheCategoryOffAFadeInWaitsAndComesBackAtThePlainLevel) {
    SoundRig rig(25);
    rig.front->playFadeBGM("BGM_MAIN1", 1000);
    auto s = rig.bgm("BGM_MAIN1");
    while (s->fadeStep() < 2) rig.tickToNextStep(s);
    rig.front->volOffBGM();
    // 20 frames are 800 ms, room for eight 100 ms steps, so a fade still running would be far past
    // step 2.
    ticks(20);
    EXPECT_EQ(s->fadeStep(), 2) << "frozen";
    rig.front->volOnBGM();
    EXPECT_DOUBLE_EQ(s->channelLevel(), 1.0) << "the plain level until the next step";
    // Step 3 of the ten in a 1000 ms fade gives 3/10 of the plain level 1.0, so the fade resumes
    // where it froze.
    rig.tickToNextStep(s);
    EXPECT_NEAR(s->channelLevel(), 0.3, 1e-12);
}

TEST(SoundEdges, FadesShorterThanASlotTakeOneStepWithoutDividingByZero) {
    SoundRig rig(25);
    rig.front->playFadeBGM("BGM_MAIN1", 50);
    auto s = rig.bgm("BGM_MAIN1");
    // 50 ms is less than one 100 ms slot; a step count rounded down to 0 would put NaN or infinity
    // into the table.
    for (double v : s->fadeTable()) EXPECT_TRUE(std::isfinite(v));
    rig.front->setBgmVol(0.5);  // a category change before the first step applies table entry 0
    EXPECT_TRUE(std::isfinite(s->channelLevel()));
    EXPECT_EQ(s->channelLevel(), 0);
    ticks(1);
    EXPECT_FALSE(s->isFade());
    EXPECT_DOUBLE_EQ(s->channelLevel(), 0.5);

    rig.front->stopFadeBGM(0);
    for (int i = 0; i < 4 && s->isPlay(); ++i) ticks(1);  // the first step, in the next 100 ms slot
    EXPECT_FALSE(s->isPlay());
    EXPECT_EQ(rig.sm().currentBGM(), "");
}

TEST(SoundEdges, EnvelopesStayInsideTheSoundAndSurviveAnUnload) {
    SoundRig rig(25);
    auto& sm = rig.sm();
    sm.addBGM("T", "T_TONE_3000", 0, 2, 1);
    auto s = rig.bgm("T");
    // 3 s of sound make 30 slots of 100 ms, with levels at 0 to 30, hence 31 entries. 50 ms would
    // fall in slot 0 and is moved up to 1; 1e9 ms is brought down to 30.
    sm.insertVolBGM("T", 50, 0.4);
    EXPECT_EQ(s->soundLen(), 30);
    EXPECT_DOUBLE_EQ(s->envelope()[1], 0.4) << "below 100 ms means slot 1";
    sm.insertVolBGM("T", 1e9, 0.2);
    EXPECT_DOUBLE_EQ(s->envelope()[30], 0.2) << "past the end means the last slot";
    EXPECT_DOUBLE_EQ(s->envelope()[0], 0.4) << "before the first point: its level";
    EXPECT_TRUE(s->isLoop());

    sm.clearBGM("T");  // unload empties the levels; the points stay
    EXPECT_TRUE(s->envelope().empty());
    sm.playBGM("T");
    ASSERT_EQ(s->envelope().size(), 31u);
    EXPECT_DOUBLE_EQ(s->channelLevel(), 0.4);
    // Starts outside the envelope's range of 0.2 to 0.4, so the final check fails if the loop
    // never sampled a channel.
    double last = 1;
    for (int i = 0; i < 200 && s->isPlay(); ++i) {  // two plays, steps past the last whole slot included
        ticks(1);
        if (!s->channel()) continue;
        EXPECT_GE(s->channelLevel(), 0.2 - 1e-12);
        EXPECT_LE(s->channelLevel(), 0.4 + 1e-12);
        last = s->channelLevel();
    }
    EXPECT_NEAR(last, 0.2, 1e-12);

    // The game's fade envelope: up from 0 to the plain level and down again at the end of every play.
    sm.addBGM("L", "T_TONE_3000", 0, 1, 0.5);
    sm.setLoopFedeBGM("L", 500);
    rig.front->setBgmVol(0.8);
    sm.playBGM("L");
    auto l = rig.bgm("L");
    EXPECT_EQ(l->channelLevel(), 0);
    double peak = 0;
    for (int i = 0; i < 100 && l->isPlay(); ++i) {
        ticks(1);
        if (l->channel()) peak = std::max(peak, l->channelLevel());
    }
    // 0.5 for the track times 0.8 for the category is 0.4. As peak is a maximum, the check shows
    // both that the plateau is reached and that no sampled frame goes above it.
    EXPECT_NEAR(peak, 0.4, 1e-12) << "the plateau is the music's plain level";
}

TEST(SoundEdges, ResettingAPlayingSoundStopsItsChannel) {
    SoundRig rig(25);
    rig.sm().startVolBGM("BGM_MAIN1", 0.5);
    rig.front->playBGM("BGM_MAIN1");
    ticks(3);
    // Without a channel sounding here, the zero after the reset would prove nothing.
    ASSERT_EQ(rt::audio::playingChannels(), 1u);
    rig.front->resetBGM("BGM_MAIN1");
    EXPECT_EQ(rt::audio::playingChannels(), 0u) << "no channel left sounding";
    EXPECT_FALSE(rig.bgm("BGM_MAIN1")->isName());
    EXPECT_EQ(rig.sm().currentBGM(), "");
    rig.front->playBGM("BGM_MAIN1");
    // The 0.5 given to startVolBGM before the first play must not outlive the reset.
    EXPECT_DOUBLE_EQ(rig.level("BGM_MAIN1"), 1.0) << "plays plain again";
}

TEST(SoundSuspension, EffectsGoOnFromTheirPositionUncachedAndSceneChangesReleaseTheRest) {
    SoundRig rig(25);
    rig.sm().addSE("LONG", "T_TONE_3000", 0, 1, 1);
    rig.front->playSE("LONG");
    rig.front->playSE("SE_BUTTON");
    ticks(10);
    auto e = rig.se("LONG");
    const double pos = e->channel()->position();
    // Keep the order: the flag goes up before chudanSEAll() and comes down before rePlaySEAll().
    rig.main->chudanFlg = 1;
    rig.front->chudanSEAll();
    EXPECT_TRUE(e->isChudan());
    EXPECT_FALSE(rig.sm().isCachedSE("LONG"));
    EXPECT_FALSE(rig.se("SE_BUTTON")->isLoaded()) << "every effect lets its audio go";
    rig.sm().no_play_del_all();  // refused while suspended
    EXPECT_TRUE(e->isChudan());
    rig.main->chudanFlg = 0;
    rig.front->rePlaySEAll();
    ASSERT_TRUE(e->isPlay());
    // Ten frames put the effect about 400 ms in; a restart from the beginning would miss this
    // tolerance.
    EXPECT_NEAR(e->channel()->position(), pos, 1.0);
    EXPECT_FALSE(rig.sm().isCachedSE("LONG"));

    // A scene change releases what has finished and keeps what plays.
    rig.front->playBGM("BGM_MAIN1");
    rig.front->playSE("SE_ORDER");
    // 80 frames are 3.2 s, so LONG has ended too, while the music repeats and is still playing.
    ticks(80);  // every effect is shorter than 3 s
    ASSERT_FALSE(rig.se("SE_ORDER")->isPlay());
    EXPECT_TRUE(rig.se("SE_ORDER")->isLoaded());
    rig.sm().no_play_del_all();
    EXPECT_FALSE(rig.se("SE_ORDER")->isLoaded());
    EXPECT_FALSE(rig.sm().isCachedSE("SE_ORDER"));
    EXPECT_TRUE(rig.bgm("BGM_MAIN1")->isPlay());
    EXPECT_TRUE(rig.bgm("BGM_MAIN1")->isLoaded());
}

TEST(SoundSuspension, TheGlobalStopLeavesNothingBelievingItPlays) {
    SoundRig rig(25);
    rig.front->playBGM("BGM_MAIN1");
    rig.front->playSE("SE_DOOR_OPEN");
    rig.front->playSE("SE_LEAVING_STORE_1");
    ticks(2);
    rig.sm().stopAllOutput();
    EXPECT_EQ(rt::audio::playingChannels(), 0u);
    for (const char* n : {"SE_DOOR_OPEN", "SE_LEAVING_STORE_1"}) {
        EXPECT_FALSE(rig.se(n)->isPlay()) << n;
        EXPECT_FALSE(rig.sm().isCachedSE(n)) << n;
    }
    EXPECT_FALSE(rig.bgm("BGM_MAIN1")->isPlay());
    EXPECT_EQ(rig.sm().currentBGM(), "");
    rig.front->playBGM("BGM_MAIN1");
    EXPECT_TRUE(rig.bgm("BGM_MAIN1")->isPlay()) << "the same track plays again";

    // A suspended music is not touched: it goes on after the resume.
    rig.main->chudanFlg = 1;
    rig.front->chudanBGM();
    // Stopping while the music is suspended must not clear what rePlayBGM() needs to bring it
    // back.
    rig.sm().stopAllOutput();
    rig.main->chudanFlg = 0;
    rig.front->rePlayBGM();
    EXPECT_TRUE(rig.bgm("BGM_MAIN1")->isPlay());
    EXPECT_EQ(rig.sm().currentBGM(), "BGM_MAIN1");
}
