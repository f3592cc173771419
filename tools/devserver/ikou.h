#pragma once
// The save-data transfer scripts of the local API host: the six form posts under /ikou_ver2/, answered for
// real from saves kept in memory, with failure modes a test can switch on per script.
//
//   get_savekey.php  app_id, kb_user_id                -> res_stat=ok&savekey=(8)&rand_id=(4 digits)
//   save_json.php    jsonStr, savekey, rand_id, app_id  -> stores the file; res_stat=ok&savekey&rand_id
//   save_can.php     savekey, rand_id, app_id           -> the save is cancelled; res_stat=ok
//   save_get.php     savekey, rand_id, app_id           -> res_stat=ok&savekey&rand_id&jsonStr
//   save_check.php   jsonStr, savekey, rand_id, app_id  -> res_stat=ok when jsonStr is the stored file
//   save_comp.php    savekey, rand_id, app_id           -> the save is completed (not handed out again)
// Codes that do not name a save of that app in the right state get res_stat=ng.
//
// Control (JSON) at /__ikou: GET the saves and failure modes; POST {"fail": {"save_get": MODE, ...}} (MODE
// "timeout" never answers, "500" answers status 500 with the reply it would have given, "garbage" binary
// noise, "ng" res_stat=ng, "wrongKey" a reply naming another save key, "" or null back to normal; a failing
// script changes nothing), {"put": {"savekey", "rand_id", "app_id", "jsonStr"}} stores a save as uploaded,
// {"reset": true} forgets everything; DELETE forgets everything.
#include <cstddef>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

struct IkouReply {
    int status = 200;
    std::string body;
    bool hang = false;
    size_t garbage = 0;
};

class Ikou {
  public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    static constexpr const char* PREFIX = "/ikou_ver2/";

    // One of the six scripts.
    static bool isScript(const std::string& path);
    IkouReply answer(const std::string& path, const Params& form);

    nlohmann::json state();
    // Throws std::runtime_error on a malformed request.
    void apply(const nlohmann::json& j);
    void reset();

  private:
    struct Save {
        std::string rand_id, app_id, kb_user_id, jsonStr;
        std::string status;  // issued, stored, cancelled, completed
    };
    std::string newKey();
    std::string newId();
    std::string reply(const Params& pairs) const;
    // The save named by the form, in one of the states given; nullptr when none.
    Save* find(const std::map<std::string, std::string>& f, std::initializer_list<const char*> states);

    std::mutex mu_;
    std::map<std::string, Save> saves_;        // by save key
    std::map<std::string, std::string> fail_;  // script name -> mode
    std::mt19937 rng_{std::random_device{}()};
};

}  // namespace devserver
