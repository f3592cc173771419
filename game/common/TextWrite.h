#pragma once
// The typewriter of the story text: types one text into one HTML text field, one character per step. It keeps
// the field's own markup (paragraph and font attributes), breaks its lines where the field's own layout would
// wrap the whole text (laid out once in an invisible twin field with the field's font, size, spacing and
// width), scrolls the top line off when the field is full, colours registered words, can put
// the whole text out at once, and after the last character waits a short while (fps x 0.2 steps) before it
// reports that it is done. The owner calls writeLoop() once per frame and reads the result code.
//
// Characters are whole code points (a character outside the basic plane is never split), and every character
// is escaped when it goes into markup, so a "<" or "&" of a text shows as itself.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rt/text.h"

namespace game {

class TextWrite {
  public:
    static constexpr int PROCESS_NOT_STARTED = 0;
    static constexpr int PROCESS_OUTPUTTING = 1;
    static constexpr int PROCESS_WAIT_AFTER_OUTPUT = 2;
    static constexpr int PROCESS_OUTPUT_END = 3;
    // The break marker held in the character list for every line break.
    static constexpr const char* BREAK = "\xCE\x98";  // U+0398
    // A phrase mark of the text (U+200B): where the layout best breaks a line; never typed, takes no time.
    static constexpr const char* PHRASE_MARK = "\xE2\x80\x8B";
    // The most lines a field is measured for; a field whose text never outgrows it stops here.
    static constexpr int LINE_MAX_LIMIT = 64;

    // fps: the stage frame rate the end wait is computed from (fps x 0.2, halves up).
    explicit TextWrite(const std::shared_ptr<rt::TextField>& field, int fps = 24);

    void clearText();
    void setFontSize(int size);
    void setDefaultFontSize() { setFontSize(defFontSize); }
    void setWriteSpeed(int stepsPerChar) { defMachi = std::max(1, stepsPerChar); }
    void clearColor();
    void setColor(const std::string& word, const std::string& color, int size = 0);
    void addText(const std::string& text, bool newLine = true);
    void writeStart();
    int writeLoop();
    void textAllWrite();
    bool isStart() const { return startFlg == 1; }
    void mati_kesi();
    void writePause() { pauseFlg = 1; }
    void writeResume() { pauseFlg = 0; }
    bool isPause() const { return pauseFlg == 1; }
    bool getEndDelay() const { return delayFlg == 1; }
    void _remove();

    // Read-outs for the window and for tests.
    int lineMax() const { return lineMax_; }
    int lineNum() const { return lineNum_; }
    int defaultFontSize() const { return defFontSize; }
    int endWaitSteps() const { return delayMax; }
    const std::string& tagStartMarkup() const { return tagStart; }
    const std::string& tagEndMarkup() const { return tagEnd; }
    std::shared_ptr<rt::TextField> duumyTextField;

    // "<", ">" and "&" as entities; everything else as it stands.
    static std::string escapeMarkup(const std::string& text);
    // The code points of a UTF-8 text, each as its own UTF-8 string.
    static std::vector<std::string> splitCodePoints(const std::string& text);

  private:
    void markColors(size_t from);
    std::string charMarkup(size_t index) const;
    void showLines();
    void openLine();
    void findWraps();

    std::shared_ptr<rt::TextField> targetTextField;
    std::string tagStart, tagEnd;
    int defFontSize = 24;
    int now_size = 0;
    int lineMax_ = 1;
    int lineNum_ = 0;
    std::vector<std::string> lineArray;  // index 0 unused
    std::vector<std::string> retArray;
    std::vector<std::string> colorMojiArray;
    std::vector<int> sizeMojiArray;
    struct ColorWord {
        std::string color;
        int size = 0;
        std::vector<std::string> chars;
    };
    std::vector<std::pair<std::string, ColorWord>> colorWords;  // in registration order
    size_t mojiCnt = 0;
    int kaiCnt = 0;
    int machiCnt = 0;
    int machiMax = 10;
    int defMachi = 1;
    int kaiMachiCnt = 0;
    int startFlg = 0;
    int delayFlg = 0;
    int delayCnt = 0;
    int delayMax = 5;
    int allWriteFlg = 0;
    std::string allWriteStr;
    int pauseFlg = 0;
    std::vector<uint8_t> wrapBefore;  // per character: the layout begins a new line with it
    bool wrapsKnown = false;
};

}  // namespace game
