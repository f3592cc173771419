// The detail text of the ad extension's status events ("AdUnitID:...,AdNetworkName:...,..."), which the
// native side sends and which repeats the unit id that the API host handed out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ane/MaxEvent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string detail(reinterpret_cast<const char*>(data), size);
    const game::MaxEvent e = game::MaxEvent::fromStatus("didHide", detail);
    // A field never holds a comma: what follows one is a piece of its own.
    for (const std::string* f :
         {&e.adUnitID, &e.adNetworkName, &e.placement, &e.creativeId, &e.errorCode, &e.errorMessage})
        if (f->find(',') != std::string::npos) std::abort();
    // Tightening never makes the text longer.
    if (game::MaxEvent::tightenCommas(detail).size() > detail.size()) std::abort();
    return 0;
}
