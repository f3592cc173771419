#pragma once
// The title scene: the first scene of every run and the scene the game returns to (Back in the café, the
// game menu's title button, the ending's review request, the restart after a long suspension). It shows the
// title picture with the start button (to the café), the privacy policy (in the browser) and the messenger
// add-friend popup; plays the café's current music; starts the house full-screen ad on the first title of
// a run and ignores its buttons while any full-screen ad covers it; keeps the footer banner closed and runs
// the autosave check.
//
// Four developer buttons are placed with the art but stay hidden, take no input and have no handler, so
// no control of the shipped game reaches them.
#include <memory>

#include "system/BaseScene.h"

namespace game {

class LineAtPop;

class TitleScene : public BaseScene {
  public:
    static constexpr const char* SYMBOL = "TitleScene";
    static constexpr int SCENE_STAT_END = 0;
    static constexpr int SCENE_STAT_TAIKI = 1;
    static constexpr int SCENE_STAT_JISHA_TAIKI = 2;
    static constexpr int BUTTON_START = 1;
    static constexpr int BUTTON_PRAIVACY = 2;
    static constexpr int BUTTON_LINEAT = 4;
    static constexpr int BUTTON_TEST_AD = 6;
    static constexpr int BUTTON_TEST_OP = 7;
    static constexpr int BUTTON_TEST_ALL_ELEMENT = 8;
    static constexpr int BUTTON_TEST_RADIO = 9;
    static SceneClassRef sceneClass();

    TitleScene();
    void construct() override;

    void _start() override;
    void play_loop(rt::Event& e) override;
    void _delete() override;

    int getSceneStat() const { return sceneStat; }
    std::shared_ptr<LineAtPop> getLineAtPop() const { return lineAtPop; }

  protected:
    void registerButtons();

    int buttonFlg = 0;
    int sceneStat = SCENE_STAT_END;
    rt::DisplayObjectPtr mc_titleLogo, mc_haikei, mc_edHaikei;
    rt::DisplayObjectPtr button_start, button_privacyPolicy, button_lineAt;
    rt::DisplayObjectPtr button_testAd, button_op, button_allElement, button_radio;
    std::shared_ptr<LineAtPop> lineAtPop;
};

}  // namespace game
