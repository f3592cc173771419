#pragma once
// The push registrar: subscribes the device to remote notifications and sends each device token it gets to
// "/APN/regist.php" on the push host (registration_id, app_id, client_id, apn_div; percent-encoded). The push
// environment ("production" or "development") comes from the application descriptor; a descriptor naming
// neither leaves the registrar inert. A subscription within 60 s of this registrar's last one does nothing.
// The registrar stays alive while the platform may still hand it a token (its token listener holds it).
#include <memory>
#include <string>

namespace rt {
class HttpRequest;
class TextField;
}  // namespace rt

namespace game {

class KbPushIOS : public std::enable_shared_from_this<KbPushIOS> {
  public:
    // Made through create(), so that the token listener can hold the registrar.
    static std::shared_ptr<KbPushIOS> create(const std::string& app_id, const std::string& client_id,
                                             const std::string& domain);
    ~KbPushIOS();

    void _regist();

    // The environment named by a descriptor text (commented-out first entries skipped), or "".
    static std::string pushEnvironmentOf(const std::string& descriptor);

    const std::string& pushEnvironment() const { return apnDiv; }
    int64_t lastRegistration() const { return lastRegist; }
    // When a field is attached, every step appends a line to it.
    std::shared_ptr<rt::TextField> log;

  private:
    KbPushIOS(std::string app_id, std::string client_id, std::string domain);
    void prepare();
    void onToken(const std::string& token);
    void addLog(const std::string& line);

    std::string appId, clientId, host, apnDiv;
    int64_t lastRegist = 0;
    bool prepared = false;
    std::shared_ptr<rt::HttpRequest> request;
};

}  // namespace game
