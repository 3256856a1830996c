// vk-headless: runs the simulation with no display and prints each lord's
// goods, people and the checksum of the synchronised state.
//
//   vk-headless [--map FILE] [--side 1|2] [--level 0-3] [--ticks N] [--lords N] [--seed S] [--every N]
//               [--detail] [--works] [--audit] [--houses] [--allied] [--chain] [--networked] [--save FILE]
//
// --detail ends the report with a line per building and per person.
// --map starts a map's scenario (a file named *.map) as the custom list's
// Start does, at --level (1 when not given) and on a siege on --side (1
// defends against the computer's attack, the default; 2 attacks with the
// map's troops), and ends the report with the scenario's line (the local
// lord's outcome, the date, each lord's troops); any other file is a saved
// game, loaded as the game loads it. --save writes the game as the game
// saves it, at the tick the run ends with (--ticks N after the start or the
// load).
//
// Without --map it builds a flat world with a working town per lord (its
// larder feeds its forty places) and twelve arriving peasants each; a town
// that cannot be placed whole ends the run with exit status 1. --works adds
// the rest of an economy (the woodcutter, the weapon and armour workshops,
// the armoury, more farms and stores) and thirty peasants, and each lord
// recruits troops and buys food as a player would. --audit checks after every tick that no good is lost
// and no worker is stuck and no town's people or popularity collapse, and
// ends at the first fault with a line naming it (exit status 1). --houses
// watches every house's children tick by tick and ends the report with a
// line of how long the houses that lost a child took to have all their
// children again (the longest wait, how many waited more than a year of
// 9,600 ticks, and those still waiting at the end). In a peaceful town
// children stay at home, so every 30,000 ticks (150 rounds of the house
// families), while a year of the run remains, the first child of every
// full house goes home for good, as children do when enemies come.
// --allied puts every lord on one team: a lord counts every other team's
// troops and lords on the map as enemies about, and a lord with enemies
// about gets no mothers and children at all. --chain ends each report with a line per lord counting the steps of its bread
// chain (tiles sown, tended, harvested, sheaves, wheat stored and fetched,
// grindings, flour stored and fetched, bakes, bread stored). --networked
// runs the towns as a networked game of their lords (lord 1 the host).
#include "buildings/building_types.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/ai_states.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "platform/app/headless_audit.h"
#include "platform/app/headless_run.h"
#include "platform/app/headless_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// --houses: per building slot, the house it held (its serial), the children
// it had at the last tick and the tick it lost one while waiting for it to
// be full again (-1: not waiting).
struct HouseWatch {
    int32_t serial = 0;
    int32_t present = 0;
    long lost_at = -1;
};

struct HouseWaits {
    HouseWatch watch[vk::STRUCTURE_SLOTS];
    long houses = 0, lost = 0, refilled = 0, longest = 0, total = 0, over_a_year = 0;
};

constexpr long YEAR_TICKS = 9600;
constexpr long CHILD_LEAVES_EVERY = 30000;

// The first child of every house that has all its children leaves.
void send_children_home() {
    for (int32_t k = 1; k < vk::STRUCTURE_SLOTS; ++k) {
        const vk::Structure& s = vk::g_structure_table.slots[k];
        if (s.state == vk::STRUCTURE_FREE || s.state == vk::STRUCTURE_REMOVING) continue;
        if (s.type != vk::BUILDING_HOUSE && s.type != vk::BUILDING_HOUSE_2) continue;
        if (s.workers_present <= 0 || s.workers_present != s.children_wanted) continue;
        vk::Chimp* c = vk::g_chimp_manager.at(s.worker_slots[0]);
        if (c == nullptr || c->status == vk::CHIMP_FREE || c->type != vk::PERSON_CHILD ||
            c->serial != s.worker_serials[0] || c->ai_status == vk::AI_FADE_OUT)
            continue;
        c->ai_status = vk::AI_FADE_OUT;
        c->state_ticks = 0;
    }
}

void watch_houses(HouseWaits& w, long tick) {
    for (int32_t k = 1; k < vk::STRUCTURE_SLOTS; ++k) {
        const vk::Structure& s = vk::g_structure_table.slots[k];
        HouseWatch& h = w.watch[k];
        const bool house = s.state != vk::STRUCTURE_FREE && s.state != vk::STRUCTURE_REMOVING &&
                           (s.type == vk::BUILDING_HOUSE || s.type == vk::BUILDING_HOUSE_2);
        if (!house) {
            h = HouseWatch{};
            continue;
        }
        if (h.serial != s.serial) {
            h = HouseWatch{s.serial, s.workers_present, -1};
            ++w.houses;
            continue;
        }
        if (s.workers_present < h.present) {
            ++w.lost;
            if (h.lost_at < 0) h.lost_at = tick;
        }
        h.present = s.workers_present;
        if (h.lost_at >= 0 && s.workers_present >= s.children_wanted) {
            const long wait = tick - h.lost_at;
            ++w.refilled;
            w.total += wait;
            if (wait > w.longest) w.longest = wait;
            if (wait > YEAR_TICKS) ++w.over_a_year;
            h.lost_at = -1;
        }
    }
}

void print_house_waits(const HouseWaits& w, long tick) {
    long waiting = 0, waiting_longest = 0;
    for (const HouseWatch& h : w.watch) {
        if (h.serial == 0 || h.lost_at < 0) continue;
        ++waiting;
        if (tick - h.lost_at > waiting_longest) waiting_longest = tick - h.lost_at;
    }
    std::printf(
        "houses: %ld houses, %ld children lost, %ld refills, longest wait %ld ticks, mean %ld, %ld over a year "
        "(%ld ticks); still waiting %ld, the longest for %ld ticks\n",
        w.houses, w.lost, w.refilled, w.longest, w.refilled > 0 ? w.total / w.refilled : 0, w.over_a_year, YEAR_TICKS,
        waiting, waiting_longest);
}

}  // namespace

int main(int argc, char** argv) {
    const char* map = nullptr;
    const char* save = nullptr;
    long ticks = 2000, lords = 1, every = 0, seed = 1, side = 1, level = 1;
    bool detail = false, works = false, audit = false, houses = false, allied = false, chain = false, networked = false;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--map") == 0 && more) map = argv[++i];
        else if (std::strcmp(argv[i], "--ticks") == 0 && more) ticks = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--lords") == 0 && more) lords = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--every") == 0 && more) every = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--seed") == 0 && more) seed = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--save") == 0 && more) save = argv[++i];
        else if (std::strcmp(argv[i], "--side") == 0 && more) side = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--level") == 0 && more) level = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--detail") == 0) detail = true;
        else if (std::strcmp(argv[i], "--works") == 0) works = true;
        else if (std::strcmp(argv[i], "--audit") == 0) audit = true;
        else if (std::strcmp(argv[i], "--houses") == 0) houses = true;
        else if (std::strcmp(argv[i], "--allied") == 0) allied = true;
        else if (std::strcmp(argv[i], "--chain") == 0) chain = true;
        else if (std::strcmp(argv[i], "--networked") == 0) networked = true;
        else {
            std::fprintf(stderr,
                         "usage: %s [--map FILE] [--side 1|2] [--level 0-3] [--ticks N] [--lords 1-8] [--seed S] "
                         "[--every N] [--detail] [--works] [--audit] [--houses] [--allied] [--chain] [--networked] "
                         "[--save FILE]\n",
                         argv[0]);
            return 2;
        }
    }
    if (ticks < 0 || ticks > 10000000 || lords < 1 || lords > 8 || every < 0 || side < 1 || side > 2 || level < 0 ||
        level > 3) {
        std::fprintf(stderr, "%s: a value is out of range\n", argv[0]);
        return 2;
    }
    vk::headless_new_world(static_cast<uint32_t>(seed));
    if (networked) vk::headless_set_networked(static_cast<int32_t>(lords));
    const bool started = map != nullptr && vk::headless_is_map_file(map);
    if (started) {
        if (vk::headless_start_map(map, static_cast<int32_t>(side), static_cast<int32_t>(level)) == 0) return 1;
    } else if (map != nullptr) {
        if (vk::headless_load_map(map) == 0) return 1;
    } else if (vk::headless_place_towns(static_cast<int32_t>(lords), works, stderr) == 0) {
        return 1;
    }
    if (allied)
        for (int32_t k = 1; k <= 8; ++k) vk::g_lords_state.game.teams[k] = 1;
    // The longest cycle of a worker's job (the brewer's, see the audit's test).
    constexpr int32_t longest_cycle = 4000;
    if (audit) vk::headless_audit_begin();
    char fault[4096] = {};
    static HouseWaits waits;
    for (long done = 1; done <= ticks; ++done) {
        vk::headless_run_ticks(1);
        if (houses) {
            if (done % CHILD_LEAVES_EVERY == 0 && done + YEAR_TICKS <= ticks) send_children_home();
            watch_houses(waits, done);
        }
        if (works && map == nullptr)
            for (int32_t k = 1; k <= lords; ++k) {
                if (done % 4000 == 0) vk::headless_recruit(k);
                if (done % 200 == 0) vk::headless_buy_food(k, 60, 40);
            }
        if (audit && vk::headless_audit_tick(longest_cycle, fault, sizeof fault) != 0) {
            std::printf("audit: %s\n", fault);
            return 1;
        }
        if (every > 0 && done % every == 0 && done < ticks) {
            vk::headless_print_report(stdout);
            if (chain) vk::headless_print_bread_chain(stdout);
            if (started) vk::headless_print_scenario(stdout);
        }
    }
    vk::headless_print_report(stdout);
    if (chain) vk::headless_print_bread_chain(stdout);
    if (started) vk::headless_print_scenario(stdout);
    if (audit) std::printf("audit: %ld ticks, no good lost, no worker stuck\n", ticks);
    if (houses) print_house_waits(waits, ticks);
    if (detail) vk::headless_print_detail(stdout);
    if (save != nullptr && vk::headless_save_game(save) == 0) return 1;
    return 0;
}
