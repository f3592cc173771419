#pragma once
// The chapter and sub-story pictures, from one description table: which character slots and plates a
// picture places, whether it has the master and Dirad, who is visible at the start, the fixed dishes, the
// music when the picture opens and closes, and the two pictures with hooks of their own (1987_3: a black
// screen fade that brings the spotlight; 2017_1: the ending music). Every picture is a library symbol named
// "src.mc.talk.TalkPicture" + year + "_" + chapter (or + "Sub" + chapter for a sub story), bound to the
// class that the table gives; its art is composed on demand from the story art (assets/library/story.json).
// "src.mc.talk.TalkPicture1982" is the fallback picture, with a drawing and no behaviour of its own.
#include <memory>
#include <string>
#include <vector>

#include "mc/talk/TalkPictureBase.h"

namespace game {

struct TalkPictureDesc {
    std::string tag;          // "1985_2", "1982_3_sub"
    std::vector<int> chars;   // character slots placed (mc_keyPerson + n)
    std::vector<int> plates;  // plates placed (mc_cook_ + n)
    bool master = false;
    bool dirad = false;
    std::vector<int> start;                        // characters visible at the start (main chapters)
    std::vector<std::pair<int, int>> fixedDishes;  // (plate, menu number)
    std::string afterBgm;                          // music when the picture opens ("" none)
    bool stopBgmAtClose = false;                   // the music fades out (1000 ms) when it closes
    bool sub = false;
    bool blackFadeHook = false;    // 1987_3
    bool endingMusicHook = false;  // 2017_1
};

class TalkPictureChapter : public TalkPictureBase {
  public:
    explicit TalkPictureChapter(const TalkPictureDesc* desc) : desc_(desc) {}
    void checkPrearrangedMc() override;
    void startAfterBGM() override;
    void stopAfterBGM() override;
    const TalkPictureDesc* desc() const { return desc_; }

  protected:
    const TalkPictureDesc* desc_;
};

// 1987_3: screen fade number 1 fades the music out when it starts; when the picture is covered, the
// spotlight comes on, plate 1 goes and the music fades out again.
class TalkPicture1987_3 : public TalkPictureChapter {
  public:
    using TalkPictureChapter::TalkPictureChapter;

  protected:
    void fadeAnimStart() override;
    void fadeAnimSwitching() override;
};

// 2017_1: the ending music starts with the picture and goes on into the ending.
class TalkPicture2017_1 : public TalkPictureChapter {
  public:
    using TalkPictureChapter::TalkPictureChapter;
    void startAfterBGM() override;
};

namespace TalkPictures {
inline constexpr const char* CLASS_PREFIX = "src.mc.talk.TalkPicture";
inline constexpr const char* FALLBACK = "src.mc.talk.TalkPicture1982";

// The class name of a tag's picture ("1987_3" -> "src.mc.talk.TalkPicture1987_3", "1982_3_sub" ->
// "src.mc.talk.TalkPicture1982Sub3").
std::string className(const std::string& tag);
const std::vector<TalkPictureDesc>& table();
const TalkPictureDesc* find(const std::string& tag);
// Binds every picture class (and the fallback) in the symbol library and adds the resolver of their art.
// Safe to call more than once.
void registerAll();
// The picture of a tag, or the fallback picture when the library has no class of that name.
std::shared_ptr<TalkPictureBase> create(const std::string& tag);
}  // namespace TalkPictures

}  // namespace game
