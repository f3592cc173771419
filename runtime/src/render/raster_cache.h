#pragma once
// The one budget of cached rasters (the device rasters of vector content and the composed pixels of text
// fields): every raster an owner keeps is listed here with its size and the frame it was last drawn in, least
// recently drawn first. When the total passes the budget (setting "render.rasterBudgetMB"), the rasters drawn
// least recently are dropped, pixels and renderer textures; their owners make them again when next drawn. A
// raster drawn in the current or the last frame is never dropped: the frame's draw list reads its pixels.
// Used from the drawing thread only.
#include <cstddef>
#include <cstdint>

namespace rt::detail {

// Frames counted by collectTree (a collection from a root without parent starts one; the stage's unclipped
// layer, collected after the stage, belongs to the stage's frame).
inline uint64_t rasterFrameNow = 1;
// Starts a frame: rasters drawn two frames ago or earlier may be dropped from now on, and are when over budget.
void beginRasterFrame();

// A raster an owner keeps, in the budget's list while it holds pixels. Owners implement drop() and call kept()
// when they make the raster and drawn() when they draw it again. The destructor takes it off the list; owners
// call forget() first in theirs, so that it is off the list before their pixels go.
class CachedRaster {
  public:
    CachedRaster() = default;
    CachedRaster(const CachedRaster&) = delete;
    CachedRaster& operator=(const CachedRaster&) = delete;
    virtual ~CachedRaster() { forget(); }

    // The raster was made (or made again) and now holds `bytes`; it is drawn in this frame. Rasters drawn least
    // recently are dropped when the total passes the budget (never this one).
    void kept(size_t bytes);
    // The raster is drawn in this frame.
    void drawn() {
        if (frame_ != rasterFrameNow) touch();
    }
    // Off the list (the owner let its pixels go).
    void forget();
    bool listed() const { return listed_; }
    uint64_t lastFrame() const { return frame_; }

  protected:
    // Frees the pixels and the renderer textures made from them; the raster is made again when next drawn.
    virtual void drop() = 0;

  private:
    friend struct RasterBudget;
    void touch();
    CachedRaster* prev_ = nullptr;
    CachedRaster* next_ = nullptr;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    bool listed_ = false;
};

}  // namespace rt::detail
