#pragma once
// Rendering of the display tree: the one drawing path of the backends (rt/backend.h) and of BitmapData::draw.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "rt/geom.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Surface;

namespace rt {

class DisplayObject;
class BitmapData;
class DrawList;

// State handed to renderSelf: transform to device pixels, colour transform, clip rectangle.
class RenderContext {
  public:
    SDL_Renderer* renderer = nullptr;
    Matrix matrix;         // object space -> device pixels
    ColorTransform color;  // concatenated colour transform (alpha folded into alphaMultiplier)
    Rectangle clip;        // device pixels; empty width = no clip
    bool hasClip = false;
    // Size of the drawing surface in device pixels (content outside it is not rasterised).
    int targetWidth = 0, targetHeight = 0;
    // Software target (BitmapData::draw): when set, pixels go here instead of through the renderer.
    BitmapData* softTarget = nullptr;
    bool smoothAll = false;  // smooth every bitmap (BitmapData::draw with smoothing)
    // Renderer-side state of `renderer` (texture caches); opaque.
    std::shared_ptr<void> device;
    // The frame's draws being collected (renderer path): images go here and reach the renderer in drawList.
    DrawList* list = nullptr;
};

// The draws of one frame, collected from a display tree before any reaches the renderer. Two lists are equal
// when drawing them would put the same pixels on the same target, so a backend can tell a still frame.
class DrawList {
  public:
    DrawList();
    ~DrawList();
    DrawList(DrawList&&) noexcept;
    DrawList& operator=(DrawList&&) noexcept;
    bool operator==(const DrawList& o) const;
    size_t size() const;  // number of image draws
    struct Impl;
    Impl& impl() const { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

// Draws a display subtree with a base transform (the stage's "show all" transform for the stage).
// The root's own transform, alpha and colour transform are not applied; its content and children are.
// The same as collectTree followed by drawList.
void renderTree(SDL_Renderer* r, const DisplayObject& root, const Matrix& base);
// Collects the draws of a subtree for renderer r (rasters and layouts are brought up to date; nothing is drawn).
// The renderer's clip rectangle and output size at this call are the frame's.
DrawList collectTree(SDL_Renderer* r, const DisplayObject& root, const Matrix& base);
// Issues collected draws to the renderer they were collected for (textures are made and updated here). With a
// region, only what falls in it is drawn, clipped to it (the pixels there are those of drawing everything).
void drawList(SDL_Renderer* r, const DrawList& list, const SDL_Rect* within = nullptr);
// The device pixels whose drawing differs between two frames' lists, as at most `most` rectangles that do not
// overlap (none when nothing differs); false when the lists are for different targets or clips, so that the
// whole frame must be drawn.
bool changedAreas(const DrawList& before, const DrawList& after, std::vector<SDL_Rect>& areas, size_t most = 8);
// Same, into a bitmap's pixels, without any renderer (used by BitmapData::draw).
void renderTreeSoftware(BitmapData& target, const DisplayObject& root, const Matrix& base, bool smoothing);
// Counts of the rasterising the drawing did since the program started (for tests and benchmarks).
struct RenderStats {
    uint64_t shapeRasters = 0;  // vector content rasterised
    uint64_t textRasters = 0;   // text fields composed
    uint64_t drawCalls = 0;     // textured draws issued to SDL renderers (one per batch, one per lone image)
};
RenderStats renderStats();
// Bytes of pixels held now by the cached rasters of vector content and text fields. They are kept within a budget
// (setting "render.rasterBudgetMB", in MB): past it, those drawn least recently are let go (made again when next
// drawn); those the current and the last frame draw always stay.
size_t rasterBytes();
constexpr int64_t kDefaultRasterBudgetMB = 16;
// Must be called before SDL_DestroyRenderer on a renderer that renderTree drew with: forgets its textures.
void releaseRenderer(SDL_Renderer* r);
// Tells the drawing that r is SDL's software renderer drawing into surface s (ARGB8888, the renderer's own
// target), so that solid fills are blended straight into its pixels.
void setSoftwareSurface(SDL_Renderer* r, SDL_Surface* s);

// Batched drawing on accelerated renderers (on by default): small images share atlas pages and consecutive draws
// go out as one geometry call. Off, every image is drawn with a texture of its own (to compare the two).
void setBatchedDrawing(bool on);

}  // namespace rt
