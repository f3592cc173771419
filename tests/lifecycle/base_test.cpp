// The service base: log lines and the debug switch, the lifecycle hooks, and store access.
#include "lifecycle_fixture.h"
#include "system/BaseClass.h"

using namespace lifetest;

namespace {
class Service : public game::BaseClass {
  public:
    explicit Service(bool debug = false) : BaseClass("MyService", debug) {}
    // Writes one line per level, so the captured list shows exactly which levels got through.
    void work() {
        logDebug("work() @ debug");
        logInfo("work() @ info");
        logWarning("work() @ warning");
        logError("work() @ error");
    }
};
}  // namespace

TEST(ServiceBase, LogLinesCarryTheSourceAndDebugLinesNeedTheSwitch) {
    rt::log::setCapture(true);
    // The captured lines are shared by the whole process, so lines from earlier tests are dropped
    // before comparing the full list.
    rt::log::clearCaptured();
    Service s;
    s.work();
    s.setDebugLogEnabled();
    s.work();
    // The switch is off again before onDeactivate, and the list expects no line from that hook.
    // The total is 3 lines without debug, 4 with it and 1 from the static call, which names its
    // own source.
    s.setDebugLogDisabled();
    s.onDeactivate();
    game::BaseClass::logInfo("Main", "exitCallback() @ アプリ終了。");
    EXPECT_EQ(rt::log::captured(), (std::vector<std::string>{
                                       "MyService: work() @ info",
                                       "MyService: work() @ warning",
                                       "MyService: work() @ error",
                                       "MyService: work() @ debug",
                                       "MyService: work() @ info",
                                       "MyService: work() @ warning",
                                       "MyService: work() @ error",
                                       "Main: exitCallback() @ アプリ終了。",
                                   }));
    EXPECT_FALSE(s.getIsActive());
    s.onActivate();
    EXPECT_TRUE(s.getIsActive());
    EXPECT_TRUE(s.getIsSupportedPlatform());
}

TEST(ServiceBase, AServiceMadeBeforeTheRootObjectHasNone) {
    // An earlier test may have left a root object behind; it has to be gone before the first
    // service is built.
    game::Main::releaseInstance();
    Service early;
    EXPECT_EQ(early.getMain(), nullptr);
    Life life;
    Service late;
    EXPECT_EQ(late.getMain(), life.main);
    // exit() drops only the service's link to the root object; life still owns that object.
    late.exit();
    EXPECT_EQ(late.getMain(), nullptr);
}

TEST(ServiceBase, StoreAccess) {
    Life life;
    auto& so = *life.main->so;
    // A stored null counts as absent and yields the default, while a stored 0 or false is a real
    // value and comes back as "0" or "false". A plain truth test in the lookup would lose those.
    so.data["nullKey"] = game::StoreValue::null();
    so.data["zero"] = 0;
    so.data["no"] = false;
    so.data["empty"] = "";
    struct Case {
        const char* key;
        std::string answer;
    };
    for (const Case& c :
         {Case{"absent", "dflt"}, Case{"nullKey", "dflt"}, Case{"zero", "0"}, Case{"no", "false"}, Case{"empty", ""}})
        EXPECT_EQ(game::BaseClass::getFromDB(c.key, "dflt").toText(), c.answer) << c.key;

    // Without the third argument the value is readable at once but not flushed, so lastValue still
    // has nothing for it. The flush requested for otherKey writes the whole store, and someKey
    // goes out with it.
    game::BaseClass::setForDB("someKey", 5);
    EXPECT_EQ(game::BaseClass::getFromDB("someKey", 0).toInt(), 5);
    EXPECT_TRUE(so.lastValue("someKey").isUndefined()) << "in memory only";
    game::BaseClass::setForDB("otherKey", "x", true);
    EXPECT_EQ(so.lastValue("someKey").toInt(), 5) << "the next flush by anyone writes it";
    EXPECT_EQ(so.lastValue("otherKey").toText(), "x");
    game::BaseClass::setForDB("third", 3);
    game::BaseClass::flushDB();
    EXPECT_EQ(so.lastValue("third").toInt(), 3);
}
