// Backends: the headless frame with its letterbox and screenshot, and window events mapped to player input.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "rt/backend.h"
#include "rt/bitmap.h"
#include "rt/display.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/text.h"

using namespace rt;

namespace {

TEST(Backend, HeadlessFrameIsLetterboxedAndSavedAsPng) {
    Backend::Options o;
    o.headless = true;
    o.width = 200;
    o.height = 200;
    auto be = Backend::create(o);
    ASSERT_TRUE(be->isHeadless());
    EXPECT_EQ(be->lastFrame(), nullptr) << "no frame yet";
    auto stage = std::make_shared<Stage>();
    stage->stageWidth = 100;
    stage->stageHeight = 200;
    stage->fullScreenWidth = 200;
    stage->fullScreenHeight = 200;
    auto fill = std::make_shared<Bitmap>(std::make_shared<BitmapData>(300, 200, false, 0xFFFF0000));
    fill->x = -100;  // wider than the stage: the part outside must not reach the letterbox
    stage->addChild(fill);
    be->renderFrame(*stage);
    auto f = be->lastFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getPixel32(10, 100), 0xFF000000u);
    EXPECT_EQ(f->getPixel32(50, 100), 0xFFFF0000u);
    EXPECT_EQ(f->getPixel32(149, 100), 0xFFFF0000u);
    EXPECT_EQ(f->getPixel32(150, 100), 0xFF000000u);
    auto file = std::filesystem::temp_directory_path() / ("render_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(be->screenshot(file.string()));
    auto back = BitmapData::loadPNG(file.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPixel32(100, 100), 0xFFFF0000u);
    std::filesystem::remove(file);
}

TEST(Backend, WindowEventsBecomePlayerInput) {
    Player& p = Player::instance();
    p.reset();
    Backend::Options o;
    o.width = 320;
    o.height = 560;
    std::unique_ptr<Backend> be;
    try {
        be = Backend::create(o);
    } catch (const std::exception& e) { GTEST_SKIP() << "no video device: " << e.what(); }
    Stage& st = p.stage();
    st.stageWidth = 640;
    st.stageHeight = 1120;
    st.fullScreenWidth = be->width();
    st.fullScreenHeight = be->height();
    be->renderFrame(st);
    auto frame = be->lastFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), be->width());

    std::vector<uint32_t> keys;
    int deactivates = 0, downs = 0;
    double downX = -1, downY = -1;
    st.addEventListener(Ev::KEY_DOWN, [&](Event& e) {
        keys.push_back(e.keyCode);
        e.preventDefault();  // keep the app running
    });
    st.addEventListener(Ev::DEACTIVATE, [&](Event&) { ++deactivates; });
    st.addEventListener(Ev::MOUSE_DOWN, [&](Event& e) {
        ++downs;
        downX = e.stageX;
        downY = e.stageY;
    });
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    push(e);
    e.key.keysym.sym = SDLK_AC_BACK;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = be->width() / 2;
    e.button.y = be->height() / 4;
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(e);
    be->pollEvents(p);
    p.tick();
    EXPECT_EQ(keys, (std::vector<uint32_t>{Keyboard::BACK, Keyboard::BACK}));
    EXPECT_EQ(deactivates, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_NEAR(downX, 320, 2);
    EXPECT_NEAR(downY, 280, 2);
    EXPECT_FALSE(p.exitRequested());

    // Ctrl+V pastes the clipboard into the focused input field; the key itself is not passed on.
    auto field = std::make_shared<TextField>();
    field->setType(TextFieldType::Input);
    st.addChild(field);
    st.focus = field;
    sys::setClipboard("コード12");
    keys.clear();
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_v;
    e.key.keysym.mod = KMOD_LCTRL;
    push(e);
    e.type = SDL_KEYUP;
    push(e);
    be->pollEvents(p);
    p.tick();
    EXPECT_EQ(field->text(), "コード12");
    EXPECT_TRUE(keys.empty());

    e = {};
    e.type = SDL_QUIT;
    push(e);
    be->pollEvents(p);
    p.tick();
    EXPECT_TRUE(p.exitRequested());
    be.reset();
    p.reset();
}

}  // namespace
