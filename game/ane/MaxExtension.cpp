/*
 * Forwards each ad operation either to the desktop simulation or to the native extension context,
 * and sends what comes back to its own listeners as MaxEvents. The constructor fills at most one
 * of stub_ and extContext, and the forwarding methods test stub_ first, then the context, so with
 * both null they do nothing or answer false. Answers arrive separately as status events: onStatus
 * hands code and detail text to MaxEvent::fromStatus, which tidies the text, cuts it into fields
 * and returns the event to dispatch. The simulation sends its events inside the call, so listeners
 * have to be attached before the first operation. After dispose both pointers are null again.
 */
#include "ane/MaxExtension.h"

#include <string_view>

#include "ane/MaxStub.h"
#include "lib/OSInfo.h"
#include "rt/extension.h"
#include "rt/platform.h"

namespace game {

namespace {
constexpr const char* STATUS_KEY = "MaxExtension.status";
}

// ---- the detail text ----

namespace {
// Unlike std::isspace this ignores the locale and accepts negative char values, which the bytes of
// UTF-8 text can be.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

// Removes blanks around commas, then one comma at each end, so that fromStatus can split without
// trimming. For example "a b , c," becomes "a b,c": the blank inside "a b" stays, the ones beside
// the comma go.
std::string MaxEvent::tightenCommas(const std::string& detail) {
    // One pass: a run of blanks is held back until the next character shows whether a comma follows it
    // (then it goes) or not (then it stays); blanks right after a comma go.
    std::string out;
    out.reserve(detail.size());
    size_t blanksFrom = std::string::npos;  // start of the pending run of blanks
    bool afterComma = false;
    for (size_t i = 0; i < detail.size(); ++i) {
        const char c = detail[i];
        if (isBlank(c)) {
            // Only the start of a run is noted. Blanks after a comma are not noted at all, so they
            // stay dropped even when they end the text.
            if (!afterComma && blanksFrom == std::string::npos) blanksFrom = i;
            continue;
        }
        if (c == ',') {
            out += ',';
            afterComma = true;
        } else {
            // The run is copied from the source as it was, so tabs and double blanks inside a
            // value survive.
            if (blanksFrom != std::string::npos) out.append(detail, blanksFrom, i - blanksFrom);
            out += c;
            afterComma = false;
        }
        blanksFrom = std::string::npos;
    }
    // Trailing blanks that do not follow a comma belong to the last value and are kept.
    if (blanksFrom != std::string::npos) out.append(detail, blanksFrom, std::string::npos);
    // Only one comma goes at each end: ",,a" becomes ",a". The second emptiness test matters for a
    // text of just ",", which this line has already emptied.
    if (!out.empty() && out.front() == ',') out.erase(0, 1);
    if (!out.empty() && out.back() == ',') out.pop_back();
    return out;
}

// Splits the detail text at commas and looks for a known label in each piece. "AdUnitID:abc,
// ErrorCode:7" gives "abc" as the first field and "7" as the fifth; the fields not mentioned stay
// empty. Pieces without a label are ignored, and when a label comes twice the later piece wins.
MaxEvent MaxEvent::fromStatus(const std::string& code, const std::string& detail) {
    const std::string t = tightenCommas(detail);
    // The order here is the order of the MaxEvent constructor's arguments after the code; change
    // both together.
    static const char* const KEYS[6] = {
        "AdUnitID:", "AdNetworkName:", "Placement:", "CreativeId:", "ErrorCode:", "ErrorMessage:"};
    std::string field[6];
    size_t start = 0;
    // With <= an empty text still makes one harmless round with an empty piece. The last piece
    // sets start to size + 1, which ends the loop.
    while (start <= t.size()) {
        size_t end = t.find(',', start);
        if (end == std::string::npos) end = t.size();
        const std::string_view piece(t.data() + start, end - start);
        for (int k = 0; k < 6 && !piece.empty(); ++k) {
            const size_t at = piece.find(KEYS[k]);
            if (at == std::string::npos) continue;
            // Only the label is cut out; text before it in the same piece is kept and joined to
            // what follows.
            field[k].assign(piece.substr(0, at));
            field[k].append(piece.substr(at + std::char_traits<char>::length(KEYS[k])));
        }
        start = end + 1;
    }
    return MaxEvent(code, field[0], field[1], field[2], field[3], field[4], field[5]);
}

// ---- the wrapper ----

bool MaxExtension::isSupported() { return OSInfo::isIos() || OSInfo::isAndroid() || OSInfo::isWindows(); }

std::string MaxExtension::extensionVersion() {
    // The extension's descriptor is part of the device's installation: the setting "ads.extensionVersion"
    // stands for it here.
    const std::string v = rt::Settings::instance().get("ads.extensionVersion");
    return v.empty() ? "ERROR" : v;
}

MaxExtension::MaxExtension(rt::DisplayObjectContainer& stage, double stubAdScale) {
    // Leaves both pointers null, which is what turns the later operations into no-ops.
    if (!isSupported()) return;
    // Past the support check, neither iOS nor Android means Windows.
    isUseStub = !OSInfo::isIos() && !OSInfo::isAndroid();
    if (isUseStub) {
        stub_ = std::make_shared<MaxStub>(stage, stubAdScale);
        // The listener holds a bare this, so it must be removed under the same STATUS_KEY before
        // this object goes; dispose does that.
        stub_->addEventListener(rt::StatusEvent::STATUS, STATUS_KEY, [this](rt::Event& e) { onStatus(e); });
        return;
    }
    extContext = rt::ExtensionContext::createContext(EXTENSION_ID, "");
    extContext->addEventListener(rt::StatusEvent::STATUS, STATUS_KEY, [this](rt::Event& e) { onStatus(e); });
}

// stub() hands out shared ownership, so the simulation can outlive this object; disposing here
// takes the listener off it first.
MaxExtension::~MaxExtension() { dispose(); }

// The type test comes before the static_cast because the cast itself checks nothing. A status with
// an empty code is dropped.
void MaxExtension::onStatus(rt::Event& e) {
    if (e.type != rt::StatusEvent::STATUS) return;
    auto* s = static_cast<rt::StatusEvent*>(&e);
    if (s->code.empty()) return;
    MaxEvent ev = MaxEvent::fromStatus(s->code, s->level);
    dispatchEvent(ev);
}

// Without a context the && stops before the call and the answer is false.
bool MaxExtension::callBool(const char* fn) { return extContext && rt::extBool(extContext->call(fn)); }

// The verbose flag reaches only the native side. With the simulation, "didInitializeSdk" is
// dispatched before this returns.
void MaxExtension::initialize(bool verbose) {
    if (stub_)
        stub_->initialize();
    else if (extContext)
        extContext->call("KBYMaxInitializeSdk", verbose);
}

bool MaxExtension::isInitializedSdk() { return stub_ ? stub_->isInitialized() : callBool("KBYMaxIsInitializedSdk"); }
// The simulation has no mute state, so the answer there is false; muting, unmuting and the
// debugger calls likewise go only to a native context.
bool MaxExtension::isMuted() { return stub_ ? false : callBool("KBYMaxIsMuted"); }
void MaxExtension::mute() {
    if (!stub_ && extContext) extContext->call("KBYMaxMute");
}
void MaxExtension::unmute() {
    if (!stub_ && extContext) extContext->call("KBYMaxUnmute");
}
void MaxExtension::showMediationDebugger() {
    if (!stub_ && extContext) extContext->call("KBYMaxShowMediationDebugger");
}
void MaxExtension::enableCreativeDebugger() {
    if (!stub_ && extContext) extContext->call("KBYMaxEnableCreativeDebugger");
}
void MaxExtension::disableCreativeDebugger() {
    if (!stub_ && extContext) extContext->call("KBYMaxDisableCreativeDebugger");
}

void MaxExtension::initInterstitialAd(const std::string& id) {
    if (stub_)
        stub_->initInterstitialAd(id);
    else if (extContext)
        extContext->call("KBYMaxInitInterstitialAd", id);
}
bool MaxExtension::isReadyInterstitialAd() {
    return stub_ ? stub_->isReadyInterstitialAd() : callBool("KBYMaxIsReadyInterstitialAd");
}
void MaxExtension::loadInterstitialAd() {
    if (stub_)
        stub_->loadInterstitialAd();
    else if (extContext)
        extContext->call("KBYMaxLoadInterstitialAd");
}
bool MaxExtension::showInterstitialAd() {
    if (stub_) return stub_->showInterstitialAd();
    return callBool("KBYMaxShowInterstitialAd");
}

void MaxExtension::initRewardedAd(const std::string& id) {
    if (stub_)
        stub_->initRewardedAd(id);
    else if (extContext)
        extContext->call("KBYMaxInitRewardedAd", id);
}
bool MaxExtension::isReadyRewardedAd() {
    return stub_ ? stub_->isReadyRewardedAd() : callBool("KBYMaxIsReadyRewardedAd");
}
void MaxExtension::loadRewardedAd() {
    if (stub_)
        stub_->loadRewarded();
    else if (extContext)
        extContext->call("KBYMaxLoadRewardedAd");
}
bool MaxExtension::showRewardedAd() {
    if (stub_) return stub_->showRewardedAd();
    return callBool("KBYMaxShowRewardedAd");
}

// The position travels as its string. The simulation throws std::invalid_argument for one it does
// not know, and that exception passes through here to the caller.
void MaxExtension::createBanner(const std::string& id, const MaxAdViewPosition& pos) {
    if (stub_)
        stub_->createBanner(id, pos);
    else if (extContext)
        extContext->call("KBYMaxCreateBanner", id, pos.getPosition());
}
void MaxExtension::showBanner(const std::string& id) {
    if (stub_)
        stub_->showBanner(id);
    else if (extContext)
        extContext->call("KBYMaxShowBanner", id);
}
void MaxExtension::hideBanner(const std::string& id) {
    if (stub_)
        stub_->hideBanner(id);
    else if (extContext)
        extContext->call("KBYMaxHideBanner", id);
}
void MaxExtension::destroyBanner(const std::string& id) {
    if (stub_)
        stub_->destroyBanner(id);
    else if (extContext)
        extContext->call("KBYMaxDestroyBanner", id);
}

void MaxExtension::createMRec(const std::string& id) {
    if (stub_)
        stub_->createMRec(id);
    else if (extContext)
        extContext->call("KBYMaxCreateMRec", id);
}
void MaxExtension::updateMRecPosition(const std::string& id, double pctWidth, int centerX, int centerY) {
    if (stub_)
        stub_->updateMRecPosition(id, pctWidth, centerX, centerY);
    else if (extContext)
        extContext->call("KBYMaxUpdateMRecPosition", id, pctWidth, centerX, centerY);
}
void MaxExtension::showMRec(const std::string& id) {
    if (stub_)
        stub_->showMRec(id);
    else if (extContext)
        extContext->call("KBYMaxShowMRec", id);
}
void MaxExtension::hideMRec(const std::string& id) {
    if (stub_)
        stub_->hideMRec(id);
    else if (extContext)
        extContext->call("KBYMaxHideMRec", id);
}
void MaxExtension::destroyMRec(const std::string& id) {
    if (stub_)
        stub_->destroyMRec(id);
    else if (extContext)
        extContext->call("KBYMaxDestroyMRec", id);
}

// The listener goes first, so nothing sent during the shutdown reaches onStatus. Resetting the
// pointer last makes a second call, such as the destructor's after an explicit dispose, do
// nothing. isUseStub keeps its value.
void MaxExtension::dispose() {
    if (stub_) {
        stub_->removeEventListener(rt::StatusEvent::STATUS, STATUS_KEY);
        stub_->dispose();
        stub_.reset();
    } else if (extContext) {
        extContext->removeEventListener(rt::StatusEvent::STATUS, STATUS_KEY);
        extContext->dispose();
        extContext.reset();
    }
}

}  // namespace game
