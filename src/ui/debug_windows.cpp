/*
 * Connects the debug panels to the popup system and lets a key or menu handler switch them on and
 * off. The small window functions adapt panels that need only a position to the popup's drawing
 * signature, and register_debug_popups enters them under their popup ids.
 */
#include "ui/debug_windows.h"

#include "buildings/lord_stats.h"
#include "people/chimps.h"
#include "people/person_debug.h"
#include "ui/network_statistics.h"
#include "ui/popup_ids.h"
#include "ui/popups.h"
#include "ui/siege_debug.h"
#include "world/map_markers.h"
#include "world/sector_map.h"
#include "world/tile_debug.h"
#include "world/world_view.h"

namespace vk {

namespace {

// The last two arguments of the popup callback are dropped, as these panels take only a position.
void lords_window(int32_t x, int32_t y, int32_t, int32_t) { draw_debug_stats_panel(x, y); }
void person_window(int32_t x, int32_t y, int32_t, int32_t) { draw_chimp_debug(x, y); }
void sector_window(int32_t x, int32_t y, int32_t, int32_t) { draw_sector_map_debug(x, y); }
void siege_window(int32_t x, int32_t y, int32_t, int32_t) { draw_siege_ai_debug(x, y); }

}  // namespace

void register_debug_popups() {
    set_popup_content(POPUP_DEBUG_LORDS, lords_window, nullptr);
    set_popup_content(POPUP_DEBUG_PERSONS, person_window, nullptr);
    set_popup_content(POPUP_DEBUG_SIEGE_AI, siege_window, nullptr);
    set_popup_content(POPUP_DEBUG_SECTORS, sector_window, nullptr);
    // This one already has the callback's signature and needs no adapter.
    set_popup_content(POPUP_DEBUG_TILE, debug_overlay_draw, nullptr);
    register_network_statistics_popups();
}

// Closes the window if it is the open one. While a different popup is open nothing changes, and
// the returned id is that popup's.
int32_t toggle_debug_window(int32_t id) {
    if (g_popup_main.open_id == POPUP_NONE) open_popup(g_popup_main, id, 0);
    else if (g_popup_main.open_id == id) open_popup(g_popup_main, POPUP_NONE, 0);
    return g_popup_main.open_id;
}

// A slot for which the manager has no person sets the watched slot to 0.
void watch_person_under_pointer() {
    const int32_t slot = g_world_view.chimp_under_mouse;
    g_chimp_manager.watched_chimp = g_chimp_manager.at(slot) != nullptr ? slot : 0;
}

}  // namespace vk
