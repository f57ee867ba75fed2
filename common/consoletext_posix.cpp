#include "consoletext.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <unistd.h>

namespace {

bool locale_is_utf8() {
    // Query the user's character type without leaving it in force: the programs format
    // numbers and read input in the "C" locale.
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = old != nullptr ? old : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char* codeset = nl_langinfo(CODESET);
        utf8 = codeset != nullptr &&
               (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    }
    // Should the old one not come back, the "C" locale, which is always there, is what the
    // programs need.
    if (std::setlocale(LC_CTYPE, saved.c_str()) == nullptr)
        (void)std::setlocale(LC_CTYPE, "C");
    return utf8;
}

} // namespace

bool utf8_console() {
    static const bool answer = isatty(STDOUT_FILENO) == 1 && locale_is_utf8();
    return answer;
}

// A terminal takes bytes, in the form console_bytes picks.
bool console_takes_characters() {
    return false;
}

bool write_gbk_to_console(const char* /*gbk*/, std::size_t /*size*/) {
    return false;
}
