#pragma once
// Text fields with a small HTML subset (P ALIGN, nested FONT FACE/SIZE/COLOR, BR) and exact metrics:
// textWidth/textHeight are measured with the same glyph metrics that are used to draw; 2 px gutter.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rt/display.h"

namespace rt {

enum class TextAlign { Left, Center, Right, Justify };
enum class AutoSize { None, Left, Center, Right };
enum class TextFieldType { Dynamic, Input };

struct TextFormat {
    std::optional<std::string> font;  // face name as the library knows it (e.g. "IPAGothic", "Maruberi")
    std::optional<double> size;       // pixels
    std::optional<uint32_t> color;    // RGB
    std::optional<TextAlign> align;
    std::optional<double> leading;
    std::optional<double> letterSpacing;
    std::optional<bool> bold;
};

// One run of uniformly formatted text.
struct TextRun {
    std::string text;  // UTF-8; "\n" breaks lines
    std::string font;
    double size = 12;
    uint32_t color = 0;
    bool bold = false;
    double letterSpacing = 0;
};

class TextField : public InteractiveObject {
  public:
    TextField();
    ~TextField() override;

    std::string text() const;  // plain text, line breaks as "\r"
    void setText(const std::string& t);
    void appendText(const std::string& t);
    // Canonical markup: <P ALIGN="LEFT"><FONT FACE="..." SIZE="24" COLOR="#rrggbb">text</FONT></P> per paragraph.
    std::string htmlText() const;
    void setHtmlText(const std::string& html);

    TextFormat defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& f);
    void setTextFormat(const TextFormat& f);  // applied to all current text

    bool multiline = false;
    bool wordWrap = false;
    // A label (a dish name, a tab, a button): with word wrap its lines break only between words (at spaces,
    // phrase marks, and the phrase boundaries of the Japanese dictionary where the script changes), never
    // inside one; a word longer than the box stands past its edge whole, for the owner to shrink it to fit.
    bool keepWords = false;
    bool selectable = false;
    bool embedFonts = true;
    bool border = false;
    uint32_t borderColor = 0;
    bool background = false;
    uint32_t backgroundColor = 0xFFFFFF;
    int maxChars = 0;
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    TextFieldType type() const { return type_; }
    void setType(TextFieldType t);

    // The fixed box (unless autoSize grows it).
    double boxWidth() const { return boxW_; }
    double boxHeight() const { return boxH_; }
    void setBoxSize(double w, double h);

    double textWidth() const;   // widest laid-out line
    double textHeight() const;  // all lines
    int numLines() const;
    std::string getLineText(int line) const;
    // Where each laid-out line begins: an index of the code points of text() (line breaks count as one).
    // With word wrap, lines break by the Unicode line breaking rules with the strict Japanese rules, keep
    // katakana words whole, and prefer the phrase marks (U+200B ZERO WIDTH SPACE, never drawn) of the text.
    std::vector<size_t> lineStarts() const;
    Rectangle selfBounds() const override;
    bool hitTestSelf(double lx, double ly, bool shapeFlag) const override;
    void renderSelf(RenderContext& rc) const override;
    // Setting width/height on a text field changes its box.
    bool setOwnWidth(double w) override;
    bool setOwnHeight(double h) override;

    const std::vector<TextRun>& runs() const { return runs_; }

    // Input fields: focus and typed text (SDL text input) are routed here by the stage.
    void insertText(const std::string& utf8);
    void backspace();

    struct Layout;

  private:
    // Lays the text out again when its content, format, box or wrapping changed; applies autoSize.
    void relayout() const;
    void changed();
    std::vector<TextRun> runs_;               // "\n" ends a paragraph
    std::vector<TextAlign> paragraphAligns_;  // one per paragraph
    TextFormat defaultFormat_;
    double leading_ = 0;
    AutoSize autoSize_ = AutoSize::None;
    TextFieldType type_ = TextFieldType::Dynamic;
    mutable double boxW_ = 100, boxH_ = 100;  // autoSize changes the box when the layout is brought up to date
    uint64_t version_ = 0;
    mutable std::shared_ptr<Layout> layout_;
    mutable std::shared_ptr<void> raster_;  // drawn text, per layout and scale
};

using TextFieldPtr = std::shared_ptr<TextField>;

// Fonts: face names map to font files (settings "font.<face>" or fontconfig). Missing fonts are an error that
// names the face and the setting.
namespace fonts {
bool registerFace(const std::string& face, const std::string& path);
std::string defaultFace();                     // the device gothic face
std::string resolve(const std::string& face);  // file path, "" when unknown
// Throws std::runtime_error naming the font and its setting when the gothic or rounded face is missing.
void checkAvailable();
}  // namespace fonts

}  // namespace rt
