// The program: finds the data folder, starts SDL, and runs the game on the
// SDL host.
#include "net/transport/enet_join.h"
#include "net/transport/enet_migrate.h"
#include "net/transport/enet_link.h"
#include "net/transport/lan_discovery.h"
#include "platform/app/win_main.h"
#include "platform/host/sdl_host.h"
#include "platform/sprites/sprite_store.h"

#include <SDL.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The folder holding the game's data: VALDREMARK_DATA when set and not
// empty, else the folder of the program itself. Empty when neither is known.
std::string data_folder() {
    if (const char* env = std::getenv("VALDREMARK_DATA"); env != nullptr && env[0] != '\0') {
        return env;
    }
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return {};
    std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

// The sprite store's image pool and picture area: tens of megabytes filled
// at start-up. Zeroed memory as the store expects, on huge pages where the
// system gives them, which spares thousands of page faults while loading.
void* allocate_store_memory(size_t bytes) {
    void* p = std::calloc(bytes, 1);
    constexpr uintptr_t HUGE_PAGE = uintptr_t{2} << 20;
    if (p != nullptr && bytes >= 2 * HUGE_PAGE) {
        const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
        const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(HUGE_PAGE - 1);
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);  // a hint only
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    // Networked games go over ENet.
    vk::install_enet_link_maker();
    vk::install_enet_join_maker();
    vk::install_enet_migration_maker();
    vk::install_lan_discovery_maker();
    const std::string folder = data_folder();
    if (folder.empty()) {
        std::fprintf(stderr,
                     "valdremark: cannot find the program's folder; "
                     "set VALDREMARK_DATA to the folder holding the game's data\n");
        return 1;
    }
    // Every file the game opens is named relative to the data folder.
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "valdremark: cannot enter the data folder \"%s\": %s\n", folder.c_str(),
                     std::strerror(errno));
        return 1;
    }

    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");               // the game paces its own presents
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // the close button sends one close
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");   // a click that activates also counts
    SDL_SetHint(SDL_HINT_APP_NAME, "Valdremark");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "valdremark: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }

    // The store was made before the program started; nothing is in it yet.
    vk::set_sprite_store_allocator(allocate_store_memory);
    vk::g_sprite_store.init_sprite_store(vk::SPRITE_POOL_BYTES, vk::PICTURE_AREA_BYTES);

    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command_line += ' ';
        command_line += argv[i];
    }

    int result = 0;
    {
        vk::SdlHost host;
        vk::set_host(&host);
        result = vk::win_main(command_line.c_str());
        vk::set_host(nullptr);
    }
    SDL_Quit();
    return result;
}
