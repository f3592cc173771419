// The API host's store-review reply ("/api_v1/get_shinsei.php": "sinsei_v_no=" and a version).
#include <cstddef>
#include <cstdint>
#include <string>

#include "system/AdManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    (void)game::AdManager::sinsaModeOf(reply, "1.0.0");
    (void)game::AdManager::sinsaModeOf(reply, "");
    return 0;
}
