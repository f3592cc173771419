// The budget of cached rasters: an intrusive list in the order the rasters were last drawn (frames only grow,
// so the list is also ordered by frame), with the total of their bytes.
#include "raster_cache.h"

#include <algorithm>

#include "rt/platform.h"
#include "rt/render.h"

namespace rt::detail {

struct RasterBudget {
    CachedRaster* head = nullptr;  // drawn least recently
    CachedRaster* tail = nullptr;  // drawn most recently
    size_t bytes = 0;
    size_t limit = 0;
    bool limitRead = false;

    static RasterBudget& get();
    void readLimit() {
        const int64_t mb = Settings::instance().getInt("render.rasterBudgetMB", kDefaultRasterBudgetMB);
        limit = size_t(std::max<int64_t>(mb, 0)) << 20;
        limitRead = true;
    }
    void unlink(CachedRaster& r) {
        (r.prev_ ? r.prev_->next_ : head) = r.next_;
        (r.next_ ? r.next_->prev_ : tail) = r.prev_;
        r.prev_ = r.next_ = nullptr;
    }
    void append(CachedRaster& r) {
        r.prev_ = tail;
        r.next_ = nullptr;
        (tail ? tail->next_ : head) = &r;
        tail = &r;
    }
    // Drops the rasters drawn least recently while over budget, down to those of the current and last frame.
    void trim() {
        if (!limitRead) readLimit();
        while (bytes > limit && head && head->frame_ + 1 < rasterFrameNow) {
            CachedRaster& r = *head;
            unlink(r);
            bytes -= r.bytes_;
            r.bytes_ = 0;
            r.listed_ = false;
            r.drop();
        }
    }
};

namespace {
// Constant-initialised and trivially destroyed: owners destroyed late in the program still find it.
constinit RasterBudget budget;
}  // namespace

RasterBudget& RasterBudget::get() { return budget; }

void beginRasterFrame() {
    ++rasterFrameNow;
    RasterBudget& b = RasterBudget::get();
    b.readLimit();
    b.trim();
}

void CachedRaster::kept(size_t bytes) {
    RasterBudget& b = RasterBudget::get();
    if (listed_) {
        b.bytes -= bytes_;
        b.unlink(*this);
    }
    listed_ = true;
    bytes_ = bytes;
    frame_ = rasterFrameNow;
    b.bytes += bytes;
    b.append(*this);
    b.trim();
}

void CachedRaster::touch() {
    frame_ = rasterFrameNow;
    if (!listed_) return;
    RasterBudget& b = RasterBudget::get();
    if (b.tail == this) return;
    b.unlink(*this);
    b.append(*this);
}

void CachedRaster::forget() {
    if (!listed_) return;
    RasterBudget& b = RasterBudget::get();
    b.unlink(*this);
    b.bytes -= bytes_;
    bytes_ = 0;
    listed_ = false;
}

}  // namespace rt::detail

namespace rt {

size_t rasterBytes() { return detail::RasterBudget::get().bytes; }

}  // namespace rt
