#pragma once
// The persons of the story as the person table holds them: each row shows a person at one stage of life, and
// the rows with the same given name and birth year (first year minus age) are one person; a family name may
// change with a marriage. Tests that check the persons of a picture or of the end roll use it.
#include <set>
#include <string>
#include <vector>

#include "Tables.h"

namespace testpersons {

inline std::string givenName(const std::string& name) {
    const auto sp = name.rfind(' ');
    return sp == std::string::npos ? name : name.substr(sp + 1);
}
inline std::string familyName(const std::string& name) {
    const auto sp = name.find(' ');
    return sp == std::string::npos ? "" : name.substr(0, sp);
}

struct Identity {
    std::string given, family;  // of the first row
    int born = 0;
    std::set<int> rows;  // person numbers
    int lastRow = 0;     // the row of the latest first year
};

inline std::vector<Identity> identities(game::Tables& t) {
    std::vector<Identity> out;
    for (int pos = 1; pos <= t.getPersonProfileMax(); ++pos) {
        const int p = t.getPersonReferenceNumber(pos);
        if (p <= 0) continue;
        const std::string name = t.getPersonName(p);
        const int born = t.getPersonYear(p) - t.getPersonAge(p);
        Identity* id = nullptr;
        for (auto& i : out)
            if (i.given == givenName(name) && i.born == born) id = &i;
        if (!id) {
            out.push_back({givenName(name), familyName(name), born, {}, p});
            id = &out.back();
        }
        id->rows.insert(p);
        if (t.getPersonYear(p) >= t.getPersonYear(id->lastRow)) id->lastRow = p;
    }
    return out;
}

}  // namespace testpersons
