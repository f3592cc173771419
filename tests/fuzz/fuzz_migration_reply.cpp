// The replies of the save-data transfer scripts ("ikou_ver2/*.php": form-encoded pairs; the download's
// "jsonStr" holds the database in Base64). The first byte picks the HTTP status class.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rt/base64.h"
#include "system/IkouClient.h"
#include "system/MyHTTP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const int STATUS[4] = {200, 204, 302, 500};
    const int status = STATUS[data[0] % 4];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const game::MyHTTP::Result r = game::MyHTTP::readReply(status, body);
    (void)r.value("res_stat");
    (void)r.value("savekey");
    (void)r.value("rand_id");
    // The download's file as the client reads it: refused when too long before it is decoded.
    const std::string& b64 = r.value("jsonStr");
    if (!b64.empty() && static_cast<int64_t>(b64.size()) <= (game::IkouClient::MAX_IMPORT_BYTES + 2) / 3 * 4)
        (void)rt::base64::decode(b64);
    return 0;
}
