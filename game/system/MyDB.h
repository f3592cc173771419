#pragma once
// The install reporter: once per installation the install report ("ini"), then at most once per local
// calendar day the daily activity report ("act"), a GET of "/install/<prefix>_install.php" on the API host
// with "ram", "os", "mode", "app_id" (and "install_date" for the daily report). Considered once per start.
//
// Only a completed 2xx reply counts: it stores "install" 1, "install_date_label" (the first time) and
// "active_label" (the local date at the reply) and flushes the store. An error, a refused or non-2xx reply
// and no reply within 30000 ms store nothing, so the next start tries again.
#include <memory>
#include <string>

namespace rt {
class HttpRequest;
class Timer;
}  // namespace rt

namespace game {

class MySqlLite;

class MyDB {
  public:
    static constexpr double TIMEOUT_MS = 30000;

    MyDB(int appID, std::string appPrefix, std::string domain);
    virtual ~MyDB();

    virtual void _install(const std::shared_ptr<MySqlLite>& so);

    // "YYYY-MM-DD" of the local calendar date of the clock.
    static std::string dateLabel();
    // A stored date label read back: true only for the form dateLabel() writes (four digits, "-", two,
    // "-", two); the daily report sends it to the host only then.
    static bool dateLabelForm(const std::string& text);
    // The address of the last request sent ("" when none); 1 from a call that passed the guard until the
    // request ends (stays 1 when no report was due).
    const std::string& lastRequestUrl() const { return lastUrl_; }
    int inFlight() const { return flg_; }

  protected:
    int appID;
    std::string appPrefix;
    std::string domain;

  private:
    void finish(bool stored, int status);
    void close();

    int flg_ = 0;
    std::weak_ptr<MySqlLite> so_;
    std::shared_ptr<rt::HttpRequest> loader_;
    std::shared_ptr<rt::Timer> timer_;
    std::string lastUrl_;
    int status_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
