// Text fields: a small HTML subset, layout with the glyph metrics of SDL_ttf (the same advances place the
// glyphs when drawing, so textWidth/textHeight match the pixels), autoSize, word wrap and input editing.
#include "rt/text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include "internal.h"
#include "raster_cache.h"
#include "text_lines.h"
#include "rt/platform.h"

namespace rt {

// ---------------------------------------------------------------------------------------------------------
// UTF-8

namespace {

// Each malformed sequence yields U+FFFD instead of an error, so the callers need no failure path.
// Example: the bytes E3 81 82 start with 3, become (3 << 6) | 1 = 0xC1, then (0xC1 << 6) | 2 =
// 0x3042.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        int n;
        if (c < 0x80)
            cp = c, n = 1;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, n = 2;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, n = 3;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, n = 4;
        else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Tested before the continuation bytes are read, so a sequence cut off by the end of the
        // string gives one U+FFFD and ends the decoding.
        if (i + n > s.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Only the lead byte is skipped, so valid characters behind a broken lead survive: E3 41
        // 42 decodes to U+FFFD, "A", "B".
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The inverse of decodeUtf8; cp is not checked here, so callers pass a valid code point. Example:
// 0xA0 becomes C2 A0, from 0xC0 | 2 and 0x80 | 0x20.
void appendUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80)
        s += char(cp);
    else if (cp < 0x800)
        s += char(0xC0 | (cp >> 6)), s += char(0x80 | (cp & 0x3F));
    else if (cp < 0x10000)
        s += char(0xE0 | (cp >> 12)), s += char(0x80 | ((cp >> 6) & 0x3F)), s += char(0x80 | (cp & 0x3F));
    else
        s += char(0xF0 | (cp >> 18)), s += char(0x80 | ((cp >> 12) & 0x3F)), s += char(0x80 | ((cp >> 6) & 0x3F)),
            s += char(0x80 | (cp & 0x3F));
}

// ASCII letters only and independent of the locale. The bytes of multi-byte UTF-8 characters stay
// as they are, which lets Japanese face names be compared after this call.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Line breaks of any kind become "\n".
std::string normaliseBreaks(const std::string& t) {
    // A "\r\n" pair counts as one break: "a\r\nb\rc" becomes "a\nb\nc". The rest of the class
    // relies on "\n" being the only break inside the runs.
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r') {
            out += '\n';
            if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Fonts

namespace fonts {
namespace {

// The setting must be "font." followed by the key: checkAvailable reads it from here, while lookup
// builds the name from the key. An unused entry of paths is null, so loops over it test the
// pointer first.
struct FaceInfo {
    const char* key;      // canonical face
    const char* setting;  // where its file is configured
    const char* family;   // fontconfig family
    const char* package;  // where Debian ships it
    std::array<const char*, 2> paths;
};

const FaceInfo kGothic{
    "gothic",
    "font.gothic",
    "IPAGothic",
    "fonts-ipafont-gothic",
    {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"}};
const FaceInfo kMaru{"maru",
                     "font.maru",
                     "MotoyaLMaru",
                     "fonts-motoya-l-maruberi",
                     {"/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf", nullptr}};

// What is known about face files, shared by the functions of this namespace. Answers are kept
// apart by origin because lookup ranks them: registered first, then the setting, then found.
struct Registry {
    std::map<std::string, std::string> registered;  // canonical key -> path
    // Holds successful lookups only; a face that was not found is searched for again at the next
    // request.
    std::map<std::string, std::string> found;       // canonical key -> path found by lookup
    std::set<std::string> warnedUnknown;
    // fontconfig's answers being made in the background (canonical key -> file), taken by the first lookup.
    std::map<std::string, std::shared_future<std::string>> pending;
    // Face name and the value of its setting -> the file to use (what fileFor answered).
    std::map<std::pair<std::string, std::string>, std::string> memo;
};

// Built at first use, so it is ready even when a face is registered during static initialisation.
Registry& registry() {
    static Registry r;
    return r;
}

// Maps the many spellings of the two known faces to their keys. An unknown name comes back in
// lower case and serves as its own key, so it too can be registered or given a "font." setting.
std::string canonical(const std::string& face) {
    std::string f = lower(face);
    static const std::set<std::string> gothic{
        "gothic", "ipagothic", "ipa gothic", "ipaゴシック", "_ゴシック", "_sans", "_typewriter", "device", ""};
    static const std::set<std::string> maru{
        "maru", "maruberi", "motoyalmaru", "motoya l maruberi", "モトヤlマルベリ3等幅", "_maru"};
    if (gothic.count(f)) return "gothic";
    if (maru.count(f)) return "maru";
    return f;
}

// fontconfig's file for a family, only when it really is that family (fc-match always answers something).
std::string fontconfigLookup(const std::string& family) {
    // The family stands between single quotes in a shell command, so it must contain no quote; the
    // callers pass the fixed names of FaceInfo. The output is the family on one line and the file
    // after it.
    std::string cmd = "fc-match -f '%{family}\\n%{file}' '" + family + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    size_t nl = out.find('\n');
    if (nl == std::string::npos) return {};
    std::string fams = lower(out.substr(0, nl)), file = out.substr(nl + 1);
    // The family line may list several names, so the wanted one is searched for inside it,
    // ignoring ASCII case. A substitute font fails this test and counts as not found.
    if (fams.find(lower(family)) == std::string::npos) return {};
    return file;
}

const FaceInfo* infoFor(const std::string& key) {
    if (key == "gothic") return &kGothic;
    if (key == "maru") return &kMaru;
    return nullptr;
}

// Tries the registered path, the setting, an earlier find, fontconfig and finally the usual paths.
// The setting is read on each call, ahead of the earlier find, so changing it takes effect at
// once. An empty result means no file is known; a registered or configured path is returned
// without checking that it exists.
std::string lookup(const std::string& key) {
    Registry& r = registry();
    if (auto it = r.registered.find(key); it != r.registered.end()) return it->second;
    if (Settings::instance().has("font." + key)) return Settings::instance().get("font." + key);
    if (auto it = r.found.find(key); it != r.found.end()) return it->second;
    const FaceInfo* fi = infoFor(key);
    if (!fi) return {};
    std::string path;
    // get() blocks until the background query has ended. The entry is then erased; an empty answer
    // still goes on to the usual paths below.
    if (auto p = r.pending.find(key); p != r.pending.end()) {
        path = p->second.get();
        r.pending.erase(p);
    } else {
        path = fontconfigLookup(fi->family);
    }
    if (path.empty())
        for (const char* p : fi->paths)
            if (p && std::filesystem::exists(p)) {
                path = p;
                break;
            }
    if (!path.empty()) r.found[key] = path;
    return path;
}

// Picks the wording from the state of the path: empty, naming no file, or naming a file that
// exists but would not open. It always throws, so callers carry on as if the font were there.
[[noreturn]] void missing(const FaceInfo& fi, const std::string& path) {
    std::string what = path.empty()                     ? "was not found"
                       : !std::filesystem::exists(path) ? "file \"" + path + "\" does not exist"
                                                        : "file \"" + path + "\" cannot be opened";
    throw std::runtime_error(std::string("font: the ") + fi.key + " face (" + fi.family + ") " + what + "; install " +
                             fi.package + " or set \"" + fi.setting + "\" to the font file");
}

// The file to draw a face with: unknown faces fall back to the gothic face (one log line per face).
std::string fileFor(const std::string& face) {
    std::string key = canonical(face);
    // The current value of the setting is part of the key, so an answer made under another value
    // is not reused. Registrations are not part of it, which is why registerFace clears the memo.
    auto memoKey = std::pair{face, Settings::instance().get("font." + key)};
    if (auto it = registry().memo.find(memoKey); it != registry().memo.end()) return it->second;
    std::string path = lookup(key);
    // Only a face that has no path and is not one of the two known ones falls back. A known face
    // without a file goes on to missing() and is reported, not replaced.
    if (path.empty() && !infoFor(key)) {
        if (registry().warnedUnknown.insert(key).second)
            log::write(LogLevel::Warning, "TextField", "font() @ unknown face \"" + face + "\", using the gothic face");
        key = "gothic";
        path = lookup(key);
    }
    if (path.empty() || !std::filesystem::exists(path)) missing(*infoFor(key), path);
    registry().memo[memoKey] = path;
    return path;
}

// Identifies one opened font. dpi is separate from size because the same pixel size is opened once
// for measuring (72) and again for each render scale.
struct FontKey {
    std::string path;
    int size;
    int dpi;
    bool bold;
    auto operator<=>(const FontKey&) const = default;
};

// The font cache is a static, destroyed at program exit, when SDL_ttf may already have been shut
// down; closing a font then would use a library that is gone.
struct FontDeleter {
    void operator()(TTF_Font* f) const {
        if (f && TTF_WasInit()) TTF_CloseFont(f);
    }
};

// The font is compared by address. That works because opened fonts stay in the cache until exit,
// so an address is not reused for another font.
struct GlyphKey {
    TTF_Font* font;
    uint32_t cp;
    auto operator<=>(const GlyphKey&) const = default;
};

}  // namespace

// A glyph rendered white: alpha coverage, placed with its left edge at pen + dx and its top at the font's top.
struct Glyph {
    // dx is zero or negative: it moves left the image of a glyph that reaches back over the pen
    // position.
    int w = 0, h = 0, dx = 0;
    std::vector<uint8_t> alpha;
};

// Glyphs and advances are keyed by pointers owned by the fonts map, so removing a font would also
// require removing its entries in the other two.
struct Cache {
    std::map<FontKey, std::unique_ptr<TTF_Font, FontDeleter>> fonts;
    std::map<GlyphKey, Glyph> glyphs;
    std::map<GlyphKey, int> advances;
};

static Cache& cache() {
    static Cache c;
    return c;
}

// The font of a face at a pixel size, optionally at a render scale (dpi = 72 * scale).
TTF_Font* font(const std::string& face, double size, bool bold, double scale = 1) {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("font: TTF_Init failed: ") + TTF_GetError());
    std::string path = fileFor(face);
    // The sizes markup allows; a size from code past them (or NaN) is held there, as the font library opens
    // no face at millions of pixels.
    int px = std::isnan(size) ? 12 : int(std::lround(std::clamp(size, 1.0, 400.0)));
    // At scale 1 this is 72 dpi, where one point equals one pixel; scale 1.5 gives 108. The lower
    // bound keeps a tiny scale from asking for 0 dpi.
    int dpi = std::max(1, int(std::lround(72 * scale)));
    FontKey k{path, px, dpi, bold};
    auto& fonts = cache().fonts;
    auto it = fonts.find(k);
    if (it != fonts.end()) return it->second.get();
    TTF_Font* f = dpi == 72 ? TTF_OpenFont(path.c_str(), px) : TTF_OpenFontDPI(path.c_str(), px, dpi, dpi);
    // fileFor has already checked that the file exists, so a failure here normally means that it
    // is not a usable font. A face outside the two known ones is reported under the gothic entry.
    if (!f) {
        const FaceInfo* fi = infoFor(canonical(face));
        missing(fi ? *fi : kGothic, path);
    }
    // Layout adds up the advances of single glyphs and drawing places them one by one; kerning
    // between pairs would have no place in either.
    TTF_SetFontKerning(f, 0);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    fonts.emplace(k, std::unique_ptr<TTF_Font, FontDeleter>(f));
    return f;
}

// A glyph that the font cannot measure gets advance 0, and that answer is cached as well. Layout
// calls this with the 72 dpi font, so the line breaks do not depend on the render scale.
int advance(TTF_Font* f, uint32_t cp) {
    auto& adv = cache().advances;
    auto it = adv.find({f, cp});
    if (it != adv.end()) return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, a = 0;
    if (TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &a) != 0) a = 0;
    adv[{f, cp}] = a;
    return a;
}

// The returned reference stays valid while other glyphs are added, since a std::map does not move
// its elements. A glyph that cannot be rendered is cached with w = h = 0 and draws nothing.
const Glyph& glyph(TTF_Font* f, uint32_t cp) {
    auto& g = cache().glyphs;
    auto it = g.find({f, cp});
    if (it != g.end()) return it->second;
    Glyph out;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, a = 0;
    TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &a);
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (s) {
        // ARGB8888 puts the coverage in the top eight bits, where the loop below reads it. A
        // converted surface is a second object, hence the separate free when c differs from s.
        SDL_Surface* c = s->format->format == SDL_PIXELFORMAT_ARGB8888
                             ? s
                             : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (c) {
            out.w = c->w;
            out.h = c->h;
            // With minx = -2 the image starts two pixels left of the pen; with minx = 3 dx stays
            // 0.
            out.dx = std::min(0, minx);
            out.alpha.resize(size_t(c->w) * c->h);
            SDL_LockSurface(c);
            for (int y = 0; y < c->h; ++y) {
                // pitch is in bytes and can be larger than four times the width, so the row
                // address is computed in bytes before the cast to pixels.
                auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c->pixels) + y * c->pitch);
                for (int x = 0; x < c->w; ++x) out.alpha[size_t(y) * c->w + x] = uint8_t(row[x] >> 24);
            }
            SDL_UnlockSurface(c);
            if (c != s) SDL_FreeSurface(c);
        }
        SDL_FreeSurface(s);
    }
    return g.emplace(GlyphKey{f, cp}, std::move(out)).first->second;
}

// Returns false and changes nothing when the file does not exist. The name is canonicalised, so
// registering "_sans" replaces the file of the whole gothic group. Fonts already opened stay
// cached under their old path.
bool registerFace(const std::string& face, const std::string& path) {
    if (path.empty() || !std::filesystem::exists(path)) return false;
    registry().registered[canonical(face)] = path;
    registry().memo.clear();
    return true;
}

std::string defaultFace() { return "IPAGothic"; }

// Unlike fileFor, this neither throws for a missing file nor falls back to gothic: an unknown face
// gives an empty string. It may wait for a pending fontconfig answer.
std::string resolve(const std::string& face) { return lookup(canonical(face)); }

void checkAvailable() {
    // fontconfig is asked about both faces at once in the background (its answers are taken when text is first
    // drawn); a face whose file is neither registered nor set is there without waiting for the answer when one of
    // its usual files is, since the lookup falls back to those.
    Registry& r = registry();
    // True when lookup can answer without asking fontconfig, in which case no query is started for
    // the face.
    auto chosen = [&](const FaceInfo& fi) {
        return r.registered.count(fi.key) || Settings::instance().has(fi.setting) || r.found.count(fi.key);
    };
    for (const FaceInfo* fi : {&kGothic, &kMaru}) {
        // A query already under way is not started a second time, so calling this function again
        // is harmless.
        if (chosen(*fi) || r.pending.count(fi->key)) continue;
        try {
            // The future has to be stored: the last reference to a std::async result waits for its
            // thread when destroyed, so dropping it here would make the call synchronous.
            r.pending[fi->key] = std::async(std::launch::async, fontconfigLookup, fi->family).share();
        } catch (const std::system_error&) {
            // No thread to spare: the lookup asks fontconfig itself.
        }
    }
    for (const FaceInfo* fi : {&kGothic, &kMaru}) {
        if (!chosen(*fi) && std::any_of(std::begin(fi->paths), std::end(fi->paths),
                                        [](const char* p) { return p && std::filesystem::exists(p); }))
            continue;
        // Reached for faces that were chosen explicitly or have none of the usual files. The
        // latter wait for fontconfig here, so a missing font is reported by this check and not at
        // the first drawing.
        std::string p = lookup(fi->key);
        if (p.empty() || !std::filesystem::exists(p)) missing(*fi, p);
    }
}

}  // namespace fonts

// ---------------------------------------------------------------------------------------------------------
// HTML subset

namespace {

// A format with every value filled in, unlike TextFormat with its optional members. Equality
// decides whether neighbouring text shares a run. Alignment is absent because it belongs to
// paragraphs.
struct Fmt {
    std::string font;
    double size = 12;
    uint32_t color = 0;
    bool bold = false;
    double letterSpacing = 0;
    bool operator==(const Fmt&) const = default;
};

Fmt fmtOf(const TextFormat& f) {
    Fmt r;
    r.font = f.font.value_or(fonts::defaultFace());
    r.size = f.size.value_or(12);
    r.color = f.color.value_or(0) & 0xFFFFFF;
    r.bold = f.bold.value_or(false);
    r.letterSpacing = f.letterSpacing.value_or(0);
    return r;
}

Fmt fmtOf(const TextRun& r) { return {r.font, r.size, r.color, r.bold, r.letterSpacing}; }

// Takes "#RRGGBB", "0xRRGGBB" or bare digits. Short forms are read as plain numbers and not
// widened: "#F00" gives 0x000F00. On failure out is left alone, so the caller keeps its colour.
bool parseColor(std::string v, uint32_t& out) {
    if (!v.empty() && v[0] == '#')
        v = v.substr(1);
    else if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
        v = v.substr(2);
    if (v.empty() || v.size() > 6) return false;
    uint32_t c = 0;
    for (char ch : v) {
        int d;
        if (ch >= '0' && ch <= '9')
            d = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            d = ch - 'A' + 10;
        else
            return false;
        c = c * 16 + uint32_t(d);
    }
    out = c;
    return true;
}

// Text after the number is ignored, so "12px" gives 12. Infinity and NaN are refused because sizes
// and spacings go into layout sums; out is written only on success.
bool parseNumber(const std::string& v, double& out) {
    if (v.empty()) return false;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (end == v.c_str() || !std::isfinite(d)) return false;
    out = d;
    return true;
}

// An unknown word gives nullopt, which lets setHtmlText keep the default alignment.
std::optional<TextAlign> parseAlign(const std::string& v) {
    std::string a = lower(v);
    if (a == "left") return TextAlign::Left;
    if (a == "center" || a == "centre") return TextAlign::Center;
    if (a == "right") return TextAlign::Right;
    if (a == "justify") return TextAlign::Justify;
    return std::nullopt;
}

// The names written by htmlText; parseAlign lower-cases what it gets, so they read back to the
// same value.
const char* alignName(TextAlign a) {
    switch (a) {
        case TextAlign::Center: return "CENTER";
        case TextAlign::Right: return "RIGHT";
        case TextAlign::Justify: return "JUSTIFY";
        default: return "LEFT";
    }
}

// parseTag appends to name and only ever sets closing, so each call needs a fresh Tag. Of two
// attributes with the same name the later one wins.
struct Tag {
    std::string name;  // upper case
    bool closing = false;
    std::map<std::string, std::string> attrs;  // upper-case names
};

// Parses a tag starting at html[i] == '<'. Returns the index after '>' or npos when this is no tag.
size_t parseTag(const std::string& html, size_t i, Tag& tag) {
    size_t j = i + 1;
    if (j < html.size() && html[j] == '/') tag.closing = true, ++j;
    size_t n0 = j;
    while (j < html.size() && (std::isalnum(static_cast<unsigned char>(html[j])) || html[j] == '_')) ++j;
    // A "<" without a name behind it is ordinary text, as in "a < b"; npos tells the caller to
    // print the character.
    if (j == n0) return std::string::npos;
    for (size_t k = n0; k < j; ++k) tag.name += char(std::toupper(static_cast<unsigned char>(html[k])));
    while (j < html.size()) {
        while (j < html.size() && std::isspace(static_cast<unsigned char>(html[j]))) ++j;
        if (j >= html.size()) return std::string::npos;
        if (html[j] == '>') return j + 1;
        // Skips the slash of a self-closing tag, so "<BR/>" is read like "<BR>".
        if (html[j] == '/') {
            ++j;
            continue;
        }
        size_t a0 = j;
        while (j < html.size() && html[j] != '=' && html[j] != '>' &&
               !std::isspace(static_cast<unsigned char>(html[j])))
            ++j;
        std::string an;
        for (size_t k = a0; k < j; ++k) an += char(std::toupper(static_cast<unsigned char>(html[k])));
        while (j < html.size() && std::isspace(static_cast<unsigned char>(html[j]))) ++j;
        std::string val;
        if (j < html.size() && html[j] == '=') {
            ++j;
            while (j < html.size() && std::isspace(static_cast<unsigned char>(html[j]))) ++j;
            if (j < html.size() && (html[j] == '"' || html[j] == '\'')) {
                // Inside quotes a ">" belongs to the value and does not end the tag. If the
                // closing quote is missing, the whole construct is treated as text.
                char q = html[j++];
                size_t v0 = j;
                while (j < html.size() && html[j] != q) ++j;
                if (j >= html.size()) return std::string::npos;
                val = html.substr(v0, j - v0);
                ++j;
            } else {
                size_t v0 = j;
                while (j < html.size() && html[j] != '>' && !std::isspace(static_cast<unsigned char>(html[j]))) ++j;
                val = html.substr(v0, j - v0);
            }
        }
        // An attribute without "=" is stored with an empty value. One without a name is dropped,
        // but its "=" has been consumed, so the loop still advances.
        if (!an.empty()) tag.attrs[an] = val;
    }
    return std::string::npos;
}

// An entity at html[i] == '&'; a bare "&" stands for itself.
size_t parseEntity(const std::string& html, size_t i, std::string& out) {
    // Returns the index to continue from. The distance limit leaves at most nine characters
    // between "&" and ";", so a semicolon far along in the sentence does not turn a bare "&" into
    // an entity.
    size_t semi = html.find(';', i + 1);
    if (semi != std::string::npos && semi - i <= 10) {
        std::string name = html.substr(i + 1, semi - i - 1);
        static const std::map<std::string, uint32_t> named{{"lt", '<'},   {"gt", '>'},    {"amp", '&'},
                                                           {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
        std::string ln = lower(name);
        if (auto it = named.find(ln); it != named.end()) {
            appendUtf8(out, it->second);
            return semi + 1;
        }
        if (ln.size() > 1 && ln[0] == '#') {
            char* end = nullptr;
            // "&#65;" is read in base 10 and "&#x41;" in base 16, both giving "A". The name is
            // already in lower case, so "&#X41;" works too.
            unsigned long v =
                ln[1] == 'x' ? std::strtoul(ln.c_str() + 2, &end, 16) : std::strtoul(ln.c_str() + 1, &end, 10);
            // The digits must fill the entire name, and zero, surrogates and values past 0x10FFFF
            // are refused. A refused entity appears literally: the "&" is added below and the rest
            // follows as normal text.
            if (end && *end == 0 && v > 0 && v < 0x110000 && !(v >= 0xD800 && v < 0xE000)) {
                appendUtf8(out, uint32_t(v));
                return semi + 1;
            }
        }
    }
    out += '&';
    return i + 1;
}

void escapeInto(std::string& out, const std::string& t) {
    for (char c : t) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
}

// Whole values are written without a decimal part, 12.0 as "12"; others with up to six significant
// digits, 1.5 as "1.5".
std::string numberText(double v) {
    if (std::abs(v - std::round(v)) < 1e-9) return std::to_string(std::llround(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Collects the result of setHtmlText. Once the caller has pushed the first alignment, aligns holds
// one entry more than there are breaks in runs, that is, one per paragraph; brk keeps this true.
struct Builder {
    std::vector<TextRun> runs;
    std::vector<TextAlign> aligns;
    size_t paraChars = 0;  // characters in the current paragraph

    // Text in the same format as the last run joins it, so markup that changes nothing does not
    // split runs.
    void add(const std::string& s, const Fmt& f) {
        if (s.empty()) return;
        if (runs.empty() || !(fmtOf(runs.back()) == f))
            runs.push_back({"", f.font, f.size, f.color, f.bold, f.letterSpacing});
        runs.back().text += s;
    }
    void text(const std::string& s, const Fmt& f) {
        add(s, f);
        paraChars += s.size();
    }
    // The break carries format f, from which relayout takes the height of a line with no glyphs.
    // next is the alignment of the paragraph that starts after it.
    void brk(const Fmt& f, TextAlign next) {
        add("\n", f);
        aligns.push_back(next);
        paraChars = 0;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Layout

struct TextField::Layout {
    struct G {
        uint32_t cp;
        int run;
        double x;    // pen position from the line's start
        double adv;  // advance including letter spacing
    };
    struct Line {
        std::vector<G> glyphs;
        double width = 0;
        double ascent = 0, descent = 0;
        double y = 0;  // top, from the text's top
        double x = 0;  // alignment offset inside the box's text area
        TextAlign align = TextAlign::Left;
        size_t start = 0;  // the character of the text (line feeds counted) that the line begins with
    };
    // This and the next three fields record what the layout was made from; relayout compares them
    // to decide whether it is still current.
    uint64_t version = 0;
    double wrapWidth = -1;
    bool wrap = false;
    bool keepWords = false;
    // True when there is no character at all. lines still holds one empty line then, and boxTextH
    // keeps its height while textW and textH are 0.
    bool empty = true;
    std::vector<Line> lines;
    double textW = 0, textH = 0, boxTextH = 0;
    // New for each layout, even when the text version is unchanged, as after a change of word
    // wrap. The raster compares it to notice that glyphs have moved.
    uint64_t id = detail::nextVersion();
};

namespace {

// The margin in pixels between the box and its text on each side: a box 100 wide leaves 96 for the
// text.
constexpr double kGutter = 2;

// These characters are not drawn, and at the end of a wrapped line they do not count towards its
// width. The no-break space 0xA0 is not among them.
bool breakableSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

}  // namespace

// Only marks the layout as outdated; relayout runs when a size, a line or the picture is next
// asked for, so several setters in a row cost one layout.
void TextField::changed() { version_ = detail::nextVersion(); }

// Brings layout_ up to date, or returns at once if it is. The text is split into paragraphs, each
// character is measured, paragraphs are cut into lines, and then autoSize and alignment are
// applied. It is const because getters call it, yet with autoSize it can change the box and even
// x, so positions should be read after it has run.
void TextField::relayout() const {
    const double wrapW = std::max(0.0, boxW_ - 2 * kGutter);
    if (layout_ && layout_->version == version_ && layout_->wrap == wordWrap && layout_->keepWords == keepWords &&
        (!wordWrap || layout_->wrapWidth == wrapW)) {
        return;
    }
    auto L = std::make_shared<Layout>();
    L->version = version_;
    L->wrap = wordWrap;
    L->keepWords = keepWords;
    L->wrapWidth = wrapW;
    const Fmt base = fmtOf(defaultFormat_);

    struct Ch {
        uint32_t cp;
        int run;
    };
    // There is one paragraph more than there are breaks, so text ending in a break has an empty
    // last paragraph and therefore an empty last line.
    std::vector<std::vector<Ch>> paras(1);
    std::vector<int> paraBreakRun(1, -1);  // run of the break that ends each paragraph
    for (size_t r = 0; r < runs_.size(); ++r) {
        for (uint32_t cp : decodeUtf8(runs_[r].text)) {
            if (cp == '\n') {
                paraBreakRun.back() = int(r);
                paras.emplace_back();
                paraBreakRun.push_back(-1);
                continue;
            }
            paras.back().push_back({cp, int(r)});
        }
    }
    // A single break is not empty: it makes two paragraphs and has a height.
    L->empty = runs_.empty() || (paras.size() == 1 && paras[0].empty());
    auto runFmt = [&](int r) { return r >= 0 && r < int(runs_.size()) ? fmtOf(runs_[size_t(r)]) : base; };
    // The metrics font of each run (index runs_.size() for the default format).
    std::vector<TTF_Font*> runFonts(runs_.size() + 1);
    // The loop goes one past the last run to fill the entry of the default format, which the
    // lambdas choose for run -1.
    for (size_t r = 0; r <= runs_.size(); ++r) {
        Fmt f = runFmt(int(r));
        runFonts[r] = fonts::font(f.font, f.size, f.bold);
    }
    auto fontOfRun = [&](int r) { return runFonts[r >= 0 && r < int(runs_.size()) ? size_t(r) : runs_.size()]; };
    std::vector<double> runSpacing(runs_.size() + 1, base.letterSpacing);
    for (size_t r = 0; r < runs_.size(); ++r) runSpacing[r] = runs_[r].letterSpacing;
    auto spacingOfRun = [&](int r) { return runSpacing[r >= 0 && r < int(runs_.size()) ? size_t(r) : runs_.size()]; };

    double y = 0;
    size_t paraStart = 0;
    for (size_t p = 0; p < paras.size(); ++p) {
        const auto& chars = paras[p];
        TextAlign align =
            p < paragraphAligns_.size() ? paragraphAligns_[p] : defaultFormat_.align.value_or(TextAlign::Left);
        // Glyph advances.
        std::vector<Layout::G> gs;
        gs.reserve(chars.size());
        for (const Ch& c : chars) {
            // A tab is measured, drawn and returned by getLineText as one space. The phrase mark
            // gets no advance and no letter spacing, so it leaves no gap.
            uint32_t cp = c.cp == '\t' ? ' ' : c.cp;
            double adv = cp == textlines::kPhraseMark ? 0 : fonts::advance(fontOfRun(c.run), cp) + spacingOfRun(c.run);
            gs.push_back({cp, c.run, 0, adv});
        }
        // Break into lines.
        std::vector<std::pair<size_t, size_t>> spans;  // [begin, end) glyph ranges
        // An empty paragraph still gets one empty span, so it produces a line and takes up height.
        if (!wordWrap || gs.empty()) {
            spans.push_back({0, gs.size()});
        } else {
            std::vector<uint32_t> cps;
            std::vector<double> advs;
            cps.reserve(gs.size());
            advs.reserve(gs.size());
            for (const auto& g : gs) cps.push_back(g.cp), advs.push_back(g.adv);
            spans = textlines::wrap(cps, advs, wrapW, keepWords);
        }
        for (auto [b, e] : spans) {
            Layout::Line line;
            line.start = paraStart + b;
            double x = 0;
            // The width without the letter spacing after the last glyph and, under word wrap,
            // without trailing spaces. With advances of 10 and spacing 2, "ab " ends at 36; its
            // width is 24 - 2 = 22 with word wrap and 36 - 2 = 34 without.
            double visibleW = 0;
            for (size_t i = b; i < e; ++i) {
                Layout::G g = gs[i];
                g.x = x;
                x += g.adv;
                if (g.cp != textlines::kPhraseMark && (!breakableSpace(g.cp) || !wordWrap))
                    visibleW = x - spacingOfRun(g.run);
                line.glyphs.push_back(g);
            }
            // Negative letter spacing could push the sum below zero.
            line.width = std::max(0.0, visibleW);
            // Line height from the largest run on it; an empty line takes the format of its break.
            std::vector<int> lineRuns;
            for (const auto& g : line.glyphs) lineRuns.push_back(g.run);
            // In order of preference: the break that ends this paragraph, the last run when the
            // text ends after a break, and the default format when there is no text.
            if (lineRuns.empty())
                lineRuns.push_back(paraBreakRun[p] >= 0 ? paraBreakRun[p]
                                                        : (runs_.empty() ? -1 : int(runs_.size()) - 1));
            for (int r : lineRuns) {
                TTF_Font* f = fontOfRun(r);
                // Ascent and descent are maximised separately because the runs share a baseline.
                // SDL_ttf reports the descent as a negative number, hence the sign.
                line.ascent = std::max(line.ascent, double(TTF_FontAscent(f)));
                line.descent = std::max(line.descent, double(-TTF_FontDescent(f)));
            }
            line.y = y;
            y += line.ascent + line.descent + leading_;
            line.align = align;
            L->textW = std::max(L->textW, line.width);
            L->lines.push_back(std::move(line));
        }
        // The extra one is the break, so start stays an index into the whole text.
        paraStart += chars.size() + 1;
    }
    // Leading is counted between lines but not after the last. Two lines of height 15 with leading
    // 3 start at 0 and 18, and the total is 33.
    double h = 0;
    for (size_t i = 0; i < L->lines.size(); ++i)
        h += L->lines[i].ascent + L->lines[i].descent + (i + 1 < L->lines.size() ? leading_ : 0);
    L->boxTextH = h;
    L->textH = L->empty ? 0 : h;
    if (L->empty) L->textW = 0;
    layout_ = L;

    // autoSize: the box follows the text (its height always; its width without word wrap), anchored at the
    // left, the centre or the right; the top stays.
    if (autoSize_ != AutoSize::None) {
        // Uses boxTextH and not textH, so an empty field stays one line high.
        double newH = L->boxTextH + 2 * kGutter;
        double newW = wordWrap ? boxW_ : L->textW + 2 * kGutter;
        if (!wordWrap && newW != boxW_) {
            // The shift is in the field's own units. From 100 down to 60 wide, a centred field
            // moves by 20 and a right-anchored one by 40; scaleX converts that to the units of x.
            double dx = 0;
            if (autoSize_ == AutoSize::Center) dx = (boxW_ - newW) / 2;
            if (autoSize_ == AutoSize::Right) dx = boxW_ - newW;
            const_cast<TextField*>(this)->x += dx * scaleX;
            boxW_ = newW;
        }
        boxH_ = newH;
        // The box may just have changed, so the stored width follows it.
        L->wrapWidth = std::max(0.0, boxW_ - 2 * kGutter);
    }
    // Alignment inside the box's text area (known now that autoSize has run).
    const double avail = std::max(0.0, boxW_ - 2 * kGutter);
    // Done last, as avail depends on the final box. Justified lines are placed like left ones.
    // Offsets are whole pixels: 96 available and a width of 51 give 22.5, rounded to 23. A line
    // wider than the area gets a negative offset, so a centred one sticks out on both sides.
    for (auto& line : L->lines) {
        line.x = 0;
        if (line.align == TextAlign::Center)
            line.x = std::round((avail - line.width) / 2);
        else if (line.align == TextAlign::Right)
            line.x = std::round(avail - line.width);
    }
}

// ---------------------------------------------------------------------------------------------------------
// TextField

TextField::TextField() = default;
TextField::~TextField() = default;

// Breaks are stored as "\n" but handed out as "\r". The length is unchanged, so the positions from
// lineStarts fit this string when counted in characters.
std::string TextField::text() const {
    std::string out;
    for (const TextRun& r : runs_)
        for (char c : r.text) out += c == '\n' ? '\r' : c;
    return out;
}

// Drops all earlier formatting. Empty text leaves no run but still one alignment, keeping the rule
// of one entry per paragraph.
void TextField::setText(const std::string& t) {
    runs_.clear();
    paragraphAligns_.clear();
    Fmt f = fmtOf(defaultFormat_);
    std::string n = normaliseBreaks(t);
    TextAlign a = defaultFormat_.align.value_or(TextAlign::Left);
    paragraphAligns_.push_back(a);
    if (!n.empty()) runs_.push_back({n, f.font, f.size, f.color, f.bold, f.letterSpacing});
    for (char c : n)
        if (c == '\n') paragraphAligns_.push_back(a);
    changed();
}

// Appended text takes the default format, even after differently formatted text; insertText
// instead continues the format of the last run.
void TextField::appendText(const std::string& t) {
    std::string n = normaliseBreaks(t);
    if (n.empty()) return;
    Fmt f = fmtOf(defaultFormat_);
    if (runs_.empty() || !(fmtOf(runs_.back()) == f))
        runs_.push_back({"", f.font, f.size, f.color, f.bold, f.letterSpacing});
    runs_.back().text += n;
    if (paragraphAligns_.empty()) paragraphAligns_.push_back(defaultFormat_.align.value_or(TextAlign::Left));
    for (char c : n)
        if (c == '\n') paragraphAligns_.push_back(defaultFormat_.align.value_or(TextAlign::Left));
    changed();
}

// Writes each paragraph as a P element with FONT elements inside, closing and reopening the font
// at paragraph ends. An empty field gives one empty paragraph in the default format.
std::string TextField::htmlText() const {
    std::string out;
    Fmt base = fmtOf(defaultFormat_);
    auto open = [&](const Fmt& f) {
        out += "<FONT FACE=\"";
        escapeInto(out, f.font);
        out += "\" SIZE=\"" + numberText(f.size) + "\" COLOR=\"";
        // Room for "#", six digits and the terminating zero; the mask below keeps the number to
        // six digits.
        char c[8];
        std::snprintf(c, sizeof c, "#%06X", f.color & 0xFFFFFF);
        out += c;
        out += "\"";
        if (f.letterSpacing != 0) out += " LETTERSPACING=\"" + numberText(f.letterSpacing) + "\"";
        out += ">";
        if (f.bold) out += "<B>";
    };
    auto close = [&](const Fmt& f) {
        if (f.bold) out += "</B>";
        out += "</FONT>";
    };
    // These variables are shared by the lambdas: para indexes the alignments, and cur is the
    // format of the FONT element now open, which close() needs to know whether a B must be closed
    // too.
    size_t para = 0;
    bool paraOpen = false, fontOpen = false;
    Fmt cur = base;
    auto openPara = [&]() {
        TextAlign a =
            para < paragraphAligns_.size() ? paragraphAligns_[para] : defaultFormat_.align.value_or(TextAlign::Left);
        out += std::string("<P ALIGN=\"") + alignName(a) + "\">";
        paraOpen = true;
    };
    auto closePara = [&](const Fmt& f) {
        if (!fontOpen) open(f), fontOpen = true, cur = f;  // an empty paragraph still carries its format
        close(cur);
        fontOpen = false;
        out += "</P>";
        paraOpen = false;
        ++para;
    };
    for (const TextRun& r : runs_) {
        Fmt f = fmtOf(r);
        size_t i = 0;
        while (i <= r.text.size()) {
            size_t nl = r.text.find('\n', i);
            std::string piece = r.text.substr(i, nl == std::string::npos ? std::string::npos : nl - i);
            // A run ending in a break leaves an empty piece at its end. It opens nothing here, so
            // the next run, or the code after the loop, opens the new paragraph.
            if (!piece.empty() || nl != std::string::npos) {
                if (!paraOpen) openPara();
                if (fontOpen && !(cur == f)) close(cur), fontOpen = false;
                if (!fontOpen) open(f), fontOpen = true, cur = f;
                escapeInto(out, piece);
            }
            if (nl == std::string::npos) break;
            closePara(f);
            i = nl + 1;
        }
    }
    // The last paragraph has no break to close it. If the text was empty or ended in a break, it
    // has not been opened yet either, and it takes the format of the last run.
    if (!paraOpen) openPara();
    if (!fontOpen) cur = runs_.empty() ? base : fmtOf(runs_.back());
    closePara(cur);
    return out;
}

// Reads the markup in one pass, gathering plain characters in textBuf and handing them to the
// Builder whenever format or paragraph may change. The field's text, runs and alignments are
// replaced as a whole at the end.
void TextField::setHtmlText(const std::string& html) {
    Builder b;
    const Fmt base = fmtOf(defaultFormat_);
    const TextAlign baseAlign = defaultFormat_.align.value_or(TextAlign::Left);
    // Shared by FONT and B: a closing tag of either kind restores the format from before the most
    // recent opening one, so the tags have to be properly nested.
    std::vector<Fmt> stack;
    Fmt cur = base;
    TextAlign pAlign = baseAlign;
    // With this delay "<P>a</P><P>b</P>" becomes "a\nb": the first closing tag sets the flag, the
    // second P turns it into a break, and the flag left by the last closing tag is dropped at the
    // end.
    bool pendingBreak = false;  // a closed paragraph ends with a break once more content follows
    b.aligns.push_back(baseAlign);
    std::string textBuf;
    auto flushText = [&]() {
        if (textBuf.empty()) return;
        if (pendingBreak) b.brk(cur, pAlign), pendingBreak = false;
        b.text(textBuf, cur);
        textBuf.clear();
    };
    for (size_t i = 0; i < html.size();) {
        char c = html[i];
        if (c == '<') {
            Tag tag;
            size_t next = parseTag(html, i, tag);
            if (next == std::string::npos) {
                textBuf += '<';
                ++i;
                continue;
            }
            // Must come before the tag is acted on, since the gathered text belongs to the format
            // that was in force while it was read.
            flushText();
            i = next;
            const std::string& n = tag.name;
            if (n == "P") {
                if (!tag.closing) {
                    // No break is made for a P at the very start, so the text does not begin with
                    // an empty line. The alignment given here is provisional; it is overwritten a
                    // few lines below.
                    if (pendingBreak || b.paraChars > 0) b.brk(cur, baseAlign);
                    pendingBreak = false;
                    pAlign = baseAlign;
                    if (auto it = tag.attrs.find("ALIGN"); it != tag.attrs.end())
                        if (auto a = parseAlign(it->second)) pAlign = *a;
                    b.aligns.back() = pAlign;
                } else {
                    pendingBreak = true;
                    pAlign = baseAlign;
                }
            } else if (n == "BR") {
                // The closed paragraph needs its own break before that of the BR, so
                // "<P>a</P><BR>b" gives "a\n\nb".
                if (pendingBreak) b.brk(cur, pAlign), pendingBreak = false;
                b.brk(cur, pAlign);
            } else if (n == "FONT") {
                if (!tag.closing) {
                    stack.push_back(cur);
                    if (auto it = tag.attrs.find("FACE"); it != tag.attrs.end() && !it->second.empty())
                        cur.font = it->second;
                    if (auto it = tag.attrs.find("SIZE"); it != tag.attrs.end()) {
                        double v;
                        const std::string& s = it->second;
                        // A sign makes the size relative: from 12, "+2" gives 14 and "-3" gives 9,
                        // while "20" gives 20. The clamp below applies to both kinds.
                        if (parseNumber(s, v))
                            cur.size = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? cur.size + v : v;
                        cur.size = std::clamp(cur.size, 1.0, 400.0);
                    }
                    if (auto it = tag.attrs.find("COLOR"); it != tag.attrs.end()) {
                        uint32_t col;
                        if (parseColor(it->second, col)) cur.color = col;
                    }
                    if (auto it = tag.attrs.find("LETTERSPACING"); it != tag.attrs.end()) {
                        double v;
                        if (parseNumber(it->second, v)) cur.letterSpacing = v;
                    }
                } else if (!stack.empty()) {
                    cur = stack.back();
                    stack.pop_back();
                }
            } else if (n == "B") {
                if (!tag.closing)
                    stack.push_back(cur), cur.bold = true;
                else if (!stack.empty())
                    cur = stack.back(), stack.pop_back();
            }
            // Other tags (I, U, SPAN, TEXTFORMAT, ...) are accepted and ignored.
            continue;
        }
        // The decoded character goes straight into the text and is not scanned again, so
        // "&lt;B&gt;" shows as "<B>" and opens no tag.
        if (c == '&') {
            i = parseEntity(html, i, textBuf);
            continue;
        }
        // Raw breaks in the markup count as line breaks, not as white space; "\r\n" makes one.
        if (c == '\r' || c == '\n') {
            flushText();
            if (pendingBreak) b.brk(cur, pAlign), pendingBreak = false;
            b.brk(cur, pAlign);
            i += (c == '\r' && i + 1 < html.size() && html[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        textBuf += c;
        ++i;
    }
    flushText();
    runs_ = std::move(b.runs);
    paragraphAligns_ = std::move(b.aligns);
    changed();
}

// Replaces the whole default format but leaves existing runs as they are. Leading belongs to the
// field, so it acts on existing text, and it is kept when f does not set it.
void TextField::setDefaultTextFormat(const TextFormat& f) {
    defaultFormat_ = f;
    if (f.leading) leading_ = *f.leading;
    changed();
}

// Changes the text already present and leaves the default format alone; members that f does not
// set keep their value in each run.
void TextField::setTextFormat(const TextFormat& f) {
    for (TextRun& r : runs_) {
        if (f.font) r.font = *f.font;
        if (f.size) r.size = *f.size;
        if (f.color) r.color = *f.color & 0xFFFFFF;
        if (f.bold) r.bold = *f.bold;
        if (f.letterSpacing) r.letterSpacing = *f.letterSpacing;
    }
    if (f.align)
        for (TextAlign& a : paragraphAligns_) a = *f.align;
    if (f.leading) leading_ = *f.leading;
    // Merge runs that became equal.
    std::vector<TextRun> merged;
    for (TextRun& r : runs_) {
        if (!merged.empty() && fmtOf(merged.back()) == fmtOf(r))
            merged.back().text += r.text;
        else
            merged.push_back(std::move(r));
    }
    runs_ = std::move(merged);
    changed();
}

// relayout does not compare the autoSize mode, so without the new version the old layout would be
// taken as current.
void TextField::setAutoSize(AutoSize a) {
    autoSize_ = a;
    changed();
}

void TextField::setType(TextFieldType t) { type_ = t; }

// Negative sizes become 0. Under autoSize the next layout sets the height again, and without word
// wrap the width too.
void TextField::setBoxSize(double w, double h) {
    boxW_ = std::max(0.0, w);
    boxH_ = std::max(0.0, h);
    changed();
}

// w is the width as scaled, so at scaleX = 2 a width of 200 makes a box of 100. The sign is
// dropped for mirrored fields, and a scale of 0 counts as 1 to avoid dividing by it.
bool TextField::setOwnWidth(double w) {
    double s = std::abs(scaleX) > 0 ? std::abs(scaleX) : 1;
    setBoxSize(w / s, boxH_);
    return true;
}

bool TextField::setOwnHeight(double h) {
    double s = std::abs(scaleY) > 0 ? std::abs(scaleY) : 1;
    setBoxSize(boxW_, h / s);
    return true;
}

double TextField::textWidth() const {
    relayout();
    return layout_->textW;
}

double TextField::textHeight() const {
    relayout();
    return layout_->textH;
}

// At least 1, as even an empty field has a line.
int TextField::numLines() const {
    relayout();
    return int(layout_->lines.size());
}

// Positions are in characters, not bytes, and each break counts as one.
std::vector<size_t> TextField::lineStarts() const {
    relayout();
    std::vector<size_t> out;
    out.reserve(layout_->lines.size());
    for (const auto& line : layout_->lines) out.push_back(line.start);
    return out;
}

// A line number out of range gives an empty string. The break is not included, a tab comes back as
// a space, and phrase marks are kept.
std::string TextField::getLineText(int line) const {
    relayout();
    if (line < 0 || line >= int(layout_->lines.size())) return {};
    std::string out;
    for (const auto& g : layout_->lines[size_t(line)].glyphs) appendUtf8(out, g.cp);
    return out;
}

// The layout has to run first, since autoSize may change the box.
Rectangle TextField::selfBounds() const {
    relayout();
    return {0, 0, boxW_, boxH_};
}

// The whole box counts as hit, including the places between glyphs.
bool TextField::hitTestSelf(double lx, double ly, bool) const { return selfBounds().contains(lx, ly); }

namespace {

// The composed text, within the rasters' budget: one let go has no pixels and is composed again when next drawn.
struct TextRaster : detail::CachedRaster {
    // This, scale, w, h and look describe what px was composed from; renderSelf composes again
    // when one of them differs.
    uint64_t layoutId = 0;
    double scale = 0;
    int w = 0, h = 0;
    uint64_t look = 0;  // border/background settings
    std::vector<uint32_t> px;
    uint64_t version = 0;
    std::shared_ptr<void> slot;
    Matrix lastDrawn;  // the transform of the last frame's draw
    bool drawnBefore = false;
    bool warnedTooLarge = false;
    ~TextRaster() override { forget(); }

  protected:
    void drop() override {
        // clear() would keep the memory, while the swap gives it back. The zeroed fields make the
        // next draw compose anew: version 0 rules out the moving shortcut, and the zero size no
        // longer matches.
        std::vector<uint32_t>().swap(px);
        slot.reset();
        version = 0;
        layoutId = 0;
        w = h = 0;
    }
};

// The largest text raster composed (a raster taller or wider than one texture is drawn in tiles).
constexpr int64_t kMaxTextRasterPixels = int64_t(8192) * 8192;

constexpr double kTextGrowthBeforeRedraw = 1.1;  // moving text is composed again past this share of its scale

}  // namespace

// Draws from a cached raster. A moving field may reuse one of a nearby scale; otherwise the raster
// is composed when its inputs differ and then drawn. The matrix divides by the raster's scale, so
// the field keeps its size whatever scale was used.
void TextField::renderSelf(RenderContext& rc) const {
    relayout();
    if (boxW_ <= 0 || boxH_ <= 0) return;
    const Matrix& m = rc.matrix;
    // Draw the glyphs at the device size when the field is shown unrotated (sharp text in a scaled window).
    double scale = 1;
    // Applies only to an upright field with equal positive scales. Others are composed at scale 1
    // and transformed by the renderer.
    if (m.b == 0 && m.c == 0 && m.a > 0 && std::abs(m.a - m.d) < 1e-9) scale = std::clamp(m.a, 0.25, 4.0);
    // Steps of a sixteenth let nearly equal scales share a raster and its fonts: 1.3 * 16 = 20.8
    // rounds to 21, giving 1.3125.
    scale = std::round(scale * 16) / 16;
    if (!raster_) raster_ = std::make_shared<TextRaster>();
    auto& tr = *static_cast<TextRaster*>(raster_.get());
    // Packs the settings into separate bits for one comparison: background colour in 0 to 23,
    // border colour in 24 to 47, and the two switches at 56 and 57.
    uint64_t look = (uint64_t(border) << 56) | (uint64_t(background) << 57) | (uint64_t(borderColor & 0xFFFFFF) << 24) |
                    (backgroundColor & 0xFFFFFF);
    // While the field moves (its transform changes from frame to frame) its raster is scaled by the renderer until
    // the text, its format or its box changes or it grows clearly past the raster's scale; once it stands still
    // it is composed at its exact scale again. Drawing into bitmap data is always exact.
    const bool moving = rc.list && tr.drawnBefore && !detail::sameMatrix(m, tr.lastDrawn);
    // Only draws with a list update the remembered transform, so drawing into bitmap data in
    // between does not make a still field look as if it moved.
    if (rc.list) {
        tr.lastDrawn = m;
        tr.drawnBefore = true;
    }
    if (moving && tr.version && tr.layoutId == layout_->id && tr.look == look &&
        tr.w == int(std::ceil(boxW_ * tr.scale)) && tr.h == int(std::ceil(boxH_ * tr.scale))) {
        // A smaller scale always passes. From a raster at 1.0, a scale of 1.0625 is still reused;
        // 1.125 is not and is composed at 1.125 * 1.1, rounded to 1.25, which then serves up to
        // 1.375.
        if (scale <= tr.scale * kTextGrowthBeforeRedraw) {
            tr.drawn();
            detail::ImageSource src{{tr.px.data(), tr.w, tr.h, tr.w}, tr.version, &tr.slot};
            detail::drawImage(rc, src, m * Matrix::scale(1 / tr.scale, 1 / tr.scale), true, true);
            return;
        }
        // Growing: composed with the same headroom, so a growing field is not composed again every frame.
        scale = std::min(4.0, std::round(scale * kTextGrowthBeforeRedraw * 16) / 16);
    }
    int W = int(std::ceil(boxW_ * scale)), H = int(std::ceil(boxH_ * scale));
    if (W <= 0 || H <= 0) return;
    // The product is formed in 64 bits because two large int sides could overflow.
    if (int64_t(W) * H > kMaxTextRasterPixels) {
        // Past this the raster alone would take a quarter of a gigabyte: refused, and said once.
        if (!tr.warnedTooLarge)
            log::write(LogLevel::Warning, "TextField",
                       "renderSelf() @ text field '" + name + "' of " + std::to_string(W) + "x" + std::to_string(H) +
                           " px is too large to draw; it is not shown");
        tr.warnedTooLarge = true;
        return;
    }
    // Once the field fits again the warning is rearmed, so outgrowing the limit later is logged
    // anew.
    tr.warnedTooLarge = false;
    if (tr.layoutId != layout_->id || tr.scale != scale || tr.w != W || tr.h != H || tr.look != look) {
        tr.layoutId = layout_->id;
        tr.scale = scale;
        tr.w = W;
        tr.h = H;
        tr.look = look;
        tr.px.assign(size_t(W) * H, background ? (0xFF000000u | (backgroundColor & 0xFFFFFF)) : 0u);
        const Fmt base = fmtOf(defaultFormat_);
        // Layout positions come from the 72 dpi font, so baselines use its ascent, while the
        // pixels come from a font opened at the render scale. At scale 1 both are the same font.
        struct RunFonts {
            TTF_Font* metrics;
            TTF_Font* draw;
            detail::PColor color;
        };
        std::vector<RunFonts> rf;
        for (size_t r = 0; r <= runs_.size(); ++r) {
            Fmt f = r < runs_.size() ? fmtOf(runs_[r]) : base;
            TTF_Font* mf = fonts::font(f.font, f.size, f.bold);
            rf.push_back({mf, scale == 1 ? mf : fonts::font(f.font, f.size, f.bold, scale),
                          detail::premul(0xFF000000u | f.color)});
        }
        for (const auto& line : layout_->lines) {
            double baseline = kGutter + line.y + line.ascent;
            for (const auto& g : line.glyphs) {
                if (breakableSpace(g.cp) || g.cp == textlines::kPhraseMark) continue;
                const RunFonts& f = rf[g.run >= 0 && g.run < int(runs_.size()) ? size_t(g.run) : runs_.size()];
                const fonts::Glyph& gl = fonts::glyph(f.draw, g.cp);
                // The position is summed in layout units and rounded once after scaling, so errors
                // do not add up along the line. With line.x = 0, g.x = 7 and scale 1.5, (2 + 7) *
                // 1.5 = 13.5 rounds to 14.
                int ox = int(std::lround((kGutter + line.x + g.x) * scale)) + gl.dx;
                // A glyph image starts at its font's top, so it is lowered by the difference in
                // ascent: on a line with ascent 20, a run with ascent 12 starts 8 units lower and
                // shares the baseline.
                int oy = int(std::lround((baseline - TTF_FontAscent(f.metrics)) * scale));
                const detail::PColor& col = f.color;
                for (int y = 0; y < gl.h; ++y) {
                    int py = oy + y;
                    // Pixels outside the raster are skipped here and in the inner loop, which cuts
                    // text off at the edge of the box.
                    if (py < 0 || py >= H) continue;
                    for (int x = 0; x < gl.w; ++x) {
                        int px = ox + x;
                        if (px < 0 || px >= W) continue;
                        uint8_t a = gl.alpha[size_t(y) * gl.w + x];
                        if (!a) continue;
                        // The colour is premultiplied, so coverage scales all its channels, and k
                        // itself is the alpha.
                        float k = a / 255.0f;
                        detail::blendOver(tr.px[size_t(py) * W + px], {col.r * k, col.g * k, col.b * k, k});
                    }
                }
            }
        }
        // Drawn after the glyphs, so it covers text reaching the edge. It is one raster pixel
        // thick whatever the scale.
        if (border) {
            uint32_t bc = 0xFF000000u | (borderColor & 0xFFFFFF);
            for (int x = 0; x < W; ++x) tr.px[x] = tr.px[size_t(H - 1) * W + x] = bc;
            for (int y = 0; y < H; ++y) tr.px[size_t(y) * W] = tr.px[size_t(y) * W + W - 1] = bc;
        }
        // A fresh number for each composition, passed on with the pixels, distinguishes new
        // content at the same address from the old.
        tr.version = detail::nextVersion();
        ++detail::stats().textRasters;
        // Reports the memory held, in bytes, to the raster budget.
        tr.kept(tr.px.capacity() * sizeof(uint32_t));
    } else {
        tr.drawn();
    }
    detail::ImageSource src{{tr.px.data(), W, H, W}, tr.version, &tr.slot};
    detail::drawImage(rc, src, m * Matrix::scale(1 / scale, 1 / scale), true, true);
}

// Text is added at the end, in the format of the last run. Breaks are normalised before a
// single-line field removes them, so a "\r" goes too.
void TextField::insertText(const std::string& utf8) {
    std::string n = normaliseBreaks(utf8);
    if (!multiline) std::erase(n, '\n');
    std::vector<uint32_t> add = decodeUtf8(n);
    // The limit counts characters, breaks included, and cuts between whole ones: with a limit of
    // 10 and 8 present, 5 new characters are reduced to 2.
    if (maxChars > 0) {
        size_t have = decodeUtf8(text()).size();
        if (have >= size_t(maxChars)) return;
        if (have + add.size() > size_t(maxChars)) add.resize(size_t(maxChars) - have);
    }
    if (add.empty()) return;
    std::string s;
    for (uint32_t cp : add) appendUtf8(s, cp);
    Fmt f = runs_.empty() ? fmtOf(defaultFormat_) : fmtOf(runs_.back());
    if (runs_.empty()) runs_.push_back({"", f.font, f.size, f.color, f.bold, f.letterSpacing});
    runs_.back().text += s;
    if (paragraphAligns_.empty()) paragraphAligns_.push_back(defaultFormat_.align.value_or(TextAlign::Left));
    // A new paragraph inherits the alignment of the one being typed in, not the default.
    for (uint32_t cp : add)
        if (cp == '\n') paragraphAligns_.push_back(paragraphAligns_.back());
    changed();
    // Sent after the text has changed, so listeners read the new value; an insertion that adds
    // nothing returns earlier and sends no event.
    Event e(Ev::CHANGE, true);
    dispatchEvent(e);
}

// Empty runs at the end are removed first, so that the last run has a character to delete.
void TextField::backspace() {
    while (!runs_.empty() && runs_.back().text.empty()) runs_.pop_back();
    if (runs_.empty()) return;
    std::string& t = runs_.back().text;
    size_t i = t.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
    // Deleting a break joins two paragraphs, so the later alignment goes; one entry is always
    // left.
    if (t[i] == '\n' && paragraphAligns_.size() > 1) paragraphAligns_.pop_back();
    t.erase(i);
    // Without an emptied run at the end, text typed next takes the format of the run before it, or
    // the default when none is left.
    if (t.empty()) runs_.pop_back();
    changed();
    Event e(Ev::CHANGE, true);
    dispatchEvent(e);
}

}  // namespace rt
