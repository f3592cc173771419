#include "rt/text.h"

namespace rt {

struct TextField::Layout {};

TextField::TextField() = default;
TextField::~TextField() = default;
std::string TextField::text() const { return {}; }
void TextField::setText(const std::string&) {}
void TextField::appendText(const std::string&) {}
std::string TextField::htmlText() const { return {}; }
void TextField::setHtmlText(const std::string&) {}
void TextField::setDefaultTextFormat(const TextFormat& f) { defaultFormat_ = f; }
void TextField::setTextFormat(const TextFormat&) {}
void TextField::setAutoSize(AutoSize a) { autoSize_ = a; }
void TextField::setType(TextFieldType t) { type_ = t; }
void TextField::setBoxSize(double w, double h) {
    boxW_ = w;
    boxH_ = h;
}
double TextField::textWidth() const { return 0; }
double TextField::textHeight() const { return 0; }
int TextField::numLines() const { return 1; }
std::string TextField::getLineText(int) const { return {}; }
Rectangle TextField::selfBounds() const { return {0, 0, boxW_, boxH_}; }
bool TextField::hitTestSelf(double lx, double ly, bool) const { return selfBounds().contains(lx, ly); }
void TextField::renderSelf(RenderContext&) const {}
bool TextField::setOwnWidth(double w) {
    boxW_ = w;
    return true;
}
bool TextField::setOwnHeight(double h) {
    boxH_ = h;
    return true;
}
void TextField::insertText(const std::string&) {}
void TextField::backspace() {}
void TextField::relayout() const {}

namespace fonts {
bool registerFace(const std::string&, const std::string&) { return false; }
std::string defaultFace() { return "IPAGothic"; }
std::string resolve(const std::string&) { return {}; }
}  // namespace fonts

}  // namespace rt
