// The sound front: every sound of the game under its name, asset, volume and repeats; the track titles;
// "soundNg"; unregistered names; the static facade.
#include "SoundDG.h"
#include "sound_fixture.h"

using namespace soundtest;

TEST(SoundFront, EverySoundIsRegisteredWithItsAssetVolumeAndRepeats) {
    // The name a sound is played by and the asset behind it are listed apart because they can
    // differ: the three SE_LEAVING_STORE entries share one asset.
    struct Reg {
        const char* name;
        const char* asset;
        double volume;
    };
    const std::vector<Reg> effects = {
        {"SE_BUTTON", "SE_BUTTON", 1},
        {"SE_KETTEI", "SE_KETTEI", 1},
        {"SE_LEAVING_STORE_1", "SE_LEAVING_STORE", 1},
        {"SE_LEAVING_STORE_2", "SE_LEAVING_STORE", 1},
        {"SE_LEAVING_STORE_3", "SE_LEAVING_STORE", 1},
        {"SE_ORDER", "SE_ORDER", 1},
        {"SE_PLACE_PLATE", "SE_PLACE_PLATE", 1},
        {"SE_DOOR_OPEN", "SE_DOOR_OPEN", 1},
        {"SE_DOOR_CLOSE", "SE_DOOR_CLOSE", 1},
        {"SE_DEKIAGARI_BELL", "SE_DEKIAGARI_BELL", 1},
        {"SE_MASTER_TAP", "SE_MASTER_TAP", 1},
        {"SE_PAPER_FRIP", "SE_PAPER_FRIP", 1},
        {"SE_NEW_MENU", "SE_NEW_MENU", 1},
        {"SE_PHONE_CALL", "SE_PHONE_CALL", 0.5},
        {"SE_CAMERA", "SE_CAMERA", 1},
        {"SE_PHONE_HANGUP", "SE_PHONE_HANGUP", 1},
        {"SE_FALL_DOWN", "SE_FALL_DOWN", 1},
    };
    const std::vector<Reg> music = {
        {"BGM_MAIN1", "BGM_MAIN1", 1},
        {"BGM_MAIN2", "BGM_MAIN2", 1},
        {"BGM_MAIN3", "BGM_MAIN3", 1},
        {"BGM_MAIN4", "BGM_MAIN4", 1},
        {"BGM_MAIN5", "BGM_MAIN5", 1},
        {"BGM_MAIN6", "BGM_MAIN6", 1},
        {"BGM_AFTER_THANKYOU", "BGM_AFTER_THANKYOU", 1},
        {"BGM_NEXT_DOOR", "BGM_NEXT_DOOR", 0.5},
        {"BGM_ENDING", "BGM_ENDING", 1},
    };
    SoundRig rig(25);
    for (const Reg& r : effects) {
        auto s = rig.se(r.name);
        // Stops the test at a missing registration, since the checks below dereference the sound.
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->soundClass(), r.asset);
        EXPECT_DOUBLE_EQ(s->defVol(), r.volume) << r.name;
        EXPECT_EQ(s->loopsPerRequest(), 1) << r.name;
        // Effects and music are looked up separately, so an effect's name must find nothing among
        // the music.
        EXPECT_EQ(rig.bgm(r.name), nullptr) << r.name << " is an effect only";
        // Each plays its own asset by its name.
        rig.front->playSE(r.name);
        EXPECT_TRUE(s->isPlay()) << r.name;
    }
    for (const Reg& r : music) {
        auto s = rig.bgm(r.name);
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->soundClass(), r.asset);
        EXPECT_DOUBLE_EQ(s->defVol(), r.volume) << r.name;
        // A track ends on its own only after 30000 repeats; at 8 s or more a play that is over 66
        // hours, so in practice music runs until it is stopped.
        EXPECT_EQ(s->loopsPerRequest(), 30000) << r.name;
        rig.front->playBGM(r.name);
        EXPECT_TRUE(s->isPlay()) << r.name;
        // soundLen() counts 100 ms slots, so 80 means at least 8 s.
        EXPECT_GE(s->soundLen(), 80) << r.name << " lasts seconds";
    }
    // The limit is lower than the 17 effects played above, so starting an effect must not depend
    // on a free place in the cache.
    EXPECT_EQ(rig.sm().cacheSEMax(), 10);
    EXPECT_EQ(rig.se("SE_NO_SUCH"), nullptr);
}

// Titles exist for 1 to 6. The numbers just outside, 0 and 7, and a negative one give an empty
// string, not an error.
TEST(SoundFront, TrackTitles) {
    SoundRig rig(25);
    struct Case {
        int no;
        const char* title;
    };
    for (const Case& c :
         {Case{0, ""}, Case{1, "track.01\nレトロな置時計"}, Case{2, "track.02\n冬の陽射し"},
          Case{3, "track.03\n暖かい部屋"}, Case{4, "track.04\n無人駅"}, Case{5, "track.05\nWater, Silence, Emotion"},
          Case{6, "track.06\n千歳の如く"}, Case{7, ""}, Case{-1, ""}})
        EXPECT_EQ(rig.front->getMainMusicName(c.no), c.title) << c.no;
}

TEST(SoundFront, SoundNgSwitchesBothCategoriesOffUntilThePlayStateSaysOtherwise) {
    for (int ng : {0, 1}) {
        SCOPED_TRACE(ng);
        // The rig runs this callback before it creates the front, so the front finds soundNg
        // already in the store. Setting it after the rig is built would come too late for the
        // start-up volumes.
        SoundRig rig(25, [&](game::MySqlLite& so) { so.data["soundNg"] = ng; });
        game::SoundDG::regist(rig.main);
        rig.front->playBGM("BGM_MAIN1");
        rig.front->playSE("SE_ORDER");
        EXPECT_EQ(rig.bgm("BGM_MAIN1")->isVolumeOff(), ng == 1);
        EXPECT_EQ(rig.se("SE_ORDER")->isVolumeOff(), ng == 1);
        // level() returns -1 without a channel, so 0 shows that the music is playing silently, not
        // that it failed to start.
        EXPECT_DOUBLE_EQ(rig.level("BGM_MAIN1"), ng == 1 ? 0 : 1);
        // The play state's own switches decide afterwards.
        rig.front->volOnBGM();
        rig.front->volOnSE();
        EXPECT_DOUBLE_EQ(rig.level("BGM_MAIN1"), 1);
        EXPECT_FLOAT_EQ(rig.se("SE_ORDER")->channel()->volume(), 1);
    }
}

TEST(SoundFront, UnknownNamesChangeNothingAndTheFacadeForwards) {
    SoundRig rig(25);
    // Before regist the facade does nothing.
    game::SoundDG::playBGM("BGM_MAIN2");
    EXPECT_EQ(rig.sm().currentBGM(), "");
    game::SoundDG::regist(rig.main);
    game::SoundDG::playBGM("BGM_MAIN2");
    EXPECT_EQ(rig.sm().currentBGM(), "BGM_MAIN2");
    // One number past the last track, an empty name and a near miss in spelling. They go through
    // calls that play, fade, stop and clear, and the current music must survive them.
    for (const char* n : {"BGM_MAIN7", "", "BGM_MAIN_2"}) {
        rig.front->playBGM(n);
        rig.front->playFadeBGM(n);
        rig.front->playSE(n);
        rig.front->stopSE(n);
        rig.front->clearBGM(n);
        EXPECT_EQ(rig.front->getBgmDefaultVolPer(n), 0);
    }
    // Only the test number moves on; the track being played is not switched.
    rig.front->nextTestBGM();
    EXPECT_EQ(rig.front->testBGMNo, 2);
    EXPECT_EQ(rig.sm().currentBGM(), "BGM_MAIN2") << "the music that plays goes on";
    EXPECT_TRUE(rig.bgm("BGM_MAIN2")->isPlay());

    // The volume is left out here, and the default is 0.8, not full level.
    game::SoundDG::addSE("SE_EXTRA", "T_TONE_300", 0, 1);
    EXPECT_DOUBLE_EQ(rig.front->getSeDefaultVolPer("SE_EXTRA"), 0.8);
    game::SoundDG::addSE("SE_BUTTON", "T_TONE_300", 0, 1);
    EXPECT_EQ(rig.se("SE_BUTTON")->soundClass(), "SE_BUTTON") << "the first registration wins";
    // The last argument is the volume: 9 is cut to 2.5.
    game::SoundDG::addBGM("BGM_EXTRA", "T_TONE_3000", 0, 1, 9);
    EXPECT_DOUBLE_EQ(rig.front->getBgmDefaultVolPer("BGM_EXTRA"), 2.5) << "capped";
    // Called without a length, the fade takes ten steps. It acts on BGM_MAIN2, still the current
    // music, since registering BGM_EXTRA did not start it.
    game::SoundDG::stopFadeBGM();
    EXPECT_EQ(rig.bgm("BGM_MAIN2")->fadeDirection(), game::MySound::FADE_OUT);
    EXPECT_EQ(rig.bgm("BGM_MAIN2")->fadeLength(), 10);
}
