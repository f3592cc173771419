#pragma once
// The story picture frame: two bars (the bottom one with the year caption) and the band between them through
// which the chapter's picture is seen. changePicture makes the tag's picture by name, writes the caption and
// puts the key person's dish on plate 1. startOpenAnim slides the bars in from the sides and then parts them
// vertically (starting the picture's music hook); startCloseAnim closes them in reverse (stopping it) and
// raises parentNotifyCloseEnd. While the bars rest the frame steps the picture and hands it the text's cues.
// Placed children: mc_pictureArea, mc_mask (the band), mc_topBar, mc_buttomBar (holding txt_year).
#include <memory>
#include <string>

#include "rt/display.h"
#include "rt/text.h"

namespace game {

class Tables;

class AnimHelperManager;
class TalkPictureBase;

class ConversationPicture : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "ConversationPicture";
    static constexpr int ANIM_END = 0;
    static constexpr int ANIM_BAR_OPEN_BESIDE_MOVE = 1;
    static constexpr int ANIM_BAR_OPEN_VERTICAL_MOVE = 2;
    static constexpr int ANIM_BAR_CLOSE_VERTICAL_MOVE = 3;
    static constexpr int ANIM_BAR_CLOSE_BESIDE_MOVE = 4;
    static void registerClass();

    ConversationPicture();
    ~ConversationPicture() override;
    void construct() override;

    void play_loop();
    void remove();
    void startOpenAnim();
    void startCloseAnim();
    void changePicture(const std::string& tag);
    void startCharExit(const std::string& chrNosStr);
    void startCharLeave(const std::string& chrNosStr);
    void startCharEnterShop(const std::string& chrNosStr);
    void startCharSit(const std::string& chrNosStr);
    void startFadeAnim(const std::string& tag);
    void scenarioSkipping();
    // The row that serves the dish: the plates held since the picture was made appear.
    void serveDish();
    // The effects of a row ("SE_PLACE_PLATE,SE_CAMERA"): the dish is served, the props that wait for an effect
    // appear.
    void effectsPlayed(const std::string& tags);
    // Whether the chapter's text serves its dish on a later row than its first ("SE_PLACE_PLATE").
    static bool servesLater(Tables& tables, const std::string& tag);
    bool isMove() const;
    bool isCharaHideAnim() const;
    int currentYear() const { return _currentYear; }
    const std::string& scenarioTag() const { return _scenarioTag; }

    // 1 when the frame's closing bars are done (this frame sets it); the story popup reads and clears it.
    int parentNotifyCloseEnd = 0;

    int animStat() const { return animStat_; }
    std::shared_ptr<TalkPictureBase> picture() const { return pictureMC; }
    std::shared_ptr<rt::TextField> yearField() const { return yearTxt; }
    rt::DisplayObjectPtr topBar() const { return topBar_; }
    rt::DisplayObjectPtr bottomBar() const { return bottomBar_; }
    rt::DisplayObjectPtr band() const { return mask_; }
    rt::DisplayObjectPtr pictureArea() const { return pictureArea_; }

  private:
    void mirror();
    void setBandHeight();
    template <class F>
    void forEachNumber(const std::string& list, F fn);

    int animStat_ = ANIM_END;
    int _currentYear = 0;
    std::string _scenarioTag;
    std::shared_ptr<TalkPictureBase> pictureMC;
    std::shared_ptr<rt::TextField> yearTxt;
    std::unique_ptr<AnimHelperManager> barAnimHelper;
    rt::DisplayObjectPtr pictureArea_, mask_, topBar_, bottomBar_;
    double x0 = 0, y0 = 0;
};

}  // namespace game
