/*
 * Resolves the server hosts from the settings with built-in defaults behind them, and describes
 * the command-line flags that set two of them.
 */
#include "system/AppConfig.h"

#include "rt/platform.h"

namespace game::AppConfig {
namespace {

std::string hostSetting(const char* key, const char* def) {
    std::string h = rt::Settings::instance().get(key, "");
    if (h.empty()) h = def;
    while (!h.empty() && h.back() == '/') h.pop_back();
    return h;
}

}  // namespace

std::string apiHost() { return hostSetting(API_HOST_SETTING, DEFAULT_API_HOST); }
std::string pushHost() { return hostSetting(PUSH_HOST_SETTING, DEFAULT_PUSH_HOST); }
std::string siteHost() { return hostSetting(SITE_HOST_SETTING, DEFAULT_SITE_HOST); }

bool validHost(const std::string& url) {
    for (const std::string scheme : {"https://", "http://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > scheme.size() &&
            url.find_first_of(" \t\r\n") == std::string::npos)
            return true;
    return false;
}

std::vector<rt::SettingFlag> settingFlags() {
    const char* expected = "a URL with its scheme (https://host)";
    return {
        {"--api-host", API_HOST_SETTING, "URL", "API host with its scheme", DEFAULT_API_HOST, validHost, expected},
        {"--push-host", PUSH_HOST_SETTING, "URL", "push host with its scheme", DEFAULT_PUSH_HOST, validHost, expected},
    };
}

}  // namespace game::AppConfig
