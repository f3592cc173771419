#pragma once
// The café floor on a real start-up (the shipped data and library, with the art the build draws), a saved
// state written into the store and loaded, and a floor made from its symbol.
#include "../cafe/cafe_fixture.h"
#include "lib/Pro.h"
#include "mc/common/CookingMC.h"
#include "mc/store/GuestAreaMC.h"
#include "mc/store/GuestSeatMC.h"
#include "mc/store/GuestWalkMC.h"
#include "mc/store/KitchenBarMC.h"
#include "mc/store/MasterMC.h"
#include "mc/store/OrderBalloonMC.h"

namespace floortest {

class FloorTest : public cafetest::CafeTest {
  protected:
    void SetUp() override {
        CafeTest::SetUp();
        static bool art = false;
        if (!art) {
            // The art's library names its pictures under the build's generated folder.
            std::string tmp = rt::sys::generatedDir();
            rt::sys::setGeneratedDir(std::string(CAFE_BINARY_DIR) + "/generated");
            rt::Library::instance().loadFolder(std::string(CAFE_BINARY_DIR) + "/generated/library");
            rt::sys::setGeneratedDir(tmp);
            art = true;
        }
        launch();
        game::GuestAreaMC::registerClasses();
    }
    void TearDown() override {
        if (floor) floor->remove();
        floor.reset();
        CafeTest::TearDown();
    }
    // The saved state in place of the running one (as a later run would load it).
    void load(const playtest::Saved& s) {
        write(data(), s);
        sdm().createSaveData();
    }
    // A floor on the stage, laid out for the loaded year.
    void makeFloor() {
        floor = rt::Library::instance().createAs<game::GuestAreaMC>(game::GuestAreaMC::SYMBOL);
        ASSERT_TRUE(floor);
        rt::Player::instance().stage().addChild(floor);
    }
    // Seats the guests of the save in their clips (as the scene's start does).
    void restore() {
        floor->changeStoreLayout();
        floor->guestSeatingRestoration();
    }
    // The stage point at the centre of a seat's hit area.
    rt::Point seatPoint(int seat) {
        auto b = floor->seatHitArea(seat)->getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    static playtest::Saved year(int y, std::map<int, playtest::Seat> seats = {}) {
        playtest::Saved s;
        s.yearLevel = y - 1982;
        s.seats = std::move(seats);
        s.released = {1, 2, 3, 4, 5, 6};
        return s;
    }
    std::shared_ptr<game::GuestAreaMC> floor;
};

// A mob and a key person as the store holds them: guest, period, order, eaten, sitting state (3 seated).
inline playtest::Seat mob(int order, int eaten = 0, int guest = 1001) { return {guest, guest, order, eaten, 3}; }
inline playtest::Seat walking(int order) { return {1002, 1002, order, 0, 1}; }
inline playtest::Seat keyPerson(int order, int person = 2, int period = 1982) { return {person, period, order, 0, 3}; }

}  // namespace floortest
