/*
 * Holds the two parallel tables that describe a command type, both indexed by the type number: one
 * gives its name, flow, payload sizes and flags, the other its handler. The command ring takes the
 * payload length from the first before it runs the function from the second, so a row and its
 * handler have to agree on how many bytes are packed and read back. Most handlers come from the
 * included headers; the two defined here are an empty one, which fills types 0, 1 and 8, and the
 * tile list repair of type 79. Since nothing but position ties the tables together, a new type has
 * to take the same index in both.
 */
#include "net/chore_types.h"

#include "net/alliances.h"
#include "net/chat.h"
#include "net/chore_handlers_army.h"
#include "net/chore_handlers_build.h"
#include "net/chore_handlers_freebuild.h"
#include "net/game_end.h"
#include "net/mp_game_start.h"
#include "net/net_session.h"
#include "net/resync.h"
#include "net/session_commands.h"
#include "buildings/lords.h"
#include "people/chimps.h"

namespace vk {

namespace {

// The index and the lords' game block.
constexpr int32_t GAME_BLOCK_COMMAND_BYTES = 4 + static_cast<int32_t>(sizeof(GameBlock));

}  // namespace

// The row's position is the type number, so a row moved or inserted in the middle renumbers the
// types after it and pairs them with the wrong handlers. A missing row still compiles: the array
// has a fixed size, and the language zero-fills what is left at the end. The two sizes are the
// least and the greatest payload; they differ only for type 46, which may carry from 0 to 4 *
// SYNC_OBJECT_TOTAL bytes. Among the lock-step rows only type 76, with 1213 bytes, exceeds the 246
// of a ring entry, so it needs a side block, which holds 1216.
const ChoreTypeInfo chore_type_table[CHORE_TYPE_COUNT] = {
    {"CHORE_HEARTBEAT", CHORE_FLOW_NONE, 0, 0, 0, 0},
    {"CHORE_HEARTBEAT_ALT", CHORE_FLOW_NONE, 0, 0, 0, 0},
    {"CHORE_CLIENT_HELLO", CHORE_FLOW_BOTH, 0, 0, 0, 0},
    {"CHORE_HOST_ANSWER", CHORE_FLOW_BOTH, 0, 0, 0, 0},
    {"CHORE_JOIN", CHORE_FLOW_BOTH, 1, 1, 0, 0},
    {"CHORE_ASSIGN_SLOT", CHORE_FLOW_REMOTE, 4, 4, 0, 0},
    {"CHORE_LOBBY_SLOTS", CHORE_FLOW_BOTH, 90, 90, 0, 0},
    {"CHORE_VERSION", CHORE_FLOW_BOTH, 4, 4, 0, 0},
    {"CHORE_UNUSED_8", CHORE_FLOW_NONE, 0, 0, 0, 0},
    {"CHORE_REQUEST_PLAYER_INFO", CHORE_FLOW_BOTH, 0, 0, 0, 0},
    {"CHORE_PLAYER_NAME", CHORE_FLOW_BOTH, 254, 254, 0, 0},
    {"CHORE_START_GAME", CHORE_FLOW_BOTH, 92, 92, 0, 0},
    {"CHORE_SYNC_SUMMARY", CHORE_FLOW_REMOTE, 10, 10, 0, CHORE_UNGUARANTEED},
    {"CHORE_READY_TEAMS", CHORE_FLOW_BOTH, 44, 44, 0, 0},
    {"CHORE_CHAT", CHORE_FLOW_BOTH, 290, 290, 0, 0},
    {"CHORE_TRIM_SELECTION", CHORE_FLOW_LOCKSTEP, 4, 4, 0, 0},
    {"CHORE_SEND_SELECTION", CHORE_FLOW_LOCKSTEP, 202, 202, 0, 0},
    {"CHORE_MOVE_ORDER", CHORE_FLOW_LOCKSTEP, 8, 8, 0, 0},
    {"CHORE_EDITOR_ERASE", CHORE_FLOW_LOCKSTEP, 5, 5, 0, 0},
    {"CHORE_BRUSH_CLEAR", CHORE_FLOW_LOCKSTEP, 5, 5, 0, 0},
    {"CHORE_BRUSH_RAISE_LOWER", CHORE_FLOW_LOCKSTEP, 6, 6, 0, 0},
    {"CHORE_PAINT_LAND", CHORE_FLOW_LOCKSTEP, 10, 10, 0, 0},
    {"CHORE_BRUSH_SMOOTH", CHORE_FLOW_LOCKSTEP, 6, 6, 0, 0},
    {"CHORE_BRUSH_SET_HEIGHT", CHORE_FLOW_LOCKSTEP, 6, 6, 0, 0},
    {"CHORE_BRUSH_GROUND_KIND", CHORE_FLOW_LOCKSTEP, 6, 6, 0, 0},
    {"CHORE_BUILD_WALL_LINE", CHORE_FLOW_LOCKSTEP, 12, 12, 0, 0},
    {"CHORE_EDITOR_PLANT", CHORE_FLOW_LOCKSTEP, 6, 6, 0, 0},
    {"CHORE_BRUSH_FILL", CHORE_FLOW_LOCKSTEP, 6, 6, 0, 0},
    {"CHORE_PLACE_BUILDING", CHORE_FLOW_LOCKSTEP, 10, 10, 0, 0},
    {"CHORE_DEMOLISH", CHORE_FLOW_LOCKSTEP, 7, 7, 0, 0},
    {"CHORE_TOGGLE_LORD_FLAG", CHORE_FLOW_LOCKSTEP, 0, 0, 0, 0},
    {"CHORE_RECRUIT", CHORE_FLOW_LOCKSTEP, 1, 1, 0, 0},
    {"CHORE_CLEAR_EMPTY_LORDS", CHORE_FLOW_LOCKSTEP, 2, 2, 0, 0},
    {"CHORE_SET_PRODUCT", CHORE_FLOW_LOCKSTEP, 7, 7, 0, 0},
    {"CHORE_SET_TAX", CHORE_FLOW_LOCKSTEP, 1, 1, 0, 0},
    {"CHORE_SET_RATIONS", CHORE_FLOW_LOCKSTEP, 1, 1, 0, 0},
    {"CHORE_GROUP_ORDER", CHORE_FLOW_LOCKSTEP, 15, 15, 0, 0},
    {"CHORE_SET_DRAWBRIDGE", CHORE_FLOW_LOCKSTEP, 7, 7, 0, 0},
    {"CHORE_TRADE", CHORE_FLOW_LOCKSTEP, 2, 2, 0, 0},
    {"CHORE_SAVE_GAME", CHORE_FLOW_LOCKSTEP, 42, 42, 0, 0},
    // Lock-step, so that every machine loads at one tick: +0 i32 tick and +4
    // i32 checksum of the host's file header, +8 char[33] the save's name.
    {"CHORE_LOAD_GAME", CHORE_FLOW_LOCKSTEP, 41, 41, 0, 0},
    {"CHORE_DEMOLISH_MOAT", CHORE_FLOW_LOCKSTEP, 5, 5, 0, 0},
    {"CHORE_PLACE_ENGINE", CHORE_FLOW_LOCKSTEP, 7, 7, 0, 0},
    {"CHORE_TOGGLE_WORK", CHORE_FLOW_LOCKSTEP, 2, 2, 0, 0},
    {"CHORE_SPAWN_ANIMALS", CHORE_FLOW_LOCKSTEP, 5, 5, 0, 0},
    {"CHORE_OPEN_CLOSE_GATE", CHORE_FLOW_LOCKSTEP, 7, 7, 0, 0},
    {"CHORE_RESYNC_ARRAYS", CHORE_FLOW_REMOTE, 0, 4 * SYNC_OBJECT_TOTAL, 0, 0},
    {"CHORE_LOBBY_MAP", CHORE_FLOW_BOTH, 84, 84, 0, 0},
    {"CHORE_MAP_CHECK", CHORE_FLOW_BOTH, 88, 88, 0, 0},
    {"CHORE_MAP_MISSING", CHORE_FLOW_BOTH, 8, 8, 0, 0},
    {"CHORE_SAVE_CHECK", CHORE_FLOW_BOTH, 92, 92, 0, 0},
    {"CHORE_SAVE_MISSING", CHORE_FLOW_BOTH, 8, 8, 0, 0},
    {"CHORE_LOBBY_OPTIONS", CHORE_FLOW_BOTH, 176, 176, 0, 0},
    {"CHORE_SLOT_REMAP", CHORE_FLOW_BOTH, 8, 8, 0, 0},
    {"CHORE_SPLINTER", CHORE_FLOW_LOCKSTEP, 8, 8, 30, 0},
    {"CHORE_RESYNC_GLOBALS", CHORE_FLOW_BOTH, 64, 64, 0, 0},
    {"CHORE_RESYNC_CHIMP", CHORE_FLOW_BOTH, 1048, 1048, 0, 0},
    {"CHORE_RESYNC_STRUCTURE", CHORE_FLOW_BOTH, 716, 716, 0, 0},
    {"CHORE_RESYNC_VEGETATION", CHORE_FLOW_BOTH, 160, 160, 0, 0},
    {"CHORE_RESYNC_TRIBE", CHORE_FLOW_BOTH, 524, 524, 0, 0},
    {"CHORE_RESYNC_LORD", CHORE_FLOW_BOTH, 5980, 5980, 0, 0},
    {"CHORE_RESYNC_GAME_BLOCK", CHORE_FLOW_BOTH, GAME_BLOCK_COMMAND_BYTES, GAME_BLOCK_COMMAND_BYTES, 0, 0},
    {"CHORE_RESYNC_MISSILE", CHORE_FLOW_BOTH, 200, 200, 0, 0},
    {"CHORE_RESYNC_LAYER_A", CHORE_FLOW_BOTH, 2520, 2520, 0, 0},
    {"CHORE_RESYNC_LAYER_B", CHORE_FLOW_BOTH, 2520, 2520, 0, 0},
    {"CHORE_RESYNC_LAYER_C", CHORE_FLOW_BOTH, 2520, 2520, 0, CHORE_NEVER_COMPRESSED},
    {"CHORE_RESYNC_APPLIED", CHORE_FLOW_BOTH, 0, 0, 0, 0},
    {"CHORE_RESYNC_DONE", CHORE_FLOW_BOTH, 0, 0, 0, 0},
    {"CHORE_REPAIR_BUILDING", CHORE_FLOW_LOCKSTEP, 10, 10, 0, 0},
    {"CHORE_PLACE_OBJECT", CHORE_FLOW_LOCKSTEP, 9, 9, 0, 0},
    {"CHORE_GROUP_STANCE", CHORE_FLOW_LOCKSTEP, 3, 3, 0, 0},
    {"CHORE_GROUP_WAYPOINT", CHORE_FLOW_LOCKSTEP, 7, 7, 0, 0},
    {"CHORE_GROUP_ADD_PERSON", CHORE_FLOW_LOCKSTEP, 4, 4, 0, 0},
    {"CHORE_SELECT_GROUP", CHORE_FLOW_LOCKSTEP, 2, 2, 0, 0},
    {"CHORE_RELEASE_DOGS", CHORE_FLOW_LOCKSTEP, 6, 6, 0, 0},
    {"CHORE_UNDO_OBJECT", CHORE_FLOW_LOCKSTEP, 4, 4, 0, 0},
    {"CHORE_UNDO_LINE", CHORE_FLOW_LOCKSTEP, 1213, 1213, 0, 0},
    {"CHORE_PLAYER_QUIT", CHORE_FLOW_LOCKSTEP, 4, 4, 0, 0},
    {"CHORE_DESELECT_PERSON", CHORE_FLOW_LOCKSTEP, 2, 2, 0, 0},
    {"CHORE_REPAIR_TILE_LISTS", CHORE_FLOW_LOCKSTEP, 1, 1, 0, 0},
    {"CHORE_RESYNC_MOAT", CHORE_FLOW_BOTH, 1604, 1604, 0, 0},
    {"CHORE_RESYNC_LINK", CHORE_FLOW_BOTH, 520, 520, 0, 0},
    {"CHORE_RESYNC_ZONE", CHORE_FLOW_BOTH, 2004, 2004, 0, 0},
    {"CHORE_ALLIANCE", CHORE_FLOW_LOCKSTEP, 3, 3, 0, 0},
    {"CHORE_RESYNC_PIDI", CHORE_FLOW_BOTH, 6404, 6404, 0, 0},
    {"CHORE_KICK_PLAYER", CHORE_FLOW_REMOTE, 4, 4, 0, 0},
    {"CHORE_BUY_ENGINE_AMMO", CHORE_FLOW_LOCKSTEP, 2, 2, 0, 0},
    {"CHORE_RESYNC_PROGRESS", CHORE_FLOW_BOTH, 8, 8, 0, 0},
    {"CHORE_RESYNC_PROGRESS_ACK", CHORE_FLOW_BOTH, 0, 0, 0, 0},
    {"CHORE_END_GAME", CHORE_FLOW_BOTH, 4, 4, 0, 0},
    {"CHORE_RESYNC_SIZE", CHORE_FLOW_BOTH, 12, 12, 0, 0},
    {"CHORE_PROPOSE_END", CHORE_FLOW_BOTH, 0, 0, 0, 0},
    {"CHORE_ANSWER_END", CHORE_FLOW_BOTH, 4, 4, 0, 0},
    {"CHORE_SAVE_DONE", CHORE_FLOW_BOTH, 0, 0, 0, 0},
    {"CHORE_WAIT_END", CHORE_FLOW_BOTH, 0, 0, 0, 0},
    {"CHORE_PLAYER_DROPPED", CHORE_FLOW_REMOTE, 4, 4, 0, 0},
    {"CHORE_PLAYER_RENAME", CHORE_FLOW_BOTH, 250, 250, 0, 0},
    {"CHORE_CLEAR_LODGED_MISSILES", CHORE_FLOW_LOCKSTEP, 4, 4, 0, 0},
    {"CHORE_LAG_WARNING", CHORE_FLOW_BOTH, 2, 2, 0, 0},
    {"CHORE_LAG_NOTICE", CHORE_FLOW_BOTH, 2, 2, 0, 0},
    {"CHORE_RESYNC_REPORT", CHORE_FLOW_BOTH, 48, 48, 0, 0},
    {"CHORE_RESYNC_TABLES", CHORE_FLOW_BOTH, 12, 12, 0, 0},
    {"CHORE_FREEBUILD", CHORE_FLOW_LOCKSTEP, 69, 69, 0, 0},
};

// Turns a type number into its row by a plain index, with no search. The pointer refers to the
// static table, so it stays valid for the whole run and the caller must not free it. Callers have
// to test for null before they read the row. A non-null result says only that the number is in
// range: types 0, 1 and 8 also return a row, one with CHORE_FLOW_NONE and zero sizes, so whether a
// type has a flow at all has to be read from the row.
const ChoreTypeInfo* chore_type_info(int32_t type) {
    // The parameter is signed, so both ends need a test: -1 would otherwise index in front of the
    // table, and CHORE_TYPE_COUNT itself is already one past the last row. With the 103 rows
    // listed here, 102 (CHORE_FREEBUILD) is the highest number accepted and 103 gives null. A type
    // byte such as 200, widened from the uint8_t in Chore, is turned away here as well.
    if (type < 0 || type >= CHORE_TYPE_COUNT) return nullptr;
    // The handler table is declared with the same CHORE_TYPE_COUNT, so a number that gets this far
    // is a valid index there too. That holds only as long as both arrays keep the same bound.
    return &chore_type_table[type];
}

namespace {

// The families' handlers join this table as their commands are built; until
// then a command travels and is stored with its full size and does nothing
// when it runs.
void chore_does_nothing(NetSession&) {}

// Every machine starts the repair of the tiles' person lists at the same
// tick; the payload's one byte is carried but not acted on.
void chore_repair_tile_lists(NetSession& session) {
    // Starts at zero so that pack mode writes a defined byte; without the initialiser the issuing
    // machine would send whatever the stack held. In execute mode the byte read back lands here
    // and is dropped, which is why this handler has no range check and no call to reject_chore().
    int32_t unused = 0;
    // Runs in both modes, before the mode is looked at, because packing and reading have to step
    // through the same fields in the same order. This single one-byte field matches the size of 1
    // in row 79 of the type table. If a field is added here, that row has to grow with it: the
    // ring takes the payload length from the row, and a field that goes past it is recorded as an
    // overrun.
    session.chore_field(unused, 1, true, 1);
    // In pack mode the handler runs inside queue_chore on the issuing machine only, ahead of the
    // execute tick. Without this test that machine would start the repair once while packing and
    // again when the command falls due, out of step with its peers. The issuer therefore starts
    // its own repair from the ring like the others. The call takes no argument from the command,
    // so neither the payload nor the sender's slot affects what is repaired.
    if (session.ring.chore_mode == CHORE_EXECUTE) start_tile_list_repair();
}

}  // namespace

// One line per type, in type order.
const ChoreHandler chore_handler_table[CHORE_TYPE_COUNT] = {
    chore_does_nothing,           // 0 CHORE_HEARTBEAT
    chore_does_nothing,           // 1 CHORE_HEARTBEAT_ALT
    chore_client_hello,           // 2 CHORE_CLIENT_HELLO
    chore_host_answer,            // 3 CHORE_HOST_ANSWER
    chore_join,                   // 4 CHORE_JOIN
    chore_assign_slot,            // 5 CHORE_ASSIGN_SLOT
    chore_lobby_slots,            // 6 CHORE_LOBBY_SLOTS
    chore_version,                // 7 CHORE_VERSION
    chore_does_nothing,           // 8 CHORE_UNUSED_8
    chore_request_player_info,    // 9 CHORE_REQUEST_PLAYER_INFO
    chore_player_name,            // 10 CHORE_PLAYER_NAME
    chore_start_game,             // 11 CHORE_START_GAME
    chore_sync_summary,           // 12 CHORE_SYNC_SUMMARY
    chore_ready_teams,            // 13 CHORE_READY_TEAMS
    chore_chat,                   // 14 CHORE_CHAT
    chore_trim_selection,         // 15 CHORE_TRIM_SELECTION
    chore_send_selection,         // 16 CHORE_SEND_SELECTION
    chore_move_order,             // 17 CHORE_MOVE_ORDER
    chore_editor_erase,           // 18 CHORE_EDITOR_ERASE
    chore_brush_clear,            // 19 CHORE_BRUSH_CLEAR
    chore_brush_raise_lower,      // 20 CHORE_BRUSH_RAISE_LOWER
    chore_paint_land,             // 21 CHORE_PAINT_LAND
    chore_brush_smooth,           // 22 CHORE_BRUSH_SMOOTH
    chore_brush_set_height,       // 23 CHORE_BRUSH_SET_HEIGHT
    chore_brush_ground_kind,      // 24 CHORE_BRUSH_GROUND_KIND
    chore_build_wall_line,        // 25 CHORE_BUILD_WALL_LINE
    chore_editor_plant,           // 26 CHORE_EDITOR_PLANT
    chore_brush_fill,             // 27 CHORE_BRUSH_FILL
    chore_place_building,         // 28 CHORE_PLACE_BUILDING
    chore_demolish,               // 29 CHORE_DEMOLISH
    chore_toggle_lord_flag,       // 30 CHORE_TOGGLE_LORD_FLAG
    chore_recruit,                // 31 CHORE_RECRUIT
    chore_clear_empty_lords,      // 32 CHORE_CLEAR_EMPTY_LORDS
    chore_set_product,            // 33 CHORE_SET_PRODUCT
    chore_set_tax,                // 34 CHORE_SET_TAX
    chore_set_rations,            // 35 CHORE_SET_RATIONS
    chore_group_order,            // 36 CHORE_GROUP_ORDER
    chore_set_drawbridge,         // 37 CHORE_SET_DRAWBRIDGE
    chore_trade,                  // 38 CHORE_TRADE
    chore_save_game,              // 39 CHORE_SAVE_GAME
    chore_load_game,              // 40 CHORE_LOAD_GAME
    chore_demolish_moat,          // 41 CHORE_DEMOLISH_MOAT
    chore_place_engine,           // 42 CHORE_PLACE_ENGINE
    chore_toggle_work,            // 43 CHORE_TOGGLE_WORK
    chore_spawn_animals,          // 44 CHORE_SPAWN_ANIMALS
    chore_open_close_gate,        // 45 CHORE_OPEN_CLOSE_GATE
    chore_resync_arrays,          // 46 CHORE_RESYNC_ARRAYS
    chore_lobby_map,              // 47 CHORE_LOBBY_MAP
    chore_map_check,              // 48 CHORE_MAP_CHECK
    chore_map_missing,            // 49 CHORE_MAP_MISSING
    chore_save_check,             // 50 CHORE_SAVE_CHECK
    chore_save_missing,           // 51 CHORE_SAVE_MISSING
    chore_lobby_options,          // 52 CHORE_LOBBY_OPTIONS
    chore_slot_remap,             // 53 CHORE_SLOT_REMAP
    chore_splinter,               // 54 CHORE_SPLINTER
    chore_resync_globals,         // 55 CHORE_RESYNC_GLOBALS
    chore_resync_chimp,           // 56 CHORE_RESYNC_CHIMP
    chore_resync_structure,       // 57 CHORE_RESYNC_STRUCTURE
    chore_resync_vegetation,      // 58 CHORE_RESYNC_VEGETATION
    chore_resync_tribe,           // 59 CHORE_RESYNC_TRIBE
    chore_resync_lord,            // 60 CHORE_RESYNC_LORD
    chore_resync_game_block,      // 61 CHORE_RESYNC_GAME_BLOCK
    chore_resync_missile,         // 62 CHORE_RESYNC_MISSILE
    chore_resync_layer_a,         // 63 CHORE_RESYNC_LAYER_A
    chore_resync_layer_b,         // 64 CHORE_RESYNC_LAYER_B
    chore_resync_layer_c,         // 65 CHORE_RESYNC_LAYER_C
    chore_resync_applied,         // 66 CHORE_RESYNC_APPLIED
    chore_resync_done,            // 67 CHORE_RESYNC_DONE
    chore_repair_building,        // 68 CHORE_REPAIR_BUILDING
    chore_place_object,           // 69 CHORE_PLACE_OBJECT
    chore_group_stance,           // 70 CHORE_GROUP_STANCE
    chore_group_waypoint,         // 71 CHORE_GROUP_WAYPOINT
    chore_group_add_person,       // 72 CHORE_GROUP_ADD_PERSON
    chore_select_group,           // 73 CHORE_SELECT_GROUP
    chore_release_dogs,           // 74 CHORE_RELEASE_DOGS
    chore_undo_object,            // 75 CHORE_UNDO_OBJECT
    chore_undo_line,              // 76 CHORE_UNDO_LINE
    chore_player_quit,            // 77 CHORE_PLAYER_QUIT
    chore_deselect_person,        // 78 CHORE_DESELECT_PERSON
    chore_repair_tile_lists,      // 79 CHORE_REPAIR_TILE_LISTS
    chore_resync_moat,            // 80 CHORE_RESYNC_MOAT
    chore_resync_link,            // 81 CHORE_RESYNC_LINK
    chore_resync_zone,            // 82 CHORE_RESYNC_ZONE
    chore_alliance,               // 83 CHORE_ALLIANCE
    chore_resync_pidi,            // 84 CHORE_RESYNC_PIDI
    chore_kick_player,            // 85 CHORE_KICK_PLAYER
    chore_buy_engine_ammo,        // 86 CHORE_BUY_ENGINE_AMMO
    chore_resync_progress,        // 87 CHORE_RESYNC_PROGRESS
    chore_resync_progress_ack,    // 88 CHORE_RESYNC_PROGRESS_ACK
    chore_end_game,               // 89 CHORE_END_GAME
    chore_resync_size,            // 90 CHORE_RESYNC_SIZE
    chore_propose_end,            // 91 CHORE_PROPOSE_END
    chore_answer_end,             // 92 CHORE_ANSWER_END
    chore_save_done,              // 93 CHORE_SAVE_DONE
    chore_wait_end,               // 94 CHORE_WAIT_END
    chore_player_dropped,         // 95 CHORE_PLAYER_DROPPED
    chore_player_rename,          // 96 CHORE_PLAYER_RENAME
    chore_clear_lodged_missiles,  // 97 CHORE_CLEAR_LODGED_MISSILES
    chore_lag_warning,            // 98 CHORE_LAG_WARNING
    chore_lag_notice,             // 99 CHORE_LAG_NOTICE
    chore_resync_report,          // 100 CHORE_RESYNC_REPORT
    chore_resync_tables,          // 101 CHORE_RESYNC_TABLES
    chore_freebuild,              // 102 CHORE_FREEBUILD
};

}  // namespace vk
