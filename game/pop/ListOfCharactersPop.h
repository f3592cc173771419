#pragma once
// The list of characters: one card per person who takes part in the chapter being read, in a vertical
// scrolled list closed with its button. At most PROFILE_MAX cards: a chapter that lists more shows the first
// ten (the data checker reports such a chapter). An unchanged person list reuses its cards.
#include <array>
#include <memory>
#include <string>

#include "base/BasePop.h"

namespace game {

class MyScroll;
class PersonProfileMC;

class ListOfCharactersPop : public BasePop {
  public:
    static constexpr const char* SYMBOL = "ListOfCharactersPop";
    static constexpr int PROFILE_MAX = 10;
    static void registerClass();

    ListOfCharactersPop();
    ~ListOfCharactersPop() override;
    void construct() override;
    void setProfiles(const std::string& scenarioTag, int year);
    void popOpen();
    void play_loop() override;
    void remove() override;

    int dispProfileMax() const { return dispProfileMax_; }
    std::shared_ptr<PersonProfileMC> profile(int i) const { return i >= 1 && i <= PROFILE_MAX ? profiles[i] : nullptr; }
    rt::DisplayObjectPtr scrollKnob() const { return knob; }
    rt::DisplayObjectPtr scrollBar() const { return bar; }
    MyScroll* scroller() const { return containerScroller.get(); }

  private:
    void resetScroller();

    std::array<std::shared_ptr<PersonProfileMC>, PROFILE_MAX + 1> profiles{};
    int dispProfileMax_ = 0;
    std::unique_ptr<MyScroll> containerScroller;
    std::shared_ptr<rt::DisplayObjectContainer> container;
    rt::DisplayObjectPtr maskMC, knob, bar;
};

}  // namespace game
