// Native-extension contexts: which ids are served, calls and their argument checks, status events queued
// for the next tick or delivered at once, nothing after dispose; the native view layer in device pixels and
// drawing while the stage is suspended.
#include <gtest/gtest.h>

#include "rt/display.h"
#include "rt/extension.h"
#include "rt/platform.h"
#include "rt/simmax.h"
#include "rt/stage.h"
#include "rt/time.h"

using namespace rt;

namespace {
// Opens native-extension contexts and checks their calls, their status events and the layer that
// holds native views. Each test starts from a reset player, a virtual clock and a reset simmax,
// and moves time on itself with Player::tick(). On the default device profile the ad extension is
// not served, so tests that need it call phone() before createContext. The sink of a context's
// native side stands for events arriving from the SDK.
struct ExtensionTest : ::testing::Test {
    void SetUp() override {
        Player::instance().reset();
        clock::setVirtual(true);
        simmax::resetForTests();
    }
    void TearDown() override {
        // phone() changes a profile shared by the whole process and SetUp does not restore it, so
        // without this the next test would still run as a phone.
        DeviceProfile::current() = DeviceProfile{};
        simmax::resetForTests();
        Player::instance().reset();
    }
    static void phone() { DeviceProfile::current().platform = "android"; }
};
}  // namespace

TEST_F(ExtensionTest, OnlyTheIdsSomethingServesGetAContext) {
    // Has to come before phone(): the same id is served a few lines further down.
    EXPECT_THROW(ExtensionContext::createContext("jp.kestrelbay.Max"), std::runtime_error) << "desktop: no ad SDK";
    EXPECT_THROW(ExtensionContext::createContext("no.such.extension"), std::runtime_error);
    phone();
    EXPECT_TRUE(hasNativeExtension("jp.kestrelbay.Max"));
    auto ctx = ExtensionContext::createContext("jp.kestrelbay.Max");
    EXPECT_EQ(ctx->extensionId(), "jp.kestrelbay.Max");
    // A wrong call throws invalid_argument, while an id that nothing serves throws runtime_error
    // when the context is created.
    EXPECT_THROW(ctx->call("KBYMaxNoSuchFunction"), std::invalid_argument);
    // Written as std::string because a bare literal is a pointer, which C++ can convert to bool.
    EXPECT_THROW(ctx->call("KBYMaxInitializeSdk", std::string("yes")), std::invalid_argument) << "a Boolean is due";
    EXPECT_THROW(ctx->call("KBYMaxUpdateMRecPosition", std::string("u"), 0.5, 1.5, 2), std::invalid_argument)
        << "the centre is in whole pixels";
    // The rejected initialise call above had no effect.
    EXPECT_FALSE(extBool(ctx->call("KBYMaxIsInitializedSdk")));
}

TEST_F(ExtensionTest, StatusEventsAreQueuedOrDeliveredAtOnceAndStopAtDispose) {
    phone();
    auto ctx = ExtensionContext::createContext("jp.kestrelbay.Max");
    std::vector<std::string> got;
    ctx->addEventListener(StatusEvent::STATUS, [&got](Event& e) {
        auto& s = static_cast<StatusEvent&>(e);
        got.push_back(s.code + "|" + s.level);
    });
    ctx->native()->sink.send("didLoad", "AdUnitID:a");
    // By default send() only queues; the listener runs in the next tick.
    EXPECT_TRUE(got.empty());
    Player::instance().stage().setFrameRate(0);  // also while suspended
    Player::instance().tick();
    EXPECT_EQ(got, std::vector<std::string>{"didLoad|AdUnitID:a"});
    ctx->native()->sink.synchronous = true;
    ctx->native()->sink.send("didHide", "AdUnitID:b");
    // Delivered inside send(), with no tick in between.
    EXPECT_EQ(got.size(), 2u);
    ctx->native()->sink.synchronous = false;
    // Taken before dispose so that events can still be sent to the sink afterwards.
    auto native = ctx->native();
    native->sink.send("didClick", "AdUnitID:c");
    ctx->dispose();
    // Event c was queued before dispose and d is sent after it. Each gets a tick of its own in
    // which it would have been delivered, and the count stays at 2.
    Player::instance().tick();
    native->sink.send("didClick", "AdUnitID:d");
    Player::instance().tick();
    EXPECT_EQ(got.size(), 2u) << "nothing after dispose, not even what was queued";
    // After dispose a call does not throw but returns an empty value, where a live context
    // returned a Boolean.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(ctx->call("KBYMaxIsInitializedSdk")));
}

TEST_F(ExtensionTest, TheNativeViewLayerIsInDevicePixelsAndDrawnWhileSuspended) {
    auto& stage = Player::instance().stage();
    stage.fullScreenWidth = 1080;
    stage.fullScreenHeight = 2340;
    auto layer = nativeViewLayer();
    auto view = std::make_shared<Sprite>();
    view->x = 540;
    view->y = 2340;
    layer->addChild(view);
    // The view's position is taken to stage coordinates and on to device pixels. It comes out as
    // the same 540, 2340, so the layer's own transform cancels the scaling and offset of the
    // stage.
    const Point onDevice = stage.stageToDevice().apply(view->localToGlobal({0, 0}));
    EXPECT_NEAR(onDevice.x, 540, 1e-9);
    EXPECT_NEAR(onDevice.y, 2340, 1e-9);
    // Added last, this sprite lies above the layer until raiseNativeViewLayer() puts the layer
    // back on top.
    stage.addChild(std::make_shared<Sprite>());
    raiseNativeViewLayer();
    EXPECT_EQ(stage.getChildIndex(layer), stage.numChildren() - 1);

    int draws = 0;
    Player::instance().renderHook = [&draws] { ++draws; };
    // A frame rate of 0 suspends the stage, so the draw counted in the next tick is due to the
    // view on the layer.
    stage.setFrameRate(0);
    Player::instance().tick();
    EXPECT_EQ(draws, 1) << "a view on the layer is drawn while the stage is suspended";
    // The plain sprite is still on the stage, so it is the layer becoming empty that stops the
    // drawing.
    layer->removeChild(view);
    Player::instance().tick();
    EXPECT_EQ(draws, 1) << "an empty layer waits like the stage";
}
