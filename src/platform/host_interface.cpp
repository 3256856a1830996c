/*
 * Holds the one host pointer, null until set and not owned.
 */
#include "platform/host_interface.h"

namespace vk {

namespace {
Host* g_host = nullptr;
}

Host* host() { return g_host; }
void set_host(Host* h) { g_host = h; }

}  // namespace vk
