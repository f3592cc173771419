/*
 * Gives the service classes their log lines, active flag and access to the local store. The member
 * log functions pass the object's name to the static ones, which write to the runtime's log; the
 * store functions look the store up anew on each call, so they need no instance.
 */
#include "system/BaseClass.h"

#include "Main.h"
#include "rt/platform.h"
#include "system/MySqlLite.h"

namespace game {

BaseClass::BaseClass(std::string n, bool enableDebugLog)
    : main(Main::getInstance()), name(std::move(n)), isEnabledDebugLog(enableDebugLog) {}

BaseClass::~BaseClass() = default;

void BaseClass::exit() {
    logDebug("exit()");
    // Only a weak reference is dropped, which does not destroy the root object.
    main.reset();
}

void BaseClass::onActivate() {
    logDebug("onActivate()");
    isActive = true;
}

void BaseClass::onDeactivate() {
    logDebug("onDeactivate()");
    isActive = false;
}

void BaseClass::logInfo(const std::string& className, const std::string& text) {
    rt::log::write(rt::LogLevel::Info, className, text);
}
void BaseClass::logWarning(const std::string& className, const std::string& text) {
    rt::log::write(rt::LogLevel::Warning, className, text);
}
void BaseClass::logError(const std::string& className, const std::string& text) {
    rt::log::write(rt::LogLevel::Error, className, text);
}

void BaseClass::logDebug(const std::string& text) const {
    if (isEnabledDebugLog) logInfo(name, text);
}
void BaseClass::logInfo(const std::string& text) const { logInfo(name, text); }
void BaseClass::logWarning(const std::string& text) const { logWarning(name, text); }
void BaseClass::logError(const std::string& text) const { logError(name, text); }

namespace {
// The root object's store comes first; the shared instance serves calls made before the root
// object or its store exists.
std::shared_ptr<MySqlLite> store() {
    if (auto m = Main::getInstance(); m && m->so) return m->so;
    return MySqlLite::getInstance();
}
}  // namespace

StoreValue BaseClass::getFromDB(const std::string& key, const StoreValue& defaultValue) {
    auto so = store();
    if (!so) return defaultValue;
    const StoreValue& v = so->data.get(key);
    return v.isNullish() ? defaultValue : v;
}

void BaseClass::setForDB(const std::string& key, const StoreValue& value, bool flush) {
    auto so = store();
    if (!so) return;
    // Without flush the value waits in the store's data for a later flush.
    so->data[key] = value;
    if (flush) so->flush();
}

void BaseClass::flushDB() {
    if (auto so = store()) so->flush();
}

}  // namespace game
