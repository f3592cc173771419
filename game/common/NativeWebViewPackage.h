#pragma once
// The game's one way to a native web view: converts rectangles from stage units to screen pixels, decides
// where and whether the view shows (a rectangle above the screen parks it; on Android a parked view is made
// invisible), and maps the event kinds. dispose() releases the view, and the web-view facility as a whole
// once no other view is left in it.
#include <functional>
#include <memory>
#include <string>

#include "rt/geom.h"

namespace rt {
class WebView;
struct Event;
}  // namespace rt

namespace game {

class NativeWebViewPackage {
  public:
    inline static const char* TYPE_AD = "ad";
    inline static const char* TYPE_ZENGAMEN = "zengamen";
    inline static const char* TYPE_WALL = "wall";
    inline static const char* TYPE_ADHOUCHI = "ad_houchi";
    // Event kinds.
    inline static const char* COMPLETE = "complete";
    inline static const char* LOCATION_CHANGE = "locationChange";
    inline static const char* LOCATION_CHANGING = "locationChanging";
    inline static const char* ERROR = "error";

    NativeWebViewPackage();
    ~NativeWebViewPackage();

    void setType(const std::string& kind) { view_type = kind; }
    const std::string& type() const { return view_type; }
    // The rectangle in stage units (see the placing rules above).
    void setViewPort(const rt::Rectangle& stageRect);
    // Throws when the platform refuses the URL.
    void loadURL(const std::string& url);
    void stop();
    std::string title() const;
    std::string location() const;
    void addEventListener(const std::string& kind, const std::string& key, std::function<void(rt::Event&)> handler);
    void removeEventListener(const std::string& kind, const std::string& key);
    void dispose();
    void checkWebViewOptions() const;

    const std::string& getNativeUrl() const { return nativeUrl; }
    std::shared_ptr<rt::WebView> view() const { return webView; }

    // What the conversion reads: the design stage, the display (stage units), the screen and its density,
    // the app's drawing area (device pixels).
    struct Screen {
        double Ws = 640, Hs = 1120, Wd = 640, Hd = 1120, X = 640, Y = 1120, dpi = 160, SW = 640, SH = 1120;
        bool android = false;
    };
    static Screen currentScreen();
    static rt::Rectangle toScreen(const rt::Rectangle& stageRect, const Screen& s);
    // The event name of the platform for a kind, "" for an unknown kind.
    static std::string platformEvent(const std::string& kind);

  private:
    std::shared_ptr<rt::WebView> webView;
    std::string view_type = TYPE_AD;
    bool isAndroid = false;
    std::string nativeUrl;
};

}  // namespace game
