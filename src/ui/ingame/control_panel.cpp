/*
 * Runs the panel page that shows a selected building, a person or a report. On entry, panel_enter
 * clears the page's state, loads its pictures, finds its help and video, copies the lord's
 * settings into the panel fields and may play a greeting. After that, panel_draw_page paints the
 * face, the sketch and the page's content, and gives the radar its place back once the page video
 * ends. The two halves meet in g_panel_state, where a picture is known by the order it was loaded
 * in, so changing the order of the loads changes what is drawn.
 */
#include "ui/ingame/control_panel.h"

#include "buildings/gates.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "platform/display/display.h"
#include "platform/files/file_paths.h"
#include "platform/video/video_player.h"
#include "platform/host_interface.h"
#include "platform/input/text_fields.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"
#include "ui/help.h"
#include "ui/ingame/game_views.h"
#include "ui/ingame/map_pointer.h"
#include "ui/ingame/panel_buttons.h"
#include "ui/ingame/panel_pages.h"
#include "ui/ingame/reports.h"
#include "ui/screens.h"
#include "ui/sprite_buttons.h"
#include "ui/ui_draw_target.h"
#include "ui/widgets.h"
#include "world/minimap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vk {

// panel_enter resets the fields that belong to one page, but jester_visits and greeting_counter
// run on from page to page until reset_panel_page_state.
PanelState g_panel_state;

// Returns a reference, so callers assign through it. The enum value is the array index itself and
// is not checked here.
int32_t& lord_panel_field(LordRecord& lord, LordPanelField field) { return lord.panel[field]; }
int16_t& lord_dogs_released(LordRecord& lord) { return lord.panel_68[0]; }

void reset_panel_page_state() { g_panel_state = PanelState{}; }

// On the info screen the page is sub_screen, on other screens it is info_page. panel_enter and
// panel_draw_page read sub_screen directly, so this is for code that may also run outside that
// screen.
int32_t current_panel_page() {
    const ScreenState& s = g_screen_state;
    return s.screen == SCREEN_GAME_INFO ? s.sub_screen : s.info_page;
}

LordRecord* panel_lord() { return g_lords_state.lord(g_net_session.local_slot); }

// The selection is looked up afresh on each call, because the building may be gone since it was
// clicked. Null means no such structure, one with state 0, or one of another owner; callers must
// be ready for it.
Structure* panel_structure() {
    Structure* s = structure_at(g_panel_selection.building);
    if (s == nullptr || s->state == 0 || s->owner != g_net_session.local_slot) return nullptr;
    return s;
}

// Without a host the clock stands at 0, so times measured with it do not advance.
uint32_t panel_clock() { return host() ? host()->millis() : 0; }

namespace {

// The file stems of the buildings' help files and videos, by type.
struct TypeName {
    // The key of its own table only: 4 is the ox tether among the buildings but the fletcher among
    // the persons.
    int16_t type;
    const char* name;
};
// Stems carry no extension, because enter_building_page adds ".hlp" and ".bik" to the same stem. A
// type without a row, such as 27, gets neither help nor video.
constexpr TypeName HELP_STEMS[] = {
    {1, "st02_house"},
    {2, "st02_house"},
    {3, "st03_woodcutters_hut"},
    {4, "st04_oxen_base"},
    {5, "st05_iron_mine"},
    {6, "st06_pitch_digger"},
    {7, "st07_hunters_hut"},
    {8, "st08_barracks"},
    {9, "st08_barracks"},
    {10, "st10_goods_yard"},
    {11, "st11_armoury"},
    {12, "st12_fletchers_workshop"},
    {13, "st13_blacksmiths_workshop"},
    {14, "st14_poleturners_workshop"},
    {15, "st15_armourers_workshop"},
    {16, "st16_tanners_workshop"},
    {17, "st17_bakers_workshop"},
    {18, "st18_brewers_workshop"},
    {19, "st19_granary"},
    {20, "st20_quarry"},
    {21, "st21_quarrypile"},
    {22, "st22_inn"},
    {23, "st23_healer"},
    {24, "st24_engineers_guild"},
    {25, "st25_tunnellers_guild"},
    {26, "st26_tradepost"},
    {28, "st28_oil_smelter"},
    {30, "st30_wheatfarm"},
    {31, "st31_hopsfarm"},
    {32, "st32_applefarm"},
    {33, "st33_cattlefarm"},
    {34, "st34_mill"},
    {35, "st35_stables"},
    {36, "st36_church1"},
    {37, "st37_church2"},
    {38, "st38_church3"},
    {40, "st40_keep1"},
    {41, "st41_keep2"},
    {42, "st42_keep3"},
    {43, "st43_keep4"},
    {44, "st44_keep5"},
    {45, "st45_gate_main"},
    {46, "st46_gate_inner"},
    {47, "st47_gate_wood"},
    {48, "st48_gate_postern"},
    {49, "st49_drawbridge"},
    {50, "st50_tunnel_entrance"},
    {51, "st51_paradeground_oil"},
    {52, "st52_signpost"},
    {53, "st53_paradeground_eng"},
    {55, "st55_campground"},
    {56, "st56_paradeground_miss"},
    {57, "st57_paradeground_lgt"},
    {58, "st58_paradeground_hvy"},
    {59, "st59_paradeground_tun"},
    {60, "st60_gatehouse"},
    {61, "st61_tower"},
    {62, "st62_gallows"},
    {63, "st63_stocks"},
    {65, "st65_maypole"},
    {66, "st66_garden"},
    {67, "st67_killing_pit"},
    {68, "st68_pitch_ditch"},
    {71, "st71_keepdoor_left"},
    {72, "st72_keepdoor_right"},
    {73, "st73_keepdoor"},
    {74, "st74_tower1"},
    {75, "st75_tower2"},
    {76, "st76_tower3"},
    {77, "st77_tower4"},
    {78, "st78_tower5"},
    {80, "st80_catapult"},
    {81, "st81_trebuchet"},
    {82, "st82_siege_tower"},
    {83, "st83_battering_ram"},
    {84, "st84_portable_shield"},
    {85, "st85_tunnel_construction"},
    {91, "st91_cess_pit"},
    {92, "st92_burning_stake"},
    {93, "st93_gibbet"},
    {94, "st94_dungeon"},
    {95, "st95_rack_stretching"},
    {96, "st96_rack_flogging"},
    {97, "st97_chopping_block"},
    {98, "st98_dunking_stool"},
    {99, "st99_dog_cage"},
    {100, "st100_statue"},
    {101, "st101_shrine"},
    {102, "st102_bee_hive"},
    {103, "st103_dancing_bear"},
    {104, "st104_pond"},
    {105, "st105_bear_cave"},
};

// These are whole file names, unlike the help stems. A type without a row, such as 19, loads no
// picture and leaves sketch_loaded at 0.
constexpr TypeName BUILDING_SKETCHES[] = {
    {1, "house_sketch.tgx"},
    {2, "house_sketch.tgx"},
    {3, "woodcutter_sketch.tgx"},
    {4, "ox_tether_sketch.tgx"},
    {5, "iron_sketch.tgx"},
    {6, "pitch_sketch.tgx"},
    {7, "hunter_hut_sketch.tgx"},
    {12, "fletcher_sketch.tgx"},
    {13, "bsmith_sketch.tgx"},
    {14, "pole_sketch.tgx"},
    {15, "armourer_sketch.tgx"},
    {16, "tanner_sketch.tgx"},
    {17, "bakery_sketch.tgx"},
    {18, "brewer_sketch.tgx"},
    {20, "quarry_sketch.tgx"},
    {21, "quarry_sketch.tgx"},
    {22, "inn_sketch.tgx"},
    {23, "healers_sketch.tgx"},
    {27, "well_sketch.tgx"},
    {28, "oil_smelter_sketch.tgx"},
    {30, "wheat_sketch.tgx"},
    {31, "hop_sketch.tgx"},
    {32, "fruit_sketch.tgx"},
    {33, "dairy_sketch.tgx"},
    {34, "mill_sketch.tgx"},
    {35, "stables_sketch.tgx"},
    {36, "church_sketch.tgx"},
    {37, "church_sketch.tgx"},
    {38, "church_sketch.tgx"},
    {40, "keep_sketch.tgx"},
    {41, "keep_sketch.tgx"},
    {42, "keep_sketch.tgx"},
    {43, "keep_sketch.tgx"},
    {44, "keep_sketch.tgx"},
    {71, "keep_sketch.tgx"},
    {72, "keep_sketch.tgx"},
    {73, "keep_sketch.tgx"},
    {55, "campfire_sketch.tgx"},
    {61, "tower_sketch.tgx"},
    {74, "tower_sketch.tgx"},
    {75, "tower_sketch.tgx"},
    {76, "tower_sketch.tgx"},
    {77, "tower_sketch.tgx"},
    {78, "tower_sketch.tgx"},
    {79, "tower_sketch.tgx"},
    {86, "tower_sketch.tgx"},
    {87, "tower_sketch.tgx"},
    {88, "tower_sketch.tgx"},
    {89, "tower_sketch.tgx"},
    {62, "gallows_sketch.tgx"},
    {63, "stocks_sketch.tgx"},
    {65, "maypole_sketch.tgx"},
    {66, "gardens_sketch.tgx"},
    {67, "killing_pits_sketch.tgx"},
    {91, "cess_pit_sketch.tgx"},
    {92, "stake_sketch.tgx"},
    {93, "gibbet_sketch.tgx"},
    {94, "dungeon_sketch.tgx"},
    {95, "stretching_rack_sketch.tgx"},
    {97, "chopping_block_sketch.tgx"},
    {98, "ducking_stool_sketch.tgx"},
    {99, "dog_cage_sketch.tgx"},
    {100, "statue_sketch.tgx"},
    {103, "dancing_bear_sketch.tgx"},
    {104, "ponds_sketch.tgx"},
};

// Keyed by person type. Several types may share a picture, and a type without a row falls back to
// the placeholder in person_sketch_name.
constexpr TypeName PERSON_SKETCHES[] = {
    {3, "woodcutter_sketch.tgx"},  {4, "fletcher_sketch.tgx"},    {5, "tunnelor_sketch.tgx"},
    {6, "hunter_sketch.tgx"},      {7, "stonemason_sketch.tgx"},  {10, "pitchworker_sketch.tgx"},
    {11, "farmer_sketch.tgx"},     {12, "farmer_sketch.tgx"},     {13, "farmer_sketch.tgx"},
    {14, "farmer_sketch.tgx"},     {15, "child_sketch.tgx"},      {64, "child_sketch.tgx"},
    {16, "baker_sketch.tgx"},      {17, "brewer_sketch.tgx"},     {18, "poleturner_sketch.tgx"},
    {19, "blacksmith_sketch.tgx"}, {20, "armourer_sketch.tgx"},   {21, "tanner_sketch.tgx"},
    {31, "iron_miner_sketch.tgx"}, {32, "iron_miner_sketch.tgx"}, {33, "priest_sketch.tgx"},
    {34, "healer_sketch.tgx"},     {35, "drunk_sketch.tgx"},      {36, "innkeeper_sketch.tgx"},
    {53, "firewatch_sketch.tgx"},  {54, "ghost_sketch.tgx"},      {57, "jester_sketch.tgx"},
    {62, "chicken_sketch.tgx"},    {63, "mother_sketch.tgx"},
};

// A linear search in which the first matching row wins, so rows need not be sorted. A miss gives
// an empty string and not null, which is why callers test the first character.
template <size_t N>
const char* find_name(const TypeName (&table)[N], int32_t type) {
    for (const TypeName& t : table)
        if (t.type == type) return t.name;
    return "";
}

// A picture of "gfx" into the next picture slot; -1 when it cannot be read.
int32_t load_page_picture(const char* name) {
    PanelState& p = g_panel_state;
    const int32_t slot = g_sprite_store.load_image_to_pool(name);
    // A failed load is recorded too, as -1, so the numbers of the later pictures do not shift: on
    // the fear report "fearfneg.tgx" is picture 1 even if "fearfpos.tgx" could not be read. Once
    // the array is full a picture is still loaded, but it gets no number and draw_panel_picture
    // cannot reach it.
    if (p.pictures_loaded < static_cast<int32_t>(std::size(p.picture_slots)))
        p.picture_slots[p.pictures_loaded++] = slot;
    return slot;
}

// The page's video at the radar's place, unless a speaker's video plays.
void open_page_video(const char* name) {
    if (name[0] == 0 || g_game_view.message_video_on != 0) return;
    FilePaths& f = g_file_paths;
    // A missing or empty file leaves video_started untouched, so the radar goes on being drawn.
    if (!f.make_data_path(FOLDER_BINKS, name) || f.file_size() <= 0) return;
    video_open(0, name, VIDEO_PLAY_ONCE, 0, panel_x(RADAR_X), panel_y(RADAR_Y), 1);
    // Holds the minimap back in panel_draw_page, which clears the flag when video channel 0 is no
    // longer open.
    g_panel_selection.video_started = 1;
}

void advisor_line(int32_t line) { g_sound_director.play_advisor_line(line); }

// The spoken greeting of the keep page: the treasury against what the
// market brought in this month.
void keep_page_advice(const LordRecord& l) {
    const int32_t g = l.goods[GOOD_GOLD];
    const int32_t r = l.trade_income + l.gold_month_end[0];
    if (g > r + 40) advisor_line(27);
    else if (g > r) advisor_line(26);
    else if (g < r - 40) advisor_line(29);
    else if (g < r) advisor_line(28);
    else advisor_line(25);
}

void granary_page_advice(const LordRecord& l) {
    // With rations at level 0 nothing is said, even if the granary is empty. Otherwise an empty
    // granary comes before the trend, and an unchanged number of months stays silent.
    if (l.ration_level == 0) return;
    if (l.granary_food_total <= 0) g_sound_director.play_speech("food_warning5.wav");
    else if (l.food_months_now > l.food_months_before) advisor_line(17);
    else if (l.food_months_now < l.food_months_before) advisor_line(18);
}

// Eleven entries for the factors -5 to 5, so the length must stay in step with the clamp in
// fear_report_speech. The empty middle entry belongs to factor 0.
constexpr const char* FEAR_SPEECH[] = {
    "general_fear1.wav", "general_fear2.wav", "general_fear3.wav", "general_fear4.wav", "general_fear5.wav", "",
    "general_fear6.wav", "general_fear7.wav", "general_fear9.wav", "general_fear8.wav", "general_fear10.wav"};

}  // namespace

// Factors beyond the range take the end entries. Factor -8 is clamped to -5 and reads index 0,
// "general_fear1.wav"; factor 2 reads index 7, "general_fear7.wav". Factor 0 yields an empty name,
// so panel_enter does not play it.
const char* fear_report_speech(int32_t fear_factor) {
    return FEAR_SPEECH[std::clamp(fear_factor, -5, 5) + 5];
}

namespace {

// Loads the portrait as picture 0 and the sketch as picture 1, and both have a fallback file so
// that the numbering holds. If the person no longer exists it returns early and the counters do
// not move.
void enter_person_page() {
    PanelState& p = g_panel_state;
    const Chimp* c = chimp_at(g_panel_selection.chimp);
    if (c == nullptr) return;
    const int32_t t = c->type;
    p.person_thought = -1;
    // Counts up to 3 and stays there.
    if (t == PERSON_JESTER) p.jester_visits = std::min(p.jester_visits + 1, 3);
    // Steps for every person shown, jester or not, and runs through 0 to 31.
    p.greeting_counter = (p.greeting_counter + 1) % 32;
    char portrait[48];
    person_portrait_name(t, portrait, sizeof portrait);
    // Only the picture falls back here. The name in portrait is kept, so help and video are still
    // looked for under the person's own name when the picture file is missing.
    load_page_picture(g_sprite_store.image_file_exists(portrait) ? portrait : "chimp00_null.tgx");
    load_page_picture(person_sketch_name(t));
    // The person's help shares the portrait's name.
    if (std::strcmp(portrait, "chimp00_null.tgx") != 0) {
        // Taking 4 characters off the length drops ".tgx": "chimp33_preist.tgx" becomes
        // "chimp33_preist.hlp", and further down "chimp33_preist.bik".
        std::snprintf(p.help_name, sizeof p.help_name, "%.*s.hlp", static_cast<int>(std::strlen(portrait) - 4),
                      portrait);
        // The handle is interned only when the section exists. Otherwise help_name_set stays 0,
        // which blocks the help button and makes open_page_help do nothing.
        p.help_name_set = help_section_exists(p.help_name) != 0 ? 1 : 0;
        if (p.help_name_set != 0) p.help_handle = intern_help_file(p.help_name);
        char video[48];
        std::snprintf(video, sizeof video, "%.*s.bik", static_cast<int>(std::strlen(portrait) - 4), portrait);
        open_page_video(video);
    }
    p.person_shown = 0;
}

// Without a valid building of the player's own it returns at once, and the page keeps the cleared
// help and sketch state that panel_enter has just set.
void enter_building_page() {
    PanelState& p = g_panel_state;
    const Structure* s = panel_structure();
    if (s == nullptr) return;
    const char* help = building_help_stem(s->type);
    if (help[0] != 0) {
        std::snprintf(p.help_name, sizeof p.help_name, "%s.hlp", help);
        p.help_name_set = help_section_exists(p.help_name) != 0 ? 1 : 0;
        if (p.help_name_set != 0) p.help_handle = intern_help_file(p.help_name);
    }
    if (help[0] != 0) {
        char video[48];
        std::snprintf(video, sizeof video, "%s.bik", help);
        open_page_video(video);
    }
    const char* sketch = building_sketch_name(s->type);
    // panel_draw_page draws picture 0 when this flag is set, so the sketch has to be the first
    // picture loaded for the page.
    if (sketch[0] != 0 && load_page_picture(sketch) >= 0) p.sketch_loaded = 1;
    say_building_warnings(g_panel_selection.building);
}

}  // namespace

const char* building_help_stem(int32_t type) { return find_name(HELP_STEMS, type); }
const char* building_sketch_name(int32_t type) { return find_name(BUILDING_SKETCHES, type); }
// Never returns an empty name, which lets enter_person_page load the result without a test.
const char* person_sketch_name(int32_t type) {
    const char* n = find_name(PERSON_SKETCHES, type);
    return n[0] != 0 ? n : "null_chimp_sketch.tgx";
}

// Builds "chimp", the type in at least two digits, and the type's word. The types 38 and 53, those
// from 67 up, and those without a word get the placeholder name, which enter_person_page
// recognises by comparing the text and then skips help and video.
void person_portrait_name(int32_t type, char* out, int32_t size) {
    const ChimpTypeInfo* info = chimp_type_info(type);
    if (type == 38 || type == 53 || type >= 67 || info == nullptr || info->word == nullptr || info->word[0] == 0) {
        std::snprintf(out, static_cast<size_t>(size), "chimp00_null.tgx");
        return;
    }
    // The spelling "preist" is part of the file name looked for, and the help and video names are
    // derived from it too, so correcting it here would change which files are found.
    std::snprintf(out, static_cast<size_t>(size), "chimp%02d_%s.tgx", type, type == 33 ? "preist" : info->word);
}

// The order matters: the page's state is cleared first, then the building's sketch, help and video
// are set up, and then the switch adds what the single page needs. Clearing later would lose the
// sketch, and running the switch first would take picture 0 away from it.
void panel_enter(int32_t screen) {
    ScreenState& st = g_screen_state;
    PanelState& p = g_panel_state;
    set_layout_origin(screen);
    g_edit_fields.current_field = FIELD_CHAT;
    p.help_name[0] = 0;
    p.help_name_set = 0;
    p.help_handle = 0;
    p.sketch_loaded = 0;
    p.army_report_mode = 0;
    p.pictures_loaded = 0;
    g_sprite_store.bottom_slot_count = 0;
    const int32_t page = st.sub_screen;
    // Pages outside the range from PAGE_PERSON to PAGE_REPORT_RELIGION are about the selected
    // building. Persons and reports load their own pictures in the switch.
    if (page < PAGE_PERSON || page > PAGE_REPORT_RELIGION) enter_building_page();
    LordRecord* l = panel_lord();
    if (l != nullptr) lord_panel_field(*l, LORD_PANEL_CHANGE_TIME) = 0;
    switch (page) {
        case PAGE_BARRACKS: recruit_refresh(); break;
        case PAGE_KEEP:
            if (l != nullptr) {
                // The shown and the sent level both start at the lord's present tax level, so
                // opening the page leaves no difference between them.
                lord_panel_field(*l, LORD_PANEL_TAX_LEVEL) = l->tax_level;
                lord_panel_field(*l, LORD_PANEL_SENT_TAX_LEVEL) = l->tax_level;
                keep_page_advice(*l);
            }
            break;
        case PAGE_INN: play_effect(12); break;
        case PAGE_GRANARY:
            if (l != nullptr) {
                lord_panel_field(*l, LORD_PANEL_RATION_LEVEL) = l->ration_level;
                granary_page_advice(*l);
            }
            break;
        case PAGE_FLETCHER:
        case PAGE_BLACKSMITH:
        case PAGE_POLETURNER:
            // If the building or the lord is missing, the panel field keeps its former value.
            if (const Structure* s = panel_structure(); s != nullptr && l != nullptr)
                lord_panel_field(*l, LORD_PANEL_PRODUCT) = s->chosen_product;
            break;
        // The gate's and the bridge's pages open on the building as it
        // stands, also while a command of the player waits.
        case PAGE_GATEHOUSE:
            // The type is tested as well as the page, so that a selection which is not a gate does
            // not overwrite the field.
            if (const Structure* s = panel_structure(); s != nullptr && l != nullptr && is_gate_type(s->type))
                lord_panel_field(*l, LORD_PANEL_GATE) = gate_setting_shown(*s);
            break;
        case PAGE_DRAWBRIDGE:
            if (const Structure* s = panel_structure(); s != nullptr && l != nullptr && s->type == BUILDING_DRAWBRIDGE)
                lord_panel_field(*l, LORD_PANEL_DRAWBRIDGE) = gate_setting_shown(*s);
            break;
        case PAGE_ENGINEERS_GUILD:
        case PAGE_TUNNELLERS_GUILD: guild_refresh(page); break;
        case 27: play_effect(61); break;
        case 32: play_effect(76); break;
        case 33: play_effect(11); break;
        case PAGE_STABLES: play_effect(89); break;
        case PAGE_CHURCH:
            // The types 36, 37 and 38 play effects 207, 208 and 209; the clamp keeps another type
            // within these three.
            if (const Structure* s = panel_structure()) play_effect(207 + std::clamp<int32_t>(s->type - 36, 0, 2));
            // Comes after the church's own sketch, which enter_building_page has already loaded as
            // picture 0, and so becomes picture 1.
            load_page_picture("wedding_sketch.tgx");
            break;
        case 47: play_effect(211); break;
        case PAGE_PERSON: enter_person_page(); break;
        case PAGE_REPORT_MENU: load_page_picture("shield1.tgx"); break;
        case PAGE_REPORT_POPULARITY:
            if (load_page_picture("popularity_sketch.tgx") >= 0) p.sketch_loaded = 1;
            if (l != nullptr) advisor_line(popularity_advice_line(l->popularity));
            break;
        case PAGE_REPORT_FEAR:
            // The order fixes the numbers: 0 is "fearfpos.tgx" and 1 is "fearfneg.tgx".
            // sketch_loaded stays 0, so panel_draw_page does not place picture 0 by itself.
            load_page_picture("fearfpos.tgx");
            load_page_picture("fearfneg.tgx");
            if (l != nullptr && l->fear_factor != 0)
                g_sound_director.play_speech(fear_report_speech(l->fear_factor));
            break;
        case PAGE_REPORT_POPULATION:
            load_page_picture("popgraph.tgx");
            load_page_picture("population_sketch.tgx");
            break;
        case PAGE_REPORT_FOOD:
            if (load_page_picture("food_sketch.tgx") >= 0) p.sketch_loaded = 1;
            break;
        case PAGE_REPORT_ARMY: {
            // The four bar pictures take the numbers 0 to 3 and the loop below continues from 4,
            // so "armysN.tgx" is picture N + 3, for example "armys5.tgx" picture 8. The page needs
            // 22 places in picture_slots.
            for (const char* n : {"armysbar.tgx", "armybar.tgx", "armylbd.tgx", "armyrbd.tgx"}) load_page_picture(n);
            for (int32_t i = 1; i <= 18; ++i) {
                char name[24];
                std::snprintf(name, sizeof name, "armys%d.tgx", i);
                load_page_picture(name);
            }
            count_army_by_type();
            break;
        }
        case PAGE_REPORT_RELIGION:
            load_page_picture("churchs.tgx");
            load_page_picture("religion_sketch.tgx");
            break;
        case 80: play_effect(189); break;
        case 83: play_effect(212); break;
        case 84: play_effect(210); break;
        case 86: play_effect(186); break;
        case PAGE_DOG_CAGE:
            // The cage goes when its dogs are let out: a cage still standing
            // has not been opened.
            if (panel_structure() != nullptr && l != nullptr) lord_dogs_released(*l) = 0;
            break;
        default: break;
    }
    g_game_view.edges_dirty = 1;
}

// Gives -1 both for a number that was not loaded and for a load that failed, so callers need a
// single test.
int32_t panel_picture_slot(int32_t n) {
    const PanelState& p = g_panel_state;
    return n >= 0 && n < p.pictures_loaded ? p.picture_slots[n] : -1;
}

// Takes page coordinates and shifts them by the layout origin. A picture that is not there is
// skipped without a word, so a missing file leaves a gap and the rest of the page is still drawn.
void draw_panel_picture(int32_t n, int32_t x, int32_t y) {
    const int32_t slot = panel_picture_slot(n);
    if (slot < 0) return;
    SpriteStore& s = g_sprite_store;
    // The picture target is switched to 0 for this one drawing and put back afterwards, so the
    // caller's target survives. The clip is set to full and is not put back.
    const int32_t held = s.picture_target;
    s.picture_target = 0;
    s.set_pool_clip_full();
    s.draw_pooled_image_clipped(slot, panel_x(x), panel_y(y));
    s.picture_target = held;
}

void panel_draw_page() {
    const ScreenState& st = g_screen_state;
    Display& d = g_display;
    const int32_t page = st.sub_screen;
    {
        // The target holds for this block only; it ends before the video check and the minimap.
        UiDrawTarget back(0);
        if (d.screen_mode == 4) {
            // 640 x 480: the page's layout lies off the left edge; the face
            // drawn is the editor's, at the screen's left edge.
            g_sprite_store.draw_image(PANEL_COLLECTION, PANEL_FACE_EDITOR, 0, panel_y(434));
        } else {
            // The whole page area is cleared first: a page draws on nothing
            // of the page before it, of the game view's panel (the build
            // tabs, the date) or of its own last frame, whatever the face's
            // picture leaves uncovered.
            const uint16_t colour = d.ui_colours[COLOUR_SAGE];
            // The barracks face starts at row 405, one row higher than the area cleared for the
            // other pages. Those have their face at row 430, so the rows from 406 to 429 show the
            // plain colour until the page's content draws there.
            const int32_t top = page == PAGE_BARRACKS ? 405 : 406;
            g_shape_painter.fill_rect(panel_x(0), panel_y(top), panel_x(799), panel_y(599), colour);
            if (page == PAGE_BARRACKS) g_sprite_store.draw_image(PANEL_COLLECTION, 4, panel_x(0), panel_y(405));
            else g_sprite_store.draw_image(PANEL_COLLECTION, 2, panel_x(0), panel_y(430));
        }
        if (g_panel_state.sketch_loaded != 0) draw_panel_picture(0, 14, 489);
        draw_panel_page_content(page);
    }
    d.present_request = 2;
    // A page video that has ended gives the radar back.
    if (g_panel_selection.video_started != 0 && !video_channel_open(0)) g_panel_selection.video_started = 0;
    // A speaker's video and a page video both occupy the radar's place, so the minimap waits for
    // either to finish. In the 640 x 480 mode it is not drawn from here at all.
    if (g_game_view.message_video_on == 0 && g_panel_selection.video_started == 0 && d.screen_mode != 4) {
        g_minimap.force_redraw = 1;
        minimap_draw_panel();
    }
}

// Speaks at most one warning, and the first test that fits wins: gold for the two guilds, then
// workers switched off, workers missing, and last peasants in the worker slots. Buildings of other
// owners say nothing.
void say_building_warnings(int32_t structure) {
    const Structure* s = structure_at(structure);
    if (s == nullptr || s->owner != g_net_session.local_slot) return;
    SoundDirector& sd = g_sound_director;
    const int32_t t = s->type;
    const LordRecord* l = panel_lord();
    // Without a lord record gold counts as 0, so the guilds give their warning.
    const int32_t gold = l != nullptr ? l->goods[GOOD_GOLD] : 0;
    if (t == BUILDING_ENGINEERS_GUILD) {
        if (gold < 4) sd.play_speech("units_warning1.wav");
        return;
    }
    if (t == BUILDING_TUNNELLERS_GUILD) {
        if (gold < 30) sd.play_speech("units_warning2.wav");
        return;
    }
    // The guilds return above, so they never reach the worker tests, and types above 39 have none.
    if (t > 39) return;
    if (s->workers_off != 0) {
        sd.play_speech("other_warning12.wav");
        return;
    }
    const int32_t w = s->workers_present, m = s->workers_missing;
    // Nobody present and nobody missing means there is no staffing to report.
    if (w == 0 && m == 0) return;
    if (m > 0) {
        // An empty workplace comes before the count of missing workers: 0 present and 1 missing
        // plays warning 8, 2 present and 1 missing plays 10, 2 present and 2 missing plays 11.
        sd.play_speech(w == 0 ? "other_warning8.wav" : m == 1 ? "other_warning10.wav" : "other_warning11.wav");
        return;
    }
    if (t == BUILDING_OIL_SMELTER) return;
    // Reached only with no worker missing. It looks at the first four slots at most, however many
    // workers are present, and one peasant among them is enough for the single warning.
    for (int32_t i = 0; i < std::min<int32_t>(w, 4); ++i) {
        const Chimp* c = chimp_at(s->worker_slots[i]);
        if (c != nullptr && c->type == PERSON_PEASANT) {
            sd.play_speech("other_warning9.wav");
            return;
        }
    }
}

// The argument is not used; the help file was chosen when the page was entered.
void open_page_help(int32_t) {
    if (g_panel_state.help_name_set != 0) open_help_docked(g_panel_state.help_handle);
}

void draw_page_help_button(int32_t) {
    CurrentControl& cc = current_control;
    // Drawing also decides whether the button can be used: blocked is written anew each time, so
    // the button recovers when a page with help follows one without. On the barracks page it is
    // held back even if a help file was found.
    if (current_panel_page() == PAGE_BARRACKS || g_panel_state.help_name_set == 0) {
        cc.blocked = 1;
        return;
    }
    cc.blocked = 0;
    draw_current_sprite_button();
}

}  // namespace vk
