#include "missions/tutorial.h"

#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "net/net_session.h"
#include "platform/files/data_paths.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_system.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace vk {

static_assert(TUTORIAL_PROVISION_SLOTS == GOOD_SLOTS);

TutorialState g_tutorial_state;
TutorialView g_tutorial_view;

namespace {

// The pages of each step.
constexpr int32_t PAGES[TUTORIAL_STEPS] = {1, 1, 3, 3, 1, 2, 1, 2, 3, 2, 1, 2, 1, 2, 1, 1,
                                           2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1};
// The last step's title stands apart from the others, after a gap.
constexpr int32_t FIRST_TITLE = 2;
constexpr int32_t LAST_TITLE = 116;

// The speech records after the steps' own: 34 and 35 the notice lines,
// 36..39 the praise lines.
constexpr int32_t SPEECH_NOTICE_FIRST = 34;
constexpr int32_t SPEECH_PRAISE_FIRST = 36;
constexpr int32_t SPEECH_PRAISE_LAST = 39;
constexpr int32_t SPEECH_RECORDS = 40;

// The buildings the steps teach.
constexpr int32_t TYPE_HOUSE = 1;
constexpr int32_t TYPE_WOODCUTTER = 3;
constexpr int32_t TYPE_HUNTER = 7;
constexpr int32_t TYPE_GRANARY = 19;
constexpr int32_t TYPE_KEEP = 40;
// Their build codes, the map pointer's mode while one is being placed.
constexpr int32_t POINTER_KEEP = 60;
constexpr int32_t POINTER_GRANARY = 80;
// The screens and pages the steps look at.
constexpr int32_t SCREEN_PAGES = 16;
constexpr int32_t PAGE_GRANARY = 4;
constexpr int32_t PAGE_KEEP = 2;
constexpr int32_t PAGE_REPORTS = 71;
constexpr int32_t PAGE_POPULARITY_REPORT = 72;
// The build pages the steps open: the woodcutters' (industry), the town's
// and the hunters' (farms).
constexpr int32_t PAGE_BUILD_INDUSTRY = 20;
constexpr int32_t PAGE_BUILD_TOWN = 30;
constexpr int32_t PAGE_BUILD_FARMS = 40;
// The lord record's panel fields (the keep's and the granary's pages).
constexpr int32_t PANEL_TAX_LEVEL = 2;
constexpr int32_t PANEL_SENT_TAX_LEVEL = 4;
constexpr int32_t PANEL_RATION_LEVEL = 5;
constexpr int32_t PANEL_RATION_COPY = 8;

bool goes_on_by_itself(int32_t step) {
    switch (step) {
        case 6:
        case 11:
        case 12:
        case 14:
        case 19:
        case 20:
        case 24: return true;
        default: return false;
    }
}
bool praise_on_leaving(int32_t step) { return step == 6 || step == 10; }
bool praise_on_goal(int32_t step) { return step == 17 || step == 21 || step == 24; }

uint32_t now_ms() { return host() != nullptr ? host()->millis() : 0; }

void clear_counters(TutorialState& t) {
    t.scrolled = t.rotations = t.zooms = t.flatten_state = t.panel_toggles = 0;
    t.last_action = t.last_value = t.repeat_count = 0;
}

LordRecord* local_lord() { return g_lords_state.lord(g_net_session.local_slot); }

bool step_valid(int32_t step) { return step >= 0 && step < TUTORIAL_STEPS; }

void play_praise(TutorialState& t) {
    g_sound_system.play_ducking_stream(tutorial_speech_file(t.praise_index, 0));
    if (++t.praise_index > SPEECH_PRAISE_LAST) t.praise_index = SPEECH_PRAISE_FIRST;
}

void stop_speech() {
    stop_stream(STREAM_SPEECH);
    stop_stream(STREAM_SPEECH_SECOND);
}

// Leaving the step on food and taxes: the lord starts the next lessons with
// the middle tax and rations, a content people and meat in his granary.
void settle_the_town() {
    LordRecord* l = local_lord();
    if (l == nullptr) return;
    l->tax_level = 3;
    l->panel[PANEL_TAX_LEVEL] = l->panel[PANEL_SENT_TAX_LEVEL] = 3;
    l->ration_level = 2;
    l->panel[PANEL_RATION_LEVEL] = l->panel[PANEL_RATION_COPY] = 2;
    l->popularity = 10000;
    const int32_t missing = 75 - l->goods[GOOD_MEAT];
    if (missing > 0) g_structure_table.store_goods(g_net_session.local_slot, GOOD_MEAT, missing);
}

// The goal of a step's page: the last noted action, the counters, the
// screens.
bool last_was(int32_t kind, int32_t value) {
    const TutorialState& t = g_tutorial_state;
    return t.last_action == kind && t.last_value == value;
}
bool pages_show(int32_t page) {
    const TutorialView& v = g_tutorial_view;
    return v.screen == SCREEN_PAGES && v.sub_screen == page;
}

}  // namespace

const char* tutorial_speech_file(int32_t record, int32_t page) {
    static char name[64];
    static constexpr char NULL_FILE[] = "fx\\speech\\Null.wav";
    if (record < 0 || record >= SPEECH_RECORDS || page < 0 || page > 2) return NULL_FILE;
    if (record >= TUTORIAL_STEPS) {
        if (record < SPEECH_NOTICE_FIRST || page != 0) return NULL_FILE;
        std::snprintf(name, sizeof name, "fx\\speech\\Tutorial_%d.wav", record + 1);
        return name;
    }
    if (page >= PAGES[record]) return NULL_FILE;
    if (record == TUTORIAL_LAST_STEP) std::snprintf(name, sizeof name, "fx\\speech\\Tutorial_%da.wav", record + 1);
    else if (PAGES[record] == 1) std::snprintf(name, sizeof name, "fx\\speech\\Tutorial_%d.wav", record + 1);
    else std::snprintf(name, sizeof name, "fx\\speech\\Tutorial_%d%c.wav", record + 1, 'a' + page);
    return name;
}

int32_t tutorial_page_count(int32_t step) { return step_valid(step) ? PAGES[step] : 0; }

int32_t file_exists_flag(const char* name) {
    std::string path;
    std::FILE* f = nullptr;
    if (name != nullptr && resolve_data_path(name, path)) f = std::fopen(path.c_str(), "rb");
    if (f != nullptr) std::fclose(f);
    g_tutorial_state.speech_missing = f == nullptr ? 1 : 0;
    return f != nullptr ? 1 : 0;
}

void tutorial_fade(int32_t direction) {
    TutorialState& t = g_tutorial_state;
    t.fade = direction;
    t.fade_start = now_ms();
    t.fade_level = direction == 1 ? 31 : 1;
}

void tutorial_hand_over_provisions() {
    TutorialState& t = g_tutorial_state;
    const int32_t lord = g_net_session.local_slot;
    if (g_lords_state.lord(lord) == nullptr) return;
    StructureTable& table = g_structure_table;
    for (int32_t good = 1; good < GOOD_SLOTS; ++good) {
        int32_t& left = t.provisions[good];
        if (left <= 0) continue;
        const int32_t n = std::min(left, table.room_in_player_stores(lord, good));
        if (n > 0 && table.store_goods(lord, good, n) != 0) left -= n;
    }
}

void tutorial_reset() {
    TutorialState& t = g_tutorial_state;
    t = TutorialState{};
    for (int32_t good = 1; good < GOOD_SLOTS; ++good)
        t.provisions[good] = std::max(0, g_lords_state.game.start_goods[good]);
    tutorial_fade(1);
    t.step = 0;
    t.page_count = PAGES[0];
    t.page = 0;
    t.finished = 0;
    t.step_count = TUTORIAL_STEPS;
    t.goal_reached = 0;
    t.notice = 0;
    t.praise_index = SPEECH_PRAISE_FIRST;
    int32_t title = FIRST_TITLE;
    for (int32_t s = 0; s < TUTORIAL_LAST_STEP; ++s) {
        t.title_index[s] = title;
        title += PAGES[s] + 2;
    }
    t.title_index[TUTORIAL_LAST_STEP] = LAST_TITLE;
    clear_counters(t);
}

void tutorial_keep_progress(TutorialProgress& out) {
    const TutorialState& t = g_tutorial_state;
    out = TutorialProgress{};
    out.marker = TUTORIAL_PROGRESS_MARKER;
    out.finished = t.finished;
    out.step = t.step;
    out.page = t.page;
    out.goal_reached = t.goal_reached;
    out.praise_index = t.praise_index;
    out.scrolled = t.scrolled;
    out.rotations = t.rotations;
    out.zooms = t.zooms;
    out.flatten_state = t.flatten_state;
    out.panel_toggles = t.panel_toggles;
    out.last_action = t.last_action;
    out.last_value = t.last_value;
    out.repeat_count = t.repeat_count;
    for (int32_t good = 0; good < TUTORIAL_PROVISION_SLOTS; ++good)
        out.provisions[good] = std::max(0, t.provisions[good]);
    // A step that fades out has been left: it is kept as the step it fades
    // into, as the fade's end would make it (the last one as finished).
    if (t.fade == 2 && step_valid(t.step)) {
        ++out.step;
        out.page = out.goal_reached = 0;
        out.scrolled = out.rotations = out.zooms = out.flatten_state = out.panel_toggles = 0;
        out.last_action = out.last_value = out.repeat_count = 0;
    }
}

bool tutorial_progress_valid(const TutorialProgress& p) {
    // Zeros, or the bytes of a file that never held a tutorial's progress:
    // nothing is taken from them.
    if (p.marker != TUTORIAL_PROGRESS_MARKER) return true;
    const auto in = [](int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
    if (!in(p.finished, 0, 1) || !in(p.step, 0, TUTORIAL_STEPS) || !in(p.goal_reached, 0, 1) ||
        !in(p.praise_index, SPEECH_PRAISE_FIRST, SPEECH_PRAISE_LAST))
        return false;
    // Past the last step only as finished; on a step, on one of its pages.
    if (p.step == TUTORIAL_STEPS ? p.finished == 0 || p.page != 0 : !in(p.page, 0, PAGES[p.step] - 1)) return false;
    if (!in(p.scrolled, 0, 1) || !in(p.flatten_state, 0, 2) || p.rotations < 0 || p.zooms < 0 || p.panel_toggles < 0 ||
        p.repeat_count < 0 || !in(p.last_action, 0, TUTORIAL_ACTION_REPORT_PAGE))
        return false;
    for (int32_t good = 0; good < TUTORIAL_PROVISION_SLOTS; ++good)
        if (p.provisions[good] < 0) return false;
    return true;
}

void tutorial_resume(const TutorialProgress& in) {
    tutorial_reset();
    TutorialState& t = g_tutorial_state;
    if (in.marker != TUTORIAL_PROGRESS_MARKER || !tutorial_progress_valid(in)) {
        // Saved before the tutorial kept its progress: the steps it took are
        // unknown, so nothing is refused any more and nothing owed is
        // handed over a second time.
        t.finished = 1;
        t.step = TUTORIAL_STEPS;
        t.fade = 0;
        t.fade_level = 0;
        for (int32_t& left : t.provisions) left = 0;
        return;
    }
    t.finished = in.finished;
    t.step = in.step;
    t.page = in.page;
    t.page_count = step_valid(in.step) ? PAGES[in.step] : 1;
    t.goal_reached = in.goal_reached;
    t.praise_index = in.praise_index;
    t.scrolled = in.scrolled;
    t.rotations = in.rotations;
    t.zooms = in.zooms;
    t.flatten_state = in.flatten_state;
    t.panel_toggles = in.panel_toggles;
    t.last_action = in.last_action;
    t.last_value = in.last_value;
    t.repeat_count = in.repeat_count;
    for (int32_t good = 0; good < TUTORIAL_PROVISION_SLOTS; ++good) t.provisions[good] = in.provisions[good];
    // Past the last step the box stays closed; on a step it fades in again
    // (tutorial_reset started the fade) and speaks the page once more.
    if (!step_valid(t.step)) {
        t.fade = 0;
        t.fade_level = 0;
        t.popup_wanted = -1;
        return;
    }
    t.popup_wanted = t.step == TUTORIAL_LAST_STEP ? TUTORIAL_POPUP_LAST : TUTORIAL_POPUP;
}

void tutorial_count_action(int32_t kind) {
    TutorialState& t = g_tutorial_state;
    switch (kind) {
        case TUTORIAL_COUNT_SCROLL: t.scrolled = 1; break;
        case TUTORIAL_COUNT_ROTATE: ++t.rotations; break;
        case TUTORIAL_COUNT_ZOOM: ++t.zooms; break;
        case TUTORIAL_COUNT_FLATTEN: t.flatten_state = 1; break;
        case TUTORIAL_COUNT_HEIGHTS_BACK:
            if (t.flatten_state == 1) t.flatten_state = 2;
            break;
        case TUTORIAL_COUNT_PANEL: ++t.panel_toggles; break;
        default: break;
    }
}

void tutorial_note_action(int32_t kind, int32_t value) {
    TutorialState& t = g_tutorial_state;
    if (kind == TUTORIAL_ACTION_BUILD_MENU_REQUESTED && t.last_action == TUTORIAL_ACTION_BUILDING_PLACED) return;
    // The steps that ask for several buildings of a type count each one.
    if (kind == TUTORIAL_ACTION_BUILDING_PLACED &&
        ((t.step == 17 && value == TYPE_WOODCUTTER) || (t.step == 21 && value == TYPE_HUNTER)))
        ++t.repeat_count;
    t.last_action = kind;
    t.last_value = value;
}

int32_t tutorial_allows(int32_t kind, int32_t value) {
    const TutorialState& t = g_tutorial_state;
    if (t.finished != 0 || kind < TUTORIAL_GATE_CHOOSE || kind > TUTORIAL_GATE_TAX) return 1;
    const bool open = t.goal_reached == 0;
    switch (kind) {
        case TUTORIAL_GATE_CHOOSE:
            switch (t.step) {
                case 2: return value == TYPE_KEEP && t.page <= 1;
                case 5: return value == TYPE_GRANARY && t.page == 0;
                case 17: return value == TYPE_WOODCUTTER && open;
                case 21: return value == TYPE_HUNTER;
                case 24: return value == TYPE_HOUSE;
                default: return 0;
            }
        case TUTORIAL_GATE_PLACE:
            switch (t.step) {
                case 2: return value == TYPE_KEEP && t.page <= 1;
                case 5: return value == TYPE_GRANARY && t.page == 0 && open;
                case 17: return value == TYPE_WOODCUTTER && t.repeat_count < 4;
                case 21: return value == TYPE_HUNTER && t.repeat_count < 4;
                case 24: return value == TYPE_HOUSE && open;
                default: return 0;
            }
        case TUTORIAL_GATE_RATIONS: {
            if (t.step != 8) return 0;
            const LordRecord* l = local_lord();
            return l == nullptr || l->ration_level != 3 || value == 3;
        }
        case TUTORIAL_GATE_TAX: {
            if (t.step != 10) return 0;
            const LordRecord* l = local_lord();
            return l == nullptr || l->tax_level != 7 || value == 7;
        }
        default: return 1;
    }
}

int32_t tutorial_mark_event() {
    TutorialState& t = g_tutorial_state;
    t.notice = 1;
    t.notice_time = now_ms();
    return static_cast<int32_t>(t.notice_time | 1u);
}

bool tutorial_goal_met() {
    const TutorialState& t = g_tutorial_state;
    const TutorialView& v = g_tutorial_view;
    const int32_t page = t.page;
    switch (t.step) {
        case 1: return t.scrolled != 0;
        case 2:
            if (page == 0) return last_was(TUTORIAL_ACTION_BUILDING_CHOSEN, TYPE_KEEP);
            if (page == 1) return last_was(TUTORIAL_ACTION_BUILDING_PLACED, TYPE_KEEP);
            return true;
        case 5: return page != 0 || last_was(TUTORIAL_ACTION_BUILDING_PLACED, TYPE_GRANARY);
        case 6:
        case 19: return last_was(TUTORIAL_ACTION_PAGE_OPENED, TYPE_GRANARY);
        case 8: return page != 0 || last_was(TUTORIAL_ACTION_RATIONS_SET, 3);
        case 9: return page != 0 || pages_show(PAGE_KEEP);
        case 10: return last_was(TUTORIAL_ACTION_TAX_SET, 7);
        case 11: return page == 0 || t.last_action == TUTORIAL_ACTION_PANEL_BUTTON || pages_show(PAGE_REPORTS);
        case 12:
            return last_was(TUTORIAL_ACTION_REPORT_PAGE, PAGE_POPULARITY_REPORT) || pages_show(PAGE_POPULARITY_REPORT);
        case 14:
        case 20: return v.screen != SCREEN_PAGES || t.last_action == TUTORIAL_ACTION_BUILD_MENU_REQUESTED;
        case 17:
        case 21: return t.repeat_count >= 4 && g_world_map.pointer_mode == 0;
        case 24: return last_was(TUTORIAL_ACTION_BUILDING_PLACED, TYPE_HOUSE);
        case 27: return t.rotations >= 1;
        case 28: return t.zooms >= 2;
        case 29: return t.panel_toggles >= 2;
        case 30: return page == 0 || t.flatten_state == 2;
        default: return true;
    }
}

void tutorial_advance(int32_t button) {
    TutorialState& t = g_tutorial_state;
    if (button != TUTORIAL_BUTTON_GO_ON || t.goal_reached == 0 || t.fade != 0 || !step_valid(t.step)) return;
    ++t.page;
    t.goal_reached = 0;
    stop_speech();
    // The keep may stand already (a game played on from a save): its page is skipped.
    if (t.step == 2 && t.page == 1 && g_structure_table.live_count > 0) t.page = 2;
    clear_counters(t);
    if (t.page < t.page_count) return;
    t.page = t.page_count - 1;
    tutorial_fade(2);
    if (t.step == TUTORIAL_LAST_STEP) t.finished = 1;
    if (praise_on_leaving(t.step)) play_praise(t);
    if (t.step == 14) settle_the_town();
}

void tutorial_tick() {
    TutorialState& t = g_tutorial_state;
    const TutorialView& v = g_tutorial_view;
    const uint32_t now = now_ms();
    tutorial_hand_over_provisions();

    // 1. The box stays open while the steps run.
    const int32_t open_on_entry = t.goal_reached;
    const bool box_open = v.popup == TUTORIAL_POPUP || v.popup == TUTORIAL_POPUP_LAST;
    if (t.finished != 0 && !box_open) return;
    if (!step_valid(t.step)) return;
    if (v.popup < 0 && t.finished == 0)
        t.popup_wanted = t.step == TUTORIAL_LAST_STEP ? TUTORIAL_POPUP_LAST : TUTORIAL_POPUP;

    // 2. The pages after the first speak a second after they appear.
    const int32_t key = t.step * 4 + t.page;
    if (key != t.speech_key) {
        t.speech_key = key;
        t.speech_started = 0;
        t.speech_time = now;
    }
    if (t.speech_started == 0 && t.page > 0 && t.page < t.page_count &&
        now - t.speech_time > TUTORIAL_SPEECH_DELAY_MS) {
        t.speech_started = 1;
        const char* file = tutorial_speech_file(t.step, t.page);
        if (file_exists_flag(file)) g_sound_system.play_ducking_stream(file);
    }

    // 3. A notice shows for a second.
    if (t.notice != 0 && now - t.notice_time > TUTORIAL_NOTICE_MS) t.notice = 0;

    // 4. The pages before the last go on once their speech has ended.
    if (t.speech_missing == 0 && (t.page == 0 || t.speech_started != 0) && t.fade == 0 && t.page < t.page_count - 1 &&
        !stream_playing(STREAM_SPEECH) && !stream_playing(STREAM_SPEECH_SECOND))
        tutorial_advance(TUTORIAL_BUTTON_GO_ON);

    // 5. The fades.
    if (t.fade == 1) {
        const uint32_t level = (now - t.fade_start) / TUTORIAL_FADE_STEP_MS;
        if (level < 32) {
            t.fade_level = 31 - static_cast<int32_t>(level);
        } else {
            t.fade = 0;
            t.fade_level = 0;
            // The first page speaks as the box stands; a later page (a
            // loaded game's) speaks after its delay, as it always does.
            const char* file = tutorial_speech_file(t.step, 0);
            if (t.page == 0 && file_exists_flag(file)) g_sound_system.play_ducking_stream(file);
        }
    } else if (t.fade == 2) {
        const uint32_t level = (now - t.fade_start) / TUTORIAL_FADE_STEP_MS;
        if (level < 1) {
            t.fade_level = 1;
        } else if (level < 32) {
            t.fade_level = static_cast<int32_t>(level);
        } else {
            t.fade = 0;
            ++t.step;
            if (t.finished != 0) {
                t.popup_wanted = -1;
                return;
            }
            if (t.step == TUTORIAL_LAST_STEP) t.popup_wanted = TUTORIAL_POPUP_LAST;
            tutorial_fade(1);
            clear_counters(t);
            t.goal_reached = 0;
            t.page = 0;
            t.page_count = PAGES[t.step];
        }
    }

    // 6. The step's goal.
    if (t.goal_reached != 0 || t.finished != 0 || t.fade == 2) return;
    if (!tutorial_goal_met()) return;
    t.goal_reached = 1;

    // 7. Praise, and the steps that go on by themselves.
    if (open_on_entry == 0 && praise_on_goal(t.step)) play_praise(t);
    if (goes_on_by_itself(t.step) && t.page == t.page_count - 1) tutorial_advance(TUTORIAL_BUTTON_GO_ON);
}

bool tutorial_point_for_step(int32_t step, int32_t& x, int32_t& y) {
    const TutorialState& t = g_tutorial_state;
    const TutorialView& v = g_tutorial_view;
    const int32_t mode = g_world_map.pointer_mode;
    const int32_t sub = v.sub_screen;
    const bool open = t.goal_reached == 0;
    const LordRecord* l = local_lord();
    const int32_t rations = l != nullptr ? l->ration_level : 0;
    const int32_t tax = l != nullptr ? l->tax_level : 0;
    auto at = [&](int32_t px, int32_t py) {
        x = px;
        y = py;
        return true;
    };
    // The hand's finger stands on the control the step asks for, where
    // this game's panel draws it in the tutorial's mission: the main row's
    // page tabs along the bottom (industry at 58, farms at 94, town at 130,
    // y 565), the build pages' buttons in a row from x 30 at y 500 in their
    // page's order, the report button at (686, 503); on the building pages
    // the granary's rations (level 3 at 375, 560), the keep's tax (its raise
    // button at 436, 520) and the report menu's popularity report (280,
    // 465). Buttons are 30 pixels square.
    if (v.screen == SCREEN_PAGES && step != 8 && step != 10 && step != 11 && step != 12) return false;
    switch (step) {
        case 2:  // the keep, first on the keeps' page
            if (mode != POINTER_KEEP && open) return at(120, 515);
            break;
        case 5:  // the granary, alone on the first granary's page
            if (t.page == 0 && mode != POINTER_GRANARY && open) return at(45, 515);
            break;
        case 8:
            if (t.page == 0 && rations != 3 && sub == PAGE_GRANARY) return at(395, 570);
            break;
        case 10:
            if (tax != 7 && sub == PAGE_KEEP) return at(442, 535);
            break;
        case 11:  // the report button
            if (t.page == 1 && open) return at(701, 518);
            break;
        case 12:  // the popularity report, first of the report menu
            if (sub == PAGE_REPORTS) return at(305, 480);
            break;
        case 16: return at(68, 582);  // the industry page's tab
        case 17:
            if (!open) break;
            if (sub != PAGE_BUILD_INDUSTRY) return at(68, 582);
            if (mode == 0) return at(82, 515);  // the woodcutter, second on the industry page
            break;
        case 21:
            if (!open) break;
            if (sub != PAGE_BUILD_FARMS) return at(105, 582);
            if (mode == 0) return at(45, 515);  // the hunter, first on the farms page
            break;
        case 23: return at(701, 518);  // the report button at the panel's right
        case 24:
            if (sub != PAGE_BUILD_TOWN) return at(140, 582);
            if (mode == 0) return at(119, 515);  // the house, third on the town page
            break;
        default: break;
    }
    return false;
}

}  // namespace vk
