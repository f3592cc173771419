#pragma once
// Where the game's servers are: settings over the built-in defaults, kept in this one place.
#include <string>

namespace game::AppConfig {

// The API host with its scheme (setting "api.host").
inline constexpr const char* API_HOST_SETTING = "api.host";
inline constexpr const char* DEFAULT_API_HOST = "https://api.example-cafe.jp";
// The maker's web site with its scheme (setting "site.host"), a host of its own.
inline constexpr const char* SITE_HOST_SETTING = "site.host";
inline constexpr const char* DEFAULT_SITE_HOST = "https://www.example-cafe.jp";

// The setting, or the default when unset or empty; a trailing "/" is dropped.
std::string apiHost();
std::string siteHost();

}  // namespace game::AppConfig
