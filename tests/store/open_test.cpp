// Opening the store: free space, the master file, the one automatic restore, the restore button, the
// backup copy, and where a page goes.
#include <sqlite3.h>

#include "StoreFixture.h"
#include "rt/bitmap.h"
#include "rt/stage.h"

using namespace game;
using storetest::readRows;

namespace {

// Fixture for the opening tests. Its helper leaves a damaged user database beside an intact backup
// that holds saved = 42, with no store open, so the next open() has to deal with the damage.
class Open : public storetest::StoreTest {
  protected:
    // A save on disk with a backup of it, then the user database damaged; the backup's and the user
    // database's times as given.
    void damagedSaveWithBackup(int64_t userTime, int64_t backupTime) {
        auto so = open();
        so->data["saved"] = 42;
        so->flush();
        ASSERT_TRUE(so->backupEXE());
        // The store lets go of its connections before the file under them is overwritten.
        MySqlLite::resetForTests();
        storetest::writeGarbage(userPath());
        storetest::setMtime(backupPath(), backupTime);
        // The times are set last, because writing a file also changes its time. Their order
        // decides what the next open does: equal times allow the automatic restore, a newer user
        // database does not.
        storetest::setMtime(userPath(), userTime);
    }
};

// The first two steps of advice, shared by the save data page and the master data page. The third
// step, about the backup, is added only where there is a backup to offer.
const std::string STEPS12 =
    "<br> 【手順その１】<br>アプリを再起動してください。<br>"
    "<br> "
    "【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>"
    "端末の電源を再起動し、アプリを起動してください。<br>";

}  // namespace

TEST_F(Open, FreeSpaceBelowFiftyMillionBytesShowsTheLowSpacePage) {
    struct Case {
        int64_t free;
        bool page;
    };
    // The two values sit on either side of the limit: exactly 50,000,000 bytes is still enough.
    for (Case c : {Case{49'999'999, true}, Case{50'000'000, false}}) {
        SCOPED_TRACE(c.free);
        MySqlLite::resetForTests();
        // With the file gone, its presence after open() tells whether this round created it.
        std::filesystem::remove(userPath());
        rt::files::setFreeSpaceOverride(c.free);
        auto so = open();
        EXPECT_EQ(so->sql().page().shown(), c.page);
        EXPECT_EQ(rt::files::exists(userPath()), !c.page);
        if (c.page) {
            EXPECT_EQ(so->sql().page().message(),
                      "空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：49,999,999 byte");
            so->data["k"] = 1;
            so->flush();
            // A store that shows a page ignores the flush as well, so no database appears later on
            // either.
            EXPECT_FALSE(rt::files::exists(userPath()));
        }
    }
}

TEST_F(Open, TheMasterFileMustExistExceptOnWindows) {
    struct Case {
        const char* profile;
        bool master;
        bool page;
    };
    // The same missing master file gives a page on ios and android but not on windows, where the
    // store works with or without it.
    for (Case c : {Case{"ios", false, true}, Case{"android", false, true}, Case{"ios", true, false},
                   Case{"windows", false, false}, Case{"windows", true, false}}) {
        SCOPED_TRACE(std::string(c.profile) + (c.master ? " with master" : " without master"));
        MySqlLite::resetForTests();
        std::filesystem::remove(userPath());
        // Both files are removed so that neither a master nor a save from the previous round can
        // decide this one.
        std::filesystem::remove(masterPath());
        if (c.master) storetest::makeDatabase(masterPath());
        setProfile(c.profile);
        auto so = open();
        EXPECT_EQ(so->sql().page().shown(), c.page);
        if (c.page) {
            EXPECT_EQ(so->sql().page().message(), "マスターデータが存在しません");
            EXPECT_FALSE(rt::files::exists(userPath()));  // no connection opened
        } else {
            so->data["k"] = 1;
            so->flush();
            EXPECT_EQ(readRows(userPath()).size(), 1u);
        }
    }
}

TEST_F(Open, ADamagedSaveIsRestoredOnceWhenTheBackupIsAtLeastAsNew) {
    // Equal times are the limit case: the backup need not be newer than the save to be used.
    damagedSaveWithBackup(1'600'000'000, 1'600'000'000);
    auto so = open();
    EXPECT_FALSE(so->sql().page().shown());
    EXPECT_EQ(so->sql().autoRekabari, 1);
    EXPECT_EQ(so->data["saved"].toInt(), 42);
    // The restored file is the one the store now writes to.
    so->data["after"] = 1;
    so->flush();
    // Reading both keys after a restart shows that they are in the same file on disk: the restored
    // row and the one written after the restore.
    so = restart();
    EXPECT_EQ(so->data["after"].toInt(), 1);
    EXPECT_EQ(so->data["saved"].toInt(), 42);
}

TEST_F(Open, ADamagedSaveNewerThanItsBackupShowsTheSaveDataPageAndTheButtonRestoresOnce) {
    // The save is 100 seconds newer than the backup, so restoring would lose later data and the
    // choice is left to the player.
    damagedSaveWithBackup(1'600'000'100, 1'600'000'000);
    auto so = open();
    auto& page = so->sql().page();
    ASSERT_TRUE(page.shown());
    // The flag is 1 here just as after a successful restore, so it cannot be used to tell the two
    // apart.
    EXPECT_EQ(so->sql().autoRekabari, 1);
    std::time_t t = 1'600'000'000;
    std::tm tm{};
    localtime_r(&t, &tm);
    // The page gives the backup's file time in local time, without leading zeros. It is built here
    // from the same time zone, so the test holds on any machine.
    std::string date = std::to_string(tm.tm_year + 1900) + "年" + std::to_string(tm.tm_mon + 1) + "月" +
                       std::to_string(tm.tm_mday) + "日 " + std::to_string(tm.tm_hour) + "時" +
                       std::to_string(tm.tm_min) + "分" + std::to_string(tm.tm_sec) + "秒";
    // Both connections failed: code 1.
    EXPECT_EQ(
        page.message(),
        "<br> エラーコード：1\u3000\tセーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" +
            STEPS12 +
            "<br> "
            "【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>バックアップデータを使用します。<br>"
            "バックアップデータを使用するボタンを押してください。<br>バックアップは  【" +
            date +
            "】 までのデータになります。以降のデータは消失します。<br>"
            "<br>※ボタンを押した後は、<br>画面が切り替わるまでしばらくお待ちください。");
    ASSERT_TRUE(page.buttonVisible());
    EXPECT_EQ(page.buttonText(), "バックアップデータを使う");

    // A tap on the button.
    auto b = page.button()->getBounds(nullptr);
    // The middle of the button, from bounds taken with no target object, serves as the position of
    // both pointer events.
    double bx = b.x + b.width / 2, by = b.y + b.height / 2;
    auto& player = rt::Player::instance();
    rt::InputEvent down{rt::InputEvent::PointerDown, bx, by, 0, ""};
    rt::InputEvent up{rt::InputEvent::PointerUp, bx, by, 0, ""};
    player.queueInput(down);
    player.queueInput(up);
    // The queued events are handled within the tick, so the restore has finished and the message
    // has changed when it returns.
    player.tick();
    EXPECT_EQ(page.message(), "バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。");
    EXPECT_FALSE(page.buttonVisible());
    EXPECT_EQ(readRows(userPath())["saved"].first, "42");
    // The store stays inert until the restart.
    so->data["x"] = 1;
    so->flush();
    EXPECT_EQ(readRows(userPath()).count("x"), 0u);

    // A second press does nothing, even with the button back.
    storetest::writeGarbage(userPath());
    // Called directly, since the button is hidden by now. The file was damaged again just before,
    // so a second copy would show up as a sound database.
    so->sql()._backup();
    EXPECT_NE(storetest::integrity(userPath()), "ok");
}

TEST_F(Open, WithoutABackupThePageOffersNeitherDateNorButton) {
    // No store was opened before this, so there is no first backup either, and the message ends
    // after the second step.
    storetest::writeGarbage(userPath());
    auto so = open();
    auto& page = so->sql().page();
    ASSERT_TRUE(page.shown());
    EXPECT_FALSE(page.buttonVisible());
    EXPECT_EQ(page.message(),
              "<br> エラーコード：1\u3000\tセーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" +
                  STEPS12);
}

TEST_F(Open, ADamagedBackupEndsOnTheRestoreFailurePage) {
    damagedSaveWithBackup(1'600'000'000, 1'600'000'000);
    storetest::writeGarbage(backupPath());
    // Damaging the backup changed its time. Setting it equal to the save's again lets the
    // automatic restore run.
    storetest::setMtime(backupPath(), 1'600'000'000);
    auto so = open();  // the automatic restore copies the damaged backup and fails again
    auto& page = so->sql().page();
    // The button is offered because a backup file exists. That the file is damaged shows only
    // after the press.
    ASSERT_TRUE(page.buttonVisible());
    page.pressButton();
    EXPECT_EQ(page.message(), "バックアップデータから復旧できませんでした。");
    EXPECT_FALSE(page.buttonVisible());
}

TEST_F(Open, AMasterFailureTogetherWithADamagedSaveShowsTheMasterPageAndRestoresNothing) {
    damagedSaveWithBackup(1'600'000'000, 1'600'000'000);
    storetest::writeGarbage(masterPath());
    auto so = open();
    // The times would allow a restore, as in the tests above, but with the master data unreadable
    // it is not even attempted.
    EXPECT_EQ(so->sql().autoRekabari, 0);
    EXPECT_EQ(so->sql().page().message(),
              "<br> エラーコード：3\u3000マスターデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" +
                  STEPS12);
    EXPECT_FALSE(so->sql().page().buttonVisible());
    // The save is left as it was found, still damaged.
    EXPECT_NE(storetest::integrity(userPath()), "ok");
}

TEST_F(Open, TheBackupIsCopiedOnlyWhenStaleAndNeverInsideATransaction) {
    auto so = open();
    // The return value tells whether a copy was made, so false here is not a failure.
    EXPECT_FALSE(so->backupEXE());  // nothing written yet
    so->data["a"] = 1;
    so->flush();
    // A transaction is open on the write connection: no copy now, the next call tries again.
    ASSERT_EQ(sqlite3_exec(so->sql().writeHandle(), "BEGIN; INSERT INTO etc_data_suz VALUES('t','1','P');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(so->backupEXE());
    // The refused copy leaves the flag set. Were it cleared, the change would stay out of the
    // backup until some later write.
    EXPECT_EQ(so->sql().backUpupdFlg, 1);
    sqlite3_exec(so->sql().writeHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
    EXPECT_TRUE(so->backupEXE());
    EXPECT_FALSE(so->backupEXE());  // a second change of scene with no write copies nothing
    EXPECT_EQ(storetest::integrity(backupPath()), "ok");
    // The row "a" was committed before the transaction began, so it is in the copy regardless of
    // the rollback.
    EXPECT_EQ(readRows(backupPath())["a"].first, "1");
}

TEST_F(Open, PuttingTheBackupInPlaceClosesTheStoresConnectionsFirst) {
    auto so = open();
    so->data["a"] = 1;
    so->flush();
    so->backupEXE();
    so->data["a"] = 2;
    so->flush();
    // The backup holds a = 1 and the user database a = 2 at this point, so the value read
    // afterwards tells which file is in place.
    ASSERT_TRUE(so->sql().copyBackupOverUser());
    EXPECT_FALSE(so->sql().writeOpen());
    so->data["a"] = 3;
    so->flush();  // no connection writes into the replaced file
    EXPECT_EQ(readRows(userPath())["a"].first, "1");
    EXPECT_EQ(storetest::integrity(userPath()), "ok");
    so = restart();
    // Neither the 2 written before the copy nor the 3 set after it survives: the new store reads
    // what the backup held.
    EXPECT_EQ(so->data["a"].toInt(), 1);
}

TEST_F(Open, APageCoversTheDisplayAndStaysOnTop) {
    auto& stage = rt::Player::instance().stage();
    // One free byte is far below the limit, so open() is certain to show a page to examine.
    rt::files::setFreeSpaceOverride(1);
    auto so = open();
    auto layer = so->sql().page().layer();
    ASSERT_TRUE(layer);
    // Before the display size is known: the design stage at its origin, on the stage itself.
    EXPECT_EQ(layer->parentRaw(), &stage);
    EXPECT_EQ(layer->x, 0);
    EXPECT_EQ(layer->y, 0);
    auto back = std::dynamic_pointer_cast<rt::Bitmap>(layer->getChildAt(0));
    ASSERT_TRUE(back && back->bitmapData());
    EXPECT_EQ(back->bitmapData()->width(), 640);
    EXPECT_EQ(back->bitmapData()->height(), 1120);
    EXPECT_EQ(back->bitmapData()->getPixel(0, 0), 0xFAFAD2u);
    auto tf = so->sql().page().textField();
    EXPECT_EQ(tf->x, 50);
    EXPECT_EQ(tf->y, 50);
    // The text box follows the height of its text, with 20 to spare, so a longer message needs a
    // taller box.
    EXPECT_DOUBLE_EQ(tf->boxHeight(), tf->textHeight() + 20);

    // Something added later goes under the page by the next frame, unless the app is suspended.
    bool suspended = true;
    // Only the third member is given here, the question whether the app is suspended. It refers to
    // a local variable, so this host must be replaced before the test ends.
    StorageErrorPage::setHost({{}, {}, [&] { return suspended; }});
    auto cover = std::make_shared<rt::Sprite>();
    stage.addChild(cover);
    rt::Player::instance().tick();
    // While suspended, the tick leaves the order alone and the cover stays above the page.
    EXPECT_EQ(stage.getChildIndex(cover), stage.numChildren() - 1);
    suspended = false;
    rt::Player::instance().tick();
    EXPECT_EQ(stage.getChildIndex(layer), stage.numChildren() - 1);
    stage.removeChild(cover);

    // With the root object's display size: centred on the design stage, inside the root.
    auto rootObj = std::make_shared<rt::Sprite>();
    stage.addChild(rootObj);
    StorageErrorPage::setHost({rootObj, [] { return std::optional<rt::Point>(rt::Point{720, 1270}); }, {}});
    // Showing another page lays out the same layer again: it moves into the root object and its
    // background takes the display's size.
    so->sql().showWriteFailurePage();
    EXPECT_EQ(layer->parentRaw(), rootObj.get());
    // Half the difference between design stage and display: (640 - 720) / 2 = -40 and (1120 -
    // 1270) / 2 = -75.
    EXPECT_EQ(layer->x, -40);
    EXPECT_EQ(layer->y, -75);
    EXPECT_EQ(back->bitmapData()->width(), 720);
    EXPECT_EQ(back->bitmapData()->height(), 1270);
    // The host is static and would keep the root object and the display size for the tests that
    // follow.
    StorageErrorPage::setHost({});
    stage.removeChild(rootObj);
}

TEST_F(Open, WhatAKilledCopyOrImportLeftIsRemovedAtStart) {
    auto so = open();
    so->data["a"] = 1;
    so->flush();
    so->backupEXE();
    MySqlLite::resetForTests();
    // Temporary names end in two numbers after "tmp-", for the save as well as the backup. The
    // import's file and its journal have fixed names.
    const std::vector<std::string> leftovers = {"suzDB_BACKUP.db.tmp-4242-0", "suzDB_BACKUP.db.tmp-4242-17",
                                                "suzDB.db.tmp-77-3", "suzDB.dbtmp", "suzDB.dbtmp-journal"};
    // Near misses that must stay: an ending that is not two numbers, another database's temporary
    // file, and an unrelated file.
    const std::vector<std::string> kept = {"suzDB_BACKUP.db.tmp-notours", "other.db.tmp-1-2", "notes.txt"};
    for (const auto& name : leftovers) storetest::writeGarbage(storage + "/" + name);
    for (const auto& name : kept) storetest::writeGarbage(storage + "/" + name);
    so = open();
    EXPECT_FALSE(so->sql().page().shown());
    for (const auto& name : leftovers) EXPECT_FALSE(rt::files::exists(storage + "/" + name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(rt::files::exists(storage + "/" + name)) << name;
    EXPECT_EQ(so->data["a"].toInt(), 1);
    // The cleaning must not reach the save or the backup, whose names begin like those of the
    // leftovers.
    EXPECT_EQ(readRows(backupPath())["a"].first, "1");
}
