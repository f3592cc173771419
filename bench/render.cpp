// Drawing a display tree of 400 objects (bitmaps, vector shapes, text, transforms, alpha, brightness) with the
// runtime, against the same draws issued straight to SDL, both into a 640 x 1120 offscreen surface with SDL's
// software renderer. The goal: the runtime at most 1.3 times the direct cost.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "rt/bitmap.h"
#include "rt/display.h"
#include "rt/graphics.h"
#include "rt/render.h"
#include "rt/text.h"

using namespace rt;

namespace {

constexpr int W = 640, H = 1120;

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        releaseRenderer(r);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surface);
    }
    void clear() {
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        SDL_RenderClear(r);
    }
};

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

BENCHMARK(BM_DirectSDL)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RuntimeTree)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
