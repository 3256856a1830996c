// vk-headless: runs the simulation with no display and prints each lord's
// goods, people and the checksum of the synchronised state.
//
//   vk-headless [--map FILE] [--ticks N] [--lords N] [--seed S] [--every N] [--detail] [--save FILE]
//
// --detail ends the report with a line per building and per person.
// --map loads a map or saved game as the game loads it; --save writes the
// game as the game saves it, at the tick the run ends with (--ticks N after
// the start or the load).
//
// Without --map it builds a flat world with a working town per lord and
// twelve arriving peasants each.
#include "platform/app/headless_run.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* map = nullptr;
    const char* save = nullptr;
    long ticks = 2000, lords = 1, every = 0, seed = 1;
    bool detail = false;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--map") == 0 && more) map = argv[++i];
        else if (std::strcmp(argv[i], "--ticks") == 0 && more) ticks = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--lords") == 0 && more) lords = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--every") == 0 && more) every = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--seed") == 0 && more) seed = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--save") == 0 && more) save = argv[++i];
        else if (std::strcmp(argv[i], "--detail") == 0) detail = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--map FILE] [--ticks N] [--lords 1-8] [--seed S] [--every N] [--detail] "
                         "[--save FILE]\n",
                         argv[0]);
            return 2;
        }
    }
    if (ticks < 0 || ticks > 10000000 || lords < 1 || lords > 8 || every < 0) {
        std::fprintf(stderr, "%s: a value is out of range\n", argv[0]);
        return 2;
    }
    vk::headless_new_world(static_cast<uint32_t>(seed));
    if (map != nullptr) {
        if (vk::headless_load_map(map) == 0) return 1;
    } else {
        for (int32_t k = 1; k <= lords; ++k) {
            const int32_t cx = 110 + ((k - 1) % 4) * 60, cy = 170 + ((k - 1) / 4) * 70;
            if (vk::headless_place_town(k, cx, cy, nullptr) == 0)
                std::fprintf(stderr, "lord %d: some buildings of the town could not be placed\n", k);
            vk::headless_add_peasants(k, 12);
        }
    }
    for (long done = 0; done < ticks;) {
        const long step = every > 0 ? (every < ticks - done ? every : ticks - done) : ticks - done;
        vk::headless_run_ticks(static_cast<int32_t>(step));
        done += step;
        if (every > 0 && done < ticks) vk::headless_print_report(stdout);
    }
    vk::headless_print_report(stdout);
    if (detail) vk::headless_print_detail(stdout);
    if (save != nullptr && vk::headless_save_game(save) == 0) return 1;
    return 0;
}
