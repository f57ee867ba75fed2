#include "addrlimit.h"

// A 32-bit Windows process runs out of its own 2 GiB of address space, and the system does not
// hand out memory it cannot back: nothing to lower.
void cap_address_space() {}
