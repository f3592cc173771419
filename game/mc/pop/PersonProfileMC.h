#pragma once
// One card of the list of characters: the person's walking figure, the name with the age in the chapter's
// year, the year from which the profile applies, and the profile text. Origin at the card's centre.
#include <memory>
#include <string>

#include "rt/display.h"
#include "rt/text.h"

namespace game {

class PersonProfileMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "PersonProfileMC";
    static void registerClass();
    static std::shared_ptr<PersonProfileMC> create();

    void construct() override;
    void updateProfile(int personNo, int year);
    int dispPersonNo() const { return _personNo; }
    int shownYear() const { return currentYear; }
    void dispDisable() { visible = false; }
    void remove();
    // The age text for a person's first age and first year in a year: "???" from 1000 on.
    static std::string ageText(int firstAge, int firstYear, int year);

    std::shared_ptr<rt::TextField> nameField() const { return nameTxt; }
    std::shared_ptr<rt::TextField> yearField() const { return yearTxt; }
    std::shared_ptr<rt::TextField> profileField() const { return profileTxt; }
    rt::DisplayObjectPtr figure() const { return figure_; }

  private:
    void showFigure(int personNo, int year);

    int _personNo = 0;
    int currentYear = 0;
    std::shared_ptr<rt::DisplayObjectContainer> guestMC;
    rt::DisplayObjectPtr figure_;
    std::shared_ptr<rt::TextField> nameTxt, yearTxt, profileTxt;
};

}  // namespace game
