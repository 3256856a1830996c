// The program's self-test opens a control-panel page on a fixture game: a
// building of the page's type for the local lord (made at the given spot
// when the lord has none), a few persons for the army report.
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "ui/ingame/control_panel.h"
#include "ui/ingame/map_pointer.h"
#include "ui/ingame/reports.h"
#include "ui/sprite_buttons.h"

#include <iterator>

namespace vk {

int32_t open_panel_page_on_fixture(int32_t page, int32_t x, int32_t y) {
    const int32_t lord = g_net_session.local_slot;
    if (page >= PAGE_REPORT_MENU && page <= PAGE_REPORT_RELIGION) {
        if (page == PAGE_REPORT_ARMY) {
            static constexpr int32_t TROOPS[] = {PERSON_ARCHER, PERSON_ARCHER, PERSON_SPEARMAN, PERSON_MACEMAN,
                                                 PERSON_ENGINEER};
            for (int32_t i = 0; i < static_cast<int32_t>(std::size(TROOPS)); ++i) {
                const int32_t p = g_chimp_manager.spawn_chimp(lord, 0, (x + i) * 8, (y + 4) * 8, 16, TROOPS[i]);
                if (p != 0) g_chimp_manager.slots[p].status = CHIMP_ACTIVE;
            }
        }
        switch_report_page(page);
        return 1;
    }
    int32_t type = 0;
    for (int32_t t = 1; t <= BUILDING_TYPE_LAST && type == 0; ++t)
        if (building_page_of_type(t) == page) type = t;
    if (type == 0) return 0;
    StructureTable& table = g_structure_table;
    int32_t slot = 0;
    for (int32_t i = 1; i < table.high_water && i < STRUCTURE_SLOTS && slot == 0; ++i) {
        const Structure& s = table.slots[i];
        if (s.state != STRUCTURE_FREE && s.owner == lord && building_page_of_type(s.type) == page) slot = i;
    }
    if (slot == 0) {
        slot = table.create_structure(lord, x, y, 16, type, 3, 0, 0);
        if (slot == 0) return 0;
        table.slots[slot].state = STRUCTURE_LIVE;
    }
    return open_building_page(slot);
}

}  // namespace vk
