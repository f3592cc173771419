#pragma once
// The rows of the picture book's lists: the menu row, the person cell, the year header, the end spacer and
// the story rows (in the story tab and in the person detail). Each shows one entry of a data table in its
// released or locked form from the play state, and reports a tap through a public notice that its owner
// reads and clears. Rows have no frame step; they change only when the owner fills or re-checks them.
#include <memory>
#include <string>

#include "rt/display.h"
#include "rt/text.h"

namespace game {

class CookingMC;
class GuestWalkMC;
class SaveDataManager;
class Tables;

namespace pbook {
// The root object's tables and play state; null before the start-up has made them.
Tables* tables();
SaveDataManager* save();
// A number below 10 with a leading "0" (7 -> "07"), any other unchanged.
std::string twoDigits(int n);
// The dish picture of a menu number at a list scale, centred.
void showDish(const std::shared_ptr<CookingMC>& cook, int menuNo, double scale);
// The walking figure of a person in a year, hidden and reset first, then playing or stopped at once.
void showWalker(const std::shared_ptr<GuestWalkMC>& guest, int personNo, int year, bool animate);
// Text: emptied, given back its default height, written, centred on its parent's origin.
void setCentred(const std::shared_ptr<rt::TextField>& field, double defaultHeight, const std::string& text);
// A name: on one line, its type made smaller until it fits the field's width (never broken inside a word),
// centred on its parent's origin.
constexpr double NAME_MIN_SIZE = 14;
void setFittedName(const std::shared_ptr<rt::TextField>& field, double defaultHeight, const std::string& text);
// Input off for a part and everything below it.
void noInput(const rt::DisplayObjectPtr& part);
// A name field: multi-line, word-wrapped, auto-sized from the left; answers its height as laid out.
double wrapNameField(const std::shared_ptr<rt::TextField>& field);
}  // namespace pbook

// One row of the menu tab.
class ListMenuMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "ListMenuMC";
    static std::shared_ptr<ListMenuMC> create();
    void construct() override;
    void changeMenu(int row);
    void remove();

    // The row's number when it is tapped (this row sets it); the picture book reads it, opens the detail, clears it.
    int notifyParentDetailOpen = 0;
    int rowNo() const { return rowNo_; }
    bool released() const { return released_; }
    std::string nameText() const;
    std::string numberText() const;
    std::shared_ptr<rt::TextField> nameField() const { return txt_name; }
    rt::DisplayObjectPtr detailButton() const { return button_detail; }

  private:
    int rowNo_ = 0;
    bool released_ = false;
    double nameDefaultH = 0;
    std::shared_ptr<CookingMC> mc_cook;
    std::shared_ptr<rt::TextField> txt_no, txt_name;
    rt::DisplayObjectPtr mc_notOpenMenu, mc_notOpenDetail, button_detail;
};

// One cell of the person tab; the whole cell is the button.
class ListPersonMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "ListPersonMC";
    static std::shared_ptr<ListPersonMC> create();
    void construct() override;
    void changePerson(int row);
    void remove();

    // The row's number when it is tapped (this row sets it); the picture book reads it, opens the detail, clears it.
    int notifyParentDetailOpen = 0;
    int rowNo() const { return rowNo_; }
    int personNo() const { return personNo_; }
    bool open() const { return open_; }
    std::string nameText() const;
    std::string numberText() const;
    std::string yearText() const;
    std::shared_ptr<rt::TextField> nameField() const { return txt_name; }

  private:
    int rowNo_ = 0, personNo_ = 0;
    bool open_ = false;
    double nameDefaultH = 0;
    std::shared_ptr<GuestWalkMC> mc_guest;
    std::shared_ptr<rt::TextField> txt_no, txt_name, txt_year;
    rt::DisplayObjectPtr mc_notOpen;
};

// A year header of the story lists; takes no input.
class ListStorySeparationMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "ListStorySeparationMC";
    static std::shared_ptr<ListStorySeparationMC> create();
    void construct() override;
    void changeYear(int year);
    void remove();
    std::string yearText() const;

  private:
    std::shared_ptr<rt::TextField> txt_year;
};

// The library clip below the last row of a story list, so that it counts in the list's height.
rt::DisplayObjectPtr createStoryPosAdjustment();

// The base of the story rows. A row is enabled when its chapter was watched, or, for a sub story, when its
// chapter has been reached in the café's years.
class ListStoryMC : public rt::MovieClip {
  public:
    void construct() override;
    void reloadStory(const std::string& tag);
    void checkReleased();
    void remove();

    // 1 when the row is tapped (this row sets it); the book or the person detail reads and clears it.
    int parentNotifyLookFlg = 0;
    bool isSub = false;
    int storyYear = 0;
    int storyProgress = 0;
    std::string storyChronology;

    bool enabled() const { return enabled_; }
    bool notReachedShown() const;
    std::string titleText() const;

  protected:
    // The tapped part: "button_look", or the whole row when empty.
    virtual const char* lookButtonName() const = 0;

  private:
    bool enabled_ = false;
    rt::DisplayObjectPtr mc_notReached, button_look;
    std::shared_ptr<rt::TextField> txt_title;
};

class ListStoryMainMC : public ListStoryMC {
  public:
    static constexpr const char* SYMBOL = "ListStoryMainMC";

  protected:
    const char* lookButtonName() const override { return "button_look"; }
};
class ListStorySubMC : public ListStoryMC {
  public:
    static constexpr const char* SYMBOL = "ListStorySubMC";

  protected:
    const char* lookButtonName() const override { return "button_look"; }
};
class PersonDetailStoryMainMC : public ListStoryMC {
  public:
    static constexpr const char* SYMBOL = "PersonDetailStoryMainMC";

  protected:
    const char* lookButtonName() const override { return ""; }
};
class PersonDetailStorySubMC : public ListStoryMC {
  public:
    static constexpr const char* SYMBOL = "PersonDetailStorySubMC";

  protected:
    const char* lookButtonName() const override { return ""; }
};

// A story row of one of the four classes by its symbol, from the library (a bare one without art).
std::shared_ptr<ListStoryMC> createStoryRow(bool sub, bool personDetail);

void registerPictureBookRowClasses();

}  // namespace game
