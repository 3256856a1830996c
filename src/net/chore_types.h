// The command types: every action that changes the shared world on a
// player's behalf, and every message of a networked session, is one of these
// 103 commands. The table gives each type's flow and payload size; the
// handler table gives the code that packs, unpacks and performs it.
#pragma once

#include <cstdint>

namespace vk {

struct NetSession;

constexpr int32_t CHORE_TYPE_COUNT = 103;

constexpr int32_t CHORE_HEARTBEAT = 0;
constexpr int32_t CHORE_HEARTBEAT_ALT = 1;
constexpr int32_t CHORE_CLIENT_HELLO = 2;
constexpr int32_t CHORE_HOST_ANSWER = 3;
constexpr int32_t CHORE_JOIN = 4;
constexpr int32_t CHORE_ASSIGN_SLOT = 5;
constexpr int32_t CHORE_LOBBY_SLOTS = 6;
constexpr int32_t CHORE_VERSION = 7;
constexpr int32_t CHORE_UNUSED_8 = 8;
constexpr int32_t CHORE_REQUEST_PLAYER_INFO = 9;
constexpr int32_t CHORE_PLAYER_NAME = 10;
constexpr int32_t CHORE_START_GAME = 11;
constexpr int32_t CHORE_SYNC_SUMMARY = 12;
constexpr int32_t CHORE_READY_TEAMS = 13;
constexpr int32_t CHORE_CHAT = 14;
constexpr int32_t CHORE_TRIM_SELECTION = 15;
constexpr int32_t CHORE_SEND_SELECTION = 16;
constexpr int32_t CHORE_MOVE_ORDER = 17;
constexpr int32_t CHORE_EDITOR_ERASE = 18;
constexpr int32_t CHORE_BRUSH_CLEAR = 19;
constexpr int32_t CHORE_BRUSH_RAISE_LOWER = 20;
constexpr int32_t CHORE_PAINT_LAND = 21;
constexpr int32_t CHORE_BRUSH_SMOOTH = 22;
constexpr int32_t CHORE_BRUSH_SET_HEIGHT = 23;
constexpr int32_t CHORE_BRUSH_GROUND_KIND = 24;
constexpr int32_t CHORE_BUILD_WALL_LINE = 25;
constexpr int32_t CHORE_EDITOR_PLANT = 26;
constexpr int32_t CHORE_BRUSH_FILL = 27;
constexpr int32_t CHORE_PLACE_BUILDING = 28;
constexpr int32_t CHORE_DEMOLISH = 29;
constexpr int32_t CHORE_TOGGLE_LORD_FLAG = 30;
constexpr int32_t CHORE_RECRUIT = 31;
// Lock-step, from the host: the lords of the slots in the mask (bit k for
// lord k) lose their possessions (the empty slots of a loaded game).
constexpr int32_t CHORE_CLEAR_EMPTY_LORDS = 32;
constexpr int32_t CHORE_SET_PRODUCT = 33;
constexpr int32_t CHORE_SET_TAX = 34;
constexpr int32_t CHORE_SET_RATIONS = 35;
constexpr int32_t CHORE_GROUP_ORDER = 36;
constexpr int32_t CHORE_SET_DRAWBRIDGE = 37;
constexpr int32_t CHORE_TRADE = 38;
constexpr int32_t CHORE_SAVE_GAME = 39;
constexpr int32_t CHORE_LOAD_GAME = 40;
constexpr int32_t CHORE_DEMOLISH_MOAT = 41;
constexpr int32_t CHORE_PLACE_ENGINE = 42;
constexpr int32_t CHORE_TOGGLE_WORK = 43;
constexpr int32_t CHORE_SPAWN_ANIMALS = 44;
constexpr int32_t CHORE_OPEN_CLOSE_GATE = 45;
constexpr int32_t CHORE_RESYNC_ARRAYS = 46;
constexpr int32_t CHORE_LOBBY_MAP = 47;
constexpr int32_t CHORE_MAP_CHECK = 48;
constexpr int32_t CHORE_MAP_MISSING = 49;
constexpr int32_t CHORE_SAVE_CHECK = 50;
constexpr int32_t CHORE_SAVE_MISSING = 51;
constexpr int32_t CHORE_LOBBY_OPTIONS = 52;
constexpr int32_t CHORE_SLOT_REMAP = 53;
constexpr int32_t CHORE_SPLINTER = 54;
constexpr int32_t CHORE_RESYNC_GLOBALS = 55;
constexpr int32_t CHORE_RESYNC_CHIMP = 56;
constexpr int32_t CHORE_RESYNC_STRUCTURE = 57;
constexpr int32_t CHORE_RESYNC_VEGETATION = 58;
constexpr int32_t CHORE_RESYNC_TRIBE = 59;
constexpr int32_t CHORE_RESYNC_LORD = 60;
constexpr int32_t CHORE_RESYNC_GAME_BLOCK = 61;
constexpr int32_t CHORE_RESYNC_MISSILE = 62;
constexpr int32_t CHORE_RESYNC_LAYER_A = 63;
constexpr int32_t CHORE_RESYNC_LAYER_B = 64;
constexpr int32_t CHORE_RESYNC_LAYER_C = 65;
constexpr int32_t CHORE_RESYNC_APPLIED = 66;
constexpr int32_t CHORE_RESYNC_DONE = 67;
constexpr int32_t CHORE_REPAIR_BUILDING = 68;
constexpr int32_t CHORE_PLACE_OBJECT = 69;
constexpr int32_t CHORE_GROUP_STANCE = 70;
constexpr int32_t CHORE_GROUP_WAYPOINT = 71;
constexpr int32_t CHORE_GROUP_ADD_PERSON = 72;
constexpr int32_t CHORE_SELECT_GROUP = 73;
constexpr int32_t CHORE_RELEASE_DOGS = 74;
constexpr int32_t CHORE_UNDO_OBJECT = 75;
constexpr int32_t CHORE_UNDO_LINE = 76;
constexpr int32_t CHORE_PLAYER_QUIT = 77;
constexpr int32_t CHORE_DESELECT_PERSON = 78;
constexpr int32_t CHORE_REPAIR_TILE_LISTS = 79;
constexpr int32_t CHORE_RESYNC_MOAT = 80;
constexpr int32_t CHORE_RESYNC_LINK = 81;
constexpr int32_t CHORE_RESYNC_ZONE = 82;
constexpr int32_t CHORE_ALLIANCE = 83;
constexpr int32_t CHORE_RESYNC_PIDI = 84;
constexpr int32_t CHORE_KICK_PLAYER = 85;
constexpr int32_t CHORE_BUY_ENGINE_AMMO = 86;
constexpr int32_t CHORE_RESYNC_PROGRESS = 87;
constexpr int32_t CHORE_RESYNC_PROGRESS_ACK = 88;
constexpr int32_t CHORE_END_GAME = 89;
constexpr int32_t CHORE_RESYNC_SIZE = 90;
constexpr int32_t CHORE_PROPOSE_END = 91;
constexpr int32_t CHORE_ANSWER_END = 92;
constexpr int32_t CHORE_SAVE_DONE = 93;
constexpr int32_t CHORE_WAIT_END = 94;
constexpr int32_t CHORE_PLAYER_DROPPED = 95;
constexpr int32_t CHORE_PLAYER_RENAME = 96;
constexpr int32_t CHORE_CLEAR_LODGED_MISSILES = 97;
constexpr int32_t CHORE_LAG_WARNING = 98;
constexpr int32_t CHORE_LAG_NOTICE = 99;
constexpr int32_t CHORE_RESYNC_REPORT = 100;
constexpr int32_t CHORE_RESYNC_TABLES = 101;
// Lock-step: a free-build game's random event or invasion called up by the
// player (kind, event button or invader, amount, the sixteen troop counts).
constexpr int32_t CHORE_FREEBUILD = 102;

// How a command travels.
enum ChoreFlow : uint8_t {
    CHORE_FLOW_NONE = 0,      // never queued (the heartbeat packet types and an unused number)
    CHORE_FLOW_LOCKSTEP = 1,  // waits in the ring and runs on every machine at its tick
    CHORE_FLOW_BOTH = 2,      // immediate: runs on receipt, and at once on the issuing machine
    CHORE_FLOW_REMOTE = 3,    // immediate: runs on receipt only, never on the issuer
};

// Packet flags of a type.
constexpr uint8_t CHORE_UNGUARANTEED = 0x01;      // sent without delivery guarantee
constexpr uint8_t CHORE_NEVER_COMPRESSED = 0x02;  // large, but sent as it is

struct ChoreTypeInfo {
    const char* name;
    ChoreFlow flow;
    int32_t length;       // payload bytes (the starting length of a variable-size type)
    int32_t max_length;   // the largest payload accepted; equals length for fixed sizes
    int32_t extra_ticks;  // added to the execute tick when queued
    uint8_t flags;
};

extern const ChoreTypeInfo chore_type_table[CHORE_TYPE_COUNT];

// The type's row, or nullptr for a number outside 0..101.
const ChoreTypeInfo* chore_type_info(int32_t type);

// A handler works on the session's command fields (see chore_ring.h): in pack
// mode it writes the type's fields, in execute mode it reads them back in the
// same order and acts with NetSession::sender_slot as the acting lord.
using ChoreHandler = void (*)(NetSession& session);

extern const ChoreHandler chore_handler_table[CHORE_TYPE_COUNT];

}  // namespace vk
