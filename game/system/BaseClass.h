#pragma once
// The base of the service classes: a source name for log lines, a per-object debug-log switch, the active
// flag of the app lifecycle, the platform-support flag, an exit hook and static access to the local store.
// Its static log functions are the program's one log sink: a line is "method() @ text" under the source
// name, written by the runtime's log (standard error at or above the --log-level; nothing by default).
// Lines never carry an advertising id, a device token, a transfer code or a key.
#include <memory>
#include <string>

#include "system/StoreValue.h"

namespace game {

class Main;

class BaseClass {
  public:
    explicit BaseClass(std::string name, bool enableDebugLog = false);
    virtual ~BaseClass();
    BaseClass(const BaseClass&) = delete;
    BaseClass& operator=(const BaseClass&) = delete;

    // Writes the debug line "exit()" and drops the root object.
    virtual void exit();
    // Debug line "onActivate()" / "onDeactivate()", then the active flag.
    virtual void onActivate();
    virtual void onDeactivate();

    void setDebugLogEnabled() { isEnabledDebugLog = true; }
    void setDebugLogDisabled() { isEnabledDebugLog = false; }

    // The log sink.
    static void logInfo(const std::string& className, const std::string& text);
    static void logWarning(const std::string& className, const std::string& text);
    static void logError(const std::string& className, const std::string& text);

    // The local store (the root object's `so`). Without a store: the default, and writes do nothing.
    // A key that is absent or holds null answers the default; 0, false and "" are answered as stored.
    static StoreValue getFromDB(const std::string& key, const StoreValue& defaultValue);
    static void setForDB(const std::string& key, const StoreValue& value, bool flush = false);
    static void flushDB();

    // Read-only views for owners and tests.
    const std::string& getName() const { return name; }
    bool getIsActive() const { return isActive; }
    bool getIsEnabledDebugLog() const { return isEnabledDebugLog; }
    bool getIsSupportedPlatform() const { return isSupportedPlatform; }
    std::shared_ptr<Main> getMain() const { return main.lock(); }

  protected:
    void logDebug(const std::string& text) const;  // at the info level, only while the switch is on
    void logInfo(const std::string& text) const;
    void logWarning(const std::string& text) const;
    void logError(const std::string& text) const;

    // The root object; absent for a service made before the root object registered itself.
    std::weak_ptr<Main> main;
    std::string name;
    bool isActive = true;
    bool isEnabledDebugLog = false;
    bool isSupportedPlatform = true;
};

}  // namespace game
