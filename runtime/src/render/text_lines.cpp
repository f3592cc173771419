// Line breaking of the text fields: ICU's line break iterator with the strict Japanese rules, katakana words
// kept whole, phrase marks preferred, full stops and commas allowed to hang past the edge.
#include "text_lines.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace rt::textlines {

namespace {

bool katakana(uint32_t cp) {
    return (cp >= 0x30A1 && cp <= 0x30FA) || cp == 0x30FC || (cp >= 0x31F0 && cp <= 0x31FF) ||
           (cp >= 0xFF66 && cp <= 0xFF9F);
}

// The script group of a character, for the words of labels: katakana, Latin letters and digits, the rest.
int script(uint32_t cp) {
    if (katakana(cp)) return 1;
    if ((cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
        (cp >= 0xFF10 && cp <= 0xFF5A))
        return 2;
    return 0;
}

std::unique_ptr<icu::BreakIterator> makeIterator(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createLineInstance(icu::Locale::createFromName(locale), status));
    if (U_FAILURE(status) || !made)
        throw std::runtime_error(std::string("text: ICU's line break iterator for ") + locale +
                                 " is not available: " + u_errorName(status));
    return made;
}

// One iterator per thread: an ICU iterator holds the text it walks.
icu::BreakIterator& iterator() {
    thread_local std::unique_ptr<icu::BreakIterator> it = makeIterator("ja@lb=strict");
    return *it;
}

// Breaks only between the phrases of the Japanese dictionary (and where the other rules allow).
icu::BreakIterator& phraseIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> it = makeIterator("ja@lb=strict;lw=phrase");
    return *it;
}

}  // namespace

bool hangsAsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == kPhraseMark; }

bool hangsAsMark(uint32_t cp) {
    return cp == 0x3001 || cp == 0x3002 || cp == 0xFF0C || cp == 0xFF0E || cp == 0xFF61 || cp == 0xFF64 || cp == ',' ||
           cp == '.';
}

std::vector<uint8_t> opportunities(const std::vector<uint32_t>& cps, bool wordsOnly) {
    std::vector<uint8_t> out(cps.size(), None);
    // The iterator sees the text without its phrase marks; each of its boundaries is mapped back to the
    // character it stands before.
    icu::UnicodeString s;
    std::vector<size_t> at;        // index in cps of each character given to the iterator
    std::vector<int32_t> offset;   // its UTF-16 offset
    std::vector<bool> markBefore;  // a phrase mark stands right before it
    bool mark = false;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == kPhraseMark) {
            mark = true;
            continue;
        }
        at.push_back(i);
        offset.push_back(s.length());
        markBefore.push_back(mark);
        mark = false;
        s.append(static_cast<UChar32>(cps[i] > 0x10FFFF ? 0xFFFD : cps[i]));
    }
    if (at.size() < 2) return out;
    // The boundaries of an iterator, as the characters (indexes into `at`) they stand before.
    auto boundaries = [&](icu::BreakIterator& it) {
        std::vector<uint8_t> before(at.size(), 0);
        it.setText(s);
        size_t k = 0;
        for (int32_t b = it.following(0); b != icu::BreakIterator::DONE && b < s.length(); b = it.next()) {
            while (k < offset.size() && offset[k] < b) ++k;
            if (k < offset.size() && offset[k] == b && k > 0) before[k] = 1;
        }
        return before;
    };
    const std::vector<uint8_t> legal = boundaries(iterator());
    std::vector<uint8_t> word;
    if (wordsOnly) word = boundaries(phraseIterator());
    for (size_t k = 1; k < at.size(); ++k) {
        if (!legal[k] || (katakana(cps[at[k - 1]]) && katakana(cps[at[k]]))) continue;
        if (wordsOnly && !markBefore[k] && !hangsAsSpace(cps[at[k - 1]]) &&
            !(word[k] && script(cps[at[k - 1]]) != script(cps[at[k]])))
            continue;
        out[at[k]] = markBefore[k] ? Phrase : Legal;
    }
    return out;
}

std::vector<std::pair<size_t, size_t>> wrap(const std::vector<uint32_t>& cps, const std::vector<double>& adv,
                                            double width, bool wordsOnly) {
    std::vector<std::pair<size_t, size_t>> spans;
    const size_t n = cps.size();
    if (n == 0) {
        spans.push_back({0, 0});
        return spans;
    }
    const std::vector<uint8_t> brk = opportunities(cps, wordsOnly);
    constexpr double eps = 1e-9;
    size_t begin = 0;
    while (begin < n) {
        // The characters that fit; spaces and phrase marks never push a line over.
        double w = 0;
        size_t i = begin;
        for (; i < n; ++i) {
            if (hangsAsSpace(cps[i])) {
                w += adv[i];
                continue;
            }
            if (i > begin && w + adv[i] > width + eps) break;
            w += adv[i];
        }
        if (i >= n) {
            spans.push_back({begin, n});
            break;
        }
        // A full stop or comma that does not fit hangs past the edge when a line may end after it, as far as its
        // ink (the first half of its advance) still lies inside the line: the field shows nothing past its box.
        if (i > begin && hangsAsMark(cps[i]) && w + adv[i] * kHangingInkShare <= width + eps) {
            size_t k = i + 1;
            while (k < n && hangsAsSpace(cps[k])) ++k;
            if (k >= n || brk[k] != None) {
                spans.push_back({begin, k});
                begin = k;
                continue;
            }
        }
        // The last legal break that fits, or the last phrase boundary that fits when its line is long enough.
        // When that would leave the paragraph a last line of a few characters, an earlier phrase boundary
        // with a line of at least the second share is taken instead.
        auto lineWidth = [&](size_t end) {
            double w = 0;
            for (size_t j = begin; j < end; ++j) w += adv[j];
            return w;
        };
        auto shortRest = [&](size_t from) {
            size_t rest = 0;
            for (size_t j = from; j < n && rest <= kShortLastLine; ++j) rest += !hangsAsSpace(cps[j]);
            return rest <= kShortLastLine;
        };
        auto lastPhrase = [&](size_t before) {
            for (size_t j = before; j > begin + 1;)
                if (brk[--j] == Phrase) return j;
            return size_t(0);
        };
        size_t end = i;  // no legal break on the line: it is broken where it is full
        for (size_t j = i; j > begin; --j)
            if (brk[j] != None) {
                end = j;
                break;
            }
        if (wordsOnly && end == i && brk[i] == None) {
            // A label's word that does not fit stands whole past the edge, up to the next break.
            while (end < n && brk[end] == None) ++end;
            spans.push_back({begin, end});
            begin = end;
            continue;
        }
        if (brk[end] != Phrase)
            if (size_t p = lastPhrase(end); p && lineWidth(p) >= kPhraseMinShare * width) end = p;
        if (shortRest(end))
            if (size_t p = lastPhrase(end); p && lineWidth(p) >= kPhraseMinShareBeforeShortLine * width) end = p;
        spans.push_back({begin, end});
        begin = end;
    }
    return spans;
}

}  // namespace rt::textlines
