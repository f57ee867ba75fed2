#include "numread.h"

#include "program.h"
#include "writecheck.h"

int reading_ended(read_status status, const std::string& word) {
    if (status != read_bad)
        return output_status();
    report_error("not a number: " + word);
    return 1;
}
