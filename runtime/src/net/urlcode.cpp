// Percent-encoding and name=value pair decoding (no other dependency, so tools may link it alone).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rt/http.h"

namespace rt::http {
namespace {
// Gives -1 for a character that is no hex digit, so decode() can test and convert with the same
// call.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::string encode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size() * 3);
    // Bytes are taken as unsigned: with a signed char, a byte from 0x80 up would make c >> 4 a
    // negative index into hex. Byte 0xE9 gives hex[14] and hex[9], so "%E9".
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// '+' is a space; a '%' that does not start two hex digits stays as it is.
std::string decode(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            // Both digits are known to exist here. "%2F" gives 2 * 16 + 15 = 47, a '/'. The result
            // is not decoded again, so "%252F" ends as "%2F".
            out.push_back(static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2])));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Splits before decoding, so an escaped %26 or %3D stays inside its name or value. "a=1&&b=x=y&c"
// gives (a, 1), (b, x=y) and (c, empty): empty pieces are dropped, the first '=' separates, and
// repeated names stay in order.
std::vector<std::pair<std::string, std::string>> parsePairs(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    // start may equal the size (empty body or trailing '&'), where substr still gives an empty
    // piece. The last piece sets start to size() + 1, which ends the loop.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string piece = body.substr(start, end - start);
        if (!piece.empty()) {
            size_t eq = piece.find('=');
            if (eq == std::string::npos)
                out.emplace_back(decode(piece), "");
            else
                out.emplace_back(decode(piece.substr(0, eq)), decode(piece.substr(eq + 1)));
        }
        start = end + 1;
    }
    return out;
}

std::string buildQuery(const HttpRequest::Params& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        // After one pair out holds at least its '=', so an empty first name still gets its '&'
        // before the second pair.
        if (!out.empty()) out.push_back('&');
        out += encode(name);
        out.push_back('=');
        out += encode(value);
    }
    return out;
}

// An early return leaves valid unset while parts already read, such as the scheme, stay filled in,
// so test valid before using the host.
Url parseUrl(const std::string& text) {
    Url u;
    for (const unsigned char c : text)
        if (c <= 0x20 || c == 0x7f) return u;
    // scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
    size_t i = 0;
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !alpha(text[0])) return u;
    while (i < text.size() &&
           (alpha(text[i]) || (text[i] >= '0' && text[i] <= '9') || text[i] == '+' || text[i] == '-' || text[i] == '.'))
        ++i;
    if (i >= text.size() || text[i] != ':') return u;
    u.scheme = text.substr(0, i);
    for (char& c : u.scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    ++i;
    const bool http = u.scheme == "http" || u.scheme == "https";
    if (!http) {
        // Other schemes: an authority only after "//"; nothing of theirs is ever navigated to.
        if (text.compare(i, 2, "//") != 0) {
            u.valid = true;
            return u;
        }
        i += 2;
    } else {
        while (i < text.size() && (text[i] == '/' || text[i] == '\\')) ++i;
    }
    size_t end = i;
    while (end < text.size() && text[end] != '/' && text[end] != '\\' && text[end] != '?' && text[end] != '#') ++end;
    std::string auth = text.substr(i, end - i);
    // The last '@' ends the userinfo: "a@b@c" gives userinfo "a@b" and host "c".
    if (const size_t at = auth.rfind('@'); at != std::string::npos) {
        u.userinfo = auth.substr(0, at);
        auth.erase(0, at + 1);
    }
    std::string hostPart = auth;
    if (!auth.empty() && auth[0] == '[') {
        const size_t close = auth.find(']');
        if (close == std::string::npos) return u;
        hostPart = auth.substr(0, close + 1);
        const std::string rest = auth.substr(close + 1);
        if (!rest.empty() && rest[0] != ':') return u;
        // From here auth holds just the port part with its colon: "[::1]:80" leaves hostPart
        // "[::1]" and auth ":80".
        auth = rest.empty() ? "" : rest;
        for (size_t k = 1; k + 1 < hostPart.size(); ++k) {
            const char c = hostPart[k];
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.'))
                return u;
        }
        if (hostPart.size() < 3) return u;
    } else {
        // Splits at the last colon, so "a:b:80" leaves "a:b" as host, which the character check
        // below refuses.
        const size_t colon = auth.rfind(':');
        hostPart = auth.substr(0, colon);
        auth = colon == std::string::npos ? "" : auth.substr(colon);
        for (const char c : hostPart)
            if (std::string_view("#%/:<>?@[\\]^|").find(c) != std::string_view::npos) return u;
    }
    if (!auth.empty()) {  // ":" and the port
        const std::string port = auth.substr(1);
        // At most five digits keeps n at 99999 or less, so the sum cannot overflow before the
        // range check.
        if (port.size() > 5) return u;
        int n = 0;
        for (const char c : port) {
            if (c < '0' || c > '9') return u;
            n = n * 10 + (c - '0');
        }
        if (n > 65535) return u;
        if (!port.empty()) u.port = n;
    }
    if (http && hostPart.empty()) return u;
    u.host = hostPart;
    for (char& c : u.host)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    u.valid = true;
    return u;
}

// Reads the scheme without testing valid, so an https text that fails later in parsing still gets
// the narrower list.
const char* redirectProtocols(const std::string& url) {
    return parseUrl(url).scheme == "https" ? "https" : "http,https";
}

}  // namespace rt::http
