/*
 * Plays the part of the ad extension on the desktop with dummy views and immediate status events.
 * The init and create calls store unit ids and build the views, the show calls put them on a
 * shared layer kept on top of the stage, and the hide calls take them off. There is one banner,
 * one rectangle and one video view, the last shared by interstitial and rewarded ads. A video show
 * needs an earlier init call, and it ends when a button press runs the close callback, which sends
 * the closing events. Listeners run inside these calls and may call back in, so state is set
 * before an event is sent.
 */
#include "ane/MaxStub.h"

#include <stdexcept>

#include "ane/MaxAdViewPosition.h"
#include "rt/extension.h"
#include "rt/graphics.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/text.h"
#include "rt/time.h"

namespace game {

namespace {

constexpr uint32_t STUB_GREY = 0x888888;
constexpr uint32_t VIDEO_BACK = 0xDDDDDD;
constexpr uint32_t VIDEO_TEXT = 0x555555;

// The casts drop any fraction: 320 and 50 give "320x50".
std::string fmtSize(double w, double h) {
    return std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h));
}

// A text centred across a width, auto-sized to its content, not taking touches.
std::shared_ptr<rt::TextField> centredText(const std::string& text, double size, uint32_t color, double width,
                                           const std::string& font = "") {
    auto t = std::make_shared<rt::TextField>();
    rt::TextFormat f;
    f.size = size;
    f.color = color;
    f.align = rt::TextAlign::Center;
    if (!font.empty()) f.font = font;
    t->setDefaultTextFormat(f);
    // The width has to be set before the text is measured. The second setBoxSize then fits the
    // height to the measured text, and callers rely on that height to place the field.
    t->setBoxSize(width, size * 1.6);
    t->setText(text);
    t->setBoxSize(width, t->textHeight() + 4);
    t->mouseEnabled = false;
    return t;
}

std::string videoFont() { return rt::DeviceProfile::current().platform == "windows" ? "游ゴシック" : "游ゴシック体"; }

}  // namespace

// ---- banner ----

MaxStubBannerAdView::MaxStubBannerAdView(const std::string& adUnitId, double scale, double refreshSec)
    : areaW_(BANNER_WIDTH * scale), areaH_(BANNER_HEIGHT * scale), refreshSec_(refreshSec) {
    // The name uses the unscaled size, so it is "MaxExtension_320x50" at any scale, while the
    // visible text shows the scaled one.
    name = "MaxExtension_" + fmtSize(BANNER_WIDTH, BANNER_HEIGHT);
    // The half-transparent backing marks the whole area, which stays visible around the banner
    // when moveTo shrinks it.
    graphics().beginFill(0x000000, 0.5);
    graphics().drawRect(0, 0, areaW_, areaH_);
    graphics().endFill();
    banner_ = std::make_shared<rt::Sprite>();
    banner_->graphics().beginFill(0xDDDDDD);
    banner_->graphics().drawRect(0, 0, areaW_, areaH_);
    banner_->graphics().endFill();
    auto t1 = centredText("ダミーバナー広告 (" + fmtSize(areaW_, areaH_) + ")", 20, STUB_GREY, areaW_);
    // The two lines sit on either side of the middle. At scale 2 the area is 100 high, so the
    // first ends at 49 and the second starts at 51.
    t1->y = areaH_ / 2 - 1 - t1->height();
    auto t2 = centredText("AdUnitId: " + adUnitId, 20, STUB_GREY, areaW_);
    t2->y = areaH_ / 2 + 1;
    banner_->addChild(t1);
    banner_->addChild(t2);
    addChild(banner_);
    // The interval is kept in seconds and the timer takes milliseconds: 15 becomes 15000. The
    // timer is not started here; startRefresh does that.
    timer_ = std::make_shared<rt::Timer>(refreshSec_ * 1000);
    rt::Timer* raw = timer_.get();
    timer_->addEventListener(rt::Ev::TIMER, [this](rt::Event&) { moveTo(static_cast<int>(rt::random::range(0, 2))); });
    (void)raw;
    // A tap steps through the places 1, 2, 0 and round again. It resets the timer without starting
    // it, the same call stopRefresh makes.
    banner_->addEventListener(rt::Ev::MOUSE_UP, [this](rt::Event&) {
        timer_->reset();
        moveTo((index_ + 1) % 3);
    });
    moveTo(1);
}

// The timer's listener holds a bare this, so it is removed before the view is gone.
MaxStubBannerAdView::~MaxStubBannerAdView() { release(); }

// Place 0 fills the area; 1 is 70% size at the top and any other value 70% size at the bottom,
// both centred across. At scale 2 the area is 640 x 100 and the small banner 448 x 70, so x is 96
// and y is 0 or 30, which makes 30 + 70 end exactly at the lower edge.
void MaxStubBannerAdView::moveTo(int index) {
    index_ = index;
    if (index == 0) {
        banner_->scaleX = banner_->scaleY = 1;
        banner_->x = banner_->y = 0;
        return;
    }
    banner_->scaleX = banner_->scaleY = 0.7;
    banner_->x = (areaW_ - areaW_ * 0.7) / 2;
    banner_->y = index == 1 ? 0 : areaH_ * 0.3;
}

void MaxStubBannerAdView::setAutoRefreshInterval(double sec) {
    refreshSec_ = sec;
    if (timer_) timer_->setDelay(sec * 1000);
}
void MaxStubBannerAdView::startRefresh() {
    if (timer_) {
        timer_->reset();
        timer_->start();
    }
}
void MaxStubBannerAdView::stopRefresh() {
    if (timer_) timer_->reset();
}
bool MaxStubBannerAdView::refreshing() const { return timer_ && timer_->running(); }
// Dropping the timer makes a repeated release do nothing, and refreshing then answers false.
void MaxStubBannerAdView::release() {
    if (timer_) {
        timer_->stop();
        timer_->removeAllEventListeners();
        timer_.reset();
    }
}

// ---- rectangle ----

MaxStubAdView::MaxStubAdView(const std::string& adUnitId, double width, double height, double scale)
    : baseW_(width * scale), baseH_(height * scale) {
    // As with the banner, the name carries the unscaled size and the text below the scaled one:
    // 300 x 250 against 600 x 500 at scale 2.
    name = "MaxExtension_" + fmtSize(width, height);
    graphics().beginFill(0x000000, 0.5);
    graphics().drawRect(0, 0, baseW_, baseH_);
    graphics().endFill();
    auto t1 = centredText("ダミーレクタン広告 (" + fmtSize(baseW_, baseH_) + ")", 16, STUB_GREY, baseW_);
    t1->y = baseH_ / 2 - 2 - t1->height();
    auto t2 = centredText("AdUnitId: " + adUnitId, 16, STUB_GREY, baseW_);
    t2->y = baseH_ / 2 + 2;
    addChild(t1);
    addChild(t2);
}

void MaxStubAdView::release() { removeChildren(); }

// ---- video ----

MaxStubVideoAdView::MaxStubVideoAdView(double width, double height) : w_(width), h_(height) {
    name = "MaxExtension_VIDEO_AD";
    graphics().beginFill(VIDEO_BACK);
    graphics().drawRect(0, 0, w_, h_);
    graphics().endFill();
    const std::string font = videoFont();
    // The close mark.
    closeMark_ = std::make_shared<rt::Sprite>();
    closeMark_->name = "close";
    closeMark_->graphics().beginFill(VIDEO_BACK);
    closeMark_->graphics().drawRoundRect(0, 0, 50, 50, 14);
    closeMark_->graphics().endFill();
    auto x = centredText("×", 40, VIDEO_TEXT, 50, font);
    x->y = (50 - x->height()) / 2;
    closeMark_->addChild(x);
    // The mark is 50 wide, so w_ - 70 leaves a margin of 20 at the right, equal to the one at the
    // top.
    closeMark_->x = w_ - 70;
    closeMark_->y = 20;
    // The × reports the same outcome as "closeButton" and "stopped": neither watched nor failed.
    closeMark_->addEventListener(rt::Ev::MOUSE_DOWN, [this](rt::Event&) { press(false, false); });
    addChild(closeMark_);
    unitId_ = centredText("AdUnitId: ", 20, VIDEO_TEXT, w_, font);
    // Placed before the title, whose position is measured upwards from it. The texts are
    // placeholders until setUp, but they already give the fields their heights.
    unitId_->y = h_ / 2 - 100;
    title_ = centredText(" (VideoAd)", 20, VIDEO_TEXT, w_, font);
    title_->y = unitId_->y - 5 - title_->height();
    addChild(title_);
    addChild(unitId_);
    // This button lies on the same row as "watched" and "stopped" and overlaps them; setUp shows
    // either it or that pair. On a 640 x 1120 view it stands at 195, 610.
    closeButton_ = makeButton("closeButton", "閉じる", false, false);
    closeButton_->x = (w_ - 250) / 2;
    closeButton_->y = h_ / 2 + 50;
    watched_ = makeButton("watched", "最後まで視聴した", true, false);
    // The pair leaves a gap of 20 about the middle: at width 640 "watched" covers 60 to 310 and
    // "stopped" starts at 330.
    watched_->x = w_ / 2 - 10 - 250;
    watched_->y = h_ / 2 + 50;
    stopped_ = makeButton("stopped", "視聴を中断した", false, false);
    stopped_->x = w_ / 2 + 10;
    stopped_->y = h_ / 2 + 50;
    failed_ = makeButton("failed", "再生失敗した", false, true);
    failed_->x = (w_ - 250) / 2;
    // One button height plus a gap of 50 below the row above.
    failed_->y = closeButton_->y + 50 + 50;
}

// The outcome is fixed when the button is made and captured by value, so one handler shape serves
// them all. The button is also added to the view here.
std::shared_ptr<rt::Sprite> MaxStubVideoAdView::makeButton(const std::string& n, const std::string& text, bool rewarded,
                                                           bool failed) {
    auto b = std::make_shared<rt::Sprite>();
    b->name = n;
    b->graphics().lineStyle(2, VIDEO_TEXT);
    b->graphics().beginFill(VIDEO_BACK);
    b->graphics().drawRoundRect(0, 0, 250, 50, 14);
    b->graphics().endFill();
    auto t = centredText(text, 26, VIDEO_TEXT, 250, videoFont());
    t->y = (50 - t->height()) / 2;
    b->addChild(t);
    b->addEventListener(rt::Ev::MOUSE_DOWN, [this, rewarded, failed](rt::Event&) { press(rewarded, failed); });
    addChild(b);
    return b;
}

// Call this before each show, since a press uses up the callback. The × and "failed" stay visible
// in both modes. A callback still waiting from an earlier show is replaced without being run.
void MaxStubVideoAdView::setUp(const std::string& title, const std::string& adUnitId, bool rewarded,
                               CloseCallback onClose) {
    title_->setText(title + " (VideoAd)");
    unitId_->setText("AdUnitId: " + adUnitId);
    closeButton_->visible = !rewarded;
    watched_->visible = rewarded;
    stopped_->visible = rewarded;
    onClose_ = std::move(onClose);
}

// An unknown name gives null.
std::shared_ptr<rt::Sprite> MaxStubVideoAdView::button(const std::string& which) const {
    if (which == "close") return closeMark_;
    if (which == "closeButton") return closeButton_;
    if (which == "watched") return watched_;
    if (which == "stopped") return stopped_;
    if (which == "failed") return failed_;
    return nullptr;
}

void MaxStubVideoAdView::press(bool rewarded, bool failed) {
    // The close callback is taken once: later presses do nothing until the next show.
    auto cb = std::move(onClose_);
    // A moved-from std::function may still hold something, so it is cleared explicitly.
    onClose_ = nullptr;
    // Runs from the local copy, after the member is cleared. A callback that leads to another show
    // can therefore install its own callback through setUp without losing it here.
    if (cb) cb(rewarded, failed);
}

void MaxStubVideoAdView::release() { onClose_ = nullptr; }

// ---- the simulation ----

MaxStub::MaxStub(rt::DisplayObjectContainer& stage, double adScale) : stage_(&stage), _adScale(adScale) {
    // A layer of this name already on the stage is reused, so a second simulation does not stack
    // another one. The stage itself is held as a bare pointer and must outlive this object.
    layer_ = stage.getChild<rt::Sprite>(AD_LAYER_NAME);
    if (!layer_) {
        layer_ = std::make_shared<rt::Sprite>();
        layer_->name = AD_LAYER_NAME;
        layer_->mouseEnabled = false;  // its own surface takes no touches; its children do
        stage.addChild(layer_);
    }
    // The dummy views stand for native ads: they are drawn also while the game is suspended for a video.
    rt::Player::instance().drawWhileSuspendedWith(layer_);
}

MaxStub::~MaxStub() { *alive_ = false; }

// The detail has the labelled form that MaxEvent::fromStatus reads, such as "AdUnitID:abc"; the
// initialization event carries none.
void MaxStub::status(const std::string& code, const std::string& id) {
    rt::StatusEvent e(code, code == "didInitializeSdk" ? "" : "AdUnitID:" + id);
    dispatchEvent(e);
}

void MaxStub::stageEvent(const char* type) {
    rt::Event e(type);
    stage_->dispatchEvent(e);
}

void MaxStub::putOnLayer(const std::shared_ptr<rt::DisplayObject>& view) {
    layer_->addChild(view);  // one already there comes to the top
    // The layer itself stays above the game.
    if (layer_->parentRaw() == stage_) stage_->setChildIndex(layer_, stage_->numChildren() - 1);
}
bool MaxStub::onLayer(const std::shared_ptr<rt::DisplayObject>& view) const {
    return view && view->parentRaw() == layer_.get();
}
// A view that is not on the layer, or is null, is left alone, so hiding twice is harmless.
void MaxStub::takeOff(const std::shared_ptr<rt::DisplayObject>& view) {
    if (onLayer(view)) layer_->removeChild(view);
}

void MaxStub::initialize() {
    // Set before the event, so a listener that asks at once is told the SDK is initialized.
    _isInitialized = true;
    status("didInitializeSdk", "");
}

// The first init of either kind sizes the view from the stage, or to 640 x 1120 when there is
// none. Later inits keep that view and its size.
void MaxStub::makeVideoView() {
    if (!_videoView) {
        auto* st = rt::Stage::current();
        _videoView = std::make_shared<MaxStubVideoAdView>(st ? st->stageWidth : 640, st ? st->stageHeight : 1120);
    }
}

void MaxStub::initInterstitialAd(const std::string& id) {
    _adUnitIdIS = id;
    makeVideoView();
}
// Loading only reports success for the last id given. Readiness depends on initialize alone, and
// showing does not check for a load.
void MaxStub::loadInterstitialAd() { status("didLoad", _adUnitIdIS); }
void MaxStub::initRewardedAd(const std::string& id) {
    _adUnitIdRV = id;
    makeVideoView();
}
void MaxStub::loadRewarded() { status("didLoad", _adUnitIdRV); }

// Shows the shared video view and returns at once; the rest happens in the close callback. Without
// an earlier init it answers false and sends nothing. The order at the start is view,
// "didDisplay", for a rewarded ad "didStartRewardedVideo", then DEACTIVATE on the stage.
bool MaxStub::showVideo(bool rewarded) {
    if (!layer_ || !_videoView) return false;
    // A copy, captured by the callback too, so the closing events name the same unit even if
    // another init call changes the stored id meanwhile.
    const std::string id = rewarded ? _adUnitIdRV : _adUnitIdIS;
    // The layer can keep the view, and with it the callback, after this object is gone. The weak
    // pointer expires with alive_ and tells the callback so.
    std::weak_ptr<bool> alive = alive_;
    _videoView->setUp(rewarded ? "ダミー動画リワード" : "ダミー動画インタースティシャル", id, rewarded,
                      [this, alive, rewarded, id](bool watched, bool failed) {
                          if (alive.expired()) return;
                          takeOff(_videoView);
                          stageEvent(rt::Ev::ACTIVATE);
                          // Checked again because a listener of ACTIVATE may have destroyed this
                          // object.
                          if (alive.expired()) return;
                          // A failure ends with "didFailToDisplay" alone: no "didHide" and no
                          // reward.
                          if (failed) {
                              status("didFailToDisplay", id);
                              return;
                          }
                          if (rewarded) status("didCompleteRewardedVideo", id);
                          status("didHide", id);
                          // The reward comes after "didHide" and only for "watched", while
                          // "didCompleteRewardedVideo" is also sent for a stopped video. A
                          // listener must not decide on the reward from either of those two.
                          if (rewarded && watched) status("didRewardUser", id);
                      });
    putOnLayer(_videoView);
    status("didDisplay", id);
    if (rewarded) status("didStartRewardedVideo", id);
    stageEvent(rt::Ev::DEACTIVATE);
    return true;
}

bool MaxStub::showInterstitialAd() { return showVideo(false); }
bool MaxStub::showRewardedAd() { return showVideo(true); }

void MaxStub::createBanner(const std::string& id, const MaxAdViewPosition& position) {
    const std::string& p = position.getPosition();
    // Checked before anything is stored, so a refused position leaves the present banner and id as
    // they were.
    if (p != "top_center" && p != "centered" && p != "bottom_center")
        throw std::invalid_argument("Not supported ad position. adPosition: " + p);
    _adUnitIdBN = id;
    if (!_bannerView) _bannerView = std::make_shared<MaxStubBannerAdView>(id, _adScale);
    auto* st = rt::Stage::current();
    const double sh = st ? st->stageHeight : 1120;
    // At scale 2 on a stage 1120 high, the 100 high area stands at y 0, 510 or 1020. The view is
    // only prepared here; showBanner puts it on the layer.
    _bannerView->x = 0;
    if (p == "top_center")
        _bannerView->y = 0;
    else if (p == "centered")
        _bannerView->y = sh / 2 - _bannerView->areaHeight() / 2;
    else
        _bannerView->y = sh - _bannerView->areaHeight();
    status("didLoad", _adUnitIdBN);
}

// The id argument is ignored, as there is one banner; the event names the id given to
// createBanner.
void MaxStub::showBanner(const std::string&) {
    if (!_bannerView) return;
    putOnLayer(_bannerView);
    _bannerView->startRefresh();
    status("didAdExpanded", _adUnitIdBN);
}

// "didAdCollapsed" is sent whenever a banner exists, even if it was not showing.
void MaxStub::hideBanner(const std::string&) {
    if (!_bannerView) return;
    if (onLayer(_bannerView)) {
        takeOff(_bannerView);
        _bannerView->stopRefresh();
    }
    status("didAdCollapsed", _adUnitIdBN);
}

void MaxStub::destroyBanner(const std::string&) {
    if (!_bannerView) return;
    _bannerView->release();
    _bannerView.reset();
}

// Position and final size come from updateMRecPosition; the size here is only the base its scale
// is worked out from.
void MaxStub::createMRec(const std::string& id) {
    _adUnitIdMR = id;
    if (!_mrecView) _mrecView = std::make_shared<MaxStubAdView>(id, 300, 250, _adScale);
    status("didLoad", _adUnitIdMR);
}

// pctWidth is a fraction of the stage width, so 0.5 means half. On a 640 wide stage a 600 x 500
// base gets the factor 320 / 600 and measures 320 x about 267; centred on 320, 560 its x is 160.
// The base size ignores the present scale, so repeated calls do not add up.
void MaxStub::updateMRecPosition(const std::string&, double pctWidth, int centerX, int centerY) {
    if (!_mrecView) return;
    auto* st = rt::Stage::current();
    const double sw = st ? st->stageWidth : 640;
    const double factor = sw * pctWidth / _mrecView->baseWidth();
    _mrecView->scaleX = _mrecView->scaleY = factor;
    const double w = _mrecView->baseWidth() * factor, h = _mrecView->baseHeight() * factor;
    _mrecView->x = centerX - w / 2;
    _mrecView->y = centerY - h / 2;
}

void MaxStub::showMRec(const std::string&) {
    if (!_mrecView) return;
    putOnLayer(_mrecView);
    status("didAdExpanded", _adUnitIdMR);
}

void MaxStub::hideMRec(const std::string&) {
    if (!_mrecView) return;
    takeOff(_mrecView);
    status("didAdCollapsed", _adUnitIdMR);
}

void MaxStub::destroyMRec(const std::string&) {
    if (!_mrecView) return;
    _mrecView->release();
    _mrecView.reset();
}

// Sends no status events. Releasing the video view drops its close callback, so a press on a view
// someone still holds no longer reaches this object. The initialized flag and the layer stay.
void MaxStub::dispose() {
    destroyMRec(_adUnitIdMR);
    destroyBanner(_adUnitIdBN);
    if (_videoView) {
        _videoView->release();
        _videoView.reset();
    }
}

}  // namespace game
