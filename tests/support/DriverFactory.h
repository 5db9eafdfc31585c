// The three maker drivers, built by name, for tests that run the same steps on each.
#pragma once

#include <memory>
#include <string>

#include "modem/HuaweiCDMAModem.h"
#include "modem/HuaweiModem.h"
#include "modem/ZTEModem.h"
#include "support/LineTestSupport.h"

// Closes the driver before deleting it, as its owner must, also when a test ends early.
struct CloseAndDelete {
    void operator()(CModem* modem) const {
        modem->Close();
        delete modem;
    }
};
using DriverPtr = std::unique_ptr<CModem, CloseAndDelete>;

inline DriverPtr MakeDriver(Driver driver, std::wstring port) {
    switch (driver) {
        case Driver::HuaweiCdma:
            return DriverPtr(new CHuaweiCDMAModem(std::move(port)));
        case Driver::Zte:
            return DriverPtr(new CZTEModem(std::move(port)));
        case Driver::Huawei:
            break;
    }
    return DriverPtr(new CHuaweiModem(std::move(port)));
}

inline const char* DriverName(Driver driver) {
    switch (driver) {
        case Driver::HuaweiCdma:
            return "HuaweiCdma";
        case Driver::Zte:
            return "Zte";
        case Driver::Huawei:
            break;
    }
    return "Huawei";
}
