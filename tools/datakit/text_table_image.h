// The image of the text table "vk.tex" built from the kit's texts: 250
// int32 group offsets (in characters from the start of the string area),
// then the string area of UTF-16LE strings, each ended by a 0 character.
//
// Every group is written, item by item from 0 up to its size, so that no
// lookup of an item inside the size reaches the next group. An item without
// a text is a single blank: the game's lookup treats a run of empty strings
// as one separator, so a truly empty item would move every later item of
// its group down by one.
#pragma once

#include "text_sources.h"
#include "texts_buildings.h"
#include "texts_campaign.h"
#include "texts_editor.h"
#include "texts_campaign_map.h"
#include "texts_menus.h"
#include "texts_names.h"
#include "texts_panel.h"
#include "texts_reports.h"
#include "texts_story.h"
#include "texts_tutorial.h"
#include "texts_warnings.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace vk::datakit {

#define VK_TEXT_GROUP(group, table) \
    TextGroupSource { (group), (table), std::size(table) }

inline constexpr TextGroupSource TEXT_GROUP_SOURCES[] = {
    VK_TEXT_GROUP(1, MONTH_TEXTS),
    VK_TEXT_GROUP(2, GOOD_TEXTS),
    VK_TEXT_GROUP(5, FRONT_END_TEXTS),
    VK_TEXT_GROUP(6, LANGUAGE_TEXTS),
    VK_TEXT_GROUP(8, BUILDING_TEXTS),
    VK_TEXT_GROUP(10, VIEW_MESSAGE_TEXTS),
    VK_TEXT_GROUP(11, EDITOR_MENU_TEXTS),
    VK_TEXT_GROUP(12, SCORE_TEXTS),
    VK_TEXT_GROUP(14, POPULARITY_TEXTS),
    VK_TEXT_GROUP(18, BUILDING_STATUS_TEXTS),
    VK_TEXT_GROUP(19, KEEP_TEXTS),
    VK_TEXT_GROUP(20, INN_TEXTS),
    VK_TEXT_GROUP(21, CROWDING_TEXTS),
    VK_TEXT_GROUP(22, BARRACKS_TEXTS),
    VK_TEXT_GROUP(23, GRANARY_TEXTS),
    VK_TEXT_GROUP(24, HOUSE_TEXTS),
    VK_TEXT_GROUP(25, WOODCUTTER_TEXTS),
    VK_TEXT_GROUP(26, OX_TETHER_TEXTS),
    VK_TEXT_GROUP(27, IRON_MINE_TEXTS),
    VK_TEXT_GROUP(28, PITCH_RIG_TEXTS),
    VK_TEXT_GROUP(29, HUNTER_TEXTS),
    VK_TEXT_GROUP(30, STOCKPILE_TEXTS),
    VK_TEXT_GROUP(31, ARMOURY_TEXTS),
    VK_TEXT_GROUP(32, FLETCHER_TEXTS),
    VK_TEXT_GROUP(33, BLACKSMITH_TEXTS),
    VK_TEXT_GROUP(34, POLETURNER_TEXTS),
    VK_TEXT_GROUP(35, ARMOURER_TEXTS),
    VK_TEXT_GROUP(36, TANNER_TEXTS),
    VK_TEXT_GROUP(37, BAKERY_TEXTS),
    VK_TEXT_GROUP(38, BREWERY_TEXTS),
    VK_TEXT_GROUP(39, QUARRY_TEXTS),
    VK_TEXT_GROUP(40, STONE_PILE_TEXTS),
    VK_TEXT_GROUP(41, HEALER_TEXTS),
    VK_TEXT_GROUP(42, ENGINEERS_GUILD_TEXTS),
    VK_TEXT_GROUP(43, TUNNELLERS_GUILD_TEXTS),
    VK_TEXT_GROUP(44, MARKET_TEXTS),
    VK_TEXT_GROUP(45, WELL_TEXTS),
    VK_TEXT_GROUP(46, OIL_SMELTER_TEXTS),
    VK_TEXT_GROUP(47, SIEGE_SITE_TEXTS),
    VK_TEXT_GROUP(48, WHEAT_FARM_TEXTS),
    VK_TEXT_GROUP(49, HOPS_FARM_TEXTS),
    VK_TEXT_GROUP(50, ORCHARD_TEXTS),
    VK_TEXT_GROUP(51, DAIRY_TEXTS),
    VK_TEXT_GROUP(52, MILL_TEXTS),
    VK_TEXT_GROUP(53, STABLES_TEXTS),
    VK_TEXT_GROUP(54, CHURCH_TEXTS),
    VK_TEXT_GROUP(55, GATEHOUSE_TEXTS),
    VK_TEXT_GROUP(56, DRAWBRIDGE_TEXTS),
    VK_TEXT_GROUP(57, POSTERN_TEXTS),
    VK_TEXT_GROUP(58, TUNNEL_TEXTS),
    VK_TEXT_GROUP(59, CAMPGROUND_TEXTS),
    VK_TEXT_GROUP(60, SIGNPOST_TEXTS),
    VK_TEXT_GROUP(61, KILLING_PIT_TEXTS),
    VK_TEXT_GROUP(65, TOWER_TEXTS),
    VK_TEXT_GROUP(66, GALLOWS_TEXTS),
    VK_TEXT_GROUP(67, STOCKS_TEXTS),
    VK_TEXT_GROUP(69, MAYPOLE_TEXTS),
    VK_TEXT_GROUP(71, PARADE_GROUND_TEXTS),
    VK_TEXT_GROUP(74, MENU_PANEL_TEXTS),
    VK_TEXT_GROUP(75, HELP_BUTTON_TEXTS),
    VK_TEXT_GROUP(76, MESSAGE_TEXTS),
    VK_TEXT_GROUP(77, REFUSAL_TEXTS),
    VK_TEXT_GROUP(78, REMAINS_TEXTS),
    VK_TEXT_GROUP(79, SETUP_TEXTS),
    VK_TEXT_GROUP(81, OBJECTIVE_TEXTS),
    VK_TEXT_GROUP(82, REPORT_TEXTS),
    VK_TEXT_GROUP(83, SUMMARY_TEXTS),
    VK_TEXT_GROUP(84, FIRST_NAME_TEXTS),
    VK_TEXT_GROUP(85, SURNAME_TEXTS),
    VK_TEXT_GROUP(86, ACTIVITY_TEXTS),
    VK_TEXT_GROUP(87, CHURCH_CHAT_TEXTS),
    VK_TEXT_GROUP(88, PERSON_TYPE_TEXTS),
    VK_TEXT_GROUP(89, THOUGHT_TEXTS),
    VK_TEXT_GROUP(93, TAUNT_TEXTS),
    VK_TEXT_GROUP(94, STORY_LORD_TEXTS),
    VK_TEXT_GROUP(95, TUTORIAL_TEXTS),
    VK_TEXT_GROUP(96, TUTORIAL_LABEL_TEXTS),
    VK_TEXT_GROUP(97, CAMPAIGN_OWNER_TEXTS),
    VK_TEXT_GROUP(99, STORY_TEXTS_99),
    VK_TEXT_GROUP(103, STORY_TEXTS_103),
    VK_TEXT_GROUP(107, STORY_TEXTS_107),
    VK_TEXT_GROUP(111, STORY_TEXTS_111),
    VK_TEXT_GROUP(115, STORY_TEXTS_115),
    VK_TEXT_GROUP(119, STORY_TEXTS_119),
    VK_TEXT_GROUP(123, STORY_TEXTS_123),
    VK_TEXT_GROUP(127, STORY_TEXTS_127),
    VK_TEXT_GROUP(131, STORY_TEXTS_131),
    VK_TEXT_GROUP(135, STORY_TEXTS_135),
    VK_TEXT_GROUP(139, STORY_TEXTS_139),
    VK_TEXT_GROUP(143, STORY_TEXTS_143),
    VK_TEXT_GROUP(147, STORY_TEXTS_147),
    VK_TEXT_GROUP(151, STORY_TEXTS_151),
    VK_TEXT_GROUP(155, STORY_TEXTS_155),
    VK_TEXT_GROUP(159, STORY_TEXTS_159),
    VK_TEXT_GROUP(163, STORY_TEXTS_163),
    VK_TEXT_GROUP(167, STORY_TEXTS_167),
    VK_TEXT_GROUP(171, STORY_TEXTS_171),
    VK_TEXT_GROUP(175, STORY_TEXTS_175),
    VK_TEXT_GROUP(179, STORY_TEXTS_179),
    VK_TEXT_GROUP(189, MISSION_TEXTS),
    VK_TEXT_GROUP(190, BRIEFING_TEXTS),
    VK_TEXT_GROUP(197, MISSION_NAME_TEXTS),
    VK_TEXT_GROUP(198, INVASION_WARNING_TEXTS),
    VK_TEXT_GROUP(199, EDITOR_TEXTS),
    VK_TEXT_GROUP(202, CESS_PIT_TEXTS),
    VK_TEXT_GROUP(203, BURNING_STAKE_TEXTS),
    VK_TEXT_GROUP(204, GIBBET_TEXTS),
    VK_TEXT_GROUP(205, DUNGEON_TEXTS),
    VK_TEXT_GROUP(206, STRETCHING_RACK_TEXTS),
    VK_TEXT_GROUP(207, FLOGGING_RACK_TEXTS),
    VK_TEXT_GROUP(208, CHOPPING_BLOCK_TEXTS),
    VK_TEXT_GROUP(209, DUNKING_STOOL_TEXTS),
    VK_TEXT_GROUP(210, DOG_CAGE_TEXTS),
    VK_TEXT_GROUP(211, STATUE_TEXTS),
    VK_TEXT_GROUP(212, SHRINE_TEXTS),
    VK_TEXT_GROUP(213, BEE_HIVE_TEXTS),
    VK_TEXT_GROUP(214, DANCING_BEAR_TEXTS),
    VK_TEXT_GROUP(215, POND_TEXTS),
    VK_TEXT_GROUP(216, BEAR_CAVE_TEXTS),
    VK_TEXT_GROUP(219, MAP_TITLE_TEXTS),
};

#undef VK_TEXT_GROUP

inline constexpr int32_t TEXT_TABLE_GROUPS = 250;
inline constexpr size_t TEXT_TABLE_AREA_CHARS = 301000;  // the most the game reads
inline constexpr const char* TEXT_TABLE_BLANK = " ";     // an item without a text

// The items a group holds at least: 100, and more for the groups of the
// tooltips, the building remains, the activities and the editor.
inline int32_t text_group_base_size(int32_t group) {
    switch (group) {
        case 8: return 360;
        case 78: return 200;
        case 86: return 160;
        case 199: return 200;
        default: return 100;
    }
}

// The group's texts, nullptr when the kit writes none.
inline const TextGroupSource* text_group_source(int32_t group) {
    for (const TextGroupSource& g : TEXT_GROUP_SOURCES)
        if (g.group == group) return &g;
    return nullptr;
}

// The number of items written for the group: its base size, or one past its
// last text when that is larger.
inline int32_t text_group_size(int32_t group) {
    int32_t n = text_group_base_size(group);
    if (const TextGroupSource* g = text_group_source(group))
        for (size_t i = 0; i < g->count; ++i) n = std::max(n, g->items[i].item + 1);
    return n;
}

// The text of an item: its row, or the blank.
inline const char* text_of_item(int32_t group, int32_t item) {
    if (const TextGroupSource* g = text_group_source(group))
        for (size_t i = 0; i < g->count; ++i)
            if (g->items[i].item == item) return g->items[i].text;
    return TEXT_TABLE_BLANK;
}

// The file image; empty when the texts outgrow the string area the game reads.
inline std::vector<uint8_t> make_text_table() {
    std::vector<int32_t> offsets(TEXT_TABLE_GROUPS, 0);
    std::u16string area;
    for (int32_t g = 0; g < TEXT_TABLE_GROUPS; ++g) {
        offsets[static_cast<size_t>(g)] = static_cast<int32_t>(area.size());
        const int32_t n = text_group_size(g);
        for (int32_t i = 0; i < n; ++i) {
            for (const char* c = text_of_item(g, i); *c != '\0'; ++c)
                area.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
            area.push_back(u'\0');
        }
    }
    std::vector<uint8_t> out;
    if (area.size() > TEXT_TABLE_AREA_CHARS) return out;
    out.resize(4 * TEXT_TABLE_GROUPS + 2 * area.size());
    for (size_t g = 0; g < offsets.size(); ++g)
        for (size_t b = 0; b < 4; ++b)
            out[4 * g + b] = static_cast<uint8_t>(static_cast<uint32_t>(offsets[g]) >> (8 * b));
    for (size_t i = 0; i < area.size(); ++i) {
        out[4 * TEXT_TABLE_GROUPS + 2 * i] = static_cast<uint8_t>(area[i] & 0xFF);
        out[4 * TEXT_TABLE_GROUPS + 2 * i + 1] = static_cast<uint8_t>(area[i] >> 8);
    }
    return out;
}

}  // namespace vk::datakit
