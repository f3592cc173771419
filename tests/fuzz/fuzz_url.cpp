// Addresses from outside: links of the house-ad pages, redirects, the click host's matching.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/HouseAdLoader.h"
#include "rt/http.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const rt::http::Url u = rt::http::parseUrl(text);
    if (u.isHttp()) {
        // A navigable address has a host, and the host holds nothing that could hide another one.
        if (u.host.empty()) std::abort();
        for (const char c : u.host)
            if (c == '@' || c == '/' || c == '\\' || c == '?' || c == '#' || c == '%' || (c >= 'A' && c <= 'Z') ||
                static_cast<unsigned char>(c) <= 0x20)
                std::abort();
        if (u.port > 65535) std::abort();
    }
    (void)rt::http::redirectProtocols(text);
    using game::HouseAdLoader;
    const auto link = HouseAdLoader::decideLink(text, "https://ads.example/page", "https://ads.example/page",
                                                "https://ads.example/page&xram=1", 1, "click.example");
    if (link != HouseAdLoader::Link::Dropped && !u.isHttp()) std::abort();
    if (HouseAdLoader::hostOf(text) != (u.valid ? u.host : "")) std::abort();
    return 0;
}
