#include "consoletext.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

bool is_utf8(const std::string& codeset) {
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "utf8") == 0;
}

// A locale that is named but not installed (LANG=en_GB.UTF-8 where it was never generated, as is
// common over ssh and in containers) cannot be set, yet the terminal is still the one its name
// describes. The name is the one the system would have used: the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty. Its codeset stands between the dot and any "@modifier".
bool name_says_utf8() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name == nullptr || *name == '\0')
            continue;
        const char* dot = std::strchr(name, '.');
        if (dot == nullptr)
            return false;
        std::string codeset(dot + 1);
        return is_utf8(codeset.substr(0, codeset.find('@')));
    }
    return false;
}

bool locale_is_utf8() {
    // Query the user's character type without leaving it in force: the programs format
    // numbers and read input in the "C" locale.
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = old != nullptr ? old : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char* codeset = nl_langinfo(CODESET);
        utf8 = codeset != nullptr && is_utf8(codeset);
    } else {
        utf8 = name_says_utf8();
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
