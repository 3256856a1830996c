#include "ui/ingame/panel_receivers.h"

#include "buildings/lords.h"
#include "buildings/structures.h"
#include "people/chimps.h"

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
void apply_drawbridge_setting(int32_t, int32_t, int32_t, int32_t) {}
void apply_gate_open_close(int32_t, int32_t, int32_t, int32_t) {}
void apply_market_trade(int32_t, int32_t, int32_t) {}
void apply_toggle_building_type(int32_t, int32_t) {}
void apply_release_dogs(int32_t, int32_t, int32_t) {}
void apply_repair_building(int32_t, int32_t, int32_t, int32_t, int32_t) {}

}  // namespace vk
