// Text fields: markup in and out, layout metrics against drawn pixels, wrapping, autoSize, input, fonts.
#include <algorithm>

#include "fixture.h"
#include "rt/platform.h"
#include "rt/text.h"

using namespace rt;
using namespace rtest;

namespace {

std::shared_ptr<TextField> field(double size = 24, std::string face = "IPAGothic") {
    auto tf = std::make_shared<TextField>();
    TextFormat f;
    f.font = face;
    f.size = size;
    f.color = 0x333333;
    tf->setDefaultTextFormat(f);
    return tf;
}

size_t count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t i = s.find(what); i != std::string::npos; i = s.find(what, i + 1)) ++n;
    return n;
}

TEST(TextField, HtmlGetterIsCanonicalAndSplitsAroundThePlainText) {
    auto tf = field();
    tf->setText("あ");
    std::string html = tf->htmlText();
    EXPECT_EQ(count(html, "SIZE=\""), 1u) << html;
    EXPECT_NE(html.find("SIZE=\"24\""), std::string::npos) << html;
    EXPECT_NE(html.find("COLOR=\"#333333\""), std::string::npos) << html;
    size_t at = html.find("あ");
    ASSERT_NE(at, std::string::npos) << html;
    std::string start = html.substr(0, at), end = html.substr(at + std::string("あ").size());
    // A typewriter rebuilds the markup from the pieces, with per-character fonts and breaks.
    tf->setHtmlText(start + "いう<FONT COLOR=\"#851B29\" SIZE=\"30\">え</FONT><br>お" + end);
    EXPECT_EQ(tf->text(), "いうえ\rお");
    EXPECT_EQ(tf->numLines(), 2);
    ASSERT_GE(tf->runs().size(), 3u);
    EXPECT_EQ(tf->runs()[1].text, "え");
    EXPECT_EQ(tf->runs()[1].color, 0x851B29u);
    EXPECT_EQ(tf->runs()[1].size, 30);
    EXPECT_EQ(tf->runs()[2].color, 0x333333u);
    // The canonical form reads back as itself.
    std::string again = tf->htmlText();
    tf->setHtmlText(again);
    EXPECT_EQ(tf->htmlText(), again);
    // An empty field still carries its format.
    auto empty = field(18);
    EXPECT_NE(empty->htmlText().find("SIZE=\"18\""), std::string::npos) << empty->htmlText();
}

TEST(TextField, MarkupBreaksEntitiesAndNestedFonts) {
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"a<BR>b", "a\rb"},
        {"a<br/>b", "a\rb"},
        {"a\nb", "a\rb"},
        {"a\r\nb", "a\rb"},
        {"a\rb", "a\rb"},
        {"<P ALIGN=\"CENTER\">a</P><P>b</P>", "a\rb"},
        {"Tom & Jerry", "Tom & Jerry"},
        {"&lt;b&gt; &amp; &quot;q&quot; &#x41;&#66;", "<b> & \"q\" AB"},
        {"x < y", "x < y"},
        {"<b>bold</b><i>it</i><u>u</u>", "bolditu"},
        {"", ""},
    };
    for (auto& c : cases) {
        auto tf = field();
        tf->setHtmlText(c.html);
        EXPECT_EQ(tf->text(), c.text) << c.html;
    }
    auto tf = field();
    tf->setHtmlText("<font color=\"ff0000\">r</font><FONT COLOR=\"#00FF00\"><FONT SIZE=\"30\">g</FONT>h</FONT>i");
    const auto& runs = tf->runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].color, 0xFF0000u);
    EXPECT_EQ(runs[1].color, 0x00FF00u);
    EXPECT_EQ(runs[1].size, 30);
    EXPECT_EQ(runs[2].color, 0x00FF00u);
    EXPECT_EQ(runs[2].size, 24);
    EXPECT_EQ(runs[3].color, 0x333333u);
    EXPECT_NE(tf->htmlText().find("Tom") == std::string::npos, false);
    // A bare & comes back escaped, so the markup stays valid.
    tf->setHtmlText("A & B");
    EXPECT_NE(tf->htmlText().find("A &amp; B"), std::string::npos);
}

TEST(TextField, RunsOfTwoSizesShareALine) {
    auto mixed = field(12);
    mixed->setHtmlText("a<FONT SIZE=\"36\">b</FONT>");
    auto big = field(36);
    big->setText("b");
    auto small = field(12);
    small->setText("a");
    EXPECT_EQ(mixed->numLines(), 1);
    EXPECT_DOUBLE_EQ(mixed->textHeight(), big->textHeight()) << "the line is as tall as its largest run";
    EXPECT_DOUBLE_EQ(mixed->textWidth(), small->textWidth() + big->textWidth());
    EXPECT_GT(big->textHeight(), small->textHeight());
}

class TextInk : public testing::TestWithParam<Path> {};

TEST_P(TextInk, MeasuredSizeMatchesTheDrawnPixels) {
    for (const char* t : {"あいうえお", "Typewriter g", "一行目\r二行目のほうが長い"}) {
        auto tf = field(24);
        tf->setBoxSize(400, 100);
        tf->setText(t);
        auto root = std::make_shared<Sprite>();
        root->addChild(tf);
        auto out = render(GetParam(), *root, 420, 110);
        Ink k = inkOf(*out);
        ASSERT_GE(k.x0, 0) << t << ": nothing drawn";
        double w = tf->textWidth(), h = tf->textHeight();
        EXPECT_GE(k.x0, 2) << t;          // the gutter
        EXPECT_LE(k.x1, 2 + w) << t;      // no ink past the measured width
        EXPECT_GE(k.x1, 2 + w - 5) << t;  // and the width is not padded
        EXPECT_GE(k.y0, 2) << t;
        EXPECT_LE(k.y1, 2 + h) << t;
        EXPECT_GE(k.y1, 2 + h - 8) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, TextInk, testing::Values(Path::Sdl, Path::Software), pathName);

TEST(TextField, WordWrapBreaksJapaneseAnywhereAndWordsAtSpaces) {
    auto jp = field(20);
    jp->wordWrap = true;
    jp->multiline = true;
    jp->setBoxSize(100, 200);
    const std::string text = "あいうえおかきくけこさしすせそ";  // 15 full-width characters, 20 px each
    jp->setText(text);
    ASSERT_EQ(jp->numLines(), 4);  // 4 per line fit in 96 px
    std::string joined;
    for (int i = 0; i < jp->numLines(); ++i) joined += jp->getLineText(i);
    EXPECT_EQ(joined, text);
    EXPECT_EQ(jp->getLineText(0), "あいうえ");
    EXPECT_LE(jp->textWidth(), 96);

    auto en = field(20);
    en->wordWrap = true;
    en->setBoxSize(130, 200);
    en->setText("hello world again");
    ASSERT_GE(en->numLines(), 2);
    for (int i = 0; i < en->numLines(); ++i) {
        std::string l = en->getLineText(i);
        while (!l.empty() && l.back() == ' ') l.pop_back();
        EXPECT_TRUE(l == "hello" || l == "world" || l == "again" || l == "hello world" || l == "world again") << l;
    }
    auto mixed = field(20);
    mixed->wordWrap = true;
    mixed->setBoxSize(104, 200);
    mixed->setText("あい うえおか");  // a half-width space in Japanese does not force a break
    EXPECT_EQ(mixed->getLineText(0), "あい うえ");
    EXPECT_EQ(mixed->getLineText(1), "おか");
}

namespace {
std::vector<std::string> wrappedLines(const std::string& text, double boxWidth, bool label = false) {
    auto tf = field(20);
    tf->keepWords = label;
    tf->wordWrap = true;
    tf->multiline = true;
    tf->setBoxSize(boxWidth, 400);
    tf->setText(text);
    std::vector<std::string> out;
    for (int i = 0; i < tf->numLines(); ++i) out.push_back(tf->getLineText(i));
    return out;
}
std::vector<std::string> splitChars(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}
}  // namespace

// The strict Japanese rules: whatever line position a character falls on, one that may not begin a line never
// begins one (closing brackets, hyphens, dividing and middle marks, iteration marks, the prolonged sound mark,
// every small kana, halfwidth ones too), and an opening bracket never ends one.
TEST(TextField, WordWrapKeepsStrictJapaneseMarksOffTheLineEdges) {
    const std::string noStart =
        "’”）〕］｝〉》」』】〙〗〟｠»)]}‐〜゠–！？‼⁇⁈⁉!?・：；:;。．.、，,ヽヾゝゞ々〻ー"
        "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿｧｨｩｪｫｬｭｮｯｰ‥⋯";
    const std::string noEnd = "‘“（〔［｛〈《「『【〘〖〝｟«([{";
    for (const std::string& ch : splitChars(noStart))
        for (int k = 1; k <= 6; ++k) {
            std::string text;
            for (int i = 0; i < k; ++i) text += "あ";
            const auto lines = wrappedLines(text + ch + "かきくけこ", 100);  // 4 full-width characters a line
            for (size_t i = 1; i < lines.size(); ++i) EXPECT_NE(lines[i].rfind(ch, 0), 0u) << ch << " after " << k;
        }
    for (const std::string& ch : splitChars(noEnd))
        for (int k = 1; k <= 6; ++k) {
            std::string text;
            for (int i = 0; i < k; ++i) text += "あ";
            const auto lines = wrappedLines(text + ch + "かきくけこ", 100);
            for (size_t i = 0; i + 1 < lines.size(); ++i) {
                const std::string& l = lines[i];
                EXPECT_FALSE(l.size() >= ch.size() && l.compare(l.size() - ch.size(), ch.size(), ch) == 0)
                    << ch << " after " << k;
            }
        }
}

// Where a line ends, case by case: the break moves back over marks, a full stop or comma may hang past the
// edge, Latin words, numbers and katakana words stay whole, a phrase mark is preferred when its line is long
// enough, and a line without any legal break is broken where it is full.
TEST(TextField, WordWrapChoosesItsBreak) {
    struct Case {
        const char* text;
        double box;
        std::vector<std::string> lines;
    } cases[] = {
        {"あいうえっか", 100, {"あいう", "えっか"}},
        {"あいう「かき」", 100, {"あいう", "「かき」"}},
        {"あいうえおか", 100, {"あいうえ", "おか"}},
        {"あいうえ、かき", 100, {"あいうえ、", "かき"}},  // hangs
        {"あいうえ、」か", 100, {"あいう", "え、」か"}},  // a bracket may not follow it down
        {"あいうコーヒー", 124, {"あいう", "コーヒー"}},
        {"あいうえおcoffee", 124, {"あいうえお", "coffee"}},
        {"あいうえお1982", 124, {"あいうえお", "1982"}},
        // Six characters a line. A phrase mark that leaves five of six on the line is taken...
        {"あいうえお\u200bかきくけこ", 124, {"あいうえお\u200b", "かきくけこ"}},
        // ... one that leaves two is not ...
        {"あい\u200bうえおかきくけこ", 124, {"あい\u200bうえおか", "きくけこ"}},
        // ... unless the last legal break would leave a last line of three characters or fewer.
        {"あいう\u200bえおかきく", 124, {"あいう\u200b", "えおかきく"}},
        {"コーヒーコーヒー", 100, {"コーヒー", "コーヒー"}},  // no legal break: broken where full
    };
    for (const Case& c : cases) EXPECT_EQ(wrappedLines(c.text, c.box), c.lines) << c.text;
    // A label breaks only between words; a word longer than the line stands past the edge whole.
    const Case labels[] = {
        {"季節のフルーツタルト", 124, {"季節の", "フルーツタルト"}},
        {"ブレンドコーヒー", 100, {"ブレンドコーヒー"}},
        {"自家製プリン", 124, {"自家製プリン"}},
        {"クリームあんみつ", 124, {"クリーム", "あんみつ"}},  // not between あん and みつ
        {"厚切りトースト", 100, {"厚切り", "トースト"}},
        {"Morning Set", 60, {"Morning ", "Set"}},
    };
    for (const Case& c : labels) EXPECT_EQ(wrappedLines(c.text, c.box, true), c.lines) << c.text;
    // Phrase marks take no room and are never drawn.
    auto tf = field(20);
    tf->setText("あ\xE2\x80\x8Bい");
    EXPECT_DOUBLE_EQ(tf->textWidth(), 40);
}

TEST(TextField, AutoSizeGrowsFromItsAnchor) {
    struct Case {
        AutoSize a;
        double wantX;  // with box 200 at x 100 and a text w wide: x for the new width
    } cases[] = {{AutoSize::None, 100}, {AutoSize::Left, 100}, {AutoSize::Center, 0}, {AutoSize::Right, 0}};
    for (auto& c : cases) {
        auto tf = field(24);
        tf->x = 100;
        tf->y = 50;
        tf->setBoxSize(200, 10);
        tf->setAutoSize(c.a);
        tf->setText("abc");
        double w = tf->textWidth() + 4;
        double want = c.wantX;
        if (c.a == AutoSize::Center) want = 100 + (200 - w) / 2;
        if (c.a == AutoSize::Right) want = 100 + 200 - w;
        EXPECT_DOUBLE_EQ(tf->width(), c.a == AutoSize::None ? 200 : w) << int(c.a);
        EXPECT_DOUBLE_EQ(tf->x, want) << int(c.a);
        EXPECT_DOUBLE_EQ(tf->y, 50) << int(c.a);
        EXPECT_DOUBLE_EQ(tf->height(), c.a == AutoSize::None ? 10 : tf->textHeight() + 4) << int(c.a);
    }
    // With word wrap the width stays and the field grows downwards.
    auto tf = field(20);
    tf->wordWrap = true;
    tf->setBoxSize(100, 10);
    tf->setAutoSize(AutoSize::Left);
    tf->setText("あいうえおかきくけこ");
    EXPECT_DOUBLE_EQ(tf->width(), 100);
    EXPECT_EQ(tf->numLines(), 3);
    EXPECT_DOUBLE_EQ(tf->height(), tf->textHeight() + 4);
}

TEST(TextField, WidthAndHeightSetTheBox) {
    auto tf = field(24);
    tf->setText("abc");
    tf->setWidth(300);
    tf->setHeight(40);
    EXPECT_DOUBLE_EQ(tf->scaleX, 1);
    EXPECT_DOUBLE_EQ(tf->boxWidth(), 300);
    EXPECT_DOUBLE_EQ(tf->boxHeight(), 40);
    EXPECT_DOUBLE_EQ(tf->width(), 300);
}

TEST(TextField, DefaultFormatCopiesToAnotherField) {
    auto a = std::make_shared<TextField>();
    TextFormat f;
    f.font = "Maruberi";
    f.size = 30;
    f.color = 0x112233;
    f.align = TextAlign::Center;
    f.leading = 6;
    f.letterSpacing = 2;
    a->setDefaultTextFormat(f);
    auto b = std::make_shared<TextField>();
    b->setDefaultTextFormat(a->defaultTextFormat());
    b->setText("ab");
    std::string html = b->htmlText();
    for (const char* part :
         {"FACE=\"Maruberi\"", "SIZE=\"30\"", "COLOR=\"#112233\"", "ALIGN=\"CENTER\"", "LETTERSPACING=\"2\""})
        EXPECT_NE(html.find(part), std::string::npos) << part << " in " << html;
    auto plain = field(30, "Maruberi");
    plain->setText("ab");
    EXPECT_DOUBLE_EQ(b->textWidth(), plain->textWidth() + 2) << "one letter space between two letters";
    b->setText("a\rb");
    plain->setText("a\rb");
    EXPECT_DOUBLE_EQ(b->textHeight(), plain->textHeight() + 6) << "leading between the lines";
}

TEST(TextField, InputEditing) {
    auto tf = field(20);
    tf->setType(TextFieldType::Input);
    tf->maxChars = 4;
    int changes = 0;
    tf->addEventListener(Ev::CHANGE, [&](Event&) { ++changes; });
    tf->insertText("あい");
    tf->insertText("u\nvw");  // a single-line field drops the break; only two more fit
    EXPECT_EQ(tf->text(), "あいuv");
    tf->insertText("x");
    EXPECT_EQ(tf->text(), "あいuv");
    tf->backspace();
    tf->backspace();
    tf->backspace();
    EXPECT_EQ(tf->text(), "あ");
    tf->backspace();
    tf->backspace();
    EXPECT_EQ(tf->text(), "");
    EXPECT_EQ(changes, 6) << "edits that change nothing send no change event";
}

TEST(TextField, AFieldTooLargeToDrawIsNamedOnce) {
    log::setCapture(true);
    log::clearCaptured();
    auto huge = field(24);
    huge->name = "backlogText";
    huge->setBoxSize(200, 400000);
    huge->setText("あ");
    auto root = std::make_shared<Sprite>();
    root->addChild(huge);
    for (int i = 0; i < 2; ++i) render(Path::Sdl, *root, 8, 8);
    size_t lines = 0;
    for (auto& l : log::captured())
        if (l.find("backlogText") != std::string::npos && l.find("too large") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u) << "refused with one warning line that names it, not skipped silently";
    log::setCapture(false);
}

TEST(TextField, FontsFallBackAndMissingFilesAreNamed) {
    log::setCapture(true);
    log::clearCaptured();
    auto unknown = field(24, "NoSuchFace");
    unknown->setText("あ");
    auto gothic = field(24);
    gothic->setText("あ");
    EXPECT_DOUBLE_EQ(unknown->textWidth(), gothic->textWidth());
    unknown->setText("いい");
    unknown->textWidth();
    size_t lines = 0;
    for (auto& l : log::captured())
        if (l.find("NoSuchFace") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u);
    log::setCapture(false);

    for (const char* face : {"_ゴシック", "gothic", "IPAGothic"})
        EXPECT_EQ(fonts::resolve(face), fonts::resolve("IPAGothic"));
    EXPECT_NE(fonts::resolve("Maruberi"), fonts::resolve("IPAGothic"));

    Settings::instance().set("font.maru", "/nonexistent/maru.ttf");
    auto maru = field(24, "Maruberi");
    maru->setText("あ");
    try {
        maru->textWidth();
        ADD_FAILURE() << "a missing font file must be an error";
    } catch (const std::runtime_error& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("font.maru"), std::string::npos) << m;
        EXPECT_NE(m.find("/nonexistent/maru.ttf"), std::string::npos) << m;
    }
    EXPECT_THROW(fonts::checkAvailable(), std::runtime_error);
    Settings::instance().clear();
    EXPECT_NO_THROW(fonts::checkAvailable());
}

}  // namespace
