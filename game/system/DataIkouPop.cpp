/*
 * Runs the save transfer screen as a set of pages in one clip, of which the handlers show one at a
 * time. Each handler first checks the busy flag; the three that start a request set it, hand the
 * work to the store object and get the answer in a send_..._res method, which clears the flag and
 * then switches page or shows an error mark. The stored key "dataikou" links the runs: it is 1
 * while a sent save stands, and open() picks the first page by it. One instance lives in a static
 * slot and is reused after closing.
 */
#include "system/DataIkouPop.h"

#include <functional>
#include <utility>

#include "DataIkouMC.h"
#include "Main.h"
#include "common/MyUtil.h"
#include "lib/SysUtil.h"
#include "rt/platform.h"
#include "rt/text.h"
#include "system/MyClickManager.h"
#include "system/MySqlLite.h"

namespace game {

namespace {

std::shared_ptr<DataIkouPop>& slot() {
    static std::shared_ptr<DataIkouPop> s;
    return s;
}

// The root object's store comes first; the shared instance serves when there is no root object or
// it has no store. The result can still be null, so callers check it.
std::shared_ptr<MySqlLite> store() {
    if (auto m = Main::getInstance(); m && m->so) return m->so;
    return MySqlLite::getInstance();
}

std::string storedText(const char* key) {
    auto so = store();
    if (!so) return "";
    const StoreValue& v = so->data.get(key);
    return v.isNullish() ? std::string() : v.toText();
}

// All values are written before the single flush, so keys that belong together are saved in one
// go. Without a store the values are dropped silently.
void setStored(std::initializer_list<std::pair<const char*, StoreValue>> values) {
    auto so = store();
    if (!so) return;
    for (const auto& [k, v] : values) so->data[k] = v;
    so->flush();
}

// The controls and what each one does.
struct Control {
    const char* path;
    void (DataIkouPop::*action)();
};

// Only actions without an argument fit this table; the copy and paste buttons pass 1 or 2 and are
// bound separately in registerControls. Paths name nested children of the clip from the outside
// in.
const Control CONTROLS[] = {
    {"top_in.closeBtn", &DataIkouPop::onTopClose},         {"top_in.okuruBtn", &DataIkouPop::onOkuru},
    {"top_in.torikomuBtn", &DataIkouPop::onTorikomu},      {"sousin_in.closeBtn", &DataIkouPop::onTopClose},
    {"sousin_in.sendBtn", &DataIkouPop::onSend},           {"sousin2_in.canBtn", &DataIkouPop::onCancel},
    {"sousin2_in.contactButton", &DataIkouPop::onContact}, {"jusin_in.closeBtn", &DataIkouPop::onTopClose},
    {"jusin_in.jusinBtn", &DataIkouPop::onJusin},
};

}  // namespace

std::shared_ptr<DataIkouPop> DataIkouPop::getInstance() { return slot(); }

void DataIkouPop::resetForTests() {
    if (auto p = slot()) p->doClose();
    slot().reset();
}

void DataIkouPop::show() {
    auto& s = slot();
    if (!s) {
        auto mc = DataIkouMC::create();
        // The slot stays empty when the clip cannot be made, so the next show() tries again.
        if (!mc) return;
        s = std::make_shared<DataIkouPop>();
        s->ikouMC = mc;
        if (mc->umeume) mc->umeume->visible = false;
    }
    s->open();
}

// The flag check makes repeated calls harmless: a screen that is already closed is not taken down
// a second time.
void DataIkouPop::close() {
    if (auto s = slot(); s && s->showFlg == 1) s->doClose();
}

void DataIkouPop::open() {
    auto m = Main::getInstance();
    if (!m || !ikouMC) return;
    // A screen still on the root object has its controls registered from the earlier opening, so
    // it is only lifted. Otherwise doClose has dropped them, or they were never set, and they are
    // registered now.
    if (ikouMC->parentRaw() == m.get()) {
        m->removeChild(ikouMC);  // put back on top below
    } else {
        registerControls();
    }
    showFlg = 1;
    m->addChild(ikouMC);
    auto so = store();
    // Has to come before hideAll, which would hide the received page along with the others.
    if (so && so->torikomiSaikidou) return;  // the received page stays
    hideAll();
    if (so && so->data.get("dataikou").toInt() == 1) {
        showPage(ikouMC->sousin2_in);
        setText("sousin2_in.send_ok_mc.rand_id_txt", storedText("rand_id"));
        setText("sousin2_in.send_ok_mc.savekey_txt", storedText("savekey"));
        setVisible("sousin2_in.canBtn", true);
        setVisible("sousin2_in.ng_mc", false);
    } else if (ikouMC->top_in) {
        // The top page is only made visible and keeps its place in the clip, while showPage moves
        // the other pages to PAGE_X, PAGE_Y.
        ikouMC->top_in->visible = true;
    }
    // A request that is still under way keeps its overlay.
    setVisible("tushinchu", busy_);
}

// Leaves busy_ alone: a request that is running when the screen closes still ends in its result
// method, which clears the flag. If the screen is opened again before that, open() shows the
// overlay once more.
void DataIkouPop::doClose() {
    if (!ikouMC) return;
    if (auto p = ikouMC->parent()) p->removeChild(ikouMC);
    showFlg = 0;
    if (auto m = Main::getInstance(); m && m->myClickManager) m->myClickManager->removeEventListenerAll(ikouMC, true);
}

void DataIkouPop::registerControls() {
    auto m = Main::getInstance();
    if (!m || !m->myClickManager || !ikouMC) return;
    // The touch entries hold the screen weakly, so they do not keep it alive once the slot is
    // reset. This needs an instance owned by a shared_ptr, as show() creates it.
    std::weak_ptr<DataIkouPop> self = weak_from_this();
    auto bind = [&](const std::string& path, std::function<void(DataIkouPop&)> act) {
        auto obj = ikouMC->find(path);
        // A control that the clip does not have is skipped, and the rest are still bound.
        if (!obj) return;
        // The button, not its label, takes the touch.
        if (auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(obj)) c->mouseChildren = false;
        m->myClickManager->addEventListener(obj, [self, act](rt::Event&) {
            if (auto s = self.lock()) act(*s);
        });
    };
    for (const auto& c : CONTROLS) bind(c.path, [a = c.action](DataIkouPop& p) { (p.*a)(); });
    bind("sousin2_in.send_ok_mc.copyBtn", [](DataIkouPop& p) { p.onCopy(1); });
    bind("sousin2_in.send_ok_mc.copyBtn2", [](DataIkouPop& p) { p.onCopy(2); });
    bind("jusin_in.input_mc.haritukeBtn", [](DataIkouPop& p) { p.onPaste(1); });
    bind("jusin_in.input_mc.haritukeBtn2", [](DataIkouPop& p) { p.onPaste(2); });
}

// ---- pages ----

void DataIkouPop::hideAll() {
    // The busy overlay is hidden too, so code that calls this while a request runs has to show it
    // again, as open() does at its end.
    for (const char* page : {"top_in", "sousin_in", "sousin2_in", "jusin_in", "jusin2_in", "tushinchu"})
        setVisible(page, false);
}

void DataIkouPop::showPage(const rt::DisplayObjectPtr& page) {
    if (!page) return;
    page->x = PAGE_X;
    page->y = PAGE_Y;
    page->visible = true;
}

void DataIkouPop::setVisible(const std::string& path, bool on) {
    if (!ikouMC) return;
    if (auto o = ikouMC->find(path)) o->visible = on;
}

// The flag is what stops the handlers; the overlay only shows the state. Keep both changes here so
// that they cannot drift apart.
void DataIkouPop::setBusy(bool on) {
    busy_ = on;
    setVisible("tushinchu", on);
}

void DataIkouPop::setText(const std::string& path, const std::string& text) {
    if (!ikouMC) return;
    if (auto t = ikouMC->findAs<rt::TextField>(path)) t->setText(text);
}

// A missing field reads as empty text, which onJusin treats like a field left blank.
std::string DataIkouPop::fieldText(const std::string& path) const {
    if (!ikouMC) return "";
    auto t = ikouMC->findAs<rt::TextField>(path);
    return t ? t->text() : std::string();
}

// ---- controls ----

void DataIkouPop::onTopClose() {
    if (busy_) return;
    doClose();
}

void DataIkouPop::onOkuru() {
    if (busy_) return;
    hideAll();
    showPage(ikouMC->sousin_in);
    setVisible("sousin_in.sendBtn", true);
    setVisible("sousin_in.ng_mc", false);
}

void DataIkouPop::onTorikomu() {
    if (busy_) return;
    hideAll();
    showPage(ikouMC->jusin_in);
    for (const char* mark : {"jusin_in.ng_mc", "jusin_in.ng_mc2", "jusin_in.ng_mc3"}) setVisible(mark, false);
    setText("jusin_in.input_mc.savekey_txt", "");
    setText("jusin_in.input_mc.rand_id_txt", "");
}

void DataIkouPop::onSend() {
    if (busy_) return;
    auto so = store();
    setBusy(true);
    setVisible("sousin_in.ng_mc", false);
    // Without a store the failure takes the same path as a real answer, so the overlay is cleared
    // there and the error mark appears.
    if (!so) {
        send_res(0, "", "");
        return;
    }
    // The old state is wiped before the request starts, so a send that fails or never finishes
    // does not leave an earlier "dataikou" of 1 behind, which would make open() show the sent page
    // with old codes.
    setStored(
        {{"dataikou", StoreValue(0)}, {"savekey", StoreValue(std::string())}, {"rand_id", StoreValue(std::string())}});
    std::weak_ptr<DataIkouPop> self = weak_from_this();
    so->sendSaveData([self](int ok, const std::string& key, const std::string& id) {
        if (auto s = self.lock()) s->send_res(ok, key, id);
    });
}

void DataIkouPop::onCancel() {
    if (busy_) return;
    auto so = store();
    setBusy(true);
    if (!so) {
        send_can_res(0);
        return;
    }
    std::weak_ptr<DataIkouPop> self = weak_from_this();
    so->sendSaveCan(storedText("savekey"), storedText("rand_id"), [self](int ok) {
        if (auto s = self.lock()) s->send_can_res(ok);
    });
}

void DataIkouPop::onCopy(int which) {
    if (busy_) return;
    // The code is taken from the store, not from the text field on the page.
    rt::sys::setClipboard(storedText(which == 1 ? "savekey" : "rand_id"));
    auto notice =
        ikouMC->findAs<rt::MovieClip>(which == 1 ? "sousin2_in.send_ok_mc.copyMC" : "sousin2_in.send_ok_mc.copyMC2");
    if (notice) notice->gotoAndPlay(2);
}

void DataIkouPop::onContact() {
    if (busy_) return;
    SysUtil::openContact();
}

void DataIkouPop::onPaste(int which) {
    if (busy_) return;
    // Replaces the whole field with the clipboard text as it is; onJusin trims and checks it
    // later.
    setText(which == 1 ? "jusin_in.input_mc.savekey_txt" : "jusin_in.input_mc.rand_id_txt", rt::sys::clipboard());
}

void DataIkouPop::onJusin() {
    if (busy_) return;
    setVisible("jusin_in.ng_mc2", false);
    setVisible("jusin_in.ng_mc3", false);
    const std::string keyText = fieldText("jusin_in.input_mc.savekey_txt");
    const std::string idText = fieldText("jusin_in.input_mc.rand_id_txt");
    bool bad = false;
    // The assignment inside the call does two jobs: it passes true to show the mark and records
    // that the input is bad. Both fields are tested before the return, so two mistakes show two
    // marks at once.
    if (keyText.empty()) setVisible("jusin_in.ng_mc2", bad = true);
    if (idText.empty()) setVisible("jusin_in.ng_mc3", bad = true);
    if (bad) return;
    const std::string key = MyUtil::trim(keyText);
    const std::string id = MyUtil::trim(idText);
    // Lengths are checked after trimming and count bytes. A key of 8 with an id of 3 shows only
    // ng_mc3 and sends nothing.
    if (key.size() != SAVEKEY_LENGTH) setVisible("jusin_in.ng_mc2", bad = true);
    if (id.size() != RAND_ID_LENGTH) setVisible("jusin_in.ng_mc3", bad = true);
    if (bad) return;
    setVisible("jusin_in.ng_mc", false);
    setBusy(true);
    auto so = store();
    if (!so) {
        send_get_res(0);
        return;
    }
    std::weak_ptr<DataIkouPop> self = weak_from_this();
    so->getSaveData(key, id, [self](int ok) {
        if (auto s = self.lock()) s->send_get_res(ok);
    });
}

// ---- results ----

void DataIkouPop::send_res(int ok, const std::string& savekey, const std::string& rand_id) {
    // Cleared first on success and failure alike; otherwise the controls would stay dead after the
    // answer.
    setBusy(false);
    if (ok == 1) {
        hideAll();
        showPage(ikouMC->sousin2_in);
        setText("sousin2_in.send_ok_mc.savekey_txt", savekey);
        setText("sousin2_in.send_ok_mc.rand_id_txt", rand_id);
        setVisible("sousin2_in.canBtn", true);
        setVisible("sousin2_in.ng_mc", false);
        // Only now does the sent state count as standing, so the next open() goes straight to the
        // sent page.
        setStored({{"dataikou", StoreValue(1)}});
    } else {
        setVisible("sousin_in.ng_mc", true);
    }
}

void DataIkouPop::send_can_res(int ok) {
    setBusy(false);
    if (ok == 1) {
        // With "dataikou" back at 0, the next open() starts at the top page instead of the
        // cancelled codes.
        setStored({{"dataikou", StoreValue(0)}, {"savekey", StoreValue(std::string())}});
        hideAll();
        showPage(ikouMC->sousin_in);
        setVisible("sousin_in.sendBtn", true);
        setVisible("sousin_in.ng_mc", false);
    } else {
        setVisible("sousin2_in.ng_mc", true);
    }
}

void DataIkouPop::send_get_res(int ok) {
    setBusy(false);
    if (ok == 1) {
        hideAll();
        // No control is bound on this page, so the user cannot leave it by a button of this
        // screen.
        showPage(ikouMC->jusin2_in);
    } else {
        // The receive page stays up with its input, so the user can correct the codes and try
        // again.
        setVisible("jusin_in.ng_mc", true);
    }
}

}  // namespace game
