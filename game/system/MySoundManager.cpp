/*
 * Drives named sounds from two registries, music and effects, whose entries are added once and not
 * erased before the manager goes. Requests look a sound up by name and hand the work to its
 * MySound, while the manager keeps what spans several sounds: which music is current, which
 * effects count against the cache limit, both mute flags and both category volumes. Setters push
 * these values straight into the registered sounds, and add() gives a new sound the mute and trace
 * state. play_loop(), run by a frame listener, advances fades and envelopes and writes changed
 * volumes to the store after a delay. Most playback requests first ask suspended() and return if
 * it holds.
 */
#include "system/MySoundManager.h"

#include <algorithm>
#include <cmath>

#include "Main.h"
#include "rt/audio.h"
#include "rt/display.h"
#include "rt/events.h"
#include "system/MySqlLite.h"

namespace game {

namespace {
// The key under which the frame listener is registered; the destructor must pass the same one to
// take it off.
constexpr const char* LOOP = "MySoundManager.play_loop";
}

MySoundManager::MySoundManager(const std::shared_ptr<Main>& root) : main(root ? root : Main::getInstance()) {
    loopObject = std::make_shared<rt::Sprite>();
    // The handler captures a bare this, so it must not outlive the manager; the destructor removes
    // it.
    loopObject->addEventListener(rt::Ev::ENTER_FRAME, LOOP, [this](rt::Event&) { play_loop(); });
    if (auto so = store()) {
        // masterVolIni marks that the defaults were written. Without the mark each start would set
        // the player's stored volumes back to 1.
        if (so->data.get("masterVolIni").toInt() == 0) {
            so->data["masterVolIni"] = 1;
            so->data["bgmVol"] = 1;
            so->data["seVol"] = 1;
            so->flush();
        }
        _bgmVol = volumeFrom(so->data.get("bgmVol").toNumber());
        _seVol = volumeFrom(so->data.get("seVol").toNumber());
    }
    auto m = main.lock();
    // One second's worth of frames before a delayed flush, or 24 frames if there is no root object
    // or its rate is not positive.
    soDelayMax = m && m->fps > 0 ? m->fps : 24;
}

MySoundManager::~MySoundManager() {
    if (loopObject) loopObject->removeEventListener(rt::Ev::ENTER_FRAME, LOOP);
}

// Without a root object nothing counts as suspended, so requests go through.
bool MySoundManager::suspended() const {
    auto m = main.lock();
    return m && m->chudanFlg == 1;
}

// Null once the root object is gone; callers then skip the store and keep working with the values
// in memory.
std::shared_ptr<MySqlLite> MySoundManager::store() const {
    auto m = main.lock();
    return m ? m->so : nullptr;
}

// A volume read from the store or given to a setter: 0..1, NaN 0.
double MySoundManager::volumeFrom(double v) {
    // The negated test catches NaN as well as negatives, since every comparison with NaN is false.
    // So -0.3 and NaN give 0, and 1.7 gives 1 below.
    if (!(v >= 0)) return 0;
    return std::min(v, 1.0);
}

std::shared_ptr<MySound> MySoundManager::find(const std::map<std::string, std::shared_ptr<MySound>>& m,
                                              const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

std::shared_ptr<MySound> MySoundManager::bgm(const std::string& name) const { return find(mySoundBGMArr, name); }
std::shared_ptr<MySound> MySoundManager::se(const std::string& name) const { return find(mySoundSEArr, name); }

// ---- registration ----

void MySoundManager::add(std::map<std::string, std::shared_ptr<MySound>>& sounds, const std::string& name,
                         const std::string& soundClass, double startTime, int loops, double volume, bool sugu) {
    if (name.empty() || sounds.count(name)) return;  // the first registration wins
    auto s = std::make_shared<MySound>(this, soundClass, startTime, loops, std::min(volume, VOLME_250), sugu, name);
    // Mute calls reach only sounds already registered, so one added during a mute has to be given
    // the state here.
    s->mute(isMuted());
    if (_isTrace) s->traceEnable();
    sounds.emplace(name, std::move(s));
}

void MySoundManager::addSE(const std::string& name, const std::string& soundClass, double startTime, int loops,
                           double volume, bool sugu) {
    add(mySoundSEArr, name, soundClass, startTime, loops, volume, sugu);
}

void MySoundManager::addBGM(const std::string& name, const std::string& soundClass, double startTime, int loops,
                            double volume, bool sugu) {
    add(mySoundBGMArr, name, soundClass, startTime, loops, volume, sugu);
}

// ---- the current music ----

void MySoundManager::startCurrent(const std::string& name, double msec) {
    // A request for the music that is already current is dropped, and this includes the time it is
    // fading out through stopFadeBGM(), because its name stays current until the fade ends.
    if (suspended() || name == currentBGM_) return;
    auto next = bgm(name);
    if (!next) return;  // the music that plays goes on
    // The old music is looked up and stopped before currentBGM_ changes. Stopping may run a
    // pending fade callback, which clears currentBGM_; the assignment at the end then sets the new
    // name.
    if (auto cur = bgm(currentBGM_)) cur->_stop();
    next->_play(msec);
    currentBGM_ = name;
}

void MySoundManager::playBGM(const std::string& name) { startCurrent(name, 0); }

void MySoundManager::playFadeBGM(const std::string& name, double msec) { startCurrent(name, msec); }

void MySoundManager::stopBGM() {
    if (suspended()) return;
    auto cur = bgm(currentBGM_);
    if (!cur) return;
    currentBGM_.clear();
    cur->_stop();
}

void MySoundManager::stopFadeBGM(double msec) {
    if (suspended()) return;
    auto cur = bgm(currentBGM_);
    if (!cur) return;
    // A copy, because currentBGM_ may name other music by the time the fade ends, and the callback
    // has to compare against the music it was made for.
    const std::string name = currentBGM_;
    // The music stays current until its fade has ended; the end clears it only if it is still current.
    cur->_stop_fade(msec, [this, name] {
        if (currentBGM_ == name) currentBGM_.clear();
    });
}

// ---- suspension ----

void MySoundManager::chudanBGM() {
    for (auto& [name, s] : mySoundBGMArr) {
        // Sounds already suspended are passed over, so a second call leaves them as they are
        // instead of stopping them.
        if (s->isChudan()) continue;
        if (s->isPlay())
            s->_chudan();
        else
            s->_stop();
    }
}

void MySoundManager::chudanSEAll() {
    for (auto& [name, s] : mySoundSEArr) {
        if (s->isChudan()) continue;
        if (s->isPlay())
            s->_chudan();
        else
            s->_stop();
        // Suspended effects leave the cache, and rePlaySEAll() does not put them back; only
        // playSE() adds entries.
        cacheSEArray.erase(name);
    }
}

void MySoundManager::rePlayBGM() {
    if (suspended()) return;
    // Only the current music resumes.
    if (auto cur = bgm(currentBGM_)) cur->_rePlay();
}

void MySoundManager::rePlaySEAll() {
    if (suspended()) return;
    for (auto& [name, s] : mySoundSEArr) s->_rePlay();
}

// ---- effects ----

void MySoundManager::playSE(const std::string& name) {
    if (suspended()) return;
    auto s = se(name);
    if (!s) return;
    s->_play();
    // An effect already in the cache takes no new place, so nothing is evicted for it.
    if (cacheSEArray.count(name)) return;
    // With a limit of 5 and five effects cached, a sixth evicts one and the count stays 5. The
    // check for an empty cache matters when the limit is 0 or less: there would be no oldest entry
    // to read.
    if (static_cast<int>(cacheSEArray.size()) >= _cacheSEMax && !cacheSEArray.empty()) {
        auto oldest = cacheSEArray.begin();
        // The comparison is strict, so of equal play times the first in name order is evicted.
        for (auto it = cacheSEArray.begin(); it != cacheSEArray.end(); ++it)
            if (it->second->lastPlayTime() < oldest->second->lastPlayTime()) oldest = it;
        // Copied out first, since the erase invalidates the iterator that is still needed to reach
        // the sound.
        auto evicted = oldest->second;
        cacheSEArray.erase(oldest);
        evicted->_stop();
    }
    cacheSEArray.emplace(name, s);
}

void MySoundManager::stopSE(const std::string& name) {
    if (suspended()) return;
    auto s = se(name);
    if (!s) return;
    s->_stop();
    cacheSEArray.erase(name);
}

void MySoundManager::stopSEAll() {
    if (suspended()) return;
    // Goes through the whole registry and not just the cache, because effects resumed after a
    // suspension can play without being cached.
    for (auto& [name, s] : mySoundSEArr) s->_stop();
    cacheSEArray.clear();
}

// ---- category switches ----

void MySoundManager::volOffBGM() {
    if (suspended()) return;
    for (auto& [name, s] : mySoundBGMArr) {
        s->volumeDisable();
        // The switch must be set before the refresh, which works out the channel's volume from it.
        s->refreshChannel();
    }
}

// Brings a category back at the level each sound should have now. A playing sound with a channel
// takes its envelope level for the current slot if isName() holds, otherwise its current volume;
// the others just have their channel refreshed.
void MySoundManager::switchOn(std::map<std::string, std::shared_ptr<MySound>>& sounds) {
    for (auto& [name, s] : sounds) {
        s->volumeEnable();
        if (s->isPlay() && s->channel())
            s->applyLevel(s->isName() ? s->getCurrentVolumeArr() : s->currentVol());
        else
            s->refreshChannel();
    }
}

void MySoundManager::volOnBGM() {
    if (suspended()) return;
    switchOn(mySoundBGMArr);
}

void MySoundManager::volOffSE() {
    if (suspended()) return;
    for (auto& [name, s] : mySoundSEArr) {
        s->volumeDisable();
        s->refreshChannel();
    }
}

void MySoundManager::volOnSE() {
    if (suspended()) return;
    switchOn(mySoundSEArr);
}

// ---- mute ----

void MySoundManager::mute(bool fromSystem) {
    // Mute works during a suspension too. Each source has its own flag, so the two can overlap.
    if (fromSystem)
        _isMutedFromSystem = true;
    else
        _isMuted = true;
    for (auto& [name, s] : mySoundBGMArr) s->mute(true);
    for (auto& [name, s] : mySoundSEArr) s->mute(true);
}

void MySoundManager::unMute(bool fromSystem) {
    if (fromSystem)
        _isMutedFromSystem = false;
    else
        _isMuted = false;
    // Lifting one kind of mute leaves the other in force.
    const bool still = isMuted();
    // If the user and the system both muted, lifting the system's mute leaves still true and the
    // sounds stay silent.
    for (auto& [name, s] : mySoundBGMArr) s->mute(still);
    for (auto& [name, s] : mySoundSEArr) s->mute(still);
}

// ---- scene change ----

void MySoundManager::no_play_del_all() {
    if (suspended()) return;
    for (auto& [name, s] : mySoundBGMArr)
        if (!s->isPlay()) s->_stop();
    for (auto& [name, s] : mySoundSEArr)
        if (!s->isPlay()) {
            s->_stop();
            // An effect whose audio is let go must not keep occupying a cache place.
            cacheSEArray.erase(name);
        }
}

// ---- volumes ----

void MySoundManager::setBgmVol(double v) {
    // Cuts to hundredths, then limits: 0.567 becomes 0.56, and 1.5 becomes 1.
    _bgmVol = volumeFrom(std::trunc(v * 100) / 100);
    if (auto so = store()) so->data["bgmVol"] = _bgmVol;
    soDelayFlg = 1;
    // Each change restarts the count, so dragging a slider costs one flush after the last
    // movement, not one per step.
    soDelayCnt = 0;
    changeBgmVol();
}

void MySoundManager::setSeVol(double v) {
    _seVol = volumeFrom(std::trunc(v * 100) / 100);
    if (auto so = store()) so->data["seVol"] = _seVol;
    soDelayFlg = 1;
    soDelayCnt = 0;
    changeSeVol();
}

double MySoundManager::masterVol() const {
    // Equal volumes are returned as they are. Otherwise the mean is cut to hundredths: 0.5 and
    // 0.75 give 0.625, hence 0.62.
    if (_bgmVol == _seVol) return _bgmVol;
    return volumeFrom(std::trunc((_bgmVol + _seVol) / 2 * 100) / 100);
}

void MySoundManager::setMasterVol(double v) {
    setBgmVol(v);
    setSeVol(v);
    changeBgmVol();
    changeSeVol();
}

void MySoundManager::changeBgmVol() {
    for (auto& [name, s] : mySoundBGMArr) s->changeMasterVol(_bgmVol);
}

void MySoundManager::changeSeVol() {
    for (auto& [name, s] : mySoundSEArr) s->changeMasterVol(_seVol);
}

void MySoundManager::changeMasterVol() {
    changeBgmVol();
    changeSeVol();
}

void MySoundManager::changeDefaultBgmVol(const std::string& name, double vol) {
    if (auto s = bgm(name)) s->changeDefaultVol(vol);
}
void MySoundManager::changeDefaultSeVol(const std::string& name, double vol) {
    if (auto s = se(name)) s->changeDefaultVol(vol);
}
double MySoundManager::getBgmDefaultVolPer(const std::string& name) const {
    auto s = bgm(name);
    // An unregistered name gives 0, which a caller can't tell from a sound whose default volume is
    // 0.
    return s ? s->defVol() : 0;
}
double MySoundManager::getSeDefaultVolPer(const std::string& name) const {
    auto s = se(name);
    return s ? s->defVol() : 0;
}
double MySoundManager::getBgmCurrentVolPer(const std::string& name) const {
    auto s = bgm(name);
    return s ? s->currentVol() : 0;
}
double MySoundManager::getSeCurrentVolPer(const std::string& name) const {
    auto s = se(name);
    return s ? s->currentVol() : 0;
}

// ---- unloading ----

void MySoundManager::clearBGM(const std::string& name) {
    auto s = bgm(name);
    if (!s) return;
    if (name == currentBGM_) {
        // If the name stayed current, startCurrent() would ignore a later request to play this
        // music again.
        currentBGM_.clear();
        s->_stop();
    }
    s->soundDelete();
}

void MySoundManager::clearBGMAll() {
    if (auto cur = bgm(currentBGM_)) {
        currentBGM_.clear();
        cur->_stop();
    }
    for (auto& [name, s] : mySoundBGMArr) s->soundDelete();
}

void MySoundManager::clearSE(const std::string& name) {
    auto s = se(name);
    if (!s) return;
    s->soundDelete();
    // Frees the cache place, so that the unloaded effect can't be chosen for eviction later.
    cacheSEArray.erase(name);
}

void MySoundManager::clearSEAll() {
    for (auto& [name, s] : mySoundSEArr) s->soundDelete();
    cacheSEArray.clear();
}

// ---- envelopes ----

void MySoundManager::startVolBGM(const std::string& name, double vol) {
    if (auto s = bgm(name)) s->_start_vol(vol);
}
void MySoundManager::endVolBGM(const std::string& name, double vol) {
    if (auto s = bgm(name)) s->_end_vol(vol);
}
void MySoundManager::startVolSE(const std::string& name, double vol) {
    if (auto s = se(name)) s->_start_vol(vol);
}
void MySoundManager::endVolSE(const std::string& name, double vol) {
    if (auto s = se(name)) s->_end_vol(vol);
}
void MySoundManager::insertVolBGM(const std::string& name, double millisecond, double vol) {
    if (auto s = bgm(name)) s->_insert_vol(millisecond, vol);
}
void MySoundManager::insertVolSE(const std::string& name, double millisecond, double vol) {
    if (auto s = se(name)) s->_insert_vol(millisecond, vol);
}

void MySoundManager::resetBGM(const std::string& name) {
    auto s = bgm(name);
    if (!s) return;
    if (name == currentBGM_ && s->isPlay()) {
        // Resetting the current music stops it; it is then current no more.
        currentBGM_.clear();
        s->_stop();
    }
    s->_reset_vol();
}

void MySoundManager::resetSE(const std::string& name) {
    auto s = se(name);
    if (!s) return;
    s->_reset_vol();
    cacheSEArray.erase(name);
}

void MySoundManager::setLoopFedeBGM(const std::string& name, double msec) {
    if (suspended()) return;
    auto s = bgm(name);
    if (!s) return;
    // Envelope levels are relative to the sound as recorded and are played times the music volume, so the
    // plateau is the music's default volume: a play then rises to exactly its plain level.
    const double level = s->defVol();
    s->_start_vol(VOLME_0);
    s->_insert_vol(msec, level);
    // soundLen() counts slots of 100 ms, hence the factor. With 300 slots and msec 1000 the level
    // rises from 0 to the plateau at 1000 ms, holds until 29000 ms and falls to 0 at the end.
    s->_insert_vol(s->soundLen() * 100.0 - msec, level);
    s->_end_vol(VOLME_0);
}

// ---- trace ----

void MySoundManager::traceEnable() {
    // Kept as well as passed on, so that add() can switch tracing on for sounds registered later.
    _isTrace = true;
    for (auto& [name, s] : mySoundBGMArr) s->traceEnable();
    for (auto& [name, s] : mySoundSEArr) s->traceEnable();
}

void MySoundManager::traceDisable() {
    _isTrace = false;
    for (auto& [name, s] : mySoundBGMArr) s->traceDisable();
    for (auto& [name, s] : mySoundSEArr) s->traceDisable();
}

// ---- the global stop ----

void MySoundManager::stopAllOutput() {
    rt::audio::stopAll();
    for (auto& [name, s] : mySoundBGMArr) {
        // Having a channel is what marks a sound as hit by the global stop; the rest keep their
        // state.
        if (!s->channel()) continue;
        if (name == currentBGM_) currentBGM_.clear();
        s->_stop();
    }
    for (auto& [name, s] : mySoundSEArr) {
        if (!s->channel()) continue;
        s->_stop();
        cacheSEArray.erase(name);
    }
}

// ---- the frame ----

void MySoundManager::play_loop() {
    if (soDelayFlg == 1) {
        // Counted before the suspension check, so a volume changed just before the app is
        // suspended still gets written. With soDelayMax 24 the flush comes on the 24th frame after
        // the last change.
        if (++soDelayCnt >= soDelayMax) {
            if (auto so = store()) so->flush();
            soDelayFlg = 0;
            soDelayCnt = 0;
        }
    }
    if (suspended()) return;
    // Music is stepped while it fades or while it loops with an envelope; effects are stepped only
    // for the latter. A fade ending inside sound_loop() may clear currentBGM_ through its
    // callback, but leaves the map alone, so the iteration stays valid.
    for (auto& [name, s] : mySoundBGMArr)
        if (s->isPlay() && ((s->isLoop() && s->isName()) || s->isFade())) s->sound_loop();
    for (auto& [name, s] : mySoundSEArr)
        if (s->isPlay() && s->isLoop() && s->isName()) s->sound_loop();
}

}  // namespace game
