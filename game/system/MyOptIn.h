#pragma once
// Tracking consent and push permission. A desktop system plans no dialog; reading the advertising id and
// the dialogs themselves come with the ad subsystem.
#include <functional>
#include <memory>
#include <string>

namespace rt {
class Timer;
}

namespace game {

class MyOptIn {
  public:
    using IdfaCallback = std::function<void(const std::string& idfa)>;

    explicit MyOptIn(IdfaCallback idfaCallback = nullptr);
    virtual ~MyOptIn();

    virtual bool shouldShowOptInDialogs() const;
    virtual void showOptInDialogs();

    // Set when either dialog is shown; the lifecycle service reads and clears it.
    bool dialogDisplayed = false;

  protected:
    IdfaCallback idfaCallback;

  private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<rt::Timer> fetch_;
};

}  // namespace game
