#pragma once
// Vector drawing commands recorded by a Graphics object and drawn anti-aliased by the renderer.
#include <cstdint>
#include <memory>
#include <vector>

#include "rt/geom.h"

namespace rt {

class BitmapData;

enum class GradientType { Linear, Radial };

class Graphics {
  public:
    void clear();
    void beginFill(uint32_t rgb, double alpha = 1.0);
    // colors RGB, alphas 0..1, ratios 0..255; matrix maps the unit gradient box (-819.2..819.2) as usual.
    void beginGradientFill(GradientType type, std::vector<uint32_t> colors, std::vector<double> alphas,
                           std::vector<int> ratios, Matrix matrix = {});
    void beginBitmapFill(std::shared_ptr<BitmapData> bmp, Matrix matrix = {}, bool repeat = true, bool smooth = false);
    void endFill();
    // thickness NaN or < 0: no line.
    void lineStyle(double thickness = -1, uint32_t rgb = 0, double alpha = 1.0);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double ax, double ay);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH = -1);
    void drawCircle(double x, double y, double r);
    void drawEllipse(double x, double y, double w, double h);
    // Gradient box helper.
    static Matrix createGradientBox(double w, double h, double rotation = 0, double tx = 0, double ty = 0);

    Rectangle bounds() const;                // includes line thickness
    bool hitTest(double x, double y) const;  // inside a filled path
    bool empty() const;

    struct Impl;
    const Impl* impl() const { return impl_.get(); }
    Graphics();
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
