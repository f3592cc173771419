/*
 * Answers the transfer form posts from an in-memory map of saves and lets a test force failures
 * per script. A request path is reduced to a script name, which selects both the failure mode and
 * the branch that runs. A save moves from issued to stored and ends as cancelled or completed, and
 * the scripts look it up with the states they accept. The public calls that touch the saves, the
 * modes or the random generator hold one mutex throughout, so the private helpers expect it to be
 * locked already.
 */
#include "ikou.h"

#include <stdexcept>

#include "rt/base64.h"
#include "rt/http.h"

namespace devserver {

namespace {

const char* const SCRIPTS[] = {"get_savekey", "save_json", "save_can", "save_get", "save_check", "save_comp"};

// "save_get" of "/ikou_ver2/save_get.php", "" for anything else.
std::string scriptOf(const std::string& path) {
    const std::string prefix = Ikou::PREFIX;
    // rfind with position 0 is a starts-with test. For "/ikou_ver2/save_get.php" the rest is
    // "save_get.php", and the minimum of 5 characters leaves at least one before ".php".
    if (path.rfind(prefix, 0) != 0) return "";
    std::string name = path.substr(prefix.size());
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".php") != 0) return "";
    name.resize(name.size() - 4);
    for (const char* s : SCRIPTS)
        if (name == s) return name;
    return "";
}

// An empty string fails, so a missing app_id is refused just like one with letters in it.
bool digits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

const char* const MODES[] = {"timeout", "500", "garbage", "ng", "wrongKey"};

}  // namespace

bool Ikou::isScript(const std::string& path) { return !scriptOf(path).empty(); }

std::string Ikou::newKey() {
    static const char letters[] = "abcdefghijkmnpqrstuvwxyz23456789";
    // The array holds 32 letters plus the closing NUL, so sizeof is 33 and the highest index drawn
    // is 31. Both ends of the distribution are inclusive.
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    for (;;) {
        std::string k;
        for (int i = 0; i < 8; ++i) k += letters[pick(rng_)];
        // Draws again while the key is taken, since storing under an existing key would overwrite
        // that save.
        if (!saves_.count(k)) return k;
    }
}

std::string Ikou::newId() {
    std::uniform_int_distribution<int> pick(0, 9999);
    std::string id = std::to_string(pick(rng_));
    // Pads to four digits: 42 becomes "0042".
    return std::string(4 - id.size(), '0') + id;
}

std::string Ikou::reply(const Params& pairs) const {
    std::string out;
    for (const auto& [k, v] : pairs) {
        if (!out.empty()) out += '&';
        out += rt::http::encode(k) + "=" + rt::http::encode(v);
    }
    return out;
}

// A missing form field reads as empty and so has to match an empty stored value. The pointer
// refers into saves_, so use it only while the lock is held and before the map is replaced.
Ikou::Save* Ikou::find(const std::map<std::string, std::string>& f, std::initializer_list<const char*> states) {
    auto get = [&](const char* k) {
        auto it = f.find(k);
        return it == f.end() ? std::string() : it->second;
    };
    auto it = saves_.find(get("savekey"));
    if (it == saves_.end()) return nullptr;
    Save& s = it->second;
    if (s.rand_id != get("rand_id") || s.app_id != get("app_id")) return nullptr;
    for (const char* st : states)
        if (s.status == st) return &s;
    return nullptr;
}

IkouReply Ikou::answer(const std::string& path, const Params& form) {
    const std::string script = scriptOf(path);
    std::lock_guard<std::mutex> lock(mu_);
    std::map<std::string, std::string> f(form.begin(), form.end());
    auto get = [&](const char* k) {
        auto it = f.find(k);
        return it == f.end() ? std::string() : it->second;
    };
    const auto failIt = fail_.find(script);
    const std::string mode = failIt == fail_.end() ? "" : failIt->second;
    IkouReply out;
    // These three modes return before any script code runs, so there is nothing to undo for them.
    if (mode == "timeout") {
        out.hang = true;
        return out;
    }
    if (mode == "garbage") {
        out.garbage = 256;
        return out;
    }
    if (mode == "ng") {
        out.body = "res_stat=ng";
        return out;
    }
    const bool failing500 = mode == "500";
    // A failing script changes nothing: what it did is undone when it answers 500.
    std::map<std::string, Save> savedCopy;
    // Copied before the script runs, because the branches below change saves_ in place.
    if (failing500) savedCopy = saves_;

    const std::string ng = "res_stat=ng";
    std::string key = get("savekey");
    if (script == "get_savekey") {
        if (!digits(get("app_id")) || get("kb_user_id").empty()) {
            out.body = ng;
        } else {
            key = newKey();
            saves_[key] = Save{newId(), get("app_id"), get("kb_user_id"), "", "issued"};
            out.body = reply({{"res_stat", "ok"}, {"savekey", key}, {"rand_id", saves_[key].rand_id}});
        }
    } else if (script == "save_json") {
        Save* s = find(f, {"issued", "stored"});
        const std::string file = get("jsonStr");
        // Decoded only to reject an upload that is not base64 or is empty; the text itself is what
        // gets stored. A save already stored is accepted too, so an upload can be repeated and the
        // last one counts.
        auto bytes = rt::base64::decode(file);
        if (!s || !bytes || bytes->empty()) {
            out.body = ng;
        } else {
            s->jsonStr = file;
            s->status = "stored";
            out.body = reply({{"res_stat", "ok"}, {"savekey", key}, {"rand_id", s->rand_id}});
        }
    } else if (script == "save_can") {
        Save* s = find(f, {"issued", "stored"});
        if (!s) {
            out.body = ng;
        } else {
            // No script accepts this state, so the codes stop working from here on.
            s->status = "cancelled";
            s->jsonStr.clear();
            out.body = reply({{"res_stat", "ok"}});
        }
    } else if (script == "save_get") {
        // Reading leaves the state alone, so a save can be fetched again until save_comp is
        // called.
        Save* s = find(f, {"stored"});
        if (!s)
            out.body = ng;
        else
            out.body = reply({{"res_stat", "ok"}, {"savekey", key}, {"rand_id", s->rand_id}, {"jsonStr", s->jsonStr}});
    } else if (script == "save_check") {
        Save* s = find(f, {"stored"});
        // Compares the base64 text, not the decoded bytes, so the client has to send back exactly
        // the text that was stored.
        out.body = s && s->jsonStr == get("jsonStr") ? reply({{"res_stat", "ok"}}) : ng;
    } else if (script == "save_comp") {
        Save* s = find(f, {"stored"});
        if (!s) {
            out.body = ng;
        } else {
            // The text stays in the save and still shows in state(), but find no longer returns it
            // to a script.
            s->status = "completed";
            out.body = reply({{"res_stat", "ok"}});
        }
    }
    if (mode == "wrongKey") {
        // The reply names another save key than the one the save was asked for or issued under.
        const std::string other = newKey();
        // Encoded the same way as in reply(), so that the search matches the field as written. An
        // ng reply or one without a savekey has no match and goes out unchanged.
        const std::string from = "savekey=" + rt::http::encode(key);
        const size_t at = out.body.find(from);
        if (at != std::string::npos) out.body.replace(at, from.size(), "savekey=" + other);
    }
    if (failing500) {
        // Drops a key just issued or a state just changed, while the body built above is still
        // sent with the 500.
        saves_ = std::move(savedCopy);
        out.status = 500;
    }
    return out;
}

nlohmann::json Ikou::state() {
    std::lock_guard<std::mutex> lock(mu_);
    nlohmann::json j = {{"saves", nlohmann::json::array()}, {"fail", nlohmann::json::object()}};
    for (const auto& [k, s] : saves_) {
        size_t bytes = 0;
        // Counts the decoded size; a save without an upload, or with text that does not decode,
        // shows 0.
        if (auto b = rt::base64::decode(s.jsonStr)) bytes = b->size();
        j["saves"].push_back({{"savekey", k},
                              {"rand_id", s.rand_id},
                              {"app_id", s.app_id},
                              {"kb_user_id", s.kb_user_id},
                              {"status", s.status},
                              {"bytes", bytes},
                              {"jsonStr", s.jsonStr}});
    }
    for (const auto& [script, mode] : fail_) j["fail"][script] = mode;
    return j;
}

void Ikou::apply(const nlohmann::json& j) {
    if (!j.is_object()) throw std::runtime_error("the request must be an object");
    std::lock_guard<std::mutex> lock(mu_);
    // Runs first, so one request can clear everything and then set its own modes and save.
    if (j.value("reset", false)) {
        saves_.clear();
        fail_.clear();
    }
    if (j.contains("fail")) {
        for (auto it = j.at("fail").begin(); it != j.at("fail").end(); ++it) {
            const std::string script = it.key();
            // Builds the full request path so that scriptOf stays the one place that knows the
            // valid names.
            if (scriptOf(std::string(PREFIX) + script + ".php").empty())
                throw std::runtime_error("unknown script \"" + script + "\"");
            const std::string mode = it.value().is_null() ? "" : it.value().get<std::string>();
            bool known = mode.empty();
            for (const char* m : MODES) known = known || mode == m;
            if (!known) throw std::runtime_error("unknown failure mode \"" + mode + "\"");
            if (mode.empty())
                fail_.erase(script);
            else
                fail_[script] = mode;
        }
    }
    if (j.contains("put")) {
        const auto& p = j.at("put");
        const std::string key = p.at("savekey").get<std::string>();
        if (key.empty()) throw std::runtime_error("put: savekey is empty");
        // Replaces any save under that key. It starts as stored, so save_get can hand it out
        // without get_savekey or save_json having run.
        saves_[key] = Save{p.at("rand_id").get<std::string>(), p.value("app_id", std::string("192")), "",
                           p.at("jsonStr").get<std::string>(), "stored"};
    }
}

void Ikou::reset() {
    std::lock_guard<std::mutex> lock(mu_);
    saves_.clear();
    fail_.clear();
}

}  // namespace devserver
