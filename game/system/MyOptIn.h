#pragma once
// Tracking consent and the push offer. The service gets the device's advertising identifier and hands it to
// its completion callback (once; "" after an error). On iOS 14.5 and later, while the tracking question was
// never answered, it waits: the question is asked by showOptInDialogs() (the scene controller calls it when
// the game leaves the title), and the identifier is fetched after the answer, followed at once by the push
// offer. Otherwise the identifier is fetched at construction and, on iOS, the push offer is the one pending
// step. The push offer is made at most once per installation (store key "pushFlg"). On Windows the
// identifier is "Dummy_IDFA" after 1000 ms.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "system/BaseClass.h"

namespace rt {
class Timer;
}

namespace game {

class MyOptIn : public BaseClass {
  public:
    using IdfaCallback = std::function<void(const std::string& idfa)>;
    inline static const char* VERSION = "1.2.0";
    static constexpr int STEP_PUSH = 1;
    static constexpr int STEP_IDFA = 2;
    inline static const char* ZERO_IDFA = "00000000-0000-0000-0000-000000000000";

    explicit MyOptIn(IdfaCallback idfaCompletionCallback = nullptr, bool enableDebugLog = false);
    ~MyOptIn() override;

    // Shows at most one pending step: the consent question, else the push offer.
    virtual void showOptInDialogs();
    virtual bool shouldShowOptInDialogs() const;
    void showPushDialog();

    const std::string& idfa() const;
    bool hasIDFA() const { return identifier.has_value(); }
    bool hasValidIDFA() const { return identifier && !identifier->empty() && *identifier != ZERO_IDFA; }

    int dialogStep() const { return step; }
    bool consentPending() const { return idfaPending; }
    bool pushPending() const { return pushDialogPending; }

    // Set when either step is shown; the lifecycle service reads and clears it.
    bool dialogDisplayed = false;

  protected:
    IdfaCallback idfaCallback;

  private:
    void fetchIDFA();
    void onIDFA(const std::string& id);

    int step = 0;
    bool idfaPending = false;
    bool pushDialogPending = false;
    bool fetching = false;
    std::optional<std::string> identifier;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<rt::Timer> fetch_;
};

}  // namespace game
