#pragma once
// Places rectangles in a square page and takes back the room of those that are gone, so that a page keeps
// serving while its content comes and goes. Rows (shelves) of similar heights are filled left to right; a
// freed place becomes a gap of its shelf that later rectangles of that height take, a shelf left empty takes
// any rectangle up to its height, and a page whose every rectangle is gone starts afresh.
#include <cstdint>
#include <vector>

namespace rt::detail {

class AtlasPacker {
  public:
    explicit AtlasPacker(int side) : side_(side) {}
    // Room for a w x h rectangle: its corner, or false when the page has none.
    bool place(int w, int h, int& x, int& y);
    // Gives back the room of a rectangle placed at (x, y) with the same size.
    void release(int x, int y, int w, int h);
    void clear();
    int64_t livePixels() const { return live_; }
    int side() const { return side_; }

  private:
    struct Span {
        int x, w;
    };
    struct Shelf {
        int y = 0, h = 0;
        int end = 0;             // the first column past the last rectangle
        std::vector<Span> gaps;  // freed room before end, by column
        int count = 0;           // rectangles held
    };
    static bool takeGap(Shelf& s, int w, int& x);
    int side_;
    int bottom_ = 0;  // the first row past the last shelf
    int64_t live_ = 0;
    std::vector<Shelf> shelves_;  // by row
};

}  // namespace rt::detail
