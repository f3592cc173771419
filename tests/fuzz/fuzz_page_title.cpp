// The page title of a house-ad page, read from the HTML the host sends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/HouseAdLoader.h"
#include "rt/webview.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string html(reinterpret_cast<const char*>(data), size);
    const std::string title = rt::webview::titleOf(html);
    if (title.size() > html.size()) std::abort();  // decoding only ever shortens
    (void)game::HouseAdLoader::isErrorTitle(title);
    return 0;
}
