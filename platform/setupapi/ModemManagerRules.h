// The udev rules that keep ModemManager off every stick discovery takes, made from the same facts
// as discovery, so that the file in dist/udev cannot fall behind it.
#pragma once

#include <string>

namespace tovisk::setupapi {

// The text of 70-tovisk-modems.rules.
std::string ModemManagerRules();

}  // namespace tovisk::setupapi
