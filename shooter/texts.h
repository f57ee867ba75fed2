/*
 * Declares three constant texts that including files share, defined once elsewhere.
 */
#pragma once

#include "consoletext.h"

extern const console_text score_label;
extern const console_text keys_help;
extern const console_text fire_help;
