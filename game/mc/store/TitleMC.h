#pragma once
// The café's year plate: the year with its era name ("1982年/昭和57年") and the café's years ("0年目").
#include <memory>

#include "rt/display.h"
#include "rt/text.h"

namespace game {

class TitleMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "TitleMC";
    static void registerClass();

    void construct() override;
    void updateNumberYears();
    void remove();

    std::shared_ptr<rt::TextField> txt_christianEra, txt_anniversary;
};

// The counter of guests still to come before the next key person ("3人").
class NumberPeopleMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "NumberPeopleMC";
    static void registerClass();

    void construct() override;
    void updateNumberPeople();
    void remove();

    std::shared_ptr<rt::TextField> txt_numberPeople;
};

}  // namespace game
