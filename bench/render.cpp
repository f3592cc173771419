// Drawing display trees with the runtime, against the same draws issued straight to SDL, both into a 640 x 1120
// offscreen surface with SDL's software renderer:
// - still: 400 objects (bitmaps, vector shapes, text, transforms, alpha, brightness) that do not change;
// - animated: 100, 400, 1,000 and 10,000 objects of the kinds the café uses (bitmaps, shapes, text, nested and
//   masked containers), half of them moving, scaling, rotating or fading every frame, a few texts changing every
//   frame; the plain SDL program draws the same cached textures with SDL_RenderCopyEx and the same modulation,
//   and renders its changing texts with SDL_ttf.
// - batched: the same animated scene against a plain SDL program written as the best ones are: every raster
//   packed once into one atlas texture, each frame's quads built by hand and sent as one SDL_RenderGeometry call
//   per clip (the changing texts, made with SDL_ttf, drawn between).
// The animated and batched pairs run also in a window (the accelerated renderer; under Xvfb in scripts/bench.sh),
// where the runtime batches its own draws; BM_WindowRuntimeAnimatedUnbatched is the runtime drawing one texture
// per image there, for comparison. Every benchmark is timed on the process's CPU time (the renderer's threads
// count) as well as on the wall clock.
// The goals: the runtime at most 1.3 times the direct cost at 400 objects, its cost per object not growing with
// the count, and in a window at most 1.2 times the batched program's cost.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rt/bitmap.h"
#include "rt/display.h"
#include "rt/graphics.h"
#include "rt/render.h"
#include "rt/text.h"
#include "bench_target.h"

using namespace rt;

namespace {

using benchtarget::H;
using benchtarget::Target;
using benchtarget::W;
using benchtarget::windowAvailable;

std::shared_ptr<BitmapData> picture(uint32_t seed) {
    auto bd = std::make_shared<BitmapData>(48, 48, true, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            int dx = x - 24, dy = y - 24;
            if (dx * dx + dy * dy < 23 * 23)
                bd->setPixel32(x, y,
                               0xFF000000u | ((seed * 2654435761u + uint32_t(x * 4) + uint32_t(y << 9)) & 0xFFFFFF));
        }
    return bd;
}

// 20 containers of 19 leaves each: 400 display objects.
std::shared_ptr<Sprite> buildTree() {
    auto root = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<BitmapData>> pics;
    for (uint32_t i = 0; i < 8; ++i) pics.push_back(picture(i + 1));
    int n = 0;
    for (int c = 0; c < 20; ++c) {
        auto box = std::make_shared<Sprite>();
        box->x = (c % 4) * 160 + 10;
        box->y = (c / 4) * 220 + 10;
        if (c % 5 == 1) box->setAlpha(0.8);
        root->addChild(box);
        for (int k = 0; k < 19; ++k, ++n) {
            std::shared_ptr<DisplayObject> leaf;
            if (k < 8) {
                auto b = std::make_shared<Bitmap>(pics[size_t(n) % pics.size()], k % 2 == 0);
                if (k == 3) b->scaleX = -1;    // mirrored
                if (k == 5) b->rotation = 30;  // rotated
                if (k == 6) b->scaleX = b->scaleY = 1.5;
                leaf = b;
            } else if (k < 16) {
                auto s = std::make_shared<Shape>();
                Graphics& g = s->graphics();
                g.lineStyle(2, 0x6B4226);
                g.beginFill(0xF5E6C8 - uint32_t(k) * 0x040404);
                if (k % 2)
                    g.drawRoundRect(0, 0, 60, 36, 14);
                else
                    g.drawCircle(18, 18, 18);
                g.endFill();
                if (k == 9) s->rotation = -20;
                leaf = s;
            } else {
                auto t = std::make_shared<TextField>();
                TextFormat f;
                f.size = 16;
                f.color = 0x402010;
                t->setDefaultTextFormat(f);
                t->setBoxSize(140, 24);
                t->setText(k == 16 ? "いらっしゃいませ" : k == 17 ? "ブレンド 350円" : "ナポリタン");
                leaf = t;
            }
            leaf->x += (k % 4) * 36;
            leaf->y += (k / 4) * 44;
            if (k == 2 || k == 12) leaf->setAlpha(0.5);
            if (k == 4) {  // a brightened (flashing) object
                ColorTransform ct;
                ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 0.6;
                ct.redOffset = ct.greenOffset = ct.blueOffset = 0.4 * 255;
                leaf->setColorTransform(ct);
            }
            box->addChild(leaf);
        }
    }
    return root;
}

// The same frame as textures and SDL calls prepared once: what a hand-written SDL program would issue.
struct DirectDraw {
    SDL_Texture* tex = nullptr;
    SDL_Texture* add = nullptr;  // additive silhouette pass for brightness offsets
    SDL_FRect dst{};
    double angle = 0;
    SDL_FPoint centre{};
    bool flip = false, ex = false;
    Uint8 mod = 255, alpha = 255, offset = 0;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
};

SDL_Texture* upload(SDL_Renderer* r, const BitmapData& b, bool silhouette = false) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, b.width(), b.height());
    std::vector<uint32_t> px = b.pixels();
    if (silhouette)
        for (auto& p : px) p = (p & 0xFF000000u) | 0xFFFFFFu;
    SDL_UpdateTexture(t, nullptr, px.data(), b.width() * 4);
    SDL_SetTextureBlendMode(t, silhouette ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    return t;
}

void collect(SDL_Renderer* r, const DisplayObject& o, const Matrix& m, double alpha, std::vector<DirectDraw>& out,
             std::vector<SDL_Texture*>& owned) {
    if (o.isContainer()) {
        for (auto& c : static_cast<const DisplayObjectContainer&>(o).children())
            collect(r, *c, m * c->localMatrix(), alpha * c->alpha(), out, owned);
        return;
    }
    DirectDraw d;
    const ColorTransform& ct = o.colorTransform();
    d.mod = Uint8(std::lround(ct.redMultiplier * 255));
    d.alpha = Uint8(std::lround(alpha * 255));
    d.offset = Uint8(std::lround(ct.redOffset));
    std::shared_ptr<BitmapData> img;
    Matrix place = m;
    if (auto b = dynamic_cast<const Bitmap*>(&o)) {
        img = b->bitmapData();
        d.mode = b->smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    } else if (dynamic_cast<const Shape*>(&o)) {
        // Vector content rasterised once under its transform, placed at whole pixels.
        Rectangle dev = m.applyRect(o.selfBounds());
        int x0 = int(std::floor(dev.x)) - 1, y0 = int(std::floor(dev.y)) - 1;
        int x1 = int(std::ceil(dev.right())) + 1, y1 = int(std::ceil(dev.bottom())) + 1;
        img = std::make_shared<BitmapData>(x1 - x0, y1 - y0, true, 0);
        img->draw(o, Matrix::translate(-x0, -y0) * m);  // draw() applies the given matrix, not o's own
        place = Matrix::translate(x0, y0);
    } else if (auto t = dynamic_cast<const TextField*>(&o)) {
        img = std::make_shared<BitmapData>(int(std::ceil(t->boxWidth())), int(std::ceil(t->boxHeight())), true, 0);
        img->draw(o);
        d.mode = SDL_ScaleModeLinear;
    }
    if (!img) return;
    d.tex = upload(r, *img);
    owned.push_back(d.tex);
    if (d.offset) {
        d.add = upload(r, *img, true);
        owned.push_back(d.add);
    }
    double sx = std::hypot(place.a, place.b), sy = (place.a * place.d - place.b * place.c) / sx;
    d.angle = std::atan2(place.b, place.a) * 180 / M_PI;
    if (std::abs(d.angle) < 1e-9) d.angle = 0;
    float h = float(img->height() * std::abs(sy));
    d.flip = sy < 0;
    d.ex = d.angle != 0 || d.flip;
    d.dst = {float(place.tx), float(place.ty - (d.flip ? h : 0)), float(img->width() * sx), h};
    d.centre = {0, d.flip ? h : 0};
    out.push_back(d);
}

void issue(SDL_Renderer* r, SDL_Texture* t, const DirectDraw& d) {
    SDL_SetTextureScaleMode(t, d.mode);
    if (d.ex)
        SDL_RenderCopyExF(r, t, nullptr, &d.dst, d.angle, &d.centre, d.flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    else
        SDL_RenderCopyF(r, t, nullptr, &d.dst);
}

void BM_RuntimeTree(benchmark::State& state) {
    Target tg;
    auto root = buildTree();
    tg.clear();
    renderTree(tg.r, *root, {});  // first frame uploads and rasterises
    SDL_RenderPresent(tg.r);
    for (auto _ : state) {
        tg.clear();
        renderTree(tg.r, *root, {});
        SDL_RenderPresent(tg.r);
    }
    state.counters["objects"] = 400;
}

void BM_DirectSDL(benchmark::State& state) {
    Target tg;
    auto root = buildTree();
    std::vector<DirectDraw> draws;
    std::vector<SDL_Texture*> owned;
    collect(tg.r, *root, {}, 1.0, draws, owned);
    for (auto _ : state) {
        tg.clear();
        for (const DirectDraw& d : draws) {
            SDL_SetTextureColorMod(d.tex, d.mod, d.mod, d.mod);
            SDL_SetTextureAlphaMod(d.tex, d.alpha);
            issue(tg.r, d.tex, d);
            if (d.add) {
                SDL_SetTextureColorMod(d.add, d.offset, d.offset, d.offset);
                SDL_SetTextureAlphaMod(d.add, d.alpha);
                issue(tg.r, d.add, d);
            }
        }
        SDL_RenderPresent(tg.r);
    }
    state.counters["draws"] = double(draws.size());
    for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
}

BENCHMARK(BM_DirectSDL)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RuntimeTree)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// ---- animated ----

// One object of the animated scene. Groups of 20: the group container, 16 leaves (7 bitmaps, 6 shapes, 3 texts)
// and a nested container with a bitmap and a shape that turns as a whole. Odd leaves animate; every fourth group
// is clipped by a rectangular mask; the last text of every eighth group is a counter that changes every frame.
enum class Kind { Group, Nested, Bitmap, Shape, Text };
enum class Anim { None, Move, Scale, Rotate, Fade };
struct Item {
    Kind kind;
    int parent = -1;  // index of the container in the scene
    double x = 0, y = 0;
    Anim anim = Anim::None;
    bool counter = false;
    int pic = 0;
    bool masked = false;  // groups: clipped to (0, 0, 150, 200)
};

std::vector<Item> animatedScene(int n) {
    std::vector<Item> items;
    for (int g = 0; g * 20 < n; ++g) {
        const int gi = int(items.size());
        Item grp{Kind::Group};
        grp.x = (g % 4) * 160 + 5 + (g / 20) % 7 * 3;
        grp.y = ((g / 4) % 5) * 220 + 5 + (g / 20) % 5 * 4;
        grp.masked = g % 4 == 3;
        items.push_back(grp);
        for (int k = 0; k < 16; ++k) {
            Item it{k < 7 ? Kind::Bitmap : k < 13 ? Kind::Shape : Kind::Text, gi};
            it.x = (k % 4) * 36;
            it.y = (k / 4) * 44;
            it.pic = (g + k) % 8;
            if (k % 2) it.anim = Anim(1 + (k / 2 + g) % 4);
            it.counter = k == 15 && g % 8 == 0;
            items.push_back(it);
        }
        const int ni = int(items.size());
        Item nested{Kind::Nested, gi};
        nested.x = 80, nested.y = 190;
        nested.anim = Anim::Rotate;
        items.push_back(nested);
        Item b{Kind::Bitmap, ni};
        b.x = -24, b.y = -24, b.pic = g % 8;
        items.push_back(b);
        Item sh{Kind::Shape, ni};
        sh.x = 10, sh.y = -10;
        items.push_back(sh);
    }
    items.resize(size_t(n));
    return items;
}

// The animated properties of an item at frame f.
struct Pose {
    double dx = 0, dy = 0, scale = 1, rotation = 0, alpha = 1;
};
Pose poseAt(const Item& it, int index, int f) {
    Pose p;
    const double t = f * 0.05 + index * 0.37;
    switch (it.anim) {
        case Anim::None: break;
        case Anim::Move: p.dx = std::sin(t) * 12.3, p.dy = std::cos(t) * 7.1; break;
        case Anim::Scale: p.scale = 0.75 + 0.25 * std::sin(t); break;
        case Anim::Rotate: p.rotation = std::fmod(f * 3.0 + index, 360.0); break;
        case Anim::Fade: p.alpha = 0.55 + 0.45 * std::sin(t); break;
    }
    return p;
}

void shapeOf(Graphics& g, int k) {
    g.lineStyle(2, 0x6B4226);
    g.beginFill(0xF5E6C8 - uint32_t(k % 8) * 0x040404);
    if (k % 2)
        g.drawRoundRect(0, 0, 60, 36, 14);
    else
        g.drawCircle(18, 18, 18);
    g.endFill();
}

std::shared_ptr<TextField> textOf(const std::string& s) {
    auto t = std::make_shared<TextField>();
    TextFormat f;
    f.size = 16;
    f.color = 0x402010;
    t->setDefaultTextFormat(f);
    t->setBoxSize(140, 24);
    t->setText(s);
    return t;
}

const char* const kTexts[] = {"いらっしゃいませ", "ブレンド 350円", "ナポリタン"};

struct RuntimeScene {
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::vector<Item> items;
    std::vector<std::shared_ptr<DisplayObject>> objs;
    explicit RuntimeScene(int n) : items(animatedScene(n)) {
        std::vector<std::shared_ptr<BitmapData>> pics;
        for (uint32_t i = 0; i < 8; ++i) pics.push_back(picture(i + 1));
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            std::shared_ptr<DisplayObject> o;
            switch (it.kind) {
                case Kind::Group:
                case Kind::Nested: o = std::make_shared<Sprite>(); break;
                case Kind::Bitmap: o = std::make_shared<Bitmap>(pics[size_t(it.pic)], true); break;
                case Kind::Shape: {
                    auto sh = std::make_shared<Shape>();
                    shapeOf(sh->graphics(), int(i));
                    o = sh;
                    break;
                }
                case Kind::Text: o = textOf(kTexts[i % 3]); break;
            }
            o->x = it.x;
            o->y = it.y;
            auto parent = it.parent < 0 ? std::static_pointer_cast<DisplayObjectContainer>(root)
                                        : std::static_pointer_cast<DisplayObjectContainer>(objs[size_t(it.parent)]);
            parent->addChild(o);
            if (it.masked) {
                auto mask = std::make_shared<Shape>();
                mask->graphics().beginFill(0);
                mask->graphics().drawRect(0, 0, 150, 200);
                mask->x = it.x, mask->y = it.y;
                root->addChild(mask);
                o->setMask(mask);
            }
            objs.push_back(o);
        }
    }
    void advance(int f) {
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            DisplayObject& o = *objs[i];
            if (it.anim != Anim::None) {
                Pose p = poseAt(it, int(i), f);
                o.x = it.x + p.dx;
                o.y = it.y + p.dy;
                o.scaleX = o.scaleY = p.scale;
                o.rotation = p.rotation;
                o.setAlpha(p.alpha);
            }
            if (it.counter) static_cast<TextField&>(o).setText(std::to_string(f * 7 % 10000) + " 円");
        }
    }
    // What the plain programs compute by hand for item i of frame f: its world transform and alpha (world and
    // alpha hold the items before it), and the top-level group whose clip it is drawn under.
    int pose(size_t i, int f, std::vector<Matrix>& world, std::vector<double>& alpha) const {
        const Item& it = items[i];
        Pose p = poseAt(it, int(i), f);
        Matrix local =
            Matrix::translate(it.x + p.dx, it.y + p.dy) * Matrix::rotate(p.rotation) * Matrix::scale(p.scale, p.scale);
        world[i] = it.parent < 0 ? local : world[size_t(it.parent)] * local;
        alpha[i] = (it.parent < 0 ? 1.0 : alpha[size_t(it.parent)]) * p.alpha;
        return it.parent < 0                         ? int(i)
               : items[size_t(it.parent)].parent < 0 ? it.parent
                                                     : items[size_t(it.parent)].parent;
    }
    // The clip of a top-level group: its mask's rectangle, or none.
    void clipTo(SDL_Renderer* r, int group, const std::vector<Matrix>& world) const {
        if (items[size_t(group)].masked) {
            const Matrix& gm = world[size_t(group)];
            SDL_Rect c{int(std::lround(gm.tx)), int(std::lround(gm.ty)), 150, 200};
            SDL_RenderSetClipRect(r, &c);
        } else {
            SDL_RenderSetClipRect(r, nullptr);
        }
    }
    // The raster of leaf i at scale 1 with a pixel of margin; x0, y0: where its corner lies in the object's space.
    BitmapData raster(size_t i, int& x0, int& y0) const {
        const DisplayObject& o = *objs[i];
        Rectangle b = o.selfBounds();
        x0 = int(std::floor(b.x)) - 1, y0 = int(std::floor(b.y)) - 1;
        int x1 = int(std::ceil(b.right())) + 1, y1 = int(std::ceil(b.bottom())) + 1;
        BitmapData img(x1 - x0, y1 - y0, true, 0);
        img.draw(o, Matrix::translate(-x0, -y0));
        return img;
    }
};

void runtimeAnimated(benchmark::State& state, bool inWindow, bool batched) {
    Target tg(inWindow);
    setBatchedDrawing(batched);
    RuntimeScene sc(int(state.range(0)));
    int f = 0;
    for (; f < 10; ++f) {  // the first frames make the rasters of what moves
        sc.advance(f);
        tg.clear();
        renderTree(tg.r, *sc.root, {});
        SDL_RenderPresent(tg.r);
    }
    const RenderStats before = renderStats();
    for (auto _ : state) {
        sc.advance(f++);
        tg.clear();
        renderTree(tg.r, *sc.root, {});
        SDL_RenderPresent(tg.r);
    }
    const RenderStats after = renderStats();
    state.counters["objects"] = double(sc.items.size());
    state.counters["shapeRasters/frame"] =
        double(after.shapeRasters - before.shapeRasters) / double(state.iterations());
    state.counters["textRasters/frame"] = double(after.textRasters - before.textRasters) / double(state.iterations());
    state.counters["drawCalls/frame"] = double(after.drawCalls - before.drawCalls) / double(state.iterations());
    setBatchedDrawing(true);
}

void BM_RuntimeAnimated(benchmark::State& state) { runtimeAnimated(state, false, true); }
void BM_WindowRuntimeAnimated(benchmark::State& state) { runtimeAnimated(state, true, true); }
void BM_WindowRuntimeAnimatedUnbatched(benchmark::State& state) { runtimeAnimated(state, true, false); }

// What a hand-written SDL program keeps: one texture per leaf made once, the containers' transforms composed by
// hand each frame, the changing texts rendered with SDL_ttf.
void BM_DirectSDLAnimated(benchmark::State& state) {
    Target tg;
    RuntimeScene sc(int(state.range(0)));  // only to make the same pictures; never drawn
    if (!TTF_WasInit()) TTF_Init();
    TTF_Font* font = TTF_OpenFont(fonts::resolve(fonts::defaultFace()).c_str(), 16);
    struct Leaf {
        SDL_Texture* tex = nullptr;
        double ox = 0, oy = 0;  // where the texture's corner lies in the object's space
        int w = 0, h = 0;
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
    };
    std::vector<Leaf> leaves(sc.items.size());
    for (size_t i = 0; i < sc.items.size(); ++i) {
        const Item& it = sc.items[i];
        if (it.kind == Kind::Group || it.kind == Kind::Nested || it.counter) continue;
        int x0 = 0, y0 = 0;
        BitmapData img = sc.raster(i, x0, y0);
        leaves[i] = {upload(tg.r, img), double(x0), double(y0), img.width(), img.height()};
    }
    std::vector<Matrix> world(sc.items.size());
    std::vector<double> alpha(sc.items.size());
    int f = 1;
    for (auto _ : state) {
        tg.clear();
        int clipped = -1;
        for (size_t i = 0; i < sc.items.size(); ++i) {
            const Item& it = sc.items[i];
            const int group = sc.pose(i, f, world, alpha);
            if (group != clipped) {
                clipped = group;
                sc.clipTo(tg.r, group, world);
            }
            if (it.kind == Kind::Group || it.kind == Kind::Nested) continue;
            Leaf l = leaves[i];
            SDL_Texture* made = nullptr;
            if (it.counter) {
                std::string s = std::to_string(f * 7 % 10000) + " 円";
                SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{0x40, 0x20, 0x10, 255});
                made = SDL_CreateTextureFromSurface(tg.r, surf);
                l = {made, 2, 2, surf->w, surf->h};
                SDL_FreeSurface(surf);
            }
            Matrix m = world[i] * Matrix::translate(l.ox, l.oy);
            double sx = std::hypot(m.a, m.b);
            double angle = std::atan2(m.b, m.a) * 180 / M_PI;
            SDL_FRect dst{float(m.tx), float(m.ty), float(l.w * sx), float(l.h * sx)};
            SDL_FPoint centre{0, 0};
            SDL_SetTextureScaleMode(l.tex, l.mode);
            SDL_SetTextureAlphaMod(l.tex, Uint8(std::lround(alpha[i] * 255)));
            SDL_RenderCopyExF(tg.r, l.tex, nullptr, &dst, angle, &centre, SDL_FLIP_NONE);
            if (made) SDL_DestroyTexture(made);
        }
        SDL_RenderSetClipRect(tg.r, nullptr);
        SDL_RenderPresent(tg.r);
        ++f;
    }
    state.counters["objects"] = double(sc.items.size());
    for (const Leaf& l : leaves)
        if (l.tex) SDL_DestroyTexture(l.tex);
    TTF_CloseFont(font);
}

// The plain batched program: one atlas of every raster made once (the counters' texts apart), each frame's quads
// composed by hand and sent as one SDL_RenderGeometry call per run of draws under one clip.
void batchedAnimated(benchmark::State& state, bool inWindow) {
    Target tg(inWindow);
    RuntimeScene sc(int(state.range(0)));  // only to make the same pictures; never drawn
    if (!TTF_WasInit()) TTF_Init();
    TTF_Font* font = TTF_OpenFont(fonts::resolve(fonts::defaultFace()).c_str(), 16);
    struct Leaf {
        bool drawn = false;
        double ox = 0, oy = 0;  // where the raster's corner lies in the object's space
        int w = 0, h = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    constexpr int kSide = 2048;
    std::vector<uint32_t> atlas(size_t(kSide) * kSide, 0);
    std::vector<Leaf> leaves(sc.items.size());
    // The rasters of equal objects are equal: one place in the atlas for each picture, shape and text kind.
    std::map<std::string, Leaf> placed;
    int ax = 0, ay = 0, shelf = 0;
    for (size_t i = 0; i < sc.items.size(); ++i) {
        const Item& it = sc.items[i];
        if (it.kind == Kind::Group || it.kind == Kind::Nested || it.counter) continue;
        const std::string key = it.kind == Kind::Bitmap  ? "b" + std::to_string(it.pic)
                                : it.kind == Kind::Shape ? "s" + std::to_string(i % 2) + std::to_string(i % 8)
                                                         : "t" + std::to_string(i % 3);
        if (auto f = placed.find(key); f != placed.end()) {
            leaves[i] = f->second;
            continue;
        }
        int x0 = 0, y0 = 0;
        BitmapData img = sc.raster(i, x0, y0);
        if (ax + img.width() + 2 > kSide) ax = 0, ay += shelf, shelf = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                atlas[size_t(ay + 1 + y) * kSide + size_t(ax + 1 + x)] = img.getPixel32(x, y);
        Leaf l{true, double(x0), double(y0), img.width(), img.height()};
        l.u0 = float(ax + 1) / kSide, l.v0 = float(ay + 1) / kSide;
        l.u1 = float(ax + 1 + img.width()) / kSide, l.v1 = float(ay + 1 + img.height()) / kSide;
        ax += img.width() + 2;
        shelf = std::max(shelf, img.height() + 2);
        leaves[i] = placed[key] = l;
    }
    SDL_Texture* tex = SDL_CreateTexture(tg.r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    SDL_UpdateTexture(tex, nullptr, atlas.data(), kSide * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    std::vector<Matrix> world(sc.items.size());
    std::vector<double> alpha(sc.items.size());
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    auto flush = [&] {
        if (!verts.empty()) SDL_RenderGeometry(tg.r, tex, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
        verts.clear();
        idx.clear();
    };
    int f = 1;
    for (auto _ : state) {
        tg.clear();
        int clipped = -1;
        for (size_t i = 0; i < sc.items.size(); ++i) {
            const Item& it = sc.items[i];
            const int group = sc.pose(i, f, world, alpha);
            if (group != clipped) {
                flush();
                clipped = group;
                sc.clipTo(tg.r, group, world);
            }
            if (it.kind == Kind::Group || it.kind == Kind::Nested) continue;
            if (it.counter) {
                flush();
                std::string s = std::to_string(f * 7 % 10000) + " 円";
                SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{0x40, 0x20, 0x10, 255});
                SDL_Texture* made = SDL_CreateTextureFromSurface(tg.r, surf);
                Matrix m = world[i] * Matrix::translate(2, 2);
                SDL_FRect dst{float(m.tx), float(m.ty), float(surf->w * std::hypot(m.a, m.b)),
                              float(surf->h * std::hypot(m.a, m.b))};
                SDL_SetTextureAlphaMod(made, Uint8(std::lround(alpha[i] * 255)));
                SDL_RenderCopyF(tg.r, made, nullptr, &dst);
                SDL_FreeSurface(surf);
                SDL_DestroyTexture(made);
                continue;
            }
            const Leaf& l = leaves[i];
            const Matrix m = world[i] * Matrix::translate(l.ox, l.oy);
            const SDL_Color c{255, 255, 255, Uint8(std::lround(alpha[i] * 255))};
            const int base = int(verts.size());
            const Point q[4] = {m.apply(0, 0), m.apply(l.w, 0), m.apply(l.w, l.h), m.apply(0, l.h)};
            verts.push_back({{float(q[0].x), float(q[0].y)}, c, {l.u0, l.v0}});
            verts.push_back({{float(q[1].x), float(q[1].y)}, c, {l.u1, l.v0}});
            verts.push_back({{float(q[2].x), float(q[2].y)}, c, {l.u1, l.v1}});
            verts.push_back({{float(q[3].x), float(q[3].y)}, c, {l.u0, l.v1}});
            for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
        }
        flush();
        SDL_RenderSetClipRect(tg.r, nullptr);
        SDL_RenderPresent(tg.r);
        ++f;
    }
    state.counters["objects"] = double(sc.items.size());
    SDL_DestroyTexture(tex);
    TTF_CloseFont(font);
}

void BM_BatchedSDLAnimated(benchmark::State& state) { batchedAnimated(state, false); }
void BM_WindowBatchedSDLAnimated(benchmark::State& state) { batchedAnimated(state, true); }

template <class B>
void sizes(B* b, bool with400) {
    if (with400) b->Arg(400);
    b->Arg(100)->Arg(1000)->Arg(10000)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    sizes(benchmark::RegisterBenchmark("BM_DirectSDLAnimated", BM_DirectSDLAnimated), true);
    sizes(benchmark::RegisterBenchmark("BM_RuntimeAnimated", BM_RuntimeAnimated), true);
    sizes(benchmark::RegisterBenchmark("BM_BatchedSDLAnimated", BM_BatchedSDLAnimated), false);
    if (windowAvailable()) {
        sizes(benchmark::RegisterBenchmark("BM_WindowBatchedSDLAnimated", BM_WindowBatchedSDLAnimated), false);
        sizes(benchmark::RegisterBenchmark("BM_WindowRuntimeAnimated", BM_WindowRuntimeAnimated), false);
        sizes(benchmark::RegisterBenchmark("BM_WindowRuntimeAnimatedUnbatched", BM_WindowRuntimeAnimatedUnbatched),
              false);
    } else {
        std::fprintf(stderr, "no accelerated renderer (no display?): the window benchmarks are left out\n");
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
