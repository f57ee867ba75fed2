#pragma once

// Comparing texts across encodings and line ends; no process is run.

#include <string>
#include <vector>

// Whether GBK bytes `gbk` and UTF-8 bytes `utf8` are the same text, checked through iconv.
bool same_text(const char* gbk, const char* utf8);
// `text` with each line feed turned into CR LF, as a terminal or a text-mode stream writes it.
std::string with_crlf(const std::string& text);
// The lines of `text` without their line ends; a last line with no line end is a line too.
std::vector<std::string> lines_of(const std::string& text);
// ASCII `text` as an editor saves it in UTF-16: the byte-order mark, then each character in two
// bytes, the low one first when `low_first`.
std::string as_utf16(const std::string& text, bool low_first = true);
