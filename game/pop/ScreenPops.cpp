/*
 * Binds the library symbols of these popups and of the clips inside them to their classes in one
 * pass. createPop() binds its own symbol again, so a popup made through it does not depend on this
 * call, while clips placed by a scene do.
 */
#include "pop/ScreenPops.h"

#include "mc/common/CookingMC.h"
#include "mc/pop/BaseSoundSlider.h"
#include "pop/EndingPop.h"
#include "pop/LineAtPop.h"
#include "pop/MenuPop.h"
#include "pop/NewMenuPop.h"
#include "pop/NewYearDirectionPop.h"
#include "pop/ReviewPop.h"
#include "pop/SharePop.h"

namespace game {

void registerScreenPopClasses() {
    auto& lib = rt::Library::instance();
    lib.registerClass<LineAtPop>(LineAtPop::SYMBOL);
    lib.registerClass<SharePop>(SharePop::SYMBOL);
    lib.registerClass<ReviewPop>(ReviewPop::SYMBOL);
    lib.registerClass<MenuPop>(MenuPop::SYMBOL);
    // The sliders are bound by literal names, which must match the library's symbols exactly.
    lib.registerClass<SoundBgmSlider>("SoundBgmSlider");
    lib.registerClass<SoundSeSlider>("SoundSeSlider");
    CookingMC::registerClass();  // the dish on the new-menu card
    lib.registerClass<NewMenuPop>(NewMenuPop::SYMBOL);
    lib.registerClass<NewYearDirectionPop>(NewYearDirectionPop::SYMBOL);
    lib.registerClass<EndingPop>(EndingPop::SYMBOL);
    lib.registerClass<EndingReviewPop>(EndingReviewPop::SYMBOL);
}

}  // namespace game
