/*
 * Test helpers that share no state: one checks GBK bytes against UTF-8 by converting them with
 * iconv, the others rewrite line ends, split text into lines and widen ASCII to UTF-16.
 */
#include "text.h"

#include <iconv.h>

bool same_text(const char* gbk, const char* utf8) {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string in = gbk;
    // A GBK character takes at least one byte and a UTF-8 one at most four, so the output cannot
    // run out of room.
    std::string out(in.size() * 4 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t src_left = in.size(), dst_left = out.size();
    std::size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1) || src_left != 0)
        return false;
    out.resize(out.size() - dst_left);
    return out == utf8;
}

std::string with_crlf(const std::string& text) {
    std::string crlf;
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    return crlf;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(from, end - from));
        // Steps over the line feed: "a\n" gives just "a", "a\n\n" gives "a" and an empty line, and
        // empty text gives none.
        from = end + 1;
    }
    return lines;
}

std::string as_utf16(const std::string& text, bool low_first) {
    std::string bytes = low_first ? "\xff\xfe" : "\xfe\xff";
    for (char c : text) {
        bytes += low_first ? c : '\0';
        bytes += low_first ? '\0' : c;
    }
    return bytes;
}
