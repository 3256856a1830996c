/*
 * Carries out player commands on the shared game tables: lords, structures and people. Each
 * function looks up the acting lord, directly or through the building lookup, then checks the
 * values it was sent, and only after that writes fields or hands the work to a manager. Commands
 * on a building share one lookup that matches slot, owner and serial, so a stale command finds
 * nothing. Speech and advice are limited to the machine whose player gave the command, while the
 * state changes run regardless of who is local.
 */
#include "ui/ingame/panel_receivers.h"

#include "buildings/gates.h"
#include "buildings/lords.h"
#include "buildings/market.h"
#include "buildings/structure_types.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "platform/text/fonts.h"

namespace vk {

namespace {

// Guards sound and advice only. A state change placed behind this test would happen on one machine
// and not on the others.
bool is_local(int32_t lord) { return lord == g_net_session.local_slot; }

// The lord's building in the slot, when it still carries the serial sent.
Structure* lords_building(int32_t lord, int32_t structure, int32_t serial) {
    // A slot can be reused after its building is gone, so slot and owner alone could match a newer
    // building of the same lord; the serial tells them apart.
    if (g_lords_state.lord(lord) == nullptr) return nullptr;
    Structure* s = g_structure_table.used(structure);
    if (s == nullptr || s->owner != lord || s->serial != serial) return nullptr;
    return s;
}

// The first of the two products a workshop type makes, 0 for another type.
int32_t first_product(int32_t type) {
    // Only the first good is listed, because the caller accepts this good and the one numbered
    // directly after it. The goods' numbering must keep each pair adjacent.
    if (type == BUILDING_FLETCHER) return GOOD_BOWS;
    if (type == BUILDING_POLETURNER) return GOOD_SPEARS;
    if (type == BUILDING_BLACKSMITH) return GOOD_MACES;
    return 0;
}

bool is_engine(int32_t type) {
    return type == PERSON_CATAPULT || type == PERSON_TREBUCHET || type == PERSON_MANGONEL || type == PERSON_BALLISTA;
}

}  // namespace

int32_t set_lord_tax_level(int32_t lord, int32_t level) {
    LordRecord* r = g_lords_state.lord(lord);
    // A level out of range is refused, not clamped: 9 is stored, while 10 leaves the old level in
    // place.
    if (r == nullptr || level < 0 || level > 9) return 0;
    r->tax_level = level;
    return 1;
}

int32_t set_lord_ration_level(int32_t lord, int32_t level) {
    LordRecord* r = g_lords_state.lord(lord);
    if (r == nullptr || level < 0 || level > 4) return 0;
    r->ration_level = level;
    return 1;
}

int32_t apply_building_choice(int32_t lord, int32_t structure, int32_t product, int32_t serial) {
    Structure* s = lords_building(lord, structure, serial);
    if (s == nullptr) return 0;
    const int32_t first = first_product(s->type);
    // A fletcher accepts GOOD_BOWS or GOOD_BOWS + 1. The test for 0 comes first, or another
    // building type would accept products 0 and 1.
    if (first == 0 || (product != first && product != first + 1)) return 0;
    s->chosen_product = static_cast<int16_t>(product);
    return 1;
}

int32_t apply_recruit(int32_t lord, int32_t type) {
    if (g_lords_state.lord(lord) == nullptr) return 0;
    ChimpManager& m = g_chimp_manager;
    // These three are recruited through their own call, so they must be picked out before the
    // range test below, which relies on the troop types being numbered from archer to knight.
    if (type == PERSON_TUNNELER || type == PERSON_LADDERMAN || type == PERSON_ENGINEER)
        return m.recruit_special_unit(type, 0, lord, 0) != 0 ? 1 : 0;
    if (type < PERSON_ARCHER || type > PERSON_KNIGHT) return 0;
    return m.recruit_troop(type, 0, lord, 0) != 0 ? 1 : 0;
}

int32_t apply_buy_engine_ammunition(int32_t lord, int32_t chimp) {
    LordRecord* r = g_lords_state.lord(lord);
    Chimp* c = chimp_at(chimp);
    if (r == nullptr || c == nullptr || c->status == 0 || c->player != lord || !is_engine(c->type)) return 0;
    // The stock is tested before the withdrawal: 9 stone is refused, 10 is enough and leaves 0.
    if (r->goods[GOOD_STONE] <= 9) return 0;
    g_structure_table.take_goods_from_stores(lord, GOOD_STONE, 10, TAKE_COMMIT);
    c->ammunition = static_cast<int16_t>(c->ammunition + 20);
    return 1;
}

int32_t apply_drawbridge_setting(int32_t lord, int32_t structure, int32_t setting, int32_t serial) {
    Structure* s = lords_building(lord, structure, serial);
    // The serial shows which building is meant, not what kind it is, so the type is checked as
    // well.
    if (s == nullptr || s->type != BUILDING_DRAWBRIDGE || (setting != 10 && setting != 11)) return 0;
    s->bridge_command = static_cast<uint8_t>(setting);
    set_drawbridge_of_gate(structure, setting != 10 ? BRIDGE_OPEN : BRIDGE_CLOSE, BRIDGE_WITH_TIMER);
    return 1;
}

int32_t apply_gate_open_close(int32_t lord, int32_t structure, int32_t state, int32_t serial) {
    Structure* s = lords_building(lord, structure, serial);
    if (s == nullptr || !is_gate_type(s->type) || (state != 10 && state != 11)) return 0;
    s->gate_command = static_cast<uint8_t>(state);
    s->gate_hold = 0;
    if (state == 10) {
        s->gate_timer = -1;
        set_drawbridge_of_gate(structure, BRIDGE_CLOSE, BRIDGE_NO_TIMER);
    } else {
        s->gate_timer = 600;
        set_drawbridge_of_gate(structure, BRIDGE_OPEN, BRIDGE_NO_TIMER);
    }
    return 1;
}

int32_t apply_market_trade(int32_t lord, int32_t sell, int32_t good) {
    if (g_lords_state.lord(lord) == nullptr || (sell != 0 && sell != 1) || good < 0 || good >= GOOD_SLOTS) return 0;
    return g_lords_state.trade_at_market(lord, sell, good) == MARKET_OK ? 1 : 0;
}

int32_t apply_toggle_building_type(int32_t lord, int32_t type) {
    LordRecord* r = g_lords_state.lord(lord);
    // The switch bytes cover types 1..99.
    if (r == nullptr || type < 1 || type >= static_cast<int32_t>(sizeof r->type_options)) return 0;
    uint8_t& option = r->type_options[type];
    // Any nonzero value counts as on and becomes 0, so the switch holds only 0 or 1 afterwards.
    option = option != 0 ? 0 : 1;
    if (is_local(lord)) g_sound_director.play_speech(option != 0 ? "other_warning12.wav" : "other_warning7.wav");
    g_structure_table.reset_structures_of_type(lord, type);
    return 1;
}

int32_t apply_release_dogs(int32_t lord, int32_t structure, int32_t serial) {
    Structure* s = lords_building(lord, structure, serial);
    if (s == nullptr || s->type != BUILDING_DOG_CAGE) return 0;
    // Copied before the deletion, since s points at the slot that is about to be given up.
    const int32_t x = s->tile_x, y = s->tile_y, z = s->base_height;
    g_structure_table.delete_structure(structure);
    // Tile positions are scaled by 8 for the spawn, so tile 10 becomes 80.
    for (int32_t i = 0; i < 4; ++i) g_chimp_manager.spawn_chimp(0, 0, x * 8, y * 8, z, PERSON_CAGE_DOG);
    play_effect_at(x, y, SFX_DOG_CAGE);
    return 1;
}

int32_t apply_repair_building(int32_t lord, int32_t structure, int32_t, int32_t, int32_t serial) {
    LordRecord* r = g_lords_state.lord(lord);
    Structure* s = lords_building(lord, structure, serial);
    if (r == nullptr || s == nullptr) return 0;
    // The cost is the world's now, not what the sender saw.
    StructureTable& t = g_structure_table;
    if (t.structure_repair_cost(structure) == 0) return 0;
    // The cost call leaves its two amounts in the shared table, so they are read straight after
    // it.
    const int32_t w = t.repair_wood, st = t.repair_stone;
    if (r->goods[GOOD_WOOD] < w || r->goods[GOOD_STONE] < st) {
        // When both goods are short, the stone advice (6) wins. With a cost of 10 wood and 5 stone
        // and a stock of 3 and 2, the player hears 6, and nothing is taken or mended.
        if (is_local(lord)) g_text_system.play_cannot_advice(1, r->goods[GOOD_STONE] < st ? 6 : 5);
        return 0;
    }
    s->hit_points = s->max_hit_points;
    if (w > 0) t.take_goods_from_stores(lord, GOOD_WOOD, w, TAKE_COMMIT);
    if (st > 0) t.take_goods_from_stores(lord, GOOD_STONE, st, TAKE_COMMIT);
    return 1;
}

int32_t apply_toggle_lord_flag(int32_t lord) { return g_lords_state.lord(lord) != nullptr ? 1 : 0; }

}  // namespace vk
