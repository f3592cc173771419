#pragma once
// The save-data migration screen's clip, the library symbol "DataIkouMC" (assets/library/ikou.json): a dim
// layer over the whole display, five pages and the busy overlay, found by their names.
//   top_in      closeBtn, okuruBtn (send), torikomuBtn (receive)
//   sousin_in   closeBtn, sendBtn, ng_mc
//   sousin2_in  send_ok_mc (savekey_txt, rand_id_txt, copyBtn, copyBtn2, copyMC, copyMC2), canBtn, ng_mc,
//               contactButton
//   jusin_in    input_mc (input fields savekey_txt, rand_id_txt; paste buttons haritukeBtn, haritukeBtn2),
//               jusinBtn, closeBtn, ng_mc, ng_mc2, ng_mc3
//   jusin2_in   (no control)
//   tushinchu   the busy overlay
//   umeume      a text field, hidden
// The copied notices copyMC and copyMC2 stop hidden on frame 1, show themselves on frame 2 and, played from
// there, run to their last frame and wrap back to frame 1.
#include <memory>
#include <string>

#include "rt/display.h"
#include "rt/text.h"

namespace game {

class DataIkouMC : public rt::MovieClip {
  public:
    static constexpr const char* SYMBOL = "DataIkouMC";

    // Built from the library; null (with an error line) when the library has no such symbol.
    static std::shared_ptr<DataIkouMC> create();
    void construct() override;

    // A descendant by a dotted path of instance names ("sousin2_in.send_ok_mc.copyBtn"), null when absent.
    rt::DisplayObjectPtr find(const std::string& path) const;
    template <class T>
    std::shared_ptr<T> findAs(const std::string& path) const {
        return std::dynamic_pointer_cast<T>(find(path));
    }

    rt::DisplayObjectPtr top_in, sousin_in, sousin2_in, jusin_in, jusin2_in, tushinchu;
    rt::TextFieldPtr umeume;
};

}  // namespace game
