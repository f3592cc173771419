#pragma once
// The picture of one dish: the library bitmap "BMP_COOK_<n>" (plain) or "BMP_COOK_EDGE_<n>" (outlined) at a
// requested scale, anchored at its centre or its bottom centre, optionally shrunk so that its longer side stays
// within a limit. The bitmap data is shared with the bitmap cache and never disposed here.
#include <memory>
#include <string>

#include "rt/display.h"

namespace game {

class CookingMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "CookingMC";
    static void registerClass();
    static std::shared_ptr<CookingMC> create();

    void construct() override;

    void changeCookBmpCenter(int bmpNo, double bmpScale, double limitSize = 0);
    void changeCookBmpButtom(int bmpNo, double bmpScale);
    void changeCookEdgeBmpCenter(int bmpNo, double bmpScale, double limitSize = 0);
    void changeCookEdgeBmpButtom(int bmpNo, double bmpScale);
    void hideBitmap();
    void tempMenuHide();
    void tempMenuDisp();
    bool isDisp() const { return _cookNo > 0; }
    int cookNo() const { return _cookNo; }
    bool isTempHidden() const { return tempHideFlg == 1; }
    void remove();

    // The scale the picture was last fetched at (after the limit) and its bitmap child.
    double shownScale() const { return shownScale_; }
    const std::shared_ptr<rt::Bitmap>& bitmap() const { return bmp; }

    // The limit step: the factor (cut to hundredths) that brings the longer side within the limit; 1 when both
    // sides are below it or there is no limit.
    static double limitFactor(double width, double height, double limitSize);

  private:
    void change(const std::string& prefix, int bmpNo, double bmpScale, double limitSize, bool bottom);
    void place(bool bottom);
    std::shared_ptr<rt::Bitmap> bmp;
    int _cookNo = 0;
    int tempHideFlg = 0;
    double shownScale_ = 0;
};

}  // namespace game
