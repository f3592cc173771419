/*
 * Fills the header texts for the current year, its anniversary number and the number of people
 * from the save data. The texts do not follow the data by themselves, so the update methods must
 * be called again after it changes. NumberPeopleMC also fills itself in construct(), while TitleMC
 * waits for updateNumberYears(). Without save data both updates return and leave the texts as they
 * were.
 */
#include "mc/store/TitleMC.h"

#include <string>

#include "Main.h"
#include "Tables.h"
#include "lib/McInBmpDisposer.h"
#include "lib/SaveDataManager.h"
#include "rt/library.h"

namespace game {

namespace {
// Used for fields found by name, which may be null. Turning the mouse off keeps the text from
// becoming the target of a tap.
void quietText(const std::shared_ptr<rt::TextField>& t) {
    if (!t) return;
    t->embedFonts = true;
    t->mouseEnabled = false;
}
}  // namespace

void TitleMC::registerClass() { rt::Library::instance().registerClass<TitleMC>(SYMBOL); }

void TitleMC::construct() {
    txt_christianEra = getChild<rt::TextField>("txt_christianEra");
    txt_anniversary = getChild<rt::TextField>("txt_anniversary");
    quietText(txt_christianEra);
    quietText(txt_anniversary);
}

void TitleMC::updateNumberYears() {
    auto m = Main::getInstance();
    if (!m || !m->saveDataManager) return;
    const int year = m->saveDataManager->getPeriod();
    const std::string era = m->dataTable ? m->dataTable->getAdToEraName(year) : std::string();
    // The era name is optional: for 1982 without a data table the text is "1982年/", with nothing
    // after the slash.
    if (txt_christianEra) txt_christianEra->setText(std::to_string(year) + "年/" + era);
    if (txt_anniversary) txt_anniversary->setText(std::to_string(m->saveDataManager->yearLevel()) + "年目");
}

void TitleMC::remove() {
    if (txt_christianEra) txt_christianEra->setText("");
    if (txt_anniversary) txt_anniversary->setText("");
    McInBmpDisposer{}.deleteDisplayObject(shared_from_this());
}

void NumberPeopleMC::registerClass() { rt::Library::instance().registerClass<NumberPeopleMC>(SYMBOL); }

void NumberPeopleMC::construct() {
    txt_numberPeople = getChild<rt::TextField>("txt_numberPeople");
    quietText(txt_numberPeople);
    updateNumberPeople();
}

void NumberPeopleMC::updateNumberPeople() {
    auto m = Main::getInstance();
    if (!txt_numberPeople || !m || !m->saveDataManager) return;
    const int n = m->saveDataManager->nextKeyPersonMobCount();
    // Set as HTML because the unit after the number has its own size and colour; setText() would
    // show the tags as plain text.
    txt_numberPeople->setHtmlText(std::to_string(n) + "<FONT SIZE=\"18\" COLOR=\"#192E40\">人</FONT>");
}

void NumberPeopleMC::remove() {
    if (txt_numberPeople) txt_numberPeople->setText("");
    McInBmpDisposer{}.deleteDisplayObject(shared_from_this());
}

}  // namespace game
