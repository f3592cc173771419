#pragma once
// Where the game's servers are: settings over the built-in defaults, kept in this one place, and the game's
// own flags that set them.
#include <string>
#include <vector>

#include "rt/app.h"

namespace game::AppConfig {

// The API host with its scheme (setting "api.host").
inline constexpr const char* API_HOST_SETTING = "api.host";
inline constexpr const char* DEFAULT_API_HOST = "https://api.example-cafe.jp";
// The push host with its scheme (setting "push.host").
inline constexpr const char* PUSH_HOST_SETTING = "push.host";
inline constexpr const char* DEFAULT_PUSH_HOST = "https://push.example-cafe.jp";
// The maker's web site with its scheme (setting "site.host"), a host of its own.
inline constexpr const char* SITE_HOST_SETTING = "site.host";
inline constexpr const char* DEFAULT_SITE_HOST = "https://www.example-cafe.jp";

// The setting, or the default when unset or empty; a trailing "/" is dropped.
std::string apiHost();
std::string pushHost();
std::string siteHost();

// Whether a host setting is an http or https URL with a host and no white space.
bool validHost(const std::string& url);
// The game's flags for the program: --api-host URL and --push-host URL, each with its default.
std::vector<rt::SettingFlag> settingFlags();

}  // namespace game::AppConfig
