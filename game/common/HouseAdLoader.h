#pragma once
// What the two house-ad loaders (AdZengamen, AdAppJisha) share: the web view with its flags, the page check
// on the view's events, the link rule for taps on the page, and the display size and runtime version their
// page addresses carry.
//
// Flags: ngFlg 99 nothing known, 0 a good page completed, 1 failed; compFlg 1 once a good page completed;
// startFlg 1 from _start() to _stop() (the ad is displayed or loading to be displayed); setFlg 1 once the
// area is set. A page event that arrives while the loader is stopped is only recorded in the flags: it shows
// nothing and tells the clip nothing, so a late page cannot bring ads back at a wrong moment.
#include <memory>
#include <string>

namespace rt {
struct Event;
class DisplayObject;
}  // namespace rt

namespace game {

class NativeWebViewPackage;

// The clip that owns a loader.
class HouseAdClip {
  public:
    virtual ~HouseAdClip() = default;
    virtual void _complete() = 0;
    virtual void _error() = 0;

  protected:
    // Shows and plays, or hides and stops, a clip's spinner (nothing when the clip has none).
    static void showSpinner(const std::shared_ptr<rt::DisplayObject>& loading, bool on);
};

class HouseAdLoader {
  public:
    // The setting naming the click host of the outside ad network whose pages load inside the view.
    inline static const char* CLICK_HOST_SETTING = "ads.clickHost";

    virtual ~HouseAdLoader();

    std::shared_ptr<NativeWebViewPackage> webView;
    std::string adUrl;
    std::string adUrl_ram;
    int ngFlg = 99;
    int compFlg = 0;
    int startFlg = 0;
    int setFlg = 0;
    int adX = 0, adY = 0, adW = 0, adH = 0;

    virtual void _start() = 0;
    virtual void _stop() = 0;
    virtual void _chudan();
    virtual void _onActive();
    void _createWebView();
    // Releases the view (the owner drops the loader with its clip).
    void _deleteWebView();

    // Page check and link rule, as the view's events run them.
    void onConmplete();
    void onWebViewError();
    void onWebViewLocChanging(rt::Event& e);

    // An error title: empty, or containing "404", "Not" or "ページが" (case-sensitive).
    static bool isErrorTitle(const std::string& title);
    enum class Link { InView, Browser, Dropped };
    // The decision for a tap on U with the view at L. U is read as a URL (rt::http::parseUrl); only http and
    // https go anywhere, anything else is dropped. The outside network's click host (the URL's host, or a
    // subdomain of it) stays in the view; a link from the loaded house page opens in the browser; everything
    // else goes on in the view.
    static Link decideLink(const std::string& U, const std::string& L, const std::string& adUrl,
                           const std::string& adUrl_ram, int compFlg, const std::string& clickHost);
    // The host of a URL as rt::http::parseUrl reads it, lower case ("" when it has none or does not read).
    static std::string hostOf(const std::string& url);

    // The display size in stage units for a screen of X x Y device pixels (height capped when cap > 0).
    static void displaySize(double X, double Y, bool windows, int cap, int& w, int& h);
    // The whole-number part of the runtime version (last "/" piece of the descriptor's namespace), 0 when unread.
    static int runtimeVersion();

  protected:
    HouseAdLoader(HouseAdClip* clip, std::string viewType, int failParkY);
    void place();
    void park(int y);
    // Loads the page with a new cache-buster; on a refused load: the clip's _error(), parked, ngFlg 1.
    void loadPage();
    virtual bool isFullScreen() const { return false; }

    HouseAdClip* clip;
    std::string viewType;
    int failParkY;
};

}  // namespace game
