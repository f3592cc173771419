#pragma once
// A native web view placed over the stage in device pixels. This runtime has no browser engine: the view
// fetches its page with the HTTP client, reads the page's <title>, and draws the page as a white box at its
// rectangle with the title in it, on the native view layer (rt/extension.h).
//
// Events (type, WebViewEvent with the URL): "complete" when a page has arrived (location and title are then
// the page's), "locationChanging" before a navigation away from the current page (cancellable with
// preventDefault; the URL is the new one), "locationChange" when the view starts on a new location (after a
// "locationChanging" that was let through) and "webViewError" when a page could not be fetched (I/O or
// security error, HTTP status 400 or more, a URL that is not http or https).
//
// followLink(url) stands for the player tapping a link on the page: "locationChanging", and unless it was
// cancelled, "locationChange" and the load (tests and scripted runs). Every view lives in the facility;
// dispose() releases one view, disposeAll() the whole facility.
#include <memory>
#include <string>
#include <vector>

#include "rt/events.h"
#include "rt/geom.h"

namespace rt {

class HttpRequest;
class Sprite;
class TextField;

struct WebViewEvent : Event {
    inline static constexpr const char* COMPLETE = "complete";
    inline static constexpr const char* LOCATION_CHANGING = "locationChanging";
    inline static constexpr const char* LOCATION_CHANGE = "locationChange";
    inline static constexpr const char* ERROR = "webViewError";
    // The URL is also the event's text, for handlers that take a plain Event.
    WebViewEvent(const std::string& type, std::string u, bool cancellable = false)
        : Event(type), url(std::move(u)), cancelable(cancellable) {
        text = url;
    }
    std::string url;
    bool cancelable = false;  // only "locationChanging": preventDefault() then keeps the view where it is
};

class WebView : public EventDispatcher, public std::enable_shared_from_this<WebView> {
  public:
    // A view at rect (device pixels), visible.
    static std::shared_ptr<WebView> create(const Rectangle& rect);
    ~WebView() override;

    void setViewPort(const Rectangle& rect);
    const Rectangle& viewPort() const { return rect_; }
    void setVisible(bool on);
    bool visible() const { return visible_; }
    // Starts loading; throws std::invalid_argument for a URL that is not http or https, std::logic_error
    // after dispose().
    void loadURL(const std::string& url);
    void stop();
    void followLink(const std::string& url);
    const std::string& title() const { return title_; }
    const std::string& location() const { return location_; }
    bool loading() const;
    bool disposed() const { return disposed_; }
    // Shown on the device: visible, not disposed, and its rectangle overlaps the screen.
    bool onScreen() const;
    void dispose();

  private:
    WebView() = default;
    void redraw();
    void startLoad(const std::string& url);
    Rectangle rect_;
    bool visible_ = true;
    bool disposed_ = false;
    std::string title_, location_;
    std::shared_ptr<HttpRequest> request_;
    std::shared_ptr<Sprite> box_;
    std::shared_ptr<TextField> text_;
};

namespace webview {
// The <title> text of an HTML page (entities &amp; &lt; &gt; &quot; &#39; decoded, white space trimmed), "".
std::string titleOf(const std::string& html);
// The views not yet disposed, oldest first (tests, screenshots).
std::vector<std::shared_ptr<WebView>> live();
// Every view made in this run, disposed or not.
int created();
// Releases every view; the facility starts again with the next create().
void disposeAll();
int facilityReleases();
void resetForTests();
}  // namespace webview

}  // namespace rt
