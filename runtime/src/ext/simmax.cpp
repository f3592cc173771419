// The simulated native side of the ad extension (rt/simmax.h).
#include "rt/simmax.h"
#include "rt/simtenjin.h"

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "rt/display.h"
#include "rt/extension.h"
#include "rt/graphics.h"
#include "rt/platform.h"
#include "rt/stage.h"
#include "rt/text.h"
#include "rt/time.h"

namespace rt {

namespace simmax {
namespace {

// One configuration for all instances, read at the moment of use, so a change also affects timers
// that have yet to fire and look at it.
Config& cfg() {
    static Config c;
    return c;
}

std::vector<std::string>& record() {
    static std::vector<std::string> r;
    return r;
}

std::shared_ptr<TextField> label(const std::string& text, double size, uint32_t color, double w, double h) {
    auto t = std::make_shared<TextField>();
    TextFormat f;
    f.size = size;
    f.color = color;
    f.align = TextAlign::Center;
    t->setDefaultTextFormat(f);
    t->setBoxSize(w, h);
    t->setText(text);
    t->mouseEnabled = false;
    return t;
}

class SimMax;
// The instance made last, held weakly: the outside controls reach it without keeping it alive.
std::weak_ptr<SimMax>& live() {
    static std::weak_ptr<SimMax> l;
    return l;
}

// One kind of full-screen ad: its unit, its stock and its load.
struct VideoUnit {
    // Empty until the matching init call; load() ignores a unit without an id.
    std::string id;
    // One ad in stock: set when a load succeeds, used up by show().
    bool loaded = false;
    // Set while a load timer is pending, so a second load request does not start another.
    bool loading = false;
};

// Acts out the ad flow with timers and sprites. call() checks and routes each request; load()
// fills a unit's stock, show() uses it up and opens the view, reachEnd() marks the video as
// watched, and closeVideo() takes the view away and reports it. Delayed steps go through later()
// and statuses through send(), both of which fall silent after dispose. It must be owned by a
// shared_ptr, since timers and listeners take weak references to it.
class SimMax : public NativeExtension, public std::enable_shared_from_this<SimMax> {
  public:
    SimMax() { sink.synchronous = cfg().synchronous; }

    ExtValue call(const std::string& name, const std::vector<ExtValue>& args) override {
        std::string rec = name + "(";
        for (size_t i = 0; i < args.size(); ++i) rec += (i ? ", " : "") + extDescribe(args[i]);
        // Recorded before the checks, so calls with wrong arguments or an unknown name appear in
        // the record as well.
        record().push_back(rec + ")");
        // Taken over on each call, so a changed delivery mode applies to an existing instance from
        // its next call on.
        sink.synchronous = cfg().synchronous;

        // In these lines the comma operator runs need() first; when it throws, nothing to its
        // right happens and the state stays as it was.
        if (name == "KBYMaxInitializeSdk") return need(args, {B}), initialize();
        if (name == "KBYMaxIsInitializedSdk") return need(args, {}), ExtValue(initialized_);
        if (name == "KBYMaxIsMuted") return need(args, {}), ExtValue(muted_);
        if (name == "KBYMaxMute") return need(args, {}), muted_ = true, ExtValue();
        if (name == "KBYMaxUnmute") return need(args, {}), muted_ = false, ExtValue();
        if (name == "KBYMaxShowMediationDebugger" || name == "KBYMaxEnableCreativeDebugger" ||
            name == "KBYMaxDisableCreativeDebugger")
            return need(args, {}), ExtValue();
        if (name == "KBYMaxInitInterstitialAd") return need(args, {S}), inter_.id = text(args, 0), ExtValue();
        if (name == "KBYMaxIsReadyInterstitialAd") return need(args, {}), ExtValue(inter_.loaded);
        if (name == "KBYMaxLoadInterstitialAd") return need(args, {}), load(inter_), ExtValue();
        if (name == "KBYMaxShowInterstitialAd") return need(args, {}), ExtValue(show(inter_, false));
        if (name == "KBYMaxInitRewardedAd") return need(args, {S}), reward_.id = text(args, 0), ExtValue();
        if (name == "KBYMaxIsReadyRewardedAd") return need(args, {}), ExtValue(reward_.loaded);
        if (name == "KBYMaxLoadRewardedAd") return need(args, {}), load(reward_), ExtValue();
        if (name == "KBYMaxShowRewardedAd") return need(args, {}), ExtValue(show(reward_, true));
        if (name == "KBYMaxCreateBanner") return need(args, {S, S}), createBanner(text(args, 0), text(args, 1));
        if (name == "KBYMaxShowBanner") return need(args, {S}), bannerVisible(text(args, 0), true);
        if (name == "KBYMaxHideBanner") return need(args, {S}), bannerVisible(text(args, 0), false);
        if (name == "KBYMaxDestroyBanner") return need(args, {S}), destroyBanner(text(args, 0));
        if (name == "KBYMaxCreateMRec") return need(args, {S}), createMRec(text(args, 0));
        if (name == "KBYMaxUpdateMRecPosition") return need(args, {S, N, I, I}), placeMRec(args);
        if (name == "KBYMaxShowMRec") return need(args, {S}), mrecVisible(text(args, 0), true);
        if (name == "KBYMaxHideMRec") return need(args, {S}), mrecVisible(text(args, 0), false);
        if (name == "KBYMaxDestroyMRec") return need(args, {S}), destroyMRec(text(args, 0));
        throw std::invalid_argument("jp.kestrelbay.Max: no native function \"" + name + "\"");
    }

    void dispose() override {
        // Set first, so that send() and the pending callbacks of later() do nothing from here on.
        // The views are then removed directly, without the didHide that closeVideo() would send.
        disposed_ = true;
        destroyBannerView();
        destroyMRecView();
        closeView();
    }

    Shown shown() const {
        Shown s;
        s.initialized = initialized_;
        s.banner = banner_ && banner_->visible;
        s.mrec = mrec_ && mrec_->visible;
        // In device pixels on the layer, and filled in for a hidden view too.
        if (mrec_) s.mrecRect = {mrec_->x, mrec_->y, mrecW_, mrecH_};
        if (video_) s.video = playingRewarded_ ? "rewarded" : "interstitial";
        return s;
    }

    void endVideo(bool watched) {
        if (!video_) return;
        // Must precede the close: reachEnd() marks the reward as earned, and closeVideo() looks at
        // that mark. Without it a rewarded video closed early gives no reward.
        if (watched) reachEnd();
        closeVideo();
    }

  private:
    enum Kind { B, S, N, I };

    static void need(const std::vector<ExtValue>& args, std::initializer_list<Kind> kinds) {
        bool ok = args.size() == kinds.size();
        size_t i = 0;
        for (Kind k : kinds) {
            // Also covers a wrong count: ok is then false from the start, so args is never read
            // past its end.
            if (!ok) break;
            const ExtValue& v = args[i++];
            switch (k) {
                case B: ok = std::holds_alternative<bool>(v); break;
                case S: ok = std::holds_alternative<std::string>(v); break;
                case N: ok = std::holds_alternative<double>(v) || std::holds_alternative<int>(v); break;
                case I: ok = std::holds_alternative<int>(v); break;
            }
        }
        if (!ok) throw std::invalid_argument("jp.kestrelbay.Max: wrong arguments");
    }
    static std::string text(const std::vector<ExtValue>& a, size_t i) { return std::get<std::string>(a[i]); }

    // The text of most statuses: for id "a1" and creative_ 1001 it starts with "AdUnitID:a1" and
    // ends with "CreativeId:sim-1001". An extra part brings its own leading comma.
    std::string detail(const std::string& id, const std::string& extra = "") const {
        return "AdUnitID:" + id + ",AdNetworkName:" + NETWORK_NAME + ",CreativeId:sim-" + std::to_string(creative_) +
               extra;
    }
    void send(const std::string& code, const std::string& level) {
        if (!disposed_) sink.send(code, level);
    }
    // Runs fn once after the delay, unless the instance is gone or disposed by then. The lock is
    // held while fn runs, which is why callers may capture a bare this. A timer waits at least 1
    // ms, so even a delay of 0 never runs fn inside the calling function.
    void later(double ms, std::function<void()> fn) {
        std::weak_ptr<SimMax> w = weak_from_this();
        timers_.push_back(setTimeout(ms, w, [w, fn = std::move(fn)] {
            if (auto s = w.lock(); s && !s->disposed_) fn();
        }));
        // Drops the handles of finished timers so that the list does not grow with every delay;
        // the one just added is already running and stays.
        std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return !t->running(); });
    }

    ExtValue initialize() {
        // Set at the first call rather than at completion, so a repeated call neither starts a
        // second timer nor sends a second status.
        if (initStarted_) return {};
        initStarted_ = true;
        later(cfg().sdkStartMs, [this] {
            // Set before the status goes out, so a listener may request a load straight from
            // didInitializeSdk.
            initialized_ = true;
            send("didInitializeSdk", "");
        });
        return {};
    }

    // A request that comes too early, has no id, or finds the unit loaded or loading is ignored
    // without a status.
    void load(VideoUnit& u) {
        if (!initialized_ || u.id.empty() || u.loaded || u.loading) return;
        u.loading = true;
        // Points at a member of this instance, so it is valid whenever later() lets the callback
        // run. The id is read there, at the end of the load.
        VideoUnit* unit = &u;
        later(cfg().loadMs, [this, unit] {
            unit->loading = false;
            const std::string id = unit->id;
            // A positive number counts down over both units together: with 2, the next two loads
            // fail and the third succeeds. A negative number is never counted down, so every load
            // fails.
            if (cfg().loadFailures != 0) {
                if (cfg().loadFailures > 0) --cfg().loadFailures;
                send("didFailToLoad", "AdUnitID:" + id + ",ErrorCode:204,ErrorMessage:No fill");
                return;
            }
            unit->loaded = true;
            // The counter starts at 1000, so the first successful load reports sim-1001.
            ++creative_;
            send("didLoad", detail(id));
        });
    }

    // Returns false when the request is refused, which leaves the stock as it was. True means
    // accepted, not displayed: the ad may still stay silent or report a failed display.
    bool show(VideoUnit& u, bool rewarded) {
        if (cfg().showAnswersFalse || !u.loaded || video_) return false;
        // Used up before the outcome is known, so a silent or failed show needs a new load as
        // well.
        u.loaded = false;
        const std::string id = u.id;
        if (cfg().showSilently) return true;
        if (cfg().displayFails) {
            send("didFailToDisplay", detail(id, ",ErrorCode:-23,ErrorMessage:Ad failed to display"));
            if (cfg().hideAfterDisplayFailure) later(100, [this, id] { send("didHide", detail(id)); });
            return true;
        }
        // These fields and the new run number must be set before openView(): it prints playingId_,
        // and the countdown it starts checks ended_ and remembers videoRun_.
        playingId_ = id;
        playingRewarded_ = rewarded;
        ended_ = earned_ = false;
        const uint64_t run = ++videoRun_;
        openView(rewarded);
        send("didDisplay", detail(id));
        if (rewarded) send("didStartRewardedVideo", detail(id));
        // A "skip" viewer leaves halfway: with videoMs 10000 the view closes at 5000 ms, without
        // reachEnd() and so without a reward.
        const double len = cfg().viewer == "skip" ? cfg().videoMs / 2 : cfg().videoMs;
        later(len, [this, run] {
            // The video may have been closed, and another opened, before this fires. If run is 3,
            // closing makes videoRun_ 4 and the next show 5, so the old timer cannot end the new
            // video.
            if (run != videoRun_ || !video_) return;
            if (cfg().viewer == "skip") {
                closeVideo();
                return;
            }
            reachEnd();
            // With "wait" the view stays open after its end, until the close mark is pressed or
            // closeVideo() is called from outside.
            if (cfg().viewer == "watch")
                later(cfg().closeAfterMs, [this, run] {
                    if (run == videoRun_ && video_) closeVideo();
                });
        });
        return true;
    }

    // Takes effect once per video. It reveals the close mark and, for a rewarded video, settles
    // when the reward is sent: a negative rewardAfterHideMs sends it now, while the view is still
    // open; otherwise closeVideo() sends it after didHide.
    void reachEnd() {
        if (ended_) return;
        ended_ = true;
        if (closeMark_) closeMark_->visible = true;
        if (countdown_) countdown_->setText(playingRewarded_ ? "報酬を獲得しました" : "");
        if (!playingRewarded_) return;
        earned_ = true;
        send("didCompleteRewardedVideo", detail(playingId_));
        if (cfg().rewardAfterHideMs < 0) {
            rewardSent_ = true;
            send("didRewardUser", detail(playingId_, ",Label:coin,Amount:1"));
        } else {
            rewardSent_ = false;
        }
    }

    void closeVideo() {
        if (!video_) return;
        // Makes the pending end, close and countdown timers of this video stale.
        ++videoRun_;
        closeView();
        // A copy, because a delayed reward may be sent after another show() has replaced
        // playingId_.
        const std::string id = playingId_;
        send("didHide", detail(id));
        // earned_ is tested before rewardSent_, which reachEnd() sets and show() does not clear,
        // so it says something about this video only once earned_ is true.
        if (playingRewarded_ && earned_ && !rewardSent_) {
            auto reward = [this, id] { send("didRewardUser", detail(id, ",Label:coin,Amount:1")); };
            // Zero sends the reward right after didHide; a positive delay goes through later(), so
            // disposing the instance in between cancels it.
            if (cfg().rewardAfterHideMs <= 0)
                reward();
            else
                later(cfg().rewardAfterHideMs, reward);
        }
    }

    // ---- drawing, in device pixels on the native view layer ----

    double density() const {
        // Scale from layout units to device pixels, with 160 dpi as 1: 320 dpi gives 2, so a
        // banner 320 by 50 units covers 640 by 100 pixels. An unset or negative dpi counts as 1.
        const int dpi = DeviceProfile::current().dpi;
        return dpi > 0 ? dpi / 160.0 : 1;
    }
    static double screenW() { return Player::instance().stage().fullScreenWidth; }
    static double screenH() { return Player::instance().stage().fullScreenHeight; }

    // Builds the whole view from back to front: background, panel, texts, close mark. It replaces
    // a view that is still open, without a status.
    void openView(bool rewarded) {
        closeView();
        const double W = screenW(), H = screenH(), d = density();
        video_ = std::make_shared<Sprite>();
        video_->name = "SimMax_VIDEO";
        auto& g = video_->graphics();
        g.beginFill(0x101820);
        g.drawRect(0, 0, W, H);
        g.endFill();
        // The "picture" of the ad: a panel with the network and kind.
        g.beginFill(rewarded ? 0x2E7D5B : 0x3B5BA5);
        // On a screen 1000 by 2000 the panel runs from x 100 to 900 and from y 600 to 1200; the
        // countdown below is placed upwards from that lower edge, H * 0.6.
        g.drawRoundRect(W * 0.1, H * 0.3, W * 0.8, H * 0.3, 24 * d);
        g.endFill();
        auto title = label(rewarded ? "リワード動画 (テスト)" : "動画広告 (テスト)", 22 * d, 0xFFFFFF, W * 0.8, 40 * d);
        title->x = W * 0.1;
        title->y = H * 0.3 + 30 * d;
        video_->addChild(title);
        auto unit = label(std::string(NETWORK_NAME) + " / " + playingId_, 14 * d, 0xDDE6F0, W * 0.8, 30 * d);
        unit->x = W * 0.1;
        unit->y = H * 0.3 + 80 * d;
        video_->addChild(unit);
        countdown_ = label("", 16 * d, 0xFFFFFF, W * 0.8, 30 * d);
        countdown_->x = W * 0.1;
        countdown_->y = H * 0.6 - 50 * d;
        video_->addChild(countdown_);
        // The close mark, top right.
        closeMark_ = std::make_shared<Sprite>();
        closeMark_->name = "SimMax_CLOSE";
        auto& cg = closeMark_->graphics();
        // The mark is drawn around its own origin, so the x and y set below are its centre, and
        // the cross reaches 0.45 of the radius each way.
        const double r = 18 * d;
        cg.beginFill(0x000000, 0.6);
        cg.drawCircle(0, 0, r);
        cg.endFill();
        cg.lineStyle(3 * d, 0xFFFFFF);
        cg.moveTo(-r * 0.45, -r * 0.45);
        cg.lineTo(r * 0.45, r * 0.45);
        cg.moveTo(r * 0.45, -r * 0.45);
        cg.lineTo(-r * 0.45, r * 0.45);
        closeMark_->x = W - 40 * d;
        closeMark_->y = 40 * d;
        closeMark_->visible = !rewarded;  // an interstitial may be closed at once; a reward needs the end
        // Weak, because this instance owns the sprites and the sprites own their listeners; a
        // strong reference would close the circle and keep them all alive.
        std::weak_ptr<SimMax> w = weak_from_this();
        closeMark_->addEventListener(Ev::MOUSE_DOWN, [w](Event& e) {
            // The mark is a child of video_, whose own listener reports didClick; without this,
            // closing the ad would count as a click on it.
            e.stopPropagation();
            if (auto s = w.lock()) s->closeVideo();
        });
        video_->addChild(closeMark_);
        video_->addEventListener(Ev::MOUSE_DOWN, [w](Event&) {
            if (auto s = w.lock(); s && s->video_) s->send("didClick", s->detail(s->playingId_));
        });
        nativeViewLayer()->addChild(video_);
        raiseNativeViewLayer();
        startCountdown();
    }

    void startCountdown() {
        const int64_t start = clock::getTimer();
        const uint64_t run = videoRun_;
        // The function reschedules itself, so it is kept on the heap and knows itself through a
        // weak pointer; a strong one captured inside it would never be released.
        auto tick = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> wt = tick;
        *tick = [this, start, run, wt] {
            // Has to come before countdown_ is touched, which closeView() has emptied by the time
            // a leftover tick fires. It also ends the chain, as no further tick is scheduled.
            if (!video_ || ended_ || run != videoRun_) return;
            const double left = std::max(0.0, cfg().videoMs - double(clock::getTimer() - start));
            // Rounded up: with videoMs 5000 and 1250 ms gone, 3750 ms are left and show as 4, and
            // 0 appears only when the time is used up.
            const int secs = static_cast<int>(std::ceil(left / 1000));
            countdown_->setText(playingRewarded_ ? "報酬まであと " + std::to_string(secs) + " 秒"
                                                 : "残り " + std::to_string(secs) + " 秒");
            if (auto t = wt.lock()) later(250, [t] { (*t)(); });
        };
        countdownTick_ = tick;
        (*tick)();
    }

    // Removes the view and sends nothing; statuses are up to the caller. The mark and the
    // countdown exist only together with video_, so testing that one is enough.
    void closeView() {
        if (!video_) return;
        if (auto p = video_->parent()) p->removeChild(video_);
        video_.reset();
        closeMark_.reset();
        countdown_.reset();
        countdownTick_.reset();
    }

    ExtValue createBanner(const std::string& id, const std::string& position) {
        // Shares of the free space left of and above the banner: 0 puts it at the near edge, 0.5
        // in the middle, 1 at the far edge.
        static const std::map<std::string, std::pair<double, double>> places = {
            {"top_left", {0, 0}},      {"top_center", {0.5, 0}},    {"top_right", {1, 0}},
            {"center_left", {0, 0.5}}, {"centered", {0.5, 0.5}},    {"center_right", {1, 0.5}},
            {"bottom_left", {0, 1}},   {"bottom_center", {0.5, 1}}, {"bottom_right", {1, 1}}};
        auto at = places.find(position);
        // Checked before the old banner goes, so an unknown position leaves the present one
        // untouched.
        if (at == places.end()) throw std::invalid_argument("jp.kestrelbay.Max: unknown banner position " + position);
        destroyBannerView();
        bannerId_ = id;
        const double d = density(), w = 320 * d, h = 50 * d;
        banner_ = std::make_shared<Sprite>();
        banner_->name = "SimMax_BANNER";
        auto& g = banner_->graphics();
        g.beginFill(0xFFF8E1);
        g.lineStyle(2, 0xE0B84C);
        g.drawRect(0, 0, w, h);
        g.endFill();
        auto t = label("テスト広告バナー  " + std::string(NETWORK_NAME), 14 * d, 0x6B4E16, w, 22 * d);
        t->y = 6 * d;
        banner_->addChild(t);
        auto u = label(id, 10 * d, 0x9A7B35, w, 18 * d);
        u->y = 28 * d;
        banner_->addChild(u);
        // For a banner 640 wide on a screen 1080 wide, "bottom_center" gives (1080 - 640) * 0.5 =
        // 220. Rounding keeps the edges on whole pixels.
        banner_->x = std::round((screenW() - w) * at->second.first);
        banner_->y = std::round((screenH() - h) * at->second.second);
        // Loaded but hidden until the show call with the same id.
        banner_->visible = false;
        std::weak_ptr<SimMax> wself = weak_from_this();
        banner_->addEventListener(Ev::MOUSE_DOWN, [wself](Event&) {
            if (auto s = wself.lock()) s->send("didClick", s->detail(s->bannerId_));
        });
        nativeViewLayer()->addChild(banner_);
        later(cfg().loadMs, [this, id] {
            // Skips the status if the banner was destroyed or replaced by one with another id
            // while the load was pending. The loadFailures setting plays no part here.
            if (banner_ && bannerId_ == id) send("didLoad", detail(id));
        });
        return {};
    }

    ExtValue bannerVisible(const std::string& id, bool on) {
        // A call for an id other than the current banner's is ignored without an error.
        if (!banner_ || id != bannerId_) return {};
        banner_->visible = on;
        // Brings the layer above display objects added to the stage since, and adapts it to the
        // present stage scale.
        if (on) raiseNativeViewLayer();
        return {};
    }
    ExtValue destroyBanner(const std::string& id) {
        if (id == bannerId_) destroyBannerView();
        return {};
    }
    void destroyBannerView() {
        if (!banner_) return;
        if (auto p = banner_->parent()) p->removeChild(banner_);
        banner_.reset();
        bannerId_.clear();
    }

    ExtValue createMRec(const std::string& id) {
        destroyMRecView();
        // Set before drawMRec(), which prints it on the view.
        mrecId_ = id;
        mrec_ = std::make_shared<Sprite>();
        mrec_->name = "SimMax_MREC";
        mrec_->visible = false;
        std::weak_ptr<SimMax> wself = weak_from_this();
        mrec_->addEventListener(Ev::MOUSE_DOWN, [wself](Event&) {
            if (auto s = wself.lock()) s->send("didClick", s->detail(s->mrecId_));
        });
        // Starts at 300 by 250 units in the top left corner, hidden; placeMRec() gives it its real
        // size and place.
        drawMRec(300 * density());
        nativeViewLayer()->addChild(mrec_);
        later(cfg().loadMs, [this, id] {
            if (mrec_ && mrecId_ == id) send("didLoad", detail(id));
        });
        return {};
    }

    // Redraws everything for a new width, keeping the 300 to 250 ratio: 600 wide gives 500 high. A
    // width below 1, as from a zero share, becomes 1. The old labels are removed first, or they
    // would pile up with each move; text sizes follow the width.
    void drawMRec(double w) {
        mrecW_ = std::max(1.0, w);
        mrecH_ = mrecW_ * 250 / 300;
        auto& g = mrec_->graphics();
        g.clear();
        g.beginFill(0xE8F1FB);
        g.lineStyle(2, 0x4C7FB8);
        g.drawRect(0, 0, mrecW_, mrecH_);
        g.endFill();
        mrec_->removeChildren();
        auto t = label("テスト広告 300x250", mrecW_ / 14, 0x2F5580, mrecW_, mrecW_ / 9);
        t->y = mrecH_ / 2 - mrecW_ / 9;
        mrec_->addChild(t);
        auto n = label(std::string(NETWORK_NAME) + " / " + mrecId_, mrecW_ / 24, 0x4C7FB8, mrecW_, mrecW_ / 14);
        n->y = mrecH_ / 2 + 4;
        mrec_->addChild(n);
    }

    // Takes the width as a share of the screen width, then the centre in device pixels. On a
    // screen 1000 wide, 0.8 with centre x 500 gives a width of 800 and a left edge at 100.
    ExtValue placeMRec(const std::vector<ExtValue>& a) {
        if (!mrec_ || text(a, 0) != mrecId_) return {};
        const double pct = extNumber(a[1]);
        const double cx = std::get<int>(a[2]), cy = std::get<int>(a[3]);
        // Must come before the position, which is worked out from the mrecW_ and mrecH_ set in
        // there.
        drawMRec(pct * screenW());
        mrec_->x = cx - mrecW_ / 2;
        mrec_->y = cy - mrecH_ / 2;
        return {};
    }
    ExtValue mrecVisible(const std::string& id, bool on) {
        if (!mrec_ || id != mrecId_) return {};
        mrec_->visible = on;
        if (on) raiseNativeViewLayer();
        return {};
    }
    ExtValue destroyMRec(const std::string& id) {
        if (id == mrecId_) destroyMRecView();
        return {};
    }
    void destroyMRecView() {
        if (!mrec_) return;
        if (auto p = mrec_->parent()) p->removeChild(mrec_);
        mrec_.reset();
        mrecId_.clear();
    }

    bool disposed_ = false;
    bool initStarted_ = false, initialized_ = false, muted_ = false;
    VideoUnit inter_, reward_;
    int creative_ = 1000;
    std::string playingId_;
    bool playingRewarded_ = false, ended_ = false, earned_ = false, rewardSent_ = false;
    // Goes up at each opened and each closed video; a callback that remembers an older number
    // belongs to a video that is over.
    uint64_t videoRun_ = 0;
    std::shared_ptr<Sprite> video_, closeMark_;
    std::shared_ptr<TextField> countdown_;
    std::shared_ptr<std::function<void()>> countdownTick_;
    std::string bannerId_, mrecId_;
    std::shared_ptr<Sprite> banner_, mrec_;
    double mrecW_ = 0, mrecH_ = 0;
    std::vector<std::shared_ptr<Timer>> timers_;
};

bool phoneProfile() {
    const auto& p = DeviceProfile::current();
    return p.platform == "ios" || p.platform == "android";
}

}  // namespace

Config& config() { return cfg(); }

// Each current value is passed as the fallback, so values set through config() remain where no
// setting exists. An unknown viewer or delivery throws instead of being replaced by a default.
void loadConfigFromSettings() {
    auto& s = Settings::instance();
    Config& c = cfg();
    c.sdkStartMs = s.getDouble("ads.sim.sdkStartMs", c.sdkStartMs);
    c.loadMs = s.getDouble("ads.sim.loadMs", c.loadMs);
    c.loadFailures = static_cast<int>(s.getInt("ads.sim.loadFailures", c.loadFailures));
    c.displayFails = s.getBool("ads.sim.displayFails", c.displayFails);
    c.hideAfterDisplayFailure = s.getBool("ads.sim.hideAfterFail", c.hideAfterDisplayFailure);
    c.showAnswersFalse = s.getBool("ads.sim.showAnswersFalse", c.showAnswersFalse);
    c.showSilently = s.getBool("ads.sim.showSilently", c.showSilently);
    c.videoMs = s.getDouble("ads.sim.videoMs", c.videoMs);
    c.viewer = s.get("ads.sim.viewer", c.viewer);
    if (c.viewer != "watch" && c.viewer != "skip" && c.viewer != "wait")
        throw std::runtime_error("setting ads.sim.viewer: \"" + c.viewer + "\" is not watch, skip or wait");
    c.closeAfterMs = s.getDouble("ads.sim.closeAfterMs", c.closeAfterMs);
    c.rewardAfterHideMs = s.getDouble("ads.sim.rewardAfterHideMs", c.rewardAfterHideMs);
    const std::string delivery = s.get("ads.sim.delivery", c.synchronous ? "sync" : "queued");
    if (delivery != "sync" && delivery != "queued")
        throw std::runtime_error("setting ads.sim.delivery: \"" + delivery + "\" is not sync or queued");
    c.synchronous = delivery == "sync";
}

void resetForTests() {
    cfg() = Config{};
    record().clear();
    // Only forgets the instance; whoever owns it keeps it, undisposed.
    live().reset();
}

const std::vector<std::string>& calls() { return record(); }
void clearCalls() { record().clear(); }

Shown shown() {
    auto l = live().lock();
    return l ? l->shown() : Shown{};
}

void closeVideo(bool watched) {
    if (auto l = live().lock()) l->endVideo(watched);
}

std::shared_ptr<NativeExtension> makeNative() {
    // Comes before the construction, since the constructor already copies the delivery mode.
    loadConfigFromSettings();
    auto n = std::make_shared<SimMax>();
    // From now on shown() and closeVideo() address this instance, even if an earlier one still
    // lives.
    live() = n;
    return n;
}

bool servesHere() { return phoneProfile(); }

}  // namespace simmax

namespace simtenjin {
std::shared_ptr<NativeExtension> makeNative();
}

namespace ext {
bool hasBuiltInNative(const std::string& extensionId) {
    return (extensionId == simmax::EXTENSION_ID && simmax::servesHere()) ||
           (extensionId == simtenjin::EXTENSION_ID && simtenjin::servesHere());
}
// The context type has no influence. Null, for an unknown id or a device these natives do not
// serve, makes createContext throw.
std::shared_ptr<NativeExtension> builtInNative(const std::string& extensionId, const std::string&) {
    if (!hasBuiltInNative(extensionId)) return nullptr;
    if (extensionId == simtenjin::EXTENSION_ID) return simtenjin::makeNative();
    return simmax::makeNative();
}
}  // namespace ext

}  // namespace rt
