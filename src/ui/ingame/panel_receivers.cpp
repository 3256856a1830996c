#include "ui/ingame/panel_receivers.h"

#include "buildings/gates.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "platform/sound/sound_system.h"

namespace vk {

void set_lord_tax_level(int32_t lord, int32_t level) {
    if (LordRecord* r = g_lords_state.lord(lord)) r->tax_level = level;
}

void set_lord_ration_level(int32_t lord, int32_t level) {
    if (LordRecord* r = g_lords_state.lord(lord)) r->ration_level = level;
}

void apply_building_choice(int32_t, int32_t structure, int32_t product, int32_t serial) {
    Structure* s = structure_at(structure);
    if (s == nullptr || s->serial != serial) return;
    s->chosen_product = static_cast<int16_t>(product);
}

void apply_recruit(int32_t lord, int32_t type) {
    ChimpManager& m = g_chimp_manager;
    if (type == PERSON_TUNNELER || type == PERSON_LADDERMAN || type == PERSON_ENGINEER)
        m.recruit_special_unit(type, 0, lord, 0);
    else
        m.recruit_troop(type, 0, lord, 0);
}

void apply_buy_engine_ammunition(int32_t lord, int32_t chimp) {
    LordRecord* r = g_lords_state.lord(lord);
    Chimp* c = chimp_at(chimp);
    if (r == nullptr || c == nullptr || r->goods[GOOD_STONE] <= 9) return;
    g_structure_table.take_goods_from_stores(lord, GOOD_STONE, 10, TAKE_COMMIT);
    c->ammunition = static_cast<int16_t>(c->ammunition + 20);
}

void apply_toggle_lord_flag(int32_t) {}
// The drawbridge buttons: 10 raises the bridge and shuts its gate with the
// gate control off, 11 lowers it and opens the gate, the control waiting.
void apply_drawbridge_setting(int32_t lord, int32_t structure, int32_t setting, int32_t serial) {
    Structure* s = g_structure_table.used(structure);
    if (s == nullptr || s->serial != serial || s->owner != lord || s->type != BUILDING_DRAWBRIDGE) return;
    if (setting != GATE_COMMAND_CLOSE && setting != GATE_COMMAND_OPEN) return;
    s->bridge_command = static_cast<uint8_t>(setting);
    set_drawbridge_of_gate(structure, setting == GATE_COMMAND_OPEN ? BRIDGE_OPEN : BRIDGE_CLOSE, BRIDGE_WITH_TIMER);
}
// The gate buttons: 10 closes the gate and raises its drawbridges, and the
// automatic control stays off until something sets its timer again; 11
// opens the gate and lowers the drawbridges, and the control waits 600 ticks.
void apply_gate_open_close(int32_t lord, int32_t structure, int32_t state, int32_t serial) {
    Structure* s = g_structure_table.used(structure);
    if (s == nullptr || s->serial != serial || s->owner != lord || !is_gate_type(s->type)) return;
    if (state != GATE_COMMAND_CLOSE && state != GATE_COMMAND_OPEN) return;
    s->gate_command = static_cast<uint8_t>(state);
    s->auto_closed = 0;
    if (state == GATE_COMMAND_CLOSE) {
        s->gate_timer = -1;
        set_drawbridge_of_gate(structure, BRIDGE_CLOSE, BRIDGE_NO_TIMER);
    } else {
        s->gate_timer = GATE_MANUAL_OPEN_TICKS;
        set_drawbridge_of_gate(structure, BRIDGE_OPEN, BRIDGE_NO_TIMER);
    }
}
void apply_market_trade(int32_t, int32_t, int32_t) {}
void apply_toggle_building_type(int32_t, int32_t) {}
// The dog cage opens: the cage goes and four dogs of no lord run out.
void apply_release_dogs(int32_t lord, int32_t structure, int32_t serial) {
    Structure* s = g_structure_table.used(structure);
    if (s == nullptr || s->serial != serial || s->owner != lord || s->type != BUILDING_DOG_CAGE) return;
    const int32_t x = s->tile_x, y = s->tile_y, height = s->base_height;
    s->ale_held = 1;  // released
    g_structure_table.delete_structure(structure);
    for (int32_t k = 0; k < 4; ++k) g_chimp_manager.spawn_chimp(0, 0, x * 8, y * 8, height, PERSON_CAGE_DOG);
    play_effect_at(x, y, SFX_DOG_CAGE);
}
void apply_repair_building(int32_t, int32_t, int32_t, int32_t, int32_t) {}

}  // namespace vk
