// vk-hostile-peer: a machine that tries to lock a host's lobby with bare
// connections of the game's transport, to show that it cannot.
//
//   vk-hostile-peer --port P [--silent N] [--hello M] [--hold S]
//
// It opens N connections that never say hello and M that say it (as this
// build of the game) and nothing more, and holds them for S seconds
// (default 10), servicing every one. It prints
//   "welcomed K" when hello connection K is given an id,
//   "cut silent|hello K MS" when the host cuts connection K, MS ms after it connected,
//   "never silent|hello K" when connection K could not be made,
//   "done silent=N hello=M cut=C held=H" at the end (H still connected).
#include "net/net_session.h"
#include "net/transport/bare_link.h"
#include "net/transport/enet_link.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace vk;

uint32_t now_ms() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

struct Connection {
    BareLink* link = nullptr;
    bool hello = false;
    bool said = false;
    bool told_welcome = false;
    bool told_cut = false;
    uint32_t connected_ms = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int32_t port = 0, silent = 0, hello = 0, hold_s = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--port") == 0) port = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--silent") == 0) silent = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--hello") == 0) hello = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--hold") == 0) hold_s = std::atoi(argv[i + 1]);
        else port = -1;
    }
    if (port <= 0 || silent < 0 || hello < 0 || silent + hello > 64 || hold_s < 1) {
        std::fprintf(stderr, "usage: %s --port P [--silent N] [--hello M] [--hold S]\n", argv[0]);
        return 2;
    }
    LinkIdentity identity;
    identity.game_version = GAME_VERSION;
    identity.build_id = net_build_id();
    std::snprintf(identity.name, sizeof identity.name, "Intruder");

    std::vector<Connection> all(static_cast<size_t>(silent + hello));
    for (size_t k = 0; k < all.size(); ++k) {
        all[k].hello = static_cast<int32_t>(k) >= silent;
        all[k].link = bare_link_open("127.0.0.1", port);
    }
    const uint32_t start = now_ms();
    int32_t cut = 0;
    while (now_ms() - start < static_cast<uint32_t>(hold_s) * 1000u) {
        for (size_t k = 0; k < all.size(); ++k) {
            Connection& c = all[k];
            const BareLinkState state = bare_link_service(c.link);
            if (state == BareLinkState::Connected && c.connected_ms == 0) c.connected_ms = now_ms();
            if (state == BareLinkState::Connected && c.hello && !c.said) c.said = bare_link_say_hello(c.link, identity);
            while (bare_link_take_frame(c.link, nullptr, 0) >= 0) {}
            if (!c.told_welcome && bare_link_welcomed_id(c.link) != 0) {
                c.told_welcome = true;
                std::printf("welcomed %d\n", static_cast<int>(k));
            }
            if (state == BareLinkState::Cut && !c.told_cut) {
                c.told_cut = true;
                ++cut;
                if (c.connected_ms == 0)
                    std::printf("never %s %d\n", c.hello ? "hello" : "silent", static_cast<int>(k));
                else
                    std::printf("cut %s %d %u\n", c.hello ? "hello" : "silent", static_cast<int>(k),
                                now_ms() - c.connected_ms);
            }
        }
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    int32_t held = 0;
    for (Connection& c : all) {
        if (bare_link_state(c.link) == BareLinkState::Connected) ++held;
        bare_link_free(c.link);
    }
    std::printf("done silent=%d hello=%d cut=%d held=%d\n", silent, hello, cut, held);
    return 0;
}
