#include "engine/platform/debug_flag.h"

namespace eng {
namespace {
bool g_debug = false;
}
bool DebugEnabled() {
    return g_debug;
}
void SetDebugEnabled(bool on) {
    g_debug = on;
}
}  // namespace eng
