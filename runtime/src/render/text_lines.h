#pragma once
// The line breaker of every text field: where a line may end, by the Unicode line breaking rules with the
// strict Japanese rules (ICU's line break iterator for "ja@lb=strict"): no closing mark, small kana,
// iteration mark or prolonged sound mark begins a line, no opening bracket ends one, no Latin word or number
// is broken; in addition a katakana word is never broken. Phrase marks (U+200B, carried in the text where a
// phrase ends, never shown) say where a line is best broken.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rt::textlines {

constexpr uint32_t kPhraseMark = 0x200B;

// What may happen before character i (i > 0) of a paragraph.
enum Break : uint8_t { None = 0, Legal = 1, Phrase = 3 /* legal, and a phrase boundary */ };

// One entry per character of `cps` (one paragraph, no line feeds). Entry 0 is always None. With `wordsOnly`
// (labels), a break is legal only between words: at a space, a phrase mark, or a boundary of the phrases of
// ICU's Japanese dictionary ("ja@lw=phrase") where the script changes (katakana, Latin letters and digits,
// kanji and hiragana), so that no dictionary guess splits a word of one script; and there only when the
// strict rules allow it too.
std::vector<uint8_t> opportunities(const std::vector<uint32_t>& cps, bool wordsOnly = false);

// Characters that take no room at a line's end and may stand past its edge (spaces, phrase marks).
bool hangsAsSpace(uint32_t cp);
// Full stops and commas, which may stand past the right edge when the line would otherwise end before them,
// as long as the part of their advance that holds their ink (kHangingInkShare) still lies inside the line.
bool hangsAsMark(uint32_t cp);
constexpr double kHangingInkShare = 0.5;

// A line that ends at a phrase boundary is taken when it fills at least this share of the line width;
// otherwise the line ends at the last legal break that fits. When the break would leave the paragraph a last
// line of at most kShortLastLine characters, an earlier phrase boundary needs only the second share.
constexpr double kPhraseMinShare = 0.7;
constexpr size_t kShortLastLine = 3;
constexpr double kPhraseMinShareBeforeShortLine = 0.5;

// Lines [begin, end) of one paragraph: the characters, their advances and the width they may fill. With
// `wordsOnly` (labels) a line breaks only between words, and a word longer than the line stands past its edge
// whole (the label is shrunk to fit by its owner) instead of being broken where the line is full.
std::vector<std::pair<size_t, size_t>> wrap(const std::vector<uint32_t>& cps, const std::vector<double>& advances,
                                            double width, bool wordsOnly = false);

}  // namespace rt::textlines
