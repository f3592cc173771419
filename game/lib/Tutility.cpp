/*
 * Applies play or stop to every movie clip of a display subtree through one shared recursive walk,
 * and switches pointer input for a single object.
 */
#include "lib/Tutility.h"

namespace game {
namespace {

// The container itself is handled before its children; a null or a leaf object ends the recursion.
template <class F>
void walkClips(rt::DisplayObject* o, F f) {
    if (!o || !o->isContainer()) return;
    if (auto* clip = dynamic_cast<rt::MovieClip*>(o)) f(*clip);
    // A copy: a frame script run by play or stop may change the children.
    auto children = static_cast<rt::DisplayObjectContainer*>(o)->children();
    // The pointers in the copy keep each child alive even if a script run for an earlier sibling
    // detaches it.
    for (const auto& c : children) walkClips(c.get(), f);
}

}  // namespace

void Tutility::toEnabled(rt::DisplayObject* clip, bool enabled) {
    if (!clip) return;
    if (auto* s = dynamic_cast<rt::Sprite*>(clip)) s->enabled = enabled;
    clip->mouseEnabled = enabled;
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(clip)) c->mouseChildren = enabled;
}

void Tutility::_stopAllClips(rt::DisplayObject* container) {
    walkClips(container, [](rt::MovieClip& m) { m.stop(); });
}

void Tutility::_playAllClips(rt::DisplayObject* container) {
    walkClips(container, [](rt::MovieClip& m) { m.play(); });
}

}  // namespace game
