#include "addrlimit.h"

#include <sys/resource.h>

void cap_address_space() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return;
    // RLIM_INFINITY is the largest value, so this also keeps any lower soft or hard limit.
    if (limit.rlim_cur <= address_space_cap)
        return;
    limit.rlim_cur = static_cast<rlim_t>(address_space_cap);
    setrlimit(RLIMIT_AS, &limit);
}
