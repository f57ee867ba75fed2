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

// GB18030 and GB2312 hold the programs' Chinese texts too, in the same bytes as GBK.
bool is_gbk(const std::string& codeset) {
    return strcasecmp(codeset.c_str(), "GBK") == 0 || strcasecmp(codeset.c_str(), "GB18030") == 0 ||
           strcasecmp(codeset.c_str(), "GB2312") == 0;
}

// A locale named but not installed (LANG=en_GB.UTF-8 never generated, as is common over ssh and in
// containers) cannot be set, yet the terminal is still the one its name describes. The name is
// the one the system would have used: the first of LC_ALL, LC_CTYPE and LANG set and not empty.
std::string named_codeset() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* name = std::getenv(variable);
        if (name == nullptr || *name == '\0')
            continue;
        const char* dot = std::strchr(name, '.');
        if (dot == nullptr)
            return "";
        std::string codeset(dot + 1);
        return codeset.substr(0, codeset.find('@'));
    }
    return "";
}

std::string locale_codeset() {
    // Query the user's character type without leaving it in force: the programs format
    // numbers and read input in the "C" locale.
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    std::string saved = old != nullptr ? old : "C";
    std::string codeset;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        const char* set = nl_langinfo(CODESET);
        codeset = set != nullptr ? set : "";
    } else {
        codeset = named_codeset();
    }
    // Should the old one not come back, the "C" locale, which is always there, is what the
    // programs need.
    if (std::setlocale(LC_CTYPE, saved.c_str()) == nullptr)
        (void)std::setlocale(LC_CTYPE, "C");
    return codeset;
}

// What standard output shows, looked up once: the codeset of a terminal's locale, or none.
enum shown_codeset { other_codeset, utf8_codeset, gbk_codeset };

shown_codeset output_codeset() {
    static const shown_codeset answer = [] {
        if (isatty(STDOUT_FILENO) != 1)
            return other_codeset;
        const std::string codeset = locale_codeset();
        return is_utf8(codeset) ? utf8_codeset : is_gbk(codeset) ? gbk_codeset : other_codeset;
    }();
    return answer;
}

} // namespace

bool utf8_console() {
    return output_codeset() == utf8_codeset;
}

bool console_shows_chinese() {
    return output_codeset() != other_codeset;
}
