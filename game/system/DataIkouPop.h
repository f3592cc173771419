#pragma once
// The save-data migration screen over the clip DataIkouMC: a top page (send or receive), the send page, the
// sent page with the two codes, their copy buttons, the cancel button and the contact link, the receive page
// with two input fields and their paste buttons, the received page, and a busy overlay while a request runs.
//
// Only the scene controller opens it, just before a new scene starts: show() while the store key
// "dataikou" is 1 (a sent save stands; the sent page) or after an import in this run (torikomiSaikidou; the
// received page stays), close() otherwise. Its controls act in their touch handlers at once; while a
// request runs they do nothing, and every request ends with exactly one result, which hides the overlay.
#include <memory>
#include <string>

#include "rt/display.h"

namespace game {

class DataIkouMC;

class DataIkouPop : public std::enable_shared_from_this<DataIkouPop> {
  public:
    static constexpr double PAGE_X = 20;
    static constexpr double PAGE_Y = 50;
    static constexpr size_t SAVEKEY_LENGTH = 8;
    static constexpr size_t RAND_ID_LENGTH = 4;

    // Opens the screen, or lifts it to the top of the root object when it is shown already.
    static void show();
    // Closes the screen when it is shown.
    static void close();
    // The one instance, null before the first show().
    static std::shared_ptr<DataIkouPop> getInstance();
    // Forgets the instance (tests start every case afresh).
    static void resetForTests();

    // The migration client's answers.
    void send_res(int ok, const std::string& savekey, const std::string& rand_id);
    void send_can_res(int ok);
    void send_get_res(int ok);

    std::shared_ptr<DataIkouMC> ikouMC;
    int showFlg = 0;
    // A request is under way: the overlay covers the page and the controls do nothing.
    bool isBusy() const { return busy_; }

    // The controls, also for tests that press them without a pointer.
    void onTopClose();
    void onOkuru();
    void onTorikomu();
    void onSend();
    void onCancel();
    void onCopy(int which);  // 1 save key, 2 id
    void onContact();
    void onPaste(int which);  // 1 save key field, 2 id field
    void onJusin();

  private:
    void open();
    void doClose();
    void registerControls();
    void hideAll();
    void showPage(const rt::DisplayObjectPtr& page);
    void setVisible(const std::string& path, bool on);
    void setBusy(bool on);
    void setText(const std::string& path, const std::string& text);
    std::string fieldText(const std::string& path) const;

    bool busy_ = false;
};

}  // namespace game
