// The effect cache, the leaving sounds, the volumes with their store keys and the delayed flush.
#include "sound_fixture.h"

using namespace soundtest;

namespace {
// One more than the cache limit of ten. The order matters: SE_BUTTON starts first and SE_KETTEI
// and SE_ORDER follow, which decides who is evicted below.
const char* const ELEVEN[] = {"SE_BUTTON",     "SE_KETTEI",     "SE_ORDER",          "SE_PLACE_PLATE",
                              "SE_DOOR_OPEN",  "SE_DOOR_CLOSE", "SE_DEKIAGARI_BELL", "SE_MASTER_TAP",
                              "SE_PAPER_FRIP", "SE_NEW_MENU",   "SE_CAMERA"};

// Plays an effect one millisecond of wall clock after the last, without mixing anything.
void playAfter(SoundRig& rig, const std::string& name) {
    // Without the step all effects would start at the same virtual time and none would be the
    // oldest. No frame is ticked, so earlier effects are still sounding when the next one starts.
    rt::clock::advanceVirtual(1);
    rig.front->playSE(name);
}
}  // namespace

TEST(SoundCache, TheEleventhEffectEvictsTheOneStartedLongestAgo) {
    SoundRig rig(25);
    auto& sm = rig.sm();
    ASSERT_EQ(sm.cacheSEMax(), 10);
    for (const char* n : ELEVEN) playAfter(rig, n);
    EXPECT_EQ(sm.cachedSECount(), 10u);
    EXPECT_FALSE(sm.isCachedSE("SE_BUTTON"));
    EXPECT_FALSE(rig.se("SE_BUTTON")->isPlay()) << "stopped although it was still sounding";
    // Eviction does more than drop the name from the cache: the sound is stopped, its audio is
    // released and its channel goes, which leaves ten playing.
    EXPECT_FALSE(rig.se("SE_BUTTON")->isLoaded());
    EXPECT_EQ(rt::audio::playingChannels(), 10u);

    // Playing a cached effect again only refreshes its time: the next newcomer evicts the next oldest.
    playAfter(rig, "SE_KETTEI");
    EXPECT_EQ(sm.cachedSECount(), 10u);
    // After SE_BUTTON went and SE_KETTEI was refreshed, SE_ORDER has the oldest start time, so
    // this newcomer pushes it out.
    playAfter(rig, "SE_FALL_DOWN");
    EXPECT_TRUE(sm.isCachedSE("SE_KETTEI"));
    EXPECT_FALSE(sm.isCachedSE("SE_ORDER"));
    EXPECT_FALSE(rig.se("SE_ORDER")->isPlay());

    // A limit below 1 keeps one effect.
    rig.front->stopSEAll();
    // Stopping all effects also empties the cache, so the new limit is tried from a clean start.
    EXPECT_EQ(sm.cachedSECount(), 0u);
    sm.setCacheSEMax(0);
    playAfter(rig, "SE_PHONE_CALL");
    playAfter(rig, "SE_PHONE_HANGUP");
    EXPECT_TRUE(sm.isCachedSE("SE_PHONE_HANGUP"));
    EXPECT_FALSE(sm.isCachedSE("SE_PHONE_CALL"));
}

TEST(SoundCache, ThreeLeavingSoundsOverlapAndAFourthRestartsTheFirst) {
    SoundRig rig(25);
    for (const char* n : {"SE_LEAVING_STORE_1", "SE_LEAVING_STORE_2", "SE_LEAVING_STORE_3"}) {
        rig.front->playSE(n);
        ticks(2);
    }
    EXPECT_EQ(rt::audio::playingChannels(), 3u);
    auto first = rig.se("SE_LEAVING_STORE_1");
    // Holding the old channel keeps its address in use, so the comparison after the restart can't
    // be fooled by a new channel placed at the same spot.
    const auto ch = first->channel();
    const double pos = ch->position();
    // The position must have moved on first, or finding it at 0 after the restart would prove
    // nothing.
    ASSERT_GT(pos, 0);
    rig.front->playSE("SE_LEAVING_STORE_1");
    EXPECT_EQ(rt::audio::playingChannels(), 3u) << "restarted, not doubled";
    EXPECT_NE(first->channel(), ch);
    EXPECT_NEAR(first->channel()->position(), 0, 1e-9);
    // One name stopping lets the shared asset go only for itself: the others keep sounding.
    rig.front->stopSE("SE_LEAVING_STORE_2");
    EXPECT_TRUE(rig.se("SE_LEAVING_STORE_3")->isPlay());
    EXPECT_EQ(rt::audio::playingChannels(), 2u);
}

TEST(SoundVolume, SettersCutToHundredthsClampAndWriteTheStoreKey) {
    struct Case {
        double in, stored;
    };
    SoundRig rig(25);
    // Values are cut, not rounded: 0.567 gives 0.56, and 0.29 gives 0.28 because 0.29 x 100 in
    // binary floating point falls just below 29. Values outside 0..1 go to the nearer end, and NaN
    // becomes 0.
    for (const Case& c :
         {Case{0.567, 0.56}, Case{0.29, 0.28}, Case{1.5, 1}, Case{-0.2, 0}, Case{NAN, 0}, Case{0.5, 0.5}}) {
        SCOPED_TRACE(c.in);
        rig.front->setBgmVol(c.in);
        rig.front->setSeVol(c.in);
        EXPECT_DOUBLE_EQ(rig.front->bgmVol(), c.stored);
        EXPECT_DOUBLE_EQ(rig.front->seVol(), c.stored);
        // No frame has been ticked since the setter, so the key in the store's live data changes
        // at once; only the flush is delayed.
        EXPECT_DOUBLE_EQ(rig.main->so->data.get("bgmVol").toNumber(), c.stored);
        EXPECT_DOUBLE_EQ(rig.main->so->data.get("seVol").toNumber(), c.stored);
    }
}

TEST(SoundVolume, LevelsAreDefaultTimesCategoryCutToThousandths) {
    struct Case {
        double def, category, level;
    };
    SoundRig rig(25);
    rig.sm().addBGM("T", "T_TONE_3000", 0, 1, 1);
    // The third case shows the cut: 0.5 x 0.123 = 0.0615 becomes 0.061, not 0.062.
    for (const Case& c : {Case{0.5, 0.28, 0.14}, Case{1, 0.567, 0.567}, Case{0.5, 0.123, 0.061}}) {
        auto s = rig.bgm("T");
        s->changeDefaultVol(c.def);
        s->changeMasterVol(c.category);
        EXPECT_DOUBLE_EQ(s->currentVol(), c.level) << c.def << " x " << c.category;
    }
    // The registrations' own volumes.
    rig.front->setSeVol(0.8);
    // 0.8 for the category times the registration's own 0.5.
    EXPECT_DOUBLE_EQ(rig.front->getSeCurrentVolPer("SE_PHONE_CALL"), 0.4);
    rig.front->setBgmVol(1);
    EXPECT_DOUBLE_EQ(rig.front->getBgmCurrentVolPer("BGM_NEXT_DOOR"), 0.5);
    rig.front->playBGM("BGM_NEXT_DOOR");
    EXPECT_DOUBLE_EQ(rig.level("BGM_NEXT_DOOR"), 0.5);
    // A playing music takes a new volume at once.
    rig.front->setBgmVol(0.4);
    EXPECT_DOUBLE_EQ(rig.level("BGM_NEXT_DOOR"), 0.2);
}

TEST(SoundVolume, ABurstOfChangesIsFlushedOnceFpsFramesAfterTheLast) {
    SoundRig rig(24);
    auto& so = *rig.main->so;
    ASSERT_EQ(rig.sm().soDelayMax, 24);
    for (int frame = 0; frame < 10; ++frame) {
        // Thirty different values from 0.1 up to about 0.68, three per frame, so each frame starts
        // the delay anew.
        for (int i = 0; i < 3; ++i) rig.front->setBgmVol(0.1 + 0.02 * (3 * frame + i));
        ticks(1);
    }
    // Read back rather than computed, since the setter cuts to hundredths.
    const double last = rig.front->bgmVol();
    EXPECT_NE(so.lastValue("bgmVol").toNumber(), last) << "not yet written";
    // The loop already ticked one frame after the last change. These 22 make 23, one short of the
    // delay of 24, and the next single tick must bring the flush.
    ticks(22);
    EXPECT_NE(so.lastValue("bgmVol").toNumber(), last);
    ticks(1);
    EXPECT_DOUBLE_EQ(so.lastValue("bgmVol").toNumber(), last) << "24 frames after the last change";
    EXPECT_EQ(rig.sm().soDelayFlg, 0);
}

TEST(SoundVolume, FirstStartWritesTheDefaultsAndStoredVolumesAreClamped) {
    {
        SoundRig rig(25);
        auto& so = *rig.main->so;
        // lastValue shows what has been flushed, so the defaults are written at start without any
        // frame being ticked.
        for (const char* k : {"masterVolIni", "bgmVol", "seVol"}) EXPECT_EQ(so.lastValue(k).toInt(), 1) << k;
        EXPECT_DOUBLE_EQ(rig.front->bgmVol(), 1);
    }
    struct Case {
        game::StoreValue bgm, se;
        double bgmVol, seVol;
    };
    // Numbers out of range are clamped (7 to 1, -3 to 0); text that is no number and a null both
    // end as 0.
    for (const Case& c : {Case{0.3, 0.7, 0.3, 0.7}, Case{7, -3, 1, 0}, Case{"abc", game::StoreValue::null(), 0, 0}}) {
        SoundRig rig(25, [&](game::MySqlLite& so) {
            // The first start writes this key along with the default volumes; having it set
            // beforehand makes this a later start, which keeps the stored volumes.
            so.data["masterVolIni"] = 1;
            so.data["bgmVol"] = c.bgm;
            so.data["seVol"] = c.se;
        });
        EXPECT_DOUBLE_EQ(rig.front->bgmVol(), c.bgmVol);
        EXPECT_DOUBLE_EQ(rig.front->seVol(), c.seVol);
        // Asks the sound itself, not the manager's setting, to show that the stored volume reached
        // it.
        EXPECT_DOUBLE_EQ(rig.front->getBgmCurrentVolPer("BGM_MAIN1"), c.bgmVol) << "handed to the sounds";
    }
}

TEST(SoundVolume, ReadingMasterVolChangesNothing) {
    SoundRig rig(25);
    rig.front->setBgmVol(0.8);
    rig.front->setSeVol(0.4);
    // Thirty frames outlast the delay of a 25 fps rig, so the flush for the two setters is over
    // and a flag raised later could come only from reading.
    ticks(30);
    ASSERT_EQ(rig.sm().soDelayFlg, 0);
    // The master volume is the mean of the two: (0.8 + 0.4) / 2. Setting it gives both categories
    // the same value.
    EXPECT_DOUBLE_EQ(rig.front->masterVol(), 0.6);
    EXPECT_DOUBLE_EQ(rig.front->bgmVol(), 0.8);
    EXPECT_DOUBLE_EQ(rig.front->seVol(), 0.4);
    EXPECT_DOUBLE_EQ(rig.main->so->data.get("bgmVol").toNumber(), 0.8);
    EXPECT_EQ(rig.sm().soDelayFlg, 0) << "no flush was asked for";
    rig.front->setMasterVol(0.35);
    EXPECT_DOUBLE_EQ(rig.front->bgmVol(), 0.35);
    EXPECT_DOUBLE_EQ(rig.front->seVol(), 0.35);
    EXPECT_DOUBLE_EQ(rig.front->masterVol(), 0.35);
}
