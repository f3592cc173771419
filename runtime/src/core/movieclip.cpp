// Clips: 1-based frames, labels, frame scripts, timeline children and keyframed properties.
#include <algorithm>
#include <cmath>

#include "rt/display.h"
#include "rt/library.h"
#include "rt/platform.h"

namespace rt {

namespace {
// Moves clips along their frames. Jumps and regular advances meet in enterFrame, which sets the
// playhead, brings the symbol's children in line with it, and then deals with the frame's script.
// A jump runs that script at once, while advanceFrame leaves it pending until runPendingScript is
// called. The last frame applied to the children is remembered, so each update handles just the
// children that arrive, leave or animate. This counter is shared by all clips, so a chain of jumps
// between different clips is bounded too.
int scriptDepth = 0;
constexpr int kMaxScriptDepth = 64;  // a frame script that keeps jumping into itself stops here

// Both ends are inclusive, and an end of 0 or less means the last frame: from 3, to 0, total 10
// covers frames 3 to 10.
bool inRange(const ChildDef& c, int frame, int total) {
    int to = c.to <= 0 ? total : c.to;
    return frame >= c.from && frame <= to;
}

// Takes the last key at or before the frame, which relies on keys sorted by frame. With tweened
// keys at frame 1 (x 0) and frame 11 (x 100), frame 6 gives t = 5/10 and x = 50. Before the first
// key, that key's values apply unblended.
void applyKeys(DisplayObject& o, const std::vector<Keyframe>& keys, int frame) {
    if (keys.empty()) return;
    size_t k = 0;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].frame <= frame) k = i;
    const Keyframe& a = keys[k];
    // k is 0 both when the first key is reached and when none is yet; the frame test tells them
    // apart, so nothing blends ahead of the first key.
    const Keyframe* b = (k + 1 < keys.size() && keys[k].frame <= frame) ? &keys[k + 1] : nullptr;
    double t = 0;
    if (b && a.tween && b->frame > a.frame) t = double(frame - a.frame) / double(b->frame - a.frame);
    // A property the key leaves unset yields nothing, and the object keeps its present value. One
    // that the next key leaves unset holds without blending.
    auto prop = [&](const std::optional<double>& va, const std::optional<double>& vb) -> std::optional<double> {
        if (!va) return std::nullopt;
        if (b && a.tween && vb) return *va + (*vb - *va) * t;
        return va;
    };
    const std::optional<double> none;
    if (auto v = prop(a.x, b ? b->x : none)) o.x = *v;
    if (auto v = prop(a.y, b ? b->y : none)) o.y = *v;
    if (auto v = prop(a.scaleX, b ? b->scaleX : none)) o.scaleX = *v;
    if (auto v = prop(a.scaleY, b ? b->scaleY : none)) o.scaleY = *v;
    if (auto v = prop(a.rotation, b ? b->rotation : none)) o.rotation = *v;
    if (auto v = prop(a.alpha, b ? b->alpha : none)) o.setAlpha(*v);
    if (a.visible) o.visible = *a.visible;
}
}  // namespace

MovieClip::MovieClip() = default;
MovieClip::~MovieClip() = default;

// The map is ordered by frame, so the last name seen before the break is the nearest label at or
// before the playhead; the result is empty ahead of the first label.
std::string MovieClip::currentLabel() const {
    std::string l;
    for (auto& [f, name] : labels_) {
        if (f > currentFrame_) break;
        l = name;
    }
    return l;
}

std::string MovieClip::currentFrameLabel() const {
    auto it = labels_.find(currentFrame_);
    return it == labels_.end() ? std::string() : it->second;
}

// Frames start at 1, which frees 0 to mean "not found". If two frames share a label, the lower one
// wins.
int MovieClip::frameOfLabel(const std::string& label) const {
    for (auto& [f, name] : labels_)
        if (name == label) return f;
    return 0;
}

void MovieClip::play() { playing_ = true; }
void MovieClip::stop() { playing_ = false; }

void MovieClip::goTo(int frame) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    frame = std::clamp(frame, 1, std::max(1, totalFrames_));
    if (frame == currentFrame_) return;  // already there: nothing replays
    enterFrame(frame, true);
}

void MovieClip::gotoAndPlay(int frame) {
    // Set before the jump, because the target frame's script runs inside goTo and its stop() must
    // have the last word.
    playing_ = true;
    goTo(frame);
}

void MovieClip::gotoAndStop(int frame) {
    playing_ = false;
    goTo(frame);
}

void MovieClip::gotoAndPlay(const std::string& label) {
    int f = frameOfLabel(label);
    if (f == 0) {
        log::write(LogLevel::Warning, "MovieClip", "gotoAndPlay() @ unknown label \"" + label + "\" in " + name);
        return;
    }
    gotoAndPlay(f);
}

void MovieClip::gotoAndStop(const std::string& label) {
    int f = frameOfLabel(label);
    if (f == 0) {
        log::write(LogLevel::Warning, "MovieClip", "gotoAndStop() @ unknown label \"" + label + "\" in " + name);
        return;
    }
    gotoAndStop(f);
}

void MovieClip::nextFrame() { gotoAndStop(std::min(currentFrame_ + 1, totalFrames_)); }
void MovieClip::prevFrame() { gotoAndStop(std::max(currentFrame_ - 1, 1)); }

// Wraps both ways and leaves the playing state alone. C++ keeps the sign in %, hence the second
// addition: frame 1 of 5 with n = -1 gives -1, then 4, then frame 5.
void MovieClip::stepFrame(int n) {
    if (totalFrames_ <= 1) return;
    int f = ((currentFrame_ - 1 + n) % totalFrames_ + totalFrames_) % totalFrames_ + 1;
    if (f != currentFrame_) enterFrame(f, true);
}

// An empty function removes the entry, so the frame's authored actions apply again.
void MovieClip::addFrameScript(int frame, std::function<void()> fn) {
    if (fn)
        scripts_[frame] = std::move(fn);
    else
        scripts_.erase(frame);
}

void MovieClip::advanceFrame() {
    if (!playing_ || totalFrames_ <= 1) return;
    enterFrame(currentFrame_ >= totalFrames_ ? 1 : currentFrame_ + 1, false);
}

// A jump made since the advance has already cleared the flag, so the script of the frame it
// reached does not run twice.
void MovieClip::runPendingScript() {
    if (!pendingScript_) return;
    pendingScript_ = false;
    runFrameScript(currentFrame_);
}

void MovieClip::runCurrentFrameScript() {
    pendingScript_ = false;
    runFrameScript(currentFrame_);
}

void MovieClip::enterFrame(int frame, bool runScriptNow) {
    auto self = weak_from_this().lock();  // handlers of the children's added/removed events run in here
    currentFrame_ = frame;
    applyTimelineState();
    if (runScriptNow) {
        pendingScript_ = false;
        runFrameScript(frame);
    } else {
        pendingScript_ = true;
    }
}

void MovieClip::runFrameScript(int frame) {
    auto self = weak_from_this().lock();  // a script may detach and drop this clip
    if (scriptDepth >= kMaxScriptDepth) {
        log::write(LogLevel::Error, "MovieClip", "runFrameScript() @ frame scripts nested too deep in " + name);
        return;
    }
    ++scriptDepth;
    // Lowers the count on every way out, including an exception thrown by a script.
    struct Guard {
        ~Guard() { --scriptDepth; }
    } guard;
    // A script added from code takes the place of the frame's authored actions.
    auto it = scripts_.find(frame);
    if (it != scripts_.end()) {
        auto fn = it->second;  // copy: the script may replace itself
        fn();
        return;
    }
    if (!symbol_) return;
    for (auto& a : symbol_->actions) {
        if (a.frame != frame) continue;
        if (a.action == "stop") {
            stop();
        } else if (a.action == "hide") {
            visible = false;
        } else if (a.action == "stopHide") {
            stop();
            visible = false;
        } else if (a.action == "show") {
            visible = true;
        } else if (a.action == "play") {
            play();
        } else if (a.action == "detach") {
            if (auto* p = parentRaw()) p->removeChild(this);
        } else if (a.action == "gotoAndPlay") {
            gotoAndPlay(a.label);
            return;  // the playhead left this frame
        } else if (a.action == "gotoAndStop") {
            gotoAndStop(a.label);
            return;
        }
    }
}

void MovieClip::applyTimelineState() {
    if (!symbol_) {
        timelineFrame_ = currentFrame_;
        return;
    }
    const auto& defs = symbol_->children;
    const int total = totalFrames_;
    for (size_t i = 0; i < defs.size() && i < placed_.size(); ++i) {
        auto& obj = placed_[i];
        if (!obj) continue;
        const ChildDef& d = defs[i];
        // A timelineFrame_ of 0 means nothing has been applied yet, so each child in range counts
        // as arriving.
        bool was = timelineFrame_ > 0 && inRange(d, timelineFrame_, total);
        bool is = inRange(d, currentFrame_, total);
        if (is && !was) {
            if (obj->parentRaw() != this) {
                // Keep the authored stacking: just above the placed children below it, else under the
                // first placed child above it.
                const int me = static_cast<int>(i);
                // With placed depths 0, 1, 4 and me = 2, the index becomes 2. Children with a
                // negative depth are passed over.
                int at = -1;
                for (int c = 0; c < numChildren(); ++c) {
                    int depth = children_[static_cast<size_t>(c)]->timelineDepth;
                    if (depth >= 0 && depth < me) at = c + 1;
                }
                if (at < 0) {
                    at = 0;
                    for (int c = 0; c < numChildren(); ++c)
                        if (children_[static_cast<size_t>(c)]->timelineDepth > me) {
                            at = c;
                            break;
                        }
                }
                addChildAt(obj, at);
            }
            applyKeys(*obj, d.keys, currentFrame_);
        } else if (!is && was) {
            // A child that code has moved to another parent is left there.
            if (obj->parentRaw() == this) removeChild(obj);
        } else if (is && d.keys.size() > 1) {
            // Only animated children follow their keys every frame; a static placement stays as code set it.
            applyKeys(*obj, d.keys, currentFrame_);
        }
    }
    timelineFrame_ = currentFrame_;
}

void MovieClip::setTimeline(int total, std::map<int, std::string> labels) {
    totalFrames_ = std::max(1, total);
    labels_ = std::move(labels);
    if (currentFrame_ > totalFrames_) currentFrame_ = totalFrames_;
}

// Children are created once and kept in placed_, so one that leaves and returns is the same
// object. Frame 1's script does not run here.
void MovieClip::initFromSymbol(const std::shared_ptr<const SymbolDef>& def) {
    symbol_ = def;
    if (!def) return;
    totalFrames_ = std::max(1, def->frames);
    labels_ = def->labels;
    currentFrame_ = 1;
    timelineFrame_ = 0;
    placed_.assign(def->children.size(), nullptr);
    for (size_t i = 0; i < def->children.size(); ++i) {
        auto obj = Library::instance().createChild(def->children[i], *def, i);
        if (!obj) continue;
        obj->timelineDepth = static_cast<int>(i);
        obj->name = def->children[i].name;
        // Gives the child its starting values even if it enters on a later frame.
        applyKeys(*obj, def->children[i].keys, std::max(1, def->children[i].from));
        placed_[i] = obj;
    }
    applyTimelineState();
}

}  // namespace rt
