/*
 * Lets people and farms pick, fell and harvest plants, and makes crows settle in trees and fly up
 * from them. Searches scan the live plants below the high-water mark and keep the nearest. Callers
 * then act through slot and serial, so a slot that has since gone to another plant is refused. A
 * tree goes from standing to felled by chops, and gives up its wood piece by piece until it is
 * doomed. The free functions at the end forward to the global vegetation object.
 */
#include "world/plant_services.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_system.h"
#include "world/editor_plants.h"
#include "world/tile_searcher.h"
#include "world/vegetation.h"
#include "people/missiles.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

namespace {

int32_t chebyshev(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// A live plant whose serial still matches, or nullptr.
const Plant* held(const Vegetation& v, int32_t slot, int32_t serial) {
    const Plant* p = v.plant(slot);
    return p != nullptr && p->serial == serial ? p : nullptr;
}

}  // namespace

int32_t Vegetation::woodcutter_find_tree(int32_t player, int32_t x, int32_t y) {
    const WorldMap& m = g_world_map;
    const int32_t start = tile_at(x, y);
    if (start < 0) return 0;
    const int32_t r0 = m.region_id[start];
    // A start without a region can reach nothing, so the scan is skipped.
    if (r0 <= 0) return 0;
    int32_t best = 0, best_distance = 10000;
    const int32_t end = std::min(high_water, PLANT_SLOTS);
    for (int32_t i = 1; i < end; ++i) {
        const Plant& p = plants[i];
        // Whether the tree still stands is not asked: a felled one with wood left also qualifies.
        if (p.status != PLANT_LIVE || p.stage >= 4 || !plant_has_wood(i, p.serial)) continue;
        const int32_t h = m.height[p.tile];
        bool reachable = false;
        // The woodcutter works from beside the tree, so one of the eight neighbours must be
        // reachable, not the tree's own tile. A neighbour up to 16 height units above or below
        // counts.
        for (int32_t d = 0; d < 8 && !reachable; ++d) {
            const int32_t n = neighbour_of(m, p.tile, p.tile_y, d);
            if (n < 0 || std::abs(m.height[n] - h) > 16) continue;
            reachable = g_tile_searcher.regions_connected(player, r0, m.region_id[n], 0) != 0;
        }
        if (!reachable) continue;
        const int32_t dist = chebyshev(p.tile_x, p.tile_y, x, y);
        // On equal distance the lower slot stays.
        if (dist < best_distance) best = i, best_distance = dist;
    }
    return best;
}

bool Vegetation::plant_still_standing(int32_t slot, int32_t serial) const {
    const Plant* p = held(*this, slot, serial);
    return p != nullptr && p->fell_state == 0;
}

bool Vegetation::plant_has_wood(int32_t slot, int32_t serial) const {
    const Plant* p = held(*this, slot, serial);
    return p != nullptr && p->wood_left > 0;
}

// The amount is added, so a chop is passed as a negative number: with 3 chops left, three calls of
// -1 fell the tree. Only the call that fells it returns 1.
int32_t Vegetation::plant_chop(int32_t slot, int32_t amount, int32_t serial) {
    if (held(*this, slot, serial) == nullptr) return 0;
    Plant& p = plants[slot];
    // A tree falls once; chops at one already down change nothing.
    if (p.fell_state != 0) return 0;
    p.chops_left = static_cast<int16_t>(p.chops_left + amount);
    if (p.chops_left >= 1) return 0;
    p.chops_left = 0;
    p.fell_state = 1;
    p.anim_step = 0;
    mark_plant_area(slot, 1);
    return 1;
}

void Vegetation::plant_take_wood(int32_t slot, int32_t serial) {
    if (held(*this, slot, serial) == nullptr) return;
    Plant& p = plants[slot];
    if (p.wood_left > 0) --p.wood_left;
    // Set on each call, even while wood remains.
    p.fell_state = 2;
    // A plant with 2 pieces survives the first call and is doomed by the second. The searches take
    // only live plants, so it is no longer offered.
    if (p.wood_left <= 0) p.status = PLANT_DOOMED;
}

void Vegetation::farm_crop_add(int32_t building, int32_t x, int32_t y) {
    const int32_t slot = plant_add(x, y, PLANT_TYPE_ORCHARD, 1, 0, 0, 0);
    // Slot 0 means no plant was added.
    if (slot == 0) return;
    Plant& p = plants[slot];
    const Structure* s = structure_at(building);
    p.farm = static_cast<int16_t>(building);
    // The serial ties the tree to this very building rather than to whatever later takes its slot;
    // 0 is stored when there is no such building.
    p.farm_serial = s != nullptr ? s->serial : 0;
    // The low five bits give a start from 0 to 31, so trees planted together do not ripen in step.
    // A random value of 100 gives 4.
    p.growth = p.random & 31;
    mark_new_plant_tile(slot);
}

int32_t Vegetation::farm_find_ripe_crop(int32_t x, int32_t y, int32_t side) {
    int32_t best = 0, best_distance = 1000;
    const int32_t end = std::min(high_water, PLANT_SLOTS);
    for (int32_t i = 1; i < end; ++i) {
        const Plant& p = plants[i];
        if (p.status != PLANT_LIVE || p.type != PLANT_TYPE_ORCHARD || p.stage != 3) continue;
        const int32_t d = chebyshev(p.tile_x, p.tile_y, x, y);
        if (d < best_distance) best = i, best_distance = d;
    }
    // Trees 30 or more tiles away are too far; 29 is accepted. The access point keeps its former
    // value when nothing is found.
    if (best == 0 || best_distance >= 30) return 0;
    const Plant& p = plants[best];
    ripe_access_x = p.tile_x;
    ripe_access_y = p.tile_y;
    // The access point lies two tiles from the tree on the chosen side: a tree at (50, 60) with
    // side 1 gives (50, 62).
    switch (side) {
        case 0: ripe_access_x -= 2; break;
        case 1: ripe_access_y += 2; break;
        case 2: ripe_access_x += 2; break;
        default: ripe_access_y -= 2; break;
    }
    return best;
}

void Vegetation::settle_birds_near(int32_t x, int32_t y) {
    const int32_t end = std::min(high_water, PLANT_SLOTS);
    for (int32_t i = 1; i < end; ++i) {
        Plant& p = plants[i];
        if (p.status != PLANT_LIVE || p.stage >= 4 || !plant_has_wood(i, p.serial)) continue;
        // Trees up to 3 tiles away get birds, diagonals included.
        if (chebyshev(p.tile_x, p.tile_y, x, y) < 4) p.has_birds = 1;
    }
}

void Vegetation::plants_around_person(int32_t person) {
    const Chimp* c = g_chimp_manager.at(person);
    if (c == nullptr) return;
    const WorldMap& m = g_world_map;
    const int32_t tile = tile_at(c->tile_x, c->tile_y);
    if (tile < 0) return;
    // Several flocks may rise in one call, but the sound plays once.
    bool sounded = false;
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t n = neighbour_of(m, tile, c->tile_y, d);
        if (n < 0) continue;
        const int32_t id = m.plant_id[n];
        // Rejects ids that are not plants and keeps the index inside the table.
        if (id <= 0 || id >= std::min(high_water, PLANT_SLOTS)) continue;
        Plant& p = plants[id];
        // A flock that has just flown must wait until birds_wait is back at 0.
        if (p.status != PLANT_LIVE || p.has_birds == 0 || p.birds_wait != 0) continue;

        // The flock heads for the nearest keep of another lord, or anywhere.
        const int32_t a = g_random_table.value_a;
        int32_t tx = 0, ty = 0, best = 10000;
        for (int32_t lord = 1; lord <= 8; ++lord) {
            if (lord == c->player) continue;
            const LordRecord* l = g_lords_state.lord(lord);
            if (l == nullptr || l->key_buildings[KEY_BUILDING_KEEP].slot == 0) continue;
            const KeyBuilding& k = l->key_buildings[KEY_BUILDING_KEEP];
            const int32_t dist = chebyshev(k.x, k.y, c->tile_x, c->tile_y);
            if (dist < best) best = dist, tx = k.x, ty = k.y;
        }
        if (best < 10000) {
            // Scatters the goal up to two tiles each way, using two parts of one random value:
            // 1283 gives 3 - 2 = 1 for x and, from 1283 >> 8 = 5, 0 - 2 = -2 for y.
            tx += a % 5 - 2;
            ty += (a >> 8) % 5 - 2;
        } else {
            // Without a keep to aim at, the goal lies within about 50 tiles of the person.
            tx = c->tile_x + a % 100 - 50;
            ty = c->tile_y + (a >> 8) % 100 - 50;
            g_random_table.next_random_a();
        }
        // Missile positions count eight units to a tile, hence the factors. The crows start 30
        // above the ground of the tree.
        spawn_missile(person, c->player, 0, 8 * p.tile_x, 8 * p.tile_y, m.height[p.tile] + 30, 8 * tx, 8 * ty, 250,
                      MISSILE_KIND_CROW, 0);
        // A wait of 200 to 299 keeps neighbouring trees from getting their birds back together.
        p.birds_wait = static_cast<int16_t>(g_random_table.value_a % 100 + 200);
        if (!sounded) {
            play_effect_at(p.tile_x, p.tile_y, SFX_CROWS);
            sounded = true;
        }
    }
}

int32_t woodcutter_find_tree(int32_t player, int32_t x, int32_t y) {
    return g_vegetation.woodcutter_find_tree(player, x, y);
}
bool plant_still_standing(int32_t slot, int32_t serial) { return g_vegetation.plant_still_standing(slot, serial); }
bool plant_has_wood(int32_t slot, int32_t serial) { return g_vegetation.plant_has_wood(slot, serial); }
int32_t plant_chop(int32_t slot, int32_t amount, int32_t serial) {
    return g_vegetation.plant_chop(slot, amount, serial);
}
void plant_take_wood(int32_t slot, int32_t serial) { g_vegetation.plant_take_wood(slot, serial); }
void farm_crop_add(int32_t building, int32_t x, int32_t y) { g_vegetation.farm_crop_add(building, x, y); }
int32_t farm_find_ripe_crop(int32_t x, int32_t y, int32_t side) { return g_vegetation.farm_find_ripe_crop(x, y, side); }
void settle_birds_near(int32_t x, int32_t y) { g_vegetation.settle_birds_near(x, y); }
void plants_around_person(int32_t person) { g_vegetation.plants_around_person(person); }

}  // namespace vk
