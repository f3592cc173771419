// The API host's reply with the ad unit ids ("/api_v1/get_max.php": form-encoded pairs).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "system/Ad/AppLovinMax.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    for (const bool ios : {false, true}) {
        const game::AppLovinMax::IdsReply r = game::AppLovinMax::parseIdsReply(reply, ios);
        // Every id that is kept is one the extension's wire can carry.
        for (const std::string* id : {&r.rv, &r.is, &r.bn, &r.mr})
            if (!id->empty() && !game::AppLovinMax::validAdUnitId(*id)) std::abort();
        if (r.kind == game::AppLovinMax::IdsReply::IDS && r.rv.empty() && r.is.empty() && r.bn.empty() && r.mr.empty())
            std::abort();
    }
    return 0;
}
