#include "atlas_packer.h"

#include <algorithm>

namespace rt::detail {

namespace {
// Shelf heights are rounded up to this, so that rasters whose height changes a little share shelves.
constexpr int kShelfStep = 4;
}  // namespace

bool AtlasPacker::takeGap(Shelf& s, int w, int& x) {
    for (size_t i = 0; i < s.gaps.size(); ++i) {
        Span& g = s.gaps[i];
        if (g.w < w) continue;
        x = g.x;
        g.x += w;
        g.w -= w;
        if (g.w == 0) s.gaps.erase(s.gaps.begin() + std::ptrdiff_t(i));
        return true;
    }
    return false;
}

bool AtlasPacker::place(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > side_ || h > side_) return false;
    const int want = std::min(side_, (h + kShelfStep - 1) / kShelfStep * kShelfStep);
    // A shelf of about this height (wasting at most a quarter of it) with a gap or room at its end; failing
    // that, an empty shelf of any greater height.
    Shelf* pick = nullptr;
    int px = 0;
    for (int pass = 0; pass < 2 && !pick; ++pass)
        for (Shelf& s : shelves_) {
            if (s.h < h) continue;
            if (pass == 0 ? s.h > want + want / 4 : s.count > 0) continue;
            if (takeGap(s, w, px) || (s.end + w <= side_ && ((px = s.end), s.end += w, true))) {
                pick = &s;
                break;
            }
        }
    if (!pick) {
        if (bottom_ + want > side_) return false;
        shelves_.push_back({bottom_, want, w, {}, 0});
        bottom_ += want;
        pick = &shelves_.back();
        px = 0;
    }
    ++pick->count;
    live_ += int64_t(w) * h;
    x = px;
    y = pick->y;
    return true;
}

void AtlasPacker::release(int x, int y, int w, int h) {
    auto it = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == y; });
    if (it == shelves_.end() || it->count <= 0) return;
    Shelf& s = *it;
    live_ -= int64_t(w) * h;
    if (--s.count == 0) {
        // Empty: the whole shelf is room again; the last one gives its rows back to the page.
        s.gaps.clear();
        s.end = 0;
        while (!shelves_.empty() && shelves_.back().count == 0) {
            bottom_ = shelves_.back().y;
            shelves_.pop_back();
        }
        if (shelves_.empty()) clear();
        return;
    }
    // Into the gaps by column, joined with its neighbours; room that reaches the shelf's end shortens it.
    auto g = std::lower_bound(s.gaps.begin(), s.gaps.end(), x, [](const Span& a, int v) { return a.x < v; });
    g = s.gaps.insert(g, {x, w});
    if (g + 1 != s.gaps.end() && g->x + g->w == (g + 1)->x) {
        g->w += (g + 1)->w;
        s.gaps.erase(g + 1);
    }
    if (g != s.gaps.begin() && (g - 1)->x + (g - 1)->w == g->x) {
        (g - 1)->w += g->w;
        g = s.gaps.erase(g) - 1;
    }
    if (g->x + g->w == s.end) {
        s.end = g->x;
        s.gaps.erase(g);
    }
}

void AtlasPacker::clear() {
    shelves_.clear();
    bottom_ = 0;
    live_ = 0;
}

}  // namespace rt::detail
