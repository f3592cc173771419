/*
 * Keeps a weak reference to the root's sound master and routes every static call through it, so
 * the calls do nothing again once that master is destroyed. The root must have made its
 * soundMaster before regist() runs: without one, regist() returns early, leaves the slot as it was
 * and applies no mute setting. Each forwarding call locks the reference for its own duration,
 * which keeps the master alive until the call returns.
 */
#include "SoundDG.h"

#include "Main.h"
#include "lib/SoundMaster.h"
#include "system/MySqlLite.h"

namespace game {

std::weak_ptr<SoundMaster>& SoundDG::slot() {
    static std::weak_ptr<SoundMaster> s;
    return s;
}

std::shared_ptr<SoundMaster> SoundDG::front() { return slot().lock(); }

void SoundDG::regist(const std::shared_ptr<Main>& root) {
    auto m = root ? root : Main::getInstance();
    if (!m || !m->soundMaster) return;
    slot() = m->soundMaster;
    // A root without a store counts as not muted, so both volumes are switched on.
    const bool ng = m->so && m->so->data.get("soundNg").toInt() == 1;
    if (ng) {
        m->soundMaster->volOffBGM();
        m->soundMaster->volOffSE();
    } else {
        m->soundMaster->volOnBGM();
        m->soundMaster->volOnSE();
    }
}

void SoundDG::setLoopFade(const std::string& name, double msec) {
    if (auto f = front()) f->sm->setLoopFedeBGM(name, msec);
}
void SoundDG::addBGM(const std::string& name, const std::string& soundClass, double startTime, int loops, double volume,
                     bool sugu) {
    if (auto f = front()) f->sm->addBGM(name, soundClass, startTime, loops, volume, sugu);
}
void SoundDG::addSE(const std::string& name, const std::string& soundClass, double startTime, int loops, double volume,
                    bool sugu) {
    if (auto f = front()) f->sm->addSE(name, soundClass, startTime, loops, volume, sugu);
}
void SoundDG::playSE(const std::string& name) {
    if (auto f = front()) f->playSE(name);
}
void SoundDG::playBGM(const std::string& name) {
    if (auto f = front()) f->playBGM(name);
}
void SoundDG::stopBGM() {
    if (auto f = front()) f->stopBGM();
}
void SoundDG::stopSE(const std::string& name) {
    if (auto f = front()) f->stopSE(name);
}
void SoundDG::playFadeBGM(const std::string& name) {
    // The fade length is fixed here and in stopFadeBGM(); callers cannot choose it.
    if (auto f = front()) f->playFadeBGM(name, 1000);
}
void SoundDG::stopFadeBGM() {
    if (auto f = front()) f->stopFadeBGM(1000);
}

}  // namespace game
