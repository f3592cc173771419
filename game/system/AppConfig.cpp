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
std::string siteHost() { return hostSetting(SITE_HOST_SETTING, DEFAULT_SITE_HOST); }

}  // namespace game::AppConfig
