/*
 * Types text into a field one character per step, with coloured words, line wraps and scrolling.
 * addText splits the text into retArray and marks colours; writeStart arms the typing, and
 * repeated writeLoop calls add characters to lineArray, which showLines wraps in the field's own
 * markup. A hidden twin field measures how many lines fit and where the layout wraps, so the
 * visible field is not used for measuring while typing. textAllWrite runs the same loop to the end
 * in one go.
 */
#include "common/TextWrite.h"

#include <cmath>
#include <regex>

#include "system/BaseClass.h"

namespace game {

namespace {
constexpr const char* PROBE = "\xE3\x81\x82";  // あ

// The high bits of the first byte give the length of the sequence: 0xE3 starts one of 3 bytes.
size_t utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte stands alone
}

std::string trimSpaces(const std::string& s) {
    size_t b = 0, e = s.size();
    auto sp = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
    while (b < e && sp(s[b])) ++b;
    while (e > b && sp(s[e - 1])) --e;
    return s.substr(b, e - b);
}
}  // namespace

std::vector<std::string> TextWrite::splitCodePoints(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // A sequence cut short at the end of the text yields the bytes that are left instead of
        // reading past it.
        size_t n = std::min(utf8Len(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Characters are placed inside markup, so these three must be escaped or the field would read them
// as tags or entities.
std::string TextWrite::escapeMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

TextWrite::TextWrite(const std::shared_ptr<rt::TextField>& field, int fps) : targetTextField(field) {
    // The wait after the last character, a fifth of fps rounded to the nearest whole number: 30
    // gives 6 writeLoop calls, 24 gives 5.
    delayMax = static_cast<int>(std::floor(fps * 0.2 + 0.5));
    if (!targetTextField) return;
    // The probe overwrites the field, so its content is saved here and put back once the markup
    // has been read.
    const std::string saved = targetTextField->htmlText();
    targetTextField->setText(PROBE);
    const std::string markup = targetTextField->htmlText();
    const std::string plain = trimSpaces(targetTextField->text());
    const size_t at = plain.empty() ? std::string::npos : markup.find(plain);
    // Whatever surrounds the probe in the field's markup becomes tagStart and tagEnd, which wrap
    // every text written later. If the probe is not found, both keep their earlier values.
    if (at != std::string::npos) {
        tagStart = markup.substr(0, at);
        tagEnd = markup.substr(at + plain.size());
    }
    static const std::regex sizeAttr("SIZE=\"(\\d+)\"");
    std::smatch m;
    if (std::regex_search(tagStart, m, sizeAttr)) defFontSize = std::stoi(m[1].str());
    targetTextField->wordWrap = false;
    targetTextField->setHtmlText(saved);

    // The twin copies the format, box and type settings, because its line breaks and heights stand
    // for those of the real field.
    duumyTextField = std::make_shared<rt::TextField>();
    duumyTextField->setDefaultTextFormat(targetTextField->defaultTextFormat());
    duumyTextField->setBoxSize(targetTextField->boxWidth(), targetTextField->boxHeight());
    duumyTextField->multiline = targetTextField->multiline;
    // Off while lines are counted, so the probe breaks only at its own line breaks.
    duumyTextField->wordWrap = false;
    duumyTextField->border = targetTextField->border;
    duumyTextField->setType(targetTextField->type());
    duumyTextField->setAutoSize(targetTextField->autoSize());
    duumyTextField->embedFonts = targetTextField->embedFonts;

    // Line count: the most lines of the probe that fit the field's fixed height, at least 1. A field without
    // height or text metrics is measured as one line, and the count stops at LINE_MAX_LIMIT.
    lineMax_ = 1;
    std::string probe = PROBE;
    duumyTextField->setHtmlText(tagStart + probe + tagEnd);
    const double boxH = duumyTextField->boxHeight();
    if (boxH > 0 && duumyTextField->textHeight() > 0) {
        while (lineMax_ < LINE_MAX_LIMIT) {
            probe += std::string("<br>") + PROBE;
            duumyTextField->setHtmlText(tagStart + probe + tagEnd);
            // The count stays at the last probe that fitted: with a box 100 high and lines adding
            // 24 each, four lines take 96, the fifth makes 120, and lineMax_ is 4.
            if (duumyTextField->textHeight() > boxH) break;
            ++lineMax_;
        }
    } else {
        BaseClass::logWarning("TextWrite", "TextWrite() @ the field has no height or no text metrics; one line");
    }
    duumyTextField->setHtmlText("");
    duumyTextField->wordWrap = true;  // from here on the twin lays out the whole text as the field would
}

// Resets the text and the typing position. Colour words, the type size in tagStart and a pause
// stay in force for the next text.
void TextWrite::clearText() {
    if (targetTextField) targetTextField->setHtmlText("");
    if (duumyTextField) duumyTextField->setHtmlText("");
    retArray.clear();
    colorMojiArray.clear();
    sizeMojiArray.clear();
    // Entry 0 is a filler: lines are numbered from 1, as showLines and openLine expect.
    lineArray.assign(1, "");
    mojiCnt = 0;
    kaiCnt = 0;
    lineNum_ = 0;
    startFlg = 0;
    delayFlg = 0;
    delayCnt = 0;
    wrapBefore.clear();
    wrapsKnown = false;
}

void TextWrite::setFontSize(int size) {
    if (size == now_size) return;
    now_size = size;
    static const std::regex sizeAttr("SIZE=\"\\d+\"");
    tagStart = std::regex_replace(tagStart, sizeAttr, "SIZE=\"" + std::to_string(size) + "\"");
    // Another size changes the character widths, so the wraps have to be measured again before the
    // next character.
    wrapsKnown = false;
}

void TextWrite::clearColor() { colorWords.clear(); }

void TextWrite::setColor(const std::string& word, const std::string& color, int size) {
    // An empty word would have no first character for markColors to compare.
    if (word.empty()) return;
    for (const auto& w : colorWords)
        if (w.first == word) return;
    colorWords.push_back({word, ColorWord{color, size, splitCodePoints(word)}});
}

void TextWrite::addText(const std::string& text, bool newLine) {
    const size_t from = retArray.size();
    if (newLine && !retArray.empty()) retArray.push_back(BREAK);
    for (auto& ch : splitCodePoints(text)) retArray.push_back(ch == "\n" || ch == "\r" ? BREAK : ch);
    // Colours and sizes run parallel to retArray by index, so they must grow with it before
    // markColors writes to them.
    colorMojiArray.resize(retArray.size());
    sizeMojiArray.resize(retArray.size(), 0);
    // Only the new part is searched, so a word split over two addText calls is not coloured.
    markColors(from);
    wrapsKnown = false;
}

void TextWrite::markColors(size_t from) {
    const size_t end = retArray.size();
    for (const auto& [word, w] : colorWords) {
        const size_t len = w.chars.size();
        for (size_t i = from; i < end; ++i) {
            // The length test keeps the comparison inside the array. Where two words overlap, the
            // one registered later wins: with AB then BC in "ABC", the B takes the colour of BC.
            if (retArray[i] != w.chars[0] || i + len > end) continue;
            bool match = true;
            for (size_t k = 1; k < len && match; ++k) match = retArray[i + k] == w.chars[k];
            if (!match) continue;
            for (size_t k = 0; k < len; ++k) {
                colorMojiArray[i + k] = w.color;
                sizeMojiArray[i + k] = w.size;
            }
        }
    }
}

void TextWrite::writeStart() {
    if (startFlg == 1) return;
    machiMax = defMachi;
    // Starting at the limit lets the first writeLoop call type at once. mojiCnt is not reset, so
    // typing goes on from where it stood.
    machiCnt = machiMax;
    startFlg = 1;
}

std::string TextWrite::charMarkup(size_t index) const {
    const std::string ch = escapeMarkup(retArray[index]);
    // The size applies only together with a colour; a character without one keeps the field's
    // type.
    if (colorMojiArray[index].empty()) return ch;
    std::string out = "<FONT COLOR=\"" + colorMojiArray[index] + "\"";
    if (sizeMojiArray[index] > 0) out += " SIZE=\"" + std::to_string(sizeMojiArray[index]) + "\"";
    return out + ">" + ch + "</FONT>";
}

// The characters before which the field's own layout wraps the whole text (the twin lays it out with the
// field's markup, width and wrapping), so the typewriter breaks its lines where the field would.
void TextWrite::findWraps() {
    wrapsKnown = true;
    wrapBefore.assign(retArray.size(), 0);
    if (!duumyTextField || retArray.empty()) return;
    std::string body;
    // Phrase marks are included, so that the layout can use them and its character positions match
    // the indexes of retArray.
    for (size_t i = 0; i < retArray.size(); ++i) body += retArray[i] == BREAK ? std::string("<br>") : charMarkup(i);
    duumyTextField->setHtmlText(tagStart + body + tagEnd);
    // Line starts right after a BREAK are skipped, since writeLoop already opens a line there.
    for (size_t start : duumyTextField->lineStarts())
        if (start > 0 && start < retArray.size() && retArray[start - 1] != BREAK) wrapBefore[start] = 1;
    duumyTextField->setHtmlText("");
}

void TextWrite::showLines() {
    std::string body;
    for (int i = 1; i <= lineNum_ && i < static_cast<int>(lineArray.size()); ++i) {
        if (i > 1) body += "<br>";
        body += lineArray[i];
    }
    const std::string markup = tagStart + body + tagEnd;
    // During textAllWrite the markup is only stored, so the visible field is laid out once at the
    // end and not for each character.
    if (allWriteFlg == 1)
        allWriteStr = markup;
    else if (targetTextField)
        targetTextField->setHtmlText(markup);
}

// A new, empty line below the others; in a full field the top line leaves first.
void TextWrite::openLine() {
    ++lineNum_;
    if (lineNum_ > lineMax_) {
        lineNum_ = lineMax_;
        lineArray.erase(lineArray.begin() + 1);
    }
    lineArray.resize(lineNum_ + 1);
    lineArray[lineNum_].clear();
}

int TextWrite::writeLoop() {
    for (;;) {
        // A pause keeps all counters, so typing resumes at the same character.
        if (pauseFlg == 1 || startFlg == 0) return PROCESS_NOT_STARTED;
        if (delayFlg == 1) {
            // Counts the calls after the text has ended; the call that reaches delayMax reports
            // the end and clears startFlg, so the next one reports not started.
            if (++delayCnt >= delayMax) {
                startFlg = 0;
                delayFlg = 0;
                return PROCESS_OUTPUT_END;
            }
            return PROCESS_WAIT_AFTER_OUTPUT;
        }
        // Phrase marks only tell the layout where a line is best broken: they are not typed and take no time.
        while (mojiCnt < retArray.size() && retArray[mojiCnt] == PHRASE_MARK) ++mojiCnt;
        if (mojiCnt >= retArray.size()) {
            delayFlg = 1;
            delayCnt = 0;
            return PROCESS_WAIT_AFTER_OUTPUT;
        }
        // With machiMax 3 a character is typed on every third call; with 1 or less, on each call.
        if (++machiCnt < machiMax) return PROCESS_OUTPUTTING;
        machiCnt = 0;
        const std::string& ch = retArray[mojiCnt];
        if (ch == BREAK) {
            machiMax = kaiMachiCnt;
            if (mojiCnt + 1 < retArray.size() && retArray[mojiCnt + 1] == BREAK) {
                // An empty line opens now; when the field is full it scrolls in like any other line.
                openLine();
            }
            showLines();
            ++mojiCnt;
            kaiCnt = 0;
            return PROCESS_OUTPUTTING;
        }
        if (!wrapsKnown) findWraps();
        // The line ends where the field's layout ends it; the character opens the next line.
        if (kaiCnt > 0 && mojiCnt < wrapBefore.size() && wrapBefore[mojiCnt]) {
            // With kaiCnt at 0 the wrap test cannot fire again for this character. machiCnt was
            // already reset, so the character waits out machiMax once more before it opens the
            // line.
            kaiCnt = 0;
            continue;
        }
        if (kaiCnt == 0) openLine();
        const std::string piece = charMarkup(mojiCnt);
        lineArray[lineNum_] += piece;
        showLines();
        machiMax = defMachi;
        ++mojiCnt;
        ++kaiCnt;
        return PROCESS_OUTPUTTING;
    }
}

// Goes through writeLoop so that wraps, colours and scrolling come out as in normal typing. It
// stops where the final wait begins, so later writeLoop calls still count that wait down.
void TextWrite::textAllWrite() {
    if (startFlg == 0 || delayFlg == 1) return;
    allWriteFlg = 1;
    allWriteStr.clear();
    for (;;) {
        const int r = writeLoop();
        if (r == PROCESS_WAIT_AFTER_OUTPUT || r == PROCESS_OUTPUT_END || r == PROCESS_NOT_STARTED) break;
    }
    allWriteFlg = 0;
    // Nothing was stored when the loop was paused or had no characters left, and the field then
    // keeps what it shows.
    if (!allWriteStr.empty() && targetTextField) targetTextField->setHtmlText(allWriteStr);
}

// Ends the typing or the final wait at once; the text and the position stay, so writeStart can
// continue from there.
void TextWrite::mati_kesi() {
    startFlg = 0;
    delayFlg = 0;
}

void TextWrite::_remove() {
    clearText();
    colorWords.clear();
    if (targetTextField) targetTextField->setHtmlText("");
    // Without the twin findWraps marks no wraps, so text added after this breaks only at its own
    // line breaks.
    duumyTextField.reset();
}

}  // namespace game
