// Number formatting in the forms that stick firmware writes.
#pragma once

#include <string>

namespace modemsim {

// Upper-case hexadecimal, zero-padded to `width` digits (0: no padding), as in ^DSFLOWRPT and ^SYSCFG.
std::string Hex(unsigned long long value, int width = 0);

}  // namespace modemsim
