/*
 * Fills a masked, scrolled container with person cards and keeps the scroller in step with them.
 * setProfiles decides whether the present cards can stay or must be rebuilt, popOpen shows the
 * scroll parts only if the cards overflow the mask, and play_loop drives the scroller and the
 * close button. Cards sit in slots 1 to PROFILE_MAX; slot 0 stays empty.
 */
#include "pop/ListOfCharactersPop.h"

#include "common/SplitText.h"
#include "Main.h"
#include "Tables.h"
#include "mc/pop/PersonProfileMC.h"
#include "pop/StoryAds.h"
#include "rt/library.h"
#include "system/MyScroll.h"

namespace game {

void ListOfCharactersPop::registerClass() {
    PersonProfileMC::registerClass();
    rt::Library::instance().registerClass<ListOfCharactersPop>(SYMBOL);
}

ListOfCharactersPop::ListOfCharactersPop() = default;
ListOfCharactersPop::~ListOfCharactersPop() = default;

void ListOfCharactersPop::construct() {
    stop();  // opens and closes by its own states: a timeline that played would drop every press
    takeDialogAndBackground();
    auto dialog = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(dialogMC);
    // Without a dialog the container, the scroller and the scroll parts stay null, which the other
    // methods check for.
    if (!dialog) return;
    container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(dialog->getChildByName("mc_container"));
    maskMC = dialog->getChildByName("mc_mask");
    knob = dialog->getChildByName("mc_scrollButton");
    bar = dialog->getChildByName("mc_scrollBar");
    std::weak_ptr<ListOfCharactersPop> self = std::static_pointer_cast<ListOfCharactersPop>(shared_from_this());
    addCloseButton(dialog->getChildByName("button_close"), [self](rt::Event& e) {
        if (auto p = self.lock()) p->onClose(e);
    });
    if (container) {
        if (maskMC) container->setMask(maskMC);
        containerScroller = std::make_unique<MyScroll>(container);
        if (knob && bar) containerScroller->toUseDepthMeter(knob, bar);
    }
}

void ListOfCharactersPop::resetScroller() {
    if (!containerScroller) return;
    containerScroller->checkMySize();
    containerScroller->OrderDepth(1);
    containerScroller->movementReset();
    containerScroller->_start();
}

void ListOfCharactersPop::setProfiles(const std::string& scenarioTag, int year) {
    for (int i = 1; i <= dispProfileMax_; ++i)
        if (profiles[i]) profiles[i]->visible = false;
    resetScroller();
    auto m = main.lock();
    Tables* t = m ? m->dataTable.get() : nullptr;
    // Without a table the list falls back to person 1 alone.
    std::vector<int> persons = splitNumbers(t ? t->getScenarioAppearanceCharactor(scenarioTag) : "1");
    // The cut must come before count is taken, since count indexes the fixed array of slots.
    if (persons.size() > PROFILE_MAX) persons.resize(PROFILE_MAX);  // the table holds ten cards
    const int count = static_cast<int>(persons.size());
    bool same = count == dispProfileMax_;
    // Cards are reused only if the number, the persons and their order all match; updateProfile
    // still runs, because the year may differ.
    for (int i = 1; same && i <= count; ++i) same = profiles[i] && profiles[i]->dispPersonNo() == persons[i - 1];
    if (same) {
        for (int i = 1; i <= count; ++i) profiles[i]->updateProfile(persons[i - 1], year);
        return;
    }
    dispProfileMax_ = count;
    for (int i = 1; i <= PROFILE_MAX; ++i) {
        if (profiles[i]) profiles[i]->remove();
        profiles[i] = nullptr;
    }
    for (int i = 1; i <= count; ++i) {
        auto card = PersonProfileMC::create();
        if (container) container->addChild(card);
        const double h = card->height();
        // A card's y is its middle: with a height of 100 the cards stand at 50, 150 and 250, edge
        // to edge from the container's top.
        card->y = h / 2 + (i - 1) * h;
        card->updateProfile(persons[i - 1], year);
        profiles[i] = card;
    }
    // The new cards change the container's height, so the scroller has to measure it again.
    resetScroller();
}

void ListOfCharactersPop::popOpen() {
    openDisp();
    StoryAds::closeRectan();
    const bool scroll = container && maskMC && maskMC->height() < container->height();
    if (knob) knob->visible = scroll;
    if (bar) bar->visible = scroll;
}

void ListOfCharactersPop::play_loop() {
    if (_stat == 0) return;
    const int button = takeButton();
    // The scroller also steps in the frame that closes the list, since the press is handled last.
    if (containerScroller) containerScroller->play_loop();
    if (button == BUTTON_CLOSE) frameEnd();
}

void ListOfCharactersPop::remove() {
    for (int i = 1; i <= PROFILE_MAX; ++i) {
        if (profiles[i]) profiles[i]->remove();
        profiles[i] = nullptr;
    }
    // The scroller works on the container, so it is shut down before the container is let go.
    if (containerScroller) containerScroller->_remove();
    containerScroller.reset();
    container.reset();
    maskMC = knob = bar = nullptr;
    BasePop::remove();
}

}  // namespace game
