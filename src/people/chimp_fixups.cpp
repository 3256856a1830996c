// The persons' fix-ups after loading: the per-type values are refreshed from
// the tables on every load, and records of older file versions are brought
// up to date step by step.
#include "buildings/structures.h"
#include "people/chimps.h"
#include "platform/sprites/sprite_store.h"

namespace vk {

namespace {

void refresh_step_delay(Chimp& c, const ChimpTypeInfo& info) { c.base_step_delay = info.step_delay; }

}  // namespace

void ChimpManager::upgrade_chimps_after_load(int32_t loaded_version, int32_t current_version) {
    // Always: the values that come from the per-type tables, for every
    // person in the table, also those placed on a map and not yet moved
    // (a map's start army): their drawing anchor, and the pick box and
    // health bar it places, are those of the loaded sprite collection.
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        Chimp& c = slots[s];
        const ChimpTypeInfo* info = chimp_type_info(c.type);
        if (c.status == CHIMP_FREE || info == nullptr) continue;
        if (c.type != PERSON_CHILD) c.sprite_set = info->sprite_set;  // the child's set tells boy or girl
        c.can_climb_ladders = info->can_climb_ladders;
        c.moat_worker = info->moat_worker;
        if (c.sprite_set > 0 && c.sprite_set < GM1_COLLECTION_RECORDS) {
            const Gm1Header& h = g_sprite_store.collections[c.sprite_set];
            c.anchor_x = static_cast<int16_t>(h.anchor_x);
            c.anchor_y = static_cast<int16_t>(h.anchor_y);
        }
        c.pick_box_x = static_cast<int16_t>(c.anchor_x - c.pick_box_w / 2);
        c.pick_box_y = static_cast<int16_t>(c.anchor_y - c.pick_box_h + 3);
        c.size_class = info->size_class;
        refresh_step_delay(c, *info);
        c.fights = info->fights;
        if (c.fight_cooldown > 1) c.fight_cooldown = 0;
        if (c.hps >= c.max_hps) {
            c.hps = c.max_hps = info->hit_points;
            c.health_percent = 100;
            c.health_tenths = 10;
        }
    }
    // The hunted person's serial lies in bytes that a file of another writer
    // leaves at zero: it is taken again from the person now in that slot.
    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        Chimp& c = slots[s];
        if (c.status == CHIMP_FREE || c.hunt_target == 0 || c.hunt_target_serial != 0) continue;
        const Chimp* t = at(c.hunt_target);
        if (t != nullptr && t->status != CHIMP_FREE) c.hunt_target_serial = t->serial;
    }
    if (loaded_version == current_version) return;

    for (int32_t s = 1; s < CHIMP_SLOTS; ++s) {
        Chimp& c = slots[s];
        const ChimpTypeInfo* info = chimp_type_info(c.type);
        if (c.status != CHIMP_ACTIVE || info == nullptr) continue;
        if (loaded_version == 100 && c.building != 0) {
            if (Structure* b = g_structure_table.used(c.building)) {
                b->recorded_person = static_cast<int16_t>(s);
                b->recorded_serial = c.serial;
            }
        }
        if (loaded_version < 113) c.crew_building = c.building;
        if (loaded_version < 114) c.param = 0;
        if (loaded_version < 117) refresh_step_delay(c, *info);
        if (loaded_version < 122) {
            c.target_x = c.order_target;
            c.target_y = static_cast<int16_t>(c.order_serial & 0xffff);
        }
        if (loaded_version < 130 && c.type == PERSON_COW) c.crew = 0;
        if (loaded_version < 149) c.fire_patience = 0;
        if (loaded_version < 154 && (c.type == PERSON_CATAPULT || c.type == PERSON_TREBUCHET)) c.ammunition = 20;
    }
    if (loaded_version < 155)
        for (int32_t s = 1; s < CHIMP_SLOTS; ++s)
            if (slots[s].status != CHIMP_FREE) slots[s].disbanded = 0;
}

void upgrade_chimps_after_load(int32_t loaded_version, int32_t current_version) {
    g_chimp_manager.upgrade_chimps_after_load(loaded_version, current_version);
}

}  // namespace vk
