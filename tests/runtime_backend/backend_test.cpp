// Backends: the headless frame shown whole and its screenshot, and window events mapped to player input.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "rt/backend.h"
#include "rt/bitmap.h"
#include "rt/display.h"
#include "rt/graphics.h"
#include "rt/platform.h"
#include "rt/render.h"
#include "rt/stage.h"
#include "rt/text.h"

using namespace rt;

namespace {

// A window backend of w x h device pixels showing the (reset) player's 640 x 1120 stage; null when there is no
// video device.
std::unique_ptr<Backend> windowOnPlayerStage(Player& p, int w, int h, std::string& why,
                                             Backend::WindowDrawing drawing = Backend::WindowDrawing::Auto) {
    p.reset();
    Backend::Options o;
    o.width = w;
    o.height = h;
    o.drawing = drawing;
    std::unique_ptr<Backend> be;
    try {
        be = Backend::create(o);
    } catch (const std::exception& e) {
        why = e.what();
        return nullptr;
    }
    Stage& st = p.stage();
    st.stageWidth = 640;
    st.stageHeight = 1120;
    st.fullScreenWidth = be->width();
    st.fullScreenHeight = be->height();
    if (drawing == Backend::WindowDrawing::Software) { EXPECT_TRUE(be->drawsInSoftware()); }
    return be;
}

// The window tests run with both ways a window draws: the accelerated renderer into a canvas texture, and SDL's
// software renderer into the window's own surface.
class WindowBackend : public ::testing::TestWithParam<Backend::WindowDrawing> {};

// Draws a frame (only where it changed, when the window can), then the same frame whole after an expose: the
// number of pixels in which the two differ, and drawn in software those in which the window's own surface differs
// from the first (-1 when a frame was not drawn).
long partlyAgainstWhole(Backend& be, Player& p, Stage& st) {
    if (!be.renderFrame(st)) return -1;
    auto part = be.lastFrame();
    if (!part) return -1;
    long differ = 0;
    if (be.drawsInSoftware()) {
        // Only the changed areas were copied to the window's own surface: it shows the whole frame too.
        SDL_Surface* shown = nullptr;
        for (Uint32 id = 1; id < 1000 && !shown; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) shown = SDL_GetWindowSurface(w);
        if (!shown || shown->w != part->width() || shown->h != part->height()) return -1;
        for (int y = 0; y < shown->h; ++y)
            for (int x = 0; x < shown->w; ++x) {
                Uint8 r, g, b;
                SDL_GetRGB(
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch)[x],
                    shown->format, &r, &g, &b);
                differ += (0xFF000000u | Uint32(r) << 16 | Uint32(g) << 8 | b) != part->getPixel32(x, y);
            }
    }
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;  // the next frame is drawn whole
    SDL_PushEvent(&e);
    be.pollEvents(p);
    if (!be.renderFrame(st)) return -1;
    auto whole = be.lastFrame();
    if (!whole) return -1;
    for (size_t i = 0; i < part->pixels().size(); ++i) differ += part->pixels()[i] != whole->pixels()[i];
    return differ;
}

std::string drawingName(const ::testing::TestParamInfo<Backend::WindowDrawing>& i) {
    return i.param == Backend::WindowDrawing::Software ? "Software" : "Accelerated";
}

TEST(Backend, HeadlessFrameShowsTheStageWholeAndIsSavedAsPng) {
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
    auto fill = std::make_shared<Bitmap>(std::make_shared<BitmapData>(150, 200, false, 0xFFFF0000));
    fill->x = -50;  // reaches past the stage's left edge: shown whole, the screen shows that part too
    stage->addChild(fill);
    be->renderFrame(*stage);
    auto f = be->lastFrame();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getPixel32(10, 100), 0xFFFF0000u);
    EXPECT_EQ(f->getPixel32(50, 100), 0xFFFF0000u);
    EXPECT_EQ(f->getPixel32(149, 100), 0xFFFF0000u);
    EXPECT_EQ(f->getPixel32(150, 100), 0xFFFFFFFFu);  // nothing drawn there: the stage colour
    auto file = std::filesystem::temp_directory_path() / ("render_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(be->screenshot(file.string()));
    auto back = BitmapData::loadPNG(file.string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPixel32(100, 100), 0xFFFF0000u);
    std::filesystem::remove(file);
}

TEST_P(WindowBackend, WindowEventsBecomePlayerInput) {
    Player& p = Player::instance();
    std::string why;
    auto be = windowOnPlayerStage(p, 320, 560, why, GetParam());
    if (!be) GTEST_SKIP() << "no video device: " << why;
    Stage& st = p.stage();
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

// A window frame whose draws are those of the last presented frame is skipped; any change to what is drawn, and
// an exposure of the window, draws again. Headless frames are always drawn.
TEST_P(WindowBackend, AStillWindowFrameIsNotDrawnAgain) {
    Player& p = Player::instance();
    std::string why;
    auto be = windowOnPlayerStage(p, 160, 280, why, GetParam());
    if (!be) GTEST_SKIP() << "no video device: " << why;
    Stage& st = p.stage();
    auto data = std::make_shared<BitmapData>(20, 20, true, 0xFF00FF00);
    auto box = std::make_shared<Sprite>();
    auto bmp = std::make_shared<Bitmap>(data);
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0x3366CC);
    shape->graphics().drawCircle(10, 10, 10);
    auto text = std::make_shared<TextField>();
    text->setText("いらっしゃいませ");
    box->addChild(bmp);
    box->addChild(shape);
    box->addChild(text);
    st.addChild(box);
    EXPECT_TRUE(be->renderFrame(st)) << "the first frame";
    EXPECT_FALSE(be->renderFrame(st)) << "nothing changed";
    EXPECT_FALSE(be->renderFrame(st));
    auto extra = std::make_shared<Sprite>();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved", [&] { box->x += 0.25; }},
        {"scaled", [&] { shape->scaleX = 1.5; }},
        {"rotated", [&] { bmp->rotation = 10; }},
        {"faded", [&] { box->setAlpha(0.5); }},
        {"tinted",
         [&] {
             ColorTransform ct;
             ct.redOffset = 40;
             bmp->setColorTransform(ct);
         }},
        {"hidden", [&] { shape->visible = false; }},
        {"shown", [&] { shape->visible = true; }},
        {"pixels", [&] { data->setPixel32(3, 3, 0xFFFF0000); }},
        {"bitmap swapped", [&] { bmp->setBitmapData(std::make_shared<BitmapData>(20, 20, true, 0xFF00FF00)); }},
        {"graphics", [&] { shape->graphics().drawRect(0, 0, 4, 4); }},
        {"text", [&] { text->setText("ブレンド"); }},
        {"masked", [&] { box->setMask(shape); }},
        {"unmasked", [&] { box->setMask(nullptr); }},
        {"reordered", [&] { box->addChildAt(text, 0); }},
        {"removed", [&] { box->removeChild(bmp); }},
        {"added", [&] { box->addChild(bmp); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(be->renderFrame(st)) << what;
        // A shape that stops moving is drawn once more, from its exact raster; then the frame is still.
        int more = 0;
        while (more < 3 && be->renderFrame(st)) ++more;
        EXPECT_LE(more, 1) << what << ", then still";
    }
    extra->graphics().beginFill(0);
    box->addChild(extra);  // an empty sprite draws nothing: the frame is the same
    EXPECT_FALSE(be->renderFrame(st));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    be->pollEvents(p);
    EXPECT_TRUE(be->renderFrame(st)) << "exposed";
    EXPECT_FALSE(be->renderFrame(st));
    auto frame = be->lastFrame();
    ASSERT_TRUE(frame) << "a screenshot of a skipped frame is still there";
    st.removeChildren();
    be.reset();
    p.reset();

    Backend::Options o;
    o.headless = true;
    auto hb = Backend::create(o);
    auto stage = std::make_shared<Stage>();
    EXPECT_TRUE(hb->renderFrame(*stage));
    EXPECT_TRUE(hb->renderFrame(*stage)) << "headless frames are always drawn";
}

// A frame that changed in a small area is drawn again only there: the window then shows exactly what drawing
// the whole frame gives.
TEST_P(WindowBackend, APartlyChangedFrameIsTheWholeFrame) {
    Player& p = Player::instance();
    std::string why;
    auto be = windowOnPlayerStage(p, 320, 560, why, GetParam());
    if (!be) GTEST_SKIP() << "no video device: " << why;
    Stage& st = p.stage();
    auto back = std::make_shared<Bitmap>(std::make_shared<BitmapData>(640, 1120, false, 0xFFF5E6C8));
    st.addChild(back);
    std::vector<std::shared_ptr<DisplayObject>> objs;
    for (int i = 0; i < 24; ++i) {
        std::shared_ptr<DisplayObject> o;
        if (i % 3 == 0) {
            auto sh = std::make_shared<Shape>();
            sh->graphics().lineStyle(3, 0x6B4226);
            sh->graphics().beginFill(0x3366CC);
            sh->graphics().drawRoundRect(-30, -20, 60, 40, 12);
            o = sh;
        } else if (i % 3 == 1) {
            o = std::make_shared<Bitmap>(std::make_shared<BitmapData>(40, 40, true, 0xC0CC3366), true);
        } else {
            auto t = std::make_shared<TextField>();
            t->setText("ブレンド");
            o = t;
        }
        o->x = 60 + (i % 4) * 150;
        o->y = 80 + (i / 4) * 170;
        st.addChild(o);
        objs.push_back(o);
    }
    auto clipped = std::make_shared<Sprite>();  // a masked container, partly in the changed areas
    auto mask = std::make_shared<Shape>();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(200, 500, 120, 90);
    st.addChild(mask);
    clipped->setMask(mask);
    clipped->addChild(objs[9]);
    st.addChild(clipped);
    be->renderFrame(st);
    for (int f = 1; f <= 12; ++f) {
        // One or two objects change a frame: a bitmap moved by fractions, turned and scaled (shapes and text in
        // motion are drawn exactly once they stop, a different frame), anything faded, taken off and back.
        DisplayObject& o = *objs[size_t(f * 3 + 1) % objs.size()];
        o.x += 3.3;
        o.rotation = f * 9.0;
        o.scaleX = 1 + f * 0.05;
        objs[size_t(f) % objs.size()]->setAlpha(1 - f * 0.06);
        if (f == 6) st.removeChild(objs[2]);
        if (f == 9) st.addChildAt(objs[2], 3);
        EXPECT_EQ(partlyAgainstWhole(*be, p, st), 0) << "frame " << f;
    }
    st.removeChildren();
    be.reset();
    p.reset();
}

// With no budget for cached rasters, shapes and text taken off for a frame lose theirs and are rasterised again
// when they come back: the window draws them again where they are, whatever it drew there before.
TEST_P(WindowBackend, RastersLetGoAndMadeAgainAreDrawnWhereTheyChanged) {
    Player& p = Player::instance();
    std::string why;
    auto be = windowOnPlayerStage(p, 320, 560, why, GetParam());
    if (!be) GTEST_SKIP() << "no video device: " << why;
    Settings::instance().set("render.rasterBudgetMB", "0");
    Stage& st = p.stage();
    st.addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(640, 1120, false, 0xFFF5E6C8)));
    std::vector<std::shared_ptr<DisplayObject>> objs;
    for (int i = 0; i < 8; ++i) {
        std::shared_ptr<DisplayObject> o;
        if (i % 2 == 0) {
            auto sh = std::make_shared<Shape>();
            sh->graphics().beginFill(0x3366CC, 0.7);
            sh->graphics().drawCircle(0, 0, 40 + i * 5);
            o = sh;
        } else {
            auto t = std::make_shared<TextField>();
            t->setText("ブレンド " + std::to_string(i));
            o = t;
        }
        o->x = 80 + (i % 3) * 190;
        o->y = 100 + (i / 3) * 300;
        st.addChild(o);
        objs.push_back(o);
    }
    be->renderFrame(st);
    const RenderStats before = renderStats();
    for (int f = 1; f <= 6; ++f) {
        for (size_t i = 0; i < objs.size(); ++i) objs[i]->visible = (i + size_t(f)) % 3 != 0;
        EXPECT_EQ(partlyAgainstWhole(*be, p, st), 0) << "frame " << f;
    }
    const RenderStats after = renderStats();
    EXPECT_GT(after.shapeRasters - before.shapeRasters, 0u) << "shapes were rasterised again";
    EXPECT_GT(after.textRasters - before.textRasters, 0u) << "text was composed again";
    Settings::instance().set("render.rasterBudgetMB", std::to_string(kDefaultRasterBudgetMB));
    st.removeChildren();
    be.reset();
    p.reset();
}

INSTANTIATE_TEST_SUITE_P(Drawing, WindowBackend,
                         ::testing::Values(Backend::WindowDrawing::Accelerated, Backend::WindowDrawing::Software),
                         drawingName);

}  // namespace
