/*
 * Fills a character card from the data tables. updateProfile writes the texts and has showFigure
 * replace the walking figure. The figure and the starting year follow the person's first year in
 * the tables; only the age depends on the year passed in. The last person and year are remembered,
 * so a repeated request just makes the card visible again.
 */
#include "mc/pop/PersonProfileMC.h"

#include "Main.h"
#include "Tables.h"
#include "common/TextWrite.h"
#include "lib/McInBmpDisposer.h"
#include "lib/Tutility.h"
#include "mc/talk/TalkPictureArt.h"
#include "rt/library.h"

namespace game {

void PersonProfileMC::registerClass() { rt::Library::instance().registerClass<PersonProfileMC>(SYMBOL); }

std::shared_ptr<PersonProfileMC> PersonProfileMC::create() {
    registerClass();
    auto& lib = rt::Library::instance();
    std::shared_ptr<PersonProfileMC> card;
    if (lib.findSymbol(SYMBOL)) card = lib.createAs<PersonProfileMC>(SYMBOL);
    // The fallback card has no named parts, so later calls find null fields and skip them.
    if (!card) {
        card = std::make_shared<PersonProfileMC>();
        card->construct();
    }
    return card;
}

void PersonProfileMC::construct() {
    guestMC = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(getChildByName("mc_guest"));
    nameTxt = std::dynamic_pointer_cast<rt::TextField>(getChildByName("txt_name"));
    yearTxt = std::dynamic_pointer_cast<rt::TextField>(getChildByName("txt_year"));
    profileTxt = std::dynamic_pointer_cast<rt::TextField>(getChildByName("txt_profile"));
    for (auto& f : {nameTxt, yearTxt, profileTxt})
        if (f) f->mouseEnabled = false, f->embedFonts = true;
    // The card is for display only: neither it nor its children take pointer input.
    Tutility::toEnabled(this, false);
}

// A first age of 20 in 1980 gives 25 for 1985.
std::string PersonProfileMC::ageText(int firstAge, int firstYear, int year) {
    if (firstAge >= 1000) return "???";
    return std::to_string(firstAge + (year - firstYear));
}

// The walking figure of the person in the first year of the person's row: the café floor's walking clip when
// the library has it, else the story figure.
void PersonProfileMC::showFigure(int personNo, int year) {
    if (!guestMC) return;
    // The previous figure is disposed of before a new one is made, so the holder has at most one.
    if (figure_) McInBmpDisposer().deleteDisplayObject(figure_);
    figure_ = nullptr;
    auto& lib = rt::Library::instance();
    const std::string walk = "CHAR_ANIM_" + std::to_string(personNo) + "_" + std::to_string(year) + "_WALK";
    // The two kinds of figure get different scales, 0.85 for the walking clip and 0.5 for the
    // story figure.
    if (lib.findSymbol(walk)) {
        figure_ = lib.create(walk);
        if (figure_) figure_->scaleX = figure_->scaleY = 0.85;
    } else {
        figure_ = lib.create(TalkPictureArt::figureSymbol(personNo, year));
        if (figure_) figure_->scaleX = figure_->scaleY = 0.5;
    }
    if (!figure_) return;
    if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(figure_)) clip->play();
    guestMC->addChild(figure_);
}

void PersonProfileMC::updateProfile(int personNo, int year) {
    // Set before the early return, because dispDisable may have hidden a card whose person and
    // year have not changed.
    visible = true;
    if (personNo == _personNo && year == currentYear) return;
    _personNo = personNo;
    auto m = Main::getInstance();
    Tables* t = m ? m->dataTable.get() : nullptr;
    const int firstYear = t ? t->getPersonYear(personNo) : year;
    // Without tables the age is taken as 1000, which ageText turns into question marks.
    const int firstAge = t ? t->getPersonAge(personNo) : 1000;
    showFigure(personNo, firstYear);
    currentYear = year;
    const std::string name = t ? t->getPersonName(personNo) : "";
    // The name is escaped because it goes into markup text, where a character such as < would be
    // read as a tag. The age follows in a smaller font.
    if (nameTxt)
        nameTxt->setHtmlText(TextWrite::escapeMarkup(name) + " <FONT SIZE=\"18\">(満" +
                             ageText(firstAge, firstYear, year) + "歳)</FONT>");
    if (yearTxt) yearTxt->setText(std::to_string(firstYear) + "年～");
    if (profileTxt) profileTxt->setText(t ? t->getPersonProfile(personNo) : "");
}

// The figure is disposed of first and its pointer cleared, then the rest of the card is torn down.
void PersonProfileMC::remove() {
    if (figure_) McInBmpDisposer().deleteDisplayObject(figure_);
    figure_ = nullptr;
    if (nameTxt) nameTxt->setHtmlText("");
    if (profileTxt) profileTxt->setText("");
    McInBmpDisposer().deleteDisplayObject(shared_from_this());
}

}  // namespace game
