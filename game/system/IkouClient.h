#pragma once
// The save-data migration client of the local store (reached through MySqlLite::sendSaveData, sendSaveCan and
// getSaveData). The sending device uploads a copy of its database under a save key of 8 characters and an id
// of 4 from the API host; the receiving device downloads the file with those codes, checks it, has the host
// confirm it, and puts it in place of its own database, to be loaded at the next start.
//
// Six form posts under "ikou_ver2/" through one MyHTTP, the database travelling as Base64 in "jsonStr":
//   get_savekey.php?  app_id, kb_user_id                    -> res_stat, savekey, rand_id
//   save_json.php?    jsonStr, savekey, rand_id, app_id      -> res_stat, savekey, rand_id
//   save_can.php?     savekey, rand_id, app_id               -> res_stat
//   save_get.php      savekey, rand_id, app_id               -> res_stat, savekey, rand_id, jsonStr
//   save_check.php?   jsonStr, savekey, rand_id, app_id      -> res_stat
//   save_comp.php?    savekey, rand_id, app_id               (the reply is not awaited)
// A reply counts when it completed with a 2xx status and res_stat is "ok".
//
// A received file replaces nothing until it has passed OneSQL::checkImportFile (size cap, defensive open,
// integrity, exactly the key-value table, the "savekey" row of the download's reply). On every failure the
// player's database is what it was: untouched when the failure comes before the copy, the backup taken at
// the start of the receive put back after it; the store's connections are opened again and
// torikomiSaikidou is cleared, so saving goes on. Only a completed import leaves the connections closed and
// torikomiSaikidou set until the next start.
//
// One exchange at a time: one started while another runs is answered at once with a failure. Every callback
// runs exactly once. No log line carries a code, the user id or a file's content.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "system/MyHTTP.h"

namespace game {

class MySqlLite;

class IkouClient : public std::enable_shared_from_this<IkouClient> {
  public:
    using SendCallback = std::function<void(int ok, const std::string& savekey, const std::string& rand_id)>;
    using OkCallback = std::function<void(int ok)>;

    // A received database larger than this is refused before it is written anywhere.
    static constexpr int64_t MAX_IMPORT_BYTES = 2 * 1024 * 1024;
    static constexpr int USER_ID_LENGTH = 16;
    static constexpr const char* USER_ID_LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

    // The client of that store (which owns it and outlives it).
    explicit IkouClient(MySqlLite& store);
    ~IkouClient();
    IkouClient(const IkouClient&) = delete;
    IkouClient& operator=(const IkouClient&) = delete;

    void sendSaveData(SendCallback callback);
    void sendSaveCan(const std::string& savekey, const std::string& rand_id, OkCallback callback);
    void getSaveData(const std::string& savekey, const std::string& rand_id, OkCallback callback);

    // An exchange is under way.
    bool busy() const { return busy_; }
    // The request object, made at the first request with the API host and kept.
    MyHTTP& http();

    // The codes of the exchange in progress.
    std::string savekey;
    std::string rand_id;

  private:
    // Send.
    void sendGotKey(const MyHTTP::Result& r);
    void sendUpload(bool ok, const std::vector<uint8_t>& bytes);
    void sendDone(const MyHTTP::Result& r);
    void sendFail();
    // Receive.
    void getGotFile(const MyHTTP::Result& r);
    void getReadBack(bool ok, const std::vector<uint8_t>& bytes);
    void getChecked(const MyHTTP::Result& r);
    // Every failure of the receive ends here; userReplaced says whether the file was copied over already.
    void getFail(bool userReplaced);

    using Step = void (IkouClient::*)(const MyHTTP::Result&);
    // Posts the script with the app id; its result goes to next (nothing for null) while this client lives.
    void post(const char* path, MyHTTP::Params params, Step next);
    void canDone(const MyHTTP::Result& r);
    // A receive that fails before the database was touched.
    void getRefused(const std::string& why);
    void deliverSend(int ok, const std::string& key, const std::string& id);
    void deliverOk(OkCallback& slot, int ok);
    std::weak_ptr<IkouClient> weakSelf() { return weak_from_this(); }

    MySqlLite& store_;
    std::unique_ptr<MyHTTP> myHTTP;
    SendCallback res_func1;   // the send
    OkCallback res_func1Can;  // the cancel (shares the send's turn: one exchange at a time)
    OkCallback res_func2;     // the receive
    bool busy_ = false;
    std::vector<uint8_t> received_;  // the downloaded file, as written to the temporary file
};

}  // namespace game
