// The install report: only the reply's status counts, and the stored first day goes back out to the host
// in the daily report, so what comes back from the store is read through the form the report wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "system/MyDB.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string stored(reinterpret_cast<const char*>(data), size);
    if (game::MyDB::dateLabelForm(stored)) {
        // Only "YYYY-MM-DD" passes: nothing that would change the query it goes into.
        if (stored.size() != 10) std::abort();
        for (const char c : stored)
            if (c != '-' && (c < '0' || c > '9')) std::abort();
    }
    return 0;
}
