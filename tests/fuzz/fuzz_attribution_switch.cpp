// The API host's attribution switch reply ("/tenjin/get_tenjin_stat.php").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "system/MyTenjin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const bool on = game::MyTenjin::switchedOn(reply);
    if (on == (reply.empty() || reply == "0")) std::abort();
    (void)game::MyTenjin::validApiKey(reply);  // the key of the settings file, read by the same service
    return 0;
}
