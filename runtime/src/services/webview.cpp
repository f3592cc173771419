/*
 * Stands in for a native web view: it fetches a page over HTTP and shows just the page's title in
 * a bordered box on the native view layer. A load stores the location, and its reply or failure
 * updates the title, redraws the box and dispatches an event. Callers own the views; a shared list
 * of weak references serves to find those still live and to dispose of them together. Event
 * handlers may dispose of the view, so the code checks for that after dispatching and when a reply
 * arrives.
 */
#include "rt/webview.h"

#include <algorithm>
#include <stdexcept>

#include "rt/display.h"
#include "rt/extension.h"
#include "rt/graphics.h"
#include "rt/http.h"
#include "rt/platform.h"
#include "rt/text.h"

namespace rt {

namespace {
struct Facility {
    // Weak, so the list keeps no view alive. Entries of destroyed views remain until a dispose()
    // sweeps them out or the list is cleared.
    std::vector<std::weak_ptr<WebView>> views;
    int created = 0;
    int releases = 0;
};
Facility& fac() {
    static Facility f;
    return f;
}
bool httpUrl(const std::string& u) { return http::parseUrl(u).isHttp(); }
char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// The first place at or after from where html holds tag (lower case), compared without case.
size_t findNoCase(const std::string& html, const char* tag, size_t from) {
    const size_t n = std::char_traits<char>::length(tag);
    // Written as a sum because size() - n would wrap around for a text shorter than the tag.
    for (size_t i = from; i + n <= html.size(); ++i) {
        size_t k = 0;
        while (k < n && lowerChar(html[i + k]) == tag[k]) ++k;
        if (k == n) return i;
    }
    return std::string::npos;
}
}  // namespace

// Gives the trimmed text between the title tags, or an empty string when either tag or the opening
// tag's '>' is missing.
std::string webview::titleOf(const std::string& html) {
    size_t open = findNoCase(html, "<title", 0);
    if (open == std::string::npos) return "";
    // Skips to the end of the opening tag, so attributes in it do not become part of the title.
    open = html.find('>', open);
    if (open == std::string::npos) return "";
    const size_t close = findNoCase(html, "</title", open);
    if (close == std::string::npos) return "";
    // The five entities decoded in one pass (what one decodes is not read again).
    static const std::pair<const char*, char> ENTITIES[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&amp;", '&'}};
    std::string t;
    t.reserve(close - open);
    for (size_t i = open + 1; i < close;) {
        bool done = false;
        if (html[i] == '&')
            for (const auto& [name, c] : ENTITIES) {
                const size_t n = std::char_traits<char>::length(name);
                // The bound at close keeps a match from running into the closing tag. "&amp;lt;"
                // becomes "&lt;": the first five characters give '&' and the rest is copied. An
                // entity outside the table is copied as it stands.
                if (i + n <= close && html.compare(i, n, name) == 0) {
                    t.push_back(c);
                    i += n;
                    done = true;
                    break;
                }
            }
        if (!done) t.push_back(html[i++]);
    }
    const size_t a = t.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return t.substr(a, t.find_last_not_of(" \t\r\n") - a + 1);
}

std::shared_ptr<WebView> WebView::create(const Rectangle& rect) {
    // The view must be owned by a shared_ptr, because startLoad() takes a weak reference to it.
    std::shared_ptr<WebView> v(new WebView());
    v->rect_ = rect;
    v->request_ = std::make_shared<HttpRequest>();
    v->box_ = std::make_shared<Sprite>();
    v->box_->name = "WebView";
    v->box_->mouseEnabled = false;
    v->box_->mouseChildren = false;
    v->text_ = std::make_shared<TextField>();
    v->box_->addChild(v->text_);
    nativeViewLayer()->addChild(v->box_);
    auto& f = fac();
    f.views.push_back(v);
    ++f.created;
    v->redraw();
    return v;
}

WebView::~WebView() {
    if (request_) request_->close();
    // The layer holds its own reference to the box, so the box would stay on screen if it were not
    // removed here.
    if (box_ && box_->parentRaw()) box_->parentRaw()->removeChild(box_);
}

void WebView::redraw() {
    if (!box_) return;
    box_->x = rect_.x;
    box_->y = rect_.y;
    box_->visible = visible_ && !disposed_;
    auto& g = box_->graphics();
    // Without clearing, each redraw would add its shapes to the earlier ones.
    g.clear();
    g.beginFill(0xffffff);
    g.drawRect(0, 0, rect_.width, rect_.height);
    g.endFill();
    g.lineStyle(2, 0x9a9a9a);
    g.drawRect(0, 0, rect_.width, rect_.height);
    TextFormat tf;
    // One eighteenth of the width, with a floor of 12 that applies below a width of 216.
    tf.size = std::max(12.0, rect_.width / 18);
    tf.color = 0x303030;
    tf.align = TextAlign::Center;
    text_->setDefaultTextFormat(tf);
    text_->wordWrap = true;
    text_->multiline = true;
    text_->x = rect_.width * 0.05;
    text_->y = rect_.height * 0.4;
    text_->setOwnWidth(rect_.width * 0.9);
    text_->setOwnHeight(rect_.height * 0.5);
    text_->setText(title_);
    if (box_->visible) raiseNativeViewLayer();
}

void WebView::setViewPort(const Rectangle& rect) {
    rect_ = rect;
    redraw();
}

void WebView::setVisible(bool on) {
    visible_ = on;
    redraw();
}

bool WebView::loading() const { return request_ && request_->inFlight(); }

bool WebView::onScreen() const {
    if (disposed_ || !visible_) return false;
    const auto& p = DeviceProfile::current();
    // Strict comparisons: a view that merely touches an edge, such as x = 1080 on a screen 1080
    // wide, is not on screen.
    return rect_.x < p.screenWidth && rect_.y < p.screenHeight && rect_.x + rect_.width > 0 &&
           rect_.y + rect_.height > 0;
}

void WebView::loadURL(const std::string& url) {
    if (disposed_) throw std::logic_error("web view already released");
    // Checked before anything changes, so a refused URL leaves the current page and its load
    // alone.
    if (!httpUrl(url)) throw std::invalid_argument("web view: not an http or https URL");
    startLoad(url);
}

void WebView::startLoad(const std::string& url) {
    request_->close();
    location_ = url;
    // The view owns the request and the request owns these handlers; a strong reference here would
    // form a cycle and the view would never be destroyed. Locking also keeps the view alive while
    // it dispatches.
    std::weak_ptr<WebView> weak = weak_from_this();
    request_->onComplete = [weak](const HttpReply& reply) {
        auto v = weak.lock();
        if (!v || v->disposed_) return;
        // The URL named by the reply wins over the one asked for, and the event carries it.
        v->location_ = reply.url.empty() ? v->location_ : reply.url;
        v->title_ = webview::titleOf(reply.body);
        v->redraw();
        WebViewEvent e(WebViewEvent::COMPLETE, v->location_);
        v->dispatchEvent(e);
    };
    // Serves both kinds of failure: the title is emptied, while location_ stays at the URL that
    // was asked for.
    auto fail = [weak](const std::string&) {
        auto v = weak.lock();
        if (!v || v->disposed_) return;
        v->title_.clear();
        v->redraw();
        WebViewEvent e(WebViewEvent::ERROR, v->location_);
        v->dispatchEvent(e);
    };
    request_->onIoError = fail;
    request_->onSecurityError = fail;
    request_->get(url);
}

void WebView::stop() {
    if (request_) request_->close();
}

// Asks first with LOCATION_CHANGING, which a handler may refuse, then announces LOCATION_CHANGE,
// then loads. Unlike loadURL() it does not throw for other schemes but dispatches ERROR.
void WebView::followLink(const std::string& url) {
    if (disposed_) return;
    WebViewEvent changing(WebViewEvent::LOCATION_CHANGING, url, true);
    dispatchEvent(changing);
    if ((changing.cancelable && changing.defaultPrevented) || disposed_) return;
    WebViewEvent change(WebViewEvent::LOCATION_CHANGE, url);
    dispatchEvent(change);
    if (disposed_) return;
    if (httpUrl(url)) {
        startLoad(url);
    } else {
        WebViewEvent e(WebViewEvent::ERROR, url);
        dispatchEvent(e);
    }
}

void WebView::dispose() {
    if (disposed_) return;
    // Set before the request is closed, so any handler that still runs returns without an event.
    disposed_ = true;
    visible_ = false;
    if (request_) request_->close();
    if (box_ && box_->parentRaw()) box_->parentRaw()->removeChild(box_);
    auto& f = fac();
    f.views.erase(std::remove_if(f.views.begin(), f.views.end(),
                                 [this](const std::weak_ptr<WebView>& w) {
                                     auto s = w.lock();
                                     // Sweeps out this view together with entries whose views no
                                     // longer exist.
                                     return !s || s.get() == this;
                                 }),
                  f.views.end());
}

std::vector<std::shared_ptr<WebView>> webview::live() {
    std::vector<std::shared_ptr<WebView>> out;
    for (auto& w : fac().views)
        if (auto v = w.lock(); v && !v->disposed()) out.push_back(v);
    return out;
}

int webview::created() { return fac().created; }
int webview::facilityReleases() { return fac().releases; }

void webview::disposeAll() {
    // live() returns a separate list of strong references, so dispose() can erase from fac().views
    // during the loop.
    for (auto& v : live()) v->dispose();
    fac().views.clear();
    ++fac().releases;
}

void webview::resetForTests() {
    for (auto& v : live()) v->dispose();
    // Unlike disposeAll(), this also sets the counters back to zero and counts no release.
    fac() = Facility{};
}

}  // namespace rt
