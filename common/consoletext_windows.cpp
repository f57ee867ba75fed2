#include "consoletext.h"

// The console of the target shows code page 936, so the GBK bytes are right everywhere.
bool utf8_console() {
    return false;
}
