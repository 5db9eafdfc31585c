// The program's resource table, set once before any window exists.
#include <atomic>

#include "mfc/ResourceData.h"

namespace tovisk::mfc {

namespace {

std::atomic<const ResourceModule*> g_module{nullptr};

}  // namespace

void SetResourceModule(const ResourceModule* module) {
    g_module = module;
}

const ResourceModule* GetResourceModule() {
    return g_module.load();
}

}  // namespace tovisk::mfc
