#include "ui/file_lists.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/chore_types.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "buildings/structures.h"
#include "people/chimps.h"
#include "platform/files/file_paths.h"
#include "platform/files/scratch_folder.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "support/front_end_state.h"
#include "support/map_files.h"
#include "support/scripted_host.h"
#include "ui/editor_menus.h"
#include "ui/menu_panels.h"
#include "ui/screen_ids.h"
#include "ui/popups.h"
#include "world/world_map.h"
#include "world/world_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vk {
namespace {

class FileListsTest : public test::ScratchFolder {
protected:
    test::ScriptedHost host_;
    void SetUp() override {
        test::ScratchFolder::SetUp();
        set_host(&host_);
        host_.clock_ms = 10000;
        test::reset_front_end_state();
        g_screen_state.screen = SCREEN_GAME;
        publish_game_facts();
        std::filesystem::create_directories("saves");
    }
    void TearDown() override {
        test::reset_front_end_state();
        g_file_panel_notice[0] = '\0';
        g_save_file_reader.progress_callback = nullptr;
        set_host(nullptr);
        test::ScratchFolder::TearDown();
    }

    // A list of n entries named "f0".. with the given packed dates, shown
    // as the load list would be before its first sort.
    static void fake_list(const std::vector<uint32_t>& dates) {
        FilePaths& p = g_file_paths;
        p.file_count = static_cast<int32_t>(dates.size());
        MenuPanelStack& m = g_menu_panel_stack;
        m.file_count = p.file_count;
        for (size_t i = 0; i < dates.size(); ++i) {
            std::snprintf(p.file_list[i], FILE_PATH_SIZE, "f%zu", i);
            p.file_tags[i] = static_cast<int32_t>(dates[i]);
            m.list_index[i] = static_cast<int32_t>(i);
        }
        m.sort_state = 0;
        m.top_row = 0;
        m.selected_row = 0;
        m.last_click_entry = -1;
    }
    static std::vector<int32_t> order() {
        const MenuPanelStack& m = g_menu_panel_stack;
        return std::vector<int32_t>(m.list_index, m.list_index + m.file_count);
    }
};

TEST_F(FileListsTest, DatesPackAndShowAsTheListWritesThem) {
    const uint32_t d = pack_file_date(2026, 12, 14, 23, 5);
    EXPECT_EQ(d >> 25, 46u);
    EXPECT_EQ(format_file_date(d), "14/12/26 23:05");
    EXPECT_EQ(format_file_date(pack_file_date(1999, 3, 7, 8, 9)), "07/03/-1 08:09");
}

TEST_F(FileListsTest, SortingByNameAndByDate) {
    const uint32_t a = pack_file_date(2020, 1, 1, 0, 0), b = pack_file_date(2021, 1, 1, 0, 0),
                   c = pack_file_date(2022, 1, 1, 0, 0);
    fake_list({b, c, a, b});
    // The date column: newest first, entries of equal dates keep their order.
    file_list_sort(1);
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 0, 3, 2}));
    EXPECT_EQ(g_menu_panel_stack.sort_state, 2);
    file_list_sort(1);
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 0, 3, 1}));
    EXPECT_EQ(g_menu_panel_stack.sort_state, 3);
    // The name column: folder order, then reversed.
    file_list_sort(0);
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2, 3}));
    file_list_sort(0);
    EXPECT_EQ(order(), (std::vector<int32_t>{3, 2, 1, 0}));
}

TEST_F(FileListsTest, NameColumnAlternatesFromAnyDateOrder) {
    fake_list({5, 4, 3});
    file_list_sort(1);
    file_list_sort(0);  // from a date order: folder order
    EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(g_menu_panel_stack.sort_state, 0);
    file_list_sort(0);  // again: reversed
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(g_menu_panel_stack.sort_state, 1);
    EXPECT_EQ(g_menu_panel_stack.preview_entry, -1);
}

TEST_F(FileListsTest, ScrollRangeIsEmptyForSixteenFilesOrFewer) {
    int32_t lo = -1, hi = -1, value = -1;
    fake_list(std::vector<uint32_t>(16, 0));
    file_list_scroll(0, SLIDER_INIT, &lo, &hi, &value);
    EXPECT_EQ(hi, 0);
    fake_list(std::vector<uint32_t>(20, 0));
    file_list_scroll(0, SLIDER_INIT, &lo, &hi, &value);
    EXPECT_EQ(hi, 4);
    value = 9;
    file_list_scroll(0, SLIDER_DRAGGED, &lo, &hi, &value);
    EXPECT_EQ(g_menu_panel_stack.top_row, 4);
}

TEST_F(FileListsTest, TwoClicksWithinHalfASecondLoadOthersOnlySelect) {
    // Two saved games on disk; the list shows the newest first.
    g_file_paths.make_data_path(FOLDER_SAVES, "one.sav");
    ASSERT_EQ(g_save_file_reader.write_saved_game(SaveChunkTable::empty()), SAVE_OK);
    g_file_paths.make_data_path(FOLDER_SAVES, "two.sav");
    ASSERT_EQ(g_save_file_reader.write_saved_game(SaveChunkTable::empty()), SAVE_OK);
    list_saved_games(POPUP_LOAD_GAME);
    MenuPanelStack& m = g_menu_panel_stack;
    ASSERT_EQ(m.file_count, 2);
    EXPECT_EQ(m.open_panel, POPUP_LOAD_GAME);
    EXPECT_EQ(m.sort_state, 2);

    file_row_click(1);
    host_.clock_ms += 500;
    file_row_click(1);  // 500 ms apart: a new first click
    EXPECT_EQ(m.open_panel, POPUP_LOAD_GAME);
    EXPECT_EQ(m.selected_row, 1);
    file_row_click(0);  // another row: a first click there
    host_.clock_ms += 499;
    file_row_click(0);
    EXPECT_EQ(m.open_panel, POPUP_PROGRESS);
    EXPECT_EQ(m.question, MENU_PROGRESS_LOAD);
    EXPECT_EQ(m.back_stack[0], POPUP_LOAD_GAME);
    // A click past the end of the list does nothing.
    m.open_panel = POPUP_LOAD_GAME;
    file_row_click(5);
    EXPECT_EQ(m.selected_row, 0);
}

TEST_F(FileListsTest, RefusedSaveNamesNeverLeaveTheSavesFolder) {
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {
        {"castle", true}, {"my castle 2", true}, {"../outside", false}, {"a/b", false}, {"a\\b", false},
        {"c:x", false},   {".hidden", false},    {"tab\there", false},  {"", false},    {"..", false},
    };
    for (const Case& c : cases) EXPECT_EQ(save_name_acceptable(c.name, nullptr), c.ok) << c.name;

    // Through the save list: nothing is written, the list says why.
    list_saved_games(POPUP_SAVE_GAME);
    g_edit_fields.set_text_field(FIELD_SAVE_NAME, "..\\escape");
    file_panel_action(3);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_SAVE_GAME);
    EXPECT_NE(std::string(g_file_panel_notice), "");
    EXPECT_FALSE(std::filesystem::exists("escape.sav"));
    EXPECT_TRUE(std::filesystem::is_empty("saves"));
}

TEST_F(FileListsTest, SavingOverAFileAsksFirstAndAFailedSaveKeepsIt) {
    std::filesystem::create_directories("saves");
    { std::ofstream("saves/keep.sav") << "old contents"; }
    list_saved_games(POPUP_SAVE_GAME);
    g_edit_fields.set_text_field(FIELD_SAVE_NAME, "keep");
    file_panel_action(3);
    MenuPanelStack& m = g_menu_panel_stack;
    EXPECT_EQ(m.open_panel, POPUP_CONFIRM);
    EXPECT_EQ(m.question, MENU_QUESTION_OVERWRITE);
    // The answer no goes back to the list; the file is as it was.
    menu_confirm(MENU_ANSWER_NO);
    EXPECT_EQ(m.open_panel, POPUP_SAVE_GAME);
    std::ifstream in("saves/keep.sav");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old contents");

    // A save that cannot be written (the saves folder is a file) keeps
    // nothing half-written and says so.
    std::filesystem::remove_all("saves");
    { std::ofstream("saves") << "not a folder"; }
    g_edit_fields.set_text_field(FIELD_SAVE_NAME, "new");
    m.question = MENU_PROGRESS_SAVE;
    push_menu_panel(POPUP_PROGRESS);
    progress_panel_action(0);
    EXPECT_EQ(m.open_panel, POPUP_SAVE_GAME);
    EXPECT_NE(std::string(g_file_panel_notice), "");
}

// A save of the running game and its load through the lists give back
// every chunk of the game's table: the values set before the save come
// back, and two loads of the file leave every chunk byte for byte the same
// (the after-load steps rebuild what other tests' worlds left behind).
TEST_F(FileListsTest, SaveAndLoadRoundTripEveryChunk) {
    // What the loads replace is put back for the tests that follow.
    struct Restore {
        std::vector<std::vector<uint8_t>> chunks;
        WorldView view = g_world_view;
        ScreenState screen = g_screen_state;
        GameFacts facts = g_game_facts;
        Restore() {
            const SaveChunkTable& t = g_save_chunk_table;
            for (int32_t i = 0; i < t.count; ++i) {
                const auto* p = static_cast<const uint8_t*>(t.entries[i].target);
                chunks.emplace_back(p, p + t.entries[i].size);
            }
        }
        ~Restore() {
            const SaveChunkTable& t = g_save_chunk_table;
            for (int32_t i = 0; i < t.count; ++i)
                std::memcpy(t.entries[i].target, chunks[static_cast<size_t>(i)].data(), t.entries[i].size);
            g_world_view = view;
            g_screen_state = screen;
            g_game_facts = facts;
        }
    } restore;
    clear_structure_slots();
    clear_all_chimps();
    g_lord_records[1].goods[GOOD_GOLD] = 4321;
    g_lord_records[2].popularity = 777;
    world_view_clamp();

    list_saved_games(POPUP_SAVE_GAME);
    g_edit_fields.set_text_field(FIELD_SAVE_NAME, "round trip");
    file_panel_action(3);
    ASSERT_EQ(g_menu_panel_stack.open_panel, POPUP_PROGRESS);
    progress_panel_action(0);
    ASSERT_EQ(g_menu_panel_stack.open_panel, 0) << g_file_panel_notice;
    ASSERT_TRUE(std::filesystem::exists("saves/round trip.sav"));
    EXPECT_EQ(map_saved, 1);

    auto load_from_list = [] {
        list_saved_games(POPUP_LOAD_GAME);
        ASSERT_EQ(g_menu_panel_stack.file_count, 1);
        file_panel_action(2);
        ASSERT_EQ(g_menu_panel_stack.open_panel, POPUP_PROGRESS);
        progress_panel_action(0);
        EXPECT_EQ(g_menu_panel_stack.open_panel, 0) << g_file_panel_notice;
    };
    g_lord_records[1].goods[GOOD_GOLD] = 1;
    g_lord_records[2].popularity = 2;
    load_from_list();
    EXPECT_EQ(g_lord_records[1].goods[GOOD_GOLD], 4321);
    EXPECT_EQ(g_lord_records[2].popularity, 777);
    EXPECT_EQ(map_list_result, 1);
    EXPECT_EQ(g_screen_state.requested_screen, SCREEN_GAME);

    const SaveChunkTable& t = g_save_chunk_table;
    std::vector<std::vector<uint8_t>> loaded(static_cast<size_t>(t.count));
    for (int32_t i = 0; i < t.count; ++i) {
        auto* p = static_cast<uint8_t*>(t.entries[i].target);
        loaded[static_cast<size_t>(i)].assign(p, p + t.entries[i].size);
    }
    // Every byte of every chunk the file holds changed, then the file
    // loaded again.
    const SaveDirectory& dir = g_save_file_reader.directory;
    ASSERT_GT(dir.chunk_count, 80u);
    for (uint32_t c = 0; c < dir.chunk_count; ++c) {
        const int32_t i = t.find(static_cast<uint16_t>(dir.chunk_id[c]));
        ASSERT_GE(i, 0);
        std::memset(t.entries[i].target, 0x5A, t.entries[i].size);
    }
    load_from_list();
    for (int32_t i = 0; i < t.count; ++i) {
        const auto* p = static_cast<const uint8_t*>(t.entries[i].target);
        EXPECT_EQ(std::memcmp(p, loaded[static_cast<size_t>(i)].data(), t.entries[i].size), 0)
            << "chunk " << t.entries[i].id;
    }
}

TEST_F(FileListsTest, AFailedLoadLeavesTheGameAndSaysWhy) {
    { std::ofstream("saves/broken.sav") << "this is not a saved game"; }
    g_lord_records[1].goods[GOOD_GOLD] = 99;
    list_saved_games(POPUP_LOAD_GAME);
    file_panel_action(2);
    progress_panel_action(0);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_LOAD_GAME);
    EXPECT_NE(std::string(g_file_panel_notice), "");
    EXPECT_EQ(g_lord_records[1].goods[GOOD_GOLD], 99);
    EXPECT_NE(g_screen_state.requested_screen, SCREEN_GAME);
}

// A new save list keeps the name of the save before, with the caret at its
// end, ready to be changed.
TEST_F(FileListsTest, ASecondSaveKeepsTheNameWithTheCaretAtItsEnd) {
    EditFieldSet& f = g_edit_fields;
    f.set_text_field(FIELD_SAVE_NAME, "town1");
    f.carets[FIELD_SAVE_NAME] = 0;
    list_saved_games(POPUP_SAVE_GAME);
    EXPECT_EQ(f.current_field, FIELD_SAVE_NAME);
    EXPECT_STREQ(f.text_field_text(FIELD_SAVE_NAME), "town1");
    EXPECT_EQ(f.carets[FIELD_SAVE_NAME], 5) << "the caret after the fifth character";
    close_menu_panels();
    // Back from the overwrite question to the list keeps the typed name.
    { std::ofstream("saves/town2.sav") << "x"; }
    list_saved_games(POPUP_SAVE_GAME);
    f.set_current_text_field("town2");
    file_panel_action(3);
    ASSERT_EQ(g_menu_panel_stack.open_panel, POPUP_CONFIRM);
    menu_confirm(MENU_ANSWER_NO);
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_SAVE_GAME);
    EXPECT_STREQ(f.text_field_text(FIELD_SAVE_NAME), "town2");
}

// The editors' save list (the map editor's and the castle builder's, maps
// and editable maps) proposes the edited map's name once it has one; a map
// without a name starts from an empty field, not from the name of the game
// saved or loaded before.
TEST_F(FileListsTest, TheEditorsSaveListProposesTheMapsNameOrNothing) {
    std::filesystem::create_directories("maps");
    EditFieldSet& f = g_edit_fields;
    const int32_t kept = map_named;
    struct Case {
        void (*list)(int32_t);
        int32_t named;
        const char* shown;
    };
    const Case cases[] = {{list_maps, 0, ""}, {list_temp_maps, 0, ""}, {list_maps, 1, "Highmoor"},
                          {list_temp_maps, 1, "Highmoor"}};
    for (const Case& c : cases) {
        f.set_text_field(FIELD_SAVE_NAME, c.named != 0 ? "Highmoor" : "last game");
        map_named = c.named;
        c.list(POPUP_SAVE_GAME);
        EXPECT_EQ(f.current_field, FIELD_SAVE_NAME);
        EXPECT_STREQ(f.text_field_text(FIELD_SAVE_NAME), c.shown) << c.named;
        close_menu_panels();
    }
    // The load lists leave the field alone.
    f.set_text_field(FIELD_SAVE_NAME, "Highmoor");
    map_named = 0;
    list_maps(POPUP_LOAD_GAME);
    EXPECT_STREQ(f.text_field_text(FIELD_SAVE_NAME), "Highmoor");
    close_menu_panels();
    map_named = kept;
}

// Over the world a list panel's inside is the frame's shade, through which
// the game shows; over a menu screen (the map editor's menu) it is solid, so
// the screen's own buttons, which take no clicks meanwhile, do not show
// through it.
TEST_F(FileListsTest, OverAMenuScreenTheListPanelsInsideIsSolid) {
    register_menu_panel_popups();
    g_display.create_display("test");
    const Display& d = g_display;
    ASSERT_NE(d.back_pixels, nullptr);
    const uint16_t bright = d.pixel_from_rgb(0xF0, 0xE0, 0x80);
    for (int32_t id : {POPUP_SAVE_GAME, POPUP_LOAD_GAME}) {
        const PopupTemplate* t = find_popup_template(id);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->draw, nullptr);
        for (int32_t screen : {SCREEN_EDITOR_MENU, SCREEN_EDITOR_LOAD, SCREEN_GAME}) {
            g_screen_state.screen = screen;
            std::fill(d.back_pixels, d.back_pixels + d.width * d.height, bright);
            t->draw(50, 100, 720, 408);
            // Under the name field's place and the list's rows (the
            // panel's inside), and the frame's own band left alone.
            const bool solid = screen != SCREEN_GAME;
            const uint16_t ground = d.back_pixels[(100 + 140) * d.width + 50 + 30];
            EXPECT_EQ(ground != bright, solid) << id << " screen " << screen;
            for (const auto& [px, py] : {std::pair{50 + 400, 100 + 200}, std::pair{50 + 690, 100 + 380}})
                EXPECT_EQ(d.back_pixels[py * d.width + px], ground) << id << " screen " << screen;
            EXPECT_EQ(d.back_pixels[(100 + 10) * d.width + 50 + 10], bright) << id << " screen " << screen;
        }
    }
    g_screen_state.screen = SCREEN_GAME;
    g_display.shutdown_display();
}

// In a networked game the save list's save, new name or overwritten, queues
// the save command with the tick and the person-table checksum (every
// machine writes them into its header) and the typed name.
int32_t g_save_params[3] = {};
int32_t g_saves_queued = 0;
void note_save(NetSession& s) {
    if (s.ring.chore_mode != CHORE_PACK) return;
    std::memcpy(g_save_params, s.ring.chore_params, sizeof g_save_params);
    ++g_saves_queued;
}

TEST_F(FileListsTest, ANetworkedSaveCarriesTheTickAndTheChecksum) {
    NetSession& n = g_net_session;
    const int32_t kept_networked = n.networked, kept_host = n.is_host, kept_tick = tick_counter;
    const int32_t kept_dpid = n.local_dpid, kept_host_dpid = n.host_dpid, kept_faults = n.protocol_faults;
    ChoreHandler const* kept_handlers = n.handlers;
    static ChoreHandler table[CHORE_TYPE_COUNT];
    std::memcpy(table, chore_handler_table, sizeof table);
    table[CHORE_SAVE_GAME] = note_save;
    n.handlers = table;
    n.networked = 1;
    n.is_host = 1;  // the save list asks the players about each file it shows
    n.local_dpid = n.host_dpid = 1;
    tick_counter = 777;
    const int32_t checksum = chimp_table_checksum();
    { std::ofstream("saves/keep.msv") << "x"; }
    struct Case {
        const char* name;
        bool asks;
    };
    for (const Case& c : {Case{"fresh", false}, Case{"keep", true}}) {
        g_saves_queued = 0;
        std::memset(g_save_params, -1, sizeof g_save_params);
        list_saved_games(POPUP_SAVE_GAME);
        g_edit_fields.set_current_text_field(c.name);
        file_panel_action(3);
        if (c.asks) {
            ASSERT_EQ(g_menu_panel_stack.question, MENU_QUESTION_OVERWRITE);
            menu_confirm(MENU_ANSWER_YES);
        }
        EXPECT_EQ(g_saves_queued, 1) << c.name;
        EXPECT_EQ(g_save_params[0], 777) << c.name;
        EXPECT_EQ(g_save_params[1], checksum) << c.name;
        EXPECT_EQ(g_save_params[2], 0) << c.name;
        EXPECT_STREQ(n.save_name, c.name);
        EXPECT_EQ(g_menu_panel_stack.open_panel, 0) << c.name;
    }
    n.handlers = kept_handlers;
    n.networked = kept_networked;
    n.is_host = kept_host;
    n.local_dpid = kept_dpid;
    n.host_dpid = kept_host_dpid;
    EXPECT_EQ(n.protocol_faults, kept_faults);
    n.protocol_faults = kept_faults;
    tick_counter = kept_tick;
}

// The packets a session sends, by type and payload.
struct SentPacket {
    int32_t type;
    std::vector<uint8_t> payload;
};
void record_packet(void* context, int32_t type, int32_t, const uint8_t* payload, int32_t length, int32_t) {
    static_cast<std::vector<SentPacket>*>(context)->push_back({type, std::vector<uint8_t>(payload, payload + length)});
}

// A saved networked game as a machine's saves folder holds it: its header's
// tick and person-table checksum.
void write_networked_save(const char* name, uint32_t tick, uint32_t checksum) {
    const SaveHeaderValues kept = g_save_file_reader.game;
    g_save_file_reader.game.save_check_tick = tick;
    g_save_file_reader.game.save_check_sum = checksum;
    const std::string file = std::string(name) + ".msv";
    ASSERT_TRUE(g_file_paths.make_data_path(FOLDER_SAVES, file.c_str()));
    ASSERT_EQ(g_save_file_reader.write_saved_game(SaveChunkTable::empty()), SAVE_OK);
    g_save_file_reader.game = kept;
}

// The host's load list of a networked game offers every listed save to the
// others by its own name and its own header (never the name saved last);
// a player whose copy of one differs answers, and on the host that save is
// refused while the others load, as a command every machine runs.
TEST_F(FileListsTest, TheHostsNetworkedListAsksAboutEachSaveAndRefusesOneAPlayerLacks) {
    NetSession& host = g_net_session;
    const NetSession kept_host = host;
    std::vector<SentPacket> from_host, from_client;
    host.networked = 1;
    host.is_host = 1;
    host.local_slot = 1;
    host.local_dpid = host.host_dpid = 11;
    host.slot_dpid[1] = 11;
    host.slot_dpid[2] = 12;
    host.packet_sink = record_packet;
    host.packet_sink_context = &from_host;
    std::snprintf(host.save_name, sizeof host.save_name, "%s", "last");
    write_networked_save("last", 1, 1);
    write_networked_save("alpha", 1200, 0x0A0A);
    write_networked_save("beta", 2400, 0x0B0B);
    list_saved_games(POPUP_LOAD_GAME);
    ASSERT_EQ(g_menu_panel_stack.file_count, 3);
    // One check per listed save: its name, its entry of the file list, its
    // own header's tick and checksum.
    std::vector<SentPacket> checks;
    for (const SentPacket& p : from_host)
        if (p.type == CHORE_SAVE_CHECK) checks.push_back(p);
    ASSERT_EQ(checks.size(), 3u);
    int32_t beta_entry = -1, alpha_entry = -1;
    for (const SentPacket& p : checks) {
        ASSERT_EQ(p.payload.size(), 92u);
        const std::string name(reinterpret_cast<const char*>(p.payload.data()));
        int32_t entry = 0, tick = 0, checksum = 0;
        std::memcpy(&entry, p.payload.data() + 80, 4);
        std::memcpy(&tick, p.payload.data() + 84, 4);
        std::memcpy(&checksum, p.payload.data() + 88, 4);
        ASSERT_GE(entry, 0);
        ASSERT_LT(entry, 3);
        EXPECT_EQ(name, g_file_paths.file_list[entry]);
        if (name == "alpha") {
            alpha_entry = entry;
            EXPECT_EQ(tick, 1200);
            EXPECT_EQ(checksum, 0x0A0A);
        } else if (name == "beta") {
            beta_entry = entry;
            EXPECT_EQ(tick, 2400);
            EXPECT_EQ(checksum, 0x0B0B);
        } else {
            EXPECT_EQ(name, "last");
            EXPECT_EQ(tick, 1);
        }
    }
    ASSERT_GE(alpha_entry, 0);
    ASSERT_GE(beta_entry, 0);

    // The player's machine (lord 2) holds another "beta" (a later save of
    // the same name): it answers for that entry alone.
    write_networked_save("beta", 2401, 0x0B0B);
    auto client = std::make_unique<NetSession>();
    client->networked = 1;
    client->local_slot = 2;
    client->local_dpid = 12;
    client->host_dpid = 11;
    client->slot_dpid[1] = 11;
    client->slot_dpid[2] = 12;
    client->packet_sink = record_packet;
    client->packet_sink_context = &from_client;
    for (const SentPacket& p : checks)
        ASSERT_EQ(
            client->receive_chore(CHORE_SAVE_CHECK, 11, 0, p.payload.data(), static_cast<int32_t>(p.payload.size())),
            1);
    ASSERT_EQ(from_client.size(), 1u);
    EXPECT_EQ(from_client[0].type, CHORE_SAVE_MISSING);
    ASSERT_EQ(host.receive_chore(CHORE_SAVE_MISSING, 12, 0, from_client[0].payload.data(),
                                 static_cast<int32_t>(from_client[0].payload.size())),
              1);

    // On the host's list: "beta" cannot be loaded, "alpha" can, and its load
    // is the command every machine runs, naming the save.
    auto select = [](int32_t entry) {
        MenuPanelStack& m = g_menu_panel_stack;
        for (int32_t position = 0; position < m.file_count; ++position)
            if (file_list_entry(position) == entry) m.selected_row = position - m.top_row;
    };
    from_host.clear();
    select(beta_entry);
    file_panel_action(2);
    for (const SentPacket& p : from_host) EXPECT_NE(p.type, CHORE_LOAD_GAME) << "a save one player lacks";
    EXPECT_EQ(g_menu_panel_stack.open_panel, POPUP_LOAD_GAME);
    select(alpha_entry);
    file_panel_action(2);
    int32_t loads = 0;
    for (const SentPacket& p : from_host) {
        if (p.type != CHORE_LOAD_GAME) continue;
        ++loads;
        // The host's header tick and checksum, then the name.
        ASSERT_EQ(p.payload.size(), 41u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.payload.data() + 8)), "alpha");
    }
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(g_menu_panel_stack.open_panel, 0);

    // A new list starts with every save offered afresh.
    list_saved_games(POPUP_LOAD_GAME);
    select(beta_entry);
    from_host.clear();
    file_panel_action(2);
    loads = 0;
    for (const SentPacket& p : from_host) loads += p.type == CHORE_LOAD_GAME;
    EXPECT_EQ(loads, 1) << "no answer about the new list yet";
    host.reset_chore_ring();
    host = kept_host;
}

// The selected row of the load list is outlined in the highlight colour,
// whatever the row pictures are; other rows and rows past the end are not.
TEST_F(FileListsTest, TheSelectedRowIsHighlighted) {
    register_menu_panel_popups();
    g_display.create_display("test");
    const Display& d = g_display;
    ASSERT_NE(d.back_pixels, nullptr);
    fake_list({1, 2, 3});
    MenuPanelStack& m = g_menu_panel_stack;
    m.selected_row = 1;
    const PopupTemplate* t = find_popup_template(POPUP_LOAD_GAME);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->list, nullptr);
    const Widget* rows = nullptr;
    for (const Widget* w = t->list->table; w->kind != WIDGET_END; ++w)
        if (w->on_input == file_row_click && w->user_id == 0) rows = w;
    ASSERT_NE(rows, nullptr);
    const uint16_t highlight = d.pixel_from_rgb(0xFF, 0xFA, 0xCC);
    auto outlined = [&](int32_t row) {
        std::fill(d.back_pixels, d.back_pixels + d.width * d.height, static_cast<uint16_t>(0x0421));
        CurrentControl& cc = current_control;
        cc.x = 200;
        cc.y = 100 + 20 * row;
        cc.width = 340;
        cc.height = 20;
        cc.hover = 0;
        rows[row].on_draw(row);
        const uint16_t* p = d.back_pixels;
        return p[cc.y * d.width + cc.x] == highlight && p[cc.y * d.width + cc.x + 339] == highlight &&
               p[(cc.y + 19) * d.width + cc.x + 170] == highlight;
    };
    EXPECT_TRUE(outlined(1));
    EXPECT_FALSE(outlined(0));
    EXPECT_FALSE(outlined(2));
    m.selected_row = 3;  // past the end of the list
    EXPECT_FALSE(outlined(3));
    g_display.shutdown_display();
}

// The map list shows the picture of its selected map, and a new list none
// until its own selection's is read: listed again with no editable map, the
// load list shows no picture, not the one of the map listed before. Maps
// that are not editable (mission maps, kind 2) are not listed.
TEST_F(FileListsTest, TheMapListShowsOnlyItsOwnMapsPicture) {
    register_menu_panel_popups();
    g_display.create_display("test");
    const Display& d = g_display;
    ASSERT_NE(d.back_pixels, nullptr);
    std::filesystem::create_directories("maps");
    test::write_running_tables("maps/meadow.map", test::MapHeader{.preview_colour = 0x07E0, .map_kind = 0});
    test::write_running_tables("maps/mission.map", test::MapHeader{.preview_colour = 0xF800, .map_kind = 2});
    const PopupTemplate* t = find_popup_template(POPUP_LOAD_GAME);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->draw, nullptr);
    constexpr int32_t X = 50, Y = 100;
    constexpr uint16_t FILL = 0x0421;
    // The middle of the 200 x 200 picture, drawn at (x + 55, y + 95).
    auto picture_pixel = [&] {
        std::fill(d.back_pixels, d.back_pixels + d.width * d.height, FILL);
        t->draw(X, Y, t->width, t->height);
        return d.back_pixels[(Y + 95 + 100) * d.width + X + 55 + 100];
    };
    list_maps(POPUP_LOAD_GAME);
    ASSERT_EQ(g_menu_panel_stack.file_count, 1);
    EXPECT_STREQ(g_file_paths.file_list_item(file_list_entry(0)), "meadow");
    EXPECT_NE(picture_pixel(), FILL) << "the selected map's picture";
    close_menu_panels();

    std::filesystem::remove("maps/meadow.map");
    list_maps(POPUP_LOAD_GAME);
    ASSERT_EQ(g_menu_panel_stack.file_count, 0);
    EXPECT_EQ(picture_pixel(), FILL) << "an empty list shows no picture";
    close_menu_panels();
    g_display.shutdown_display();
}

}  // namespace
}  // namespace vk
