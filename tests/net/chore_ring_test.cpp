/*
 * Tests how a NetSession types, orders, sends, receives and runs its commands. A command enters
 * through queue_chore or receive_chore, waits in the ring or runs at once, and reaches its handler
 * in one of two modes: packing its fields or executing them. Handlers installed by the fixture
 * note executions in the global g_ran, and a packet sink notes what was sent, so most checks
 * compare those two lists with the expected order. A test sets tick_counter before it calls
 * run_due_chores, because that global decides what is due. The command type table is checked
 * apart, against a printed copy and against totals.
 */
#include "net/chore_ring.h"

#include "buildings/game_tick.h"
#include "net/chore_types.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vk {
namespace {

// One execution as the handler saw it. The tick is the one stored in the entry, not tick_counter,
// so a command that runs late still shows the tick it was meant for. Expected values are written
// as brace lists, so the order of the members matters.
struct Ran {
    int32_t type, slot, p0, tick;
    // Memberwise equality lets a whole run be compared with an expected list in a single check.
    bool operator==(const Ran&) const = default;
};

// Kept in order of execution. It is global because a handler receives nothing but the session.
// SetUp empties it, and tests with several phases clear it again between them.
std::vector<Ran> g_ran;

// Valid only while a handler runs, since chore_current_slot names the command at hand. An
// immediate command lives outside the entries array, so its marker must be tested before the value
// is used as an index.
const Chore& current_entry(const NetSession& s) {
    const int32_t at = s.ring.chore_current_slot;
    return at == CHORE_IMMEDIATE_ENTRY ? s.ring.immediate_entry : s.ring.entries[at];
}

// Gives 1 for a lock-step type and 0 for the other flows; recording_handler hands it to
// chore_field in both modes. The type indexes the table unchecked and must be in range.
int32_t to_slot_of(int32_t type) { return chore_type_table[type].flow == CHORE_FLOW_LOCKSTEP ? 1 : 0; }

// Packs p0 as the first four bytes; on execution reads them back and notes
// what ran, for whom and at which tick.
void recording_handler(NetSession& s) {
    const Chore& entry = current_entry(s);
    // Taken from the entry, so this one function can serve nearly the whole handler table.
    const int32_t type = entry.type;
    const int32_t to_slot = to_slot_of(type);
    // Commands shorter than four bytes have no room for p0. They are still noted when they run,
    // with p0 as 0.
    const bool has_field = s.ring.chore_payload_length >= 4;
    if (s.ring.chore_mode == CHORE_PACK) {
        if (has_field) s.chore_field(s.ring.chore_params[0], 4, true, to_slot);
        // Packing is not an execution. Without this return a command queued here would show up in
        // g_ran before it was due.
        return;
    }
    int32_t p0 = 0;
    if (has_field) s.chore_field(p0, 4, true, to_slot);
    g_ran.push_back({type, s.sender_slot, p0, entry.execute_tick});
}

// The undo line: 1,213 bytes, each byte (i * 7 + p0) & 255.
std::vector<uint8_t> g_undo_seen;

// Fills or reads the full payload instead of one field. With p0 = 3 the bytes begin 3, 10, 17;
// byte 36 is 255 and byte 37 wraps to 6. It adds nothing to g_ran, so undo lines are absent from
// the expected run lists.
void undo_line_handler(NetSession& s) {
    uint8_t bytes[1213];
    if (s.ring.chore_mode == CHORE_PACK) {
        for (int32_t i = 0; i < 1213; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + s.ring.chore_params[0]);
        s.chore_io(bytes, 1213, 1, 0);
        return;
    }
    s.chore_io(bytes, 1213, 1, 1);
    // Replaces what was there, so after several undo lines only the last one executed can be
    // checked.
    g_undo_seen.assign(bytes, bytes + 1213);
}

// One packet handed to the sink. The payload bytes are not kept, only their length.
struct Sent {
    int32_t type, tick, length, destination;
};

// The context must be the address of a vector of Sent, as SetUp passes it; the cast has no way to
// check this.
void record_sent(void* context, int32_t type, int32_t tick, const uint8_t*, int32_t length, int32_t destination) {
    static_cast<std::vector<Sent>*>(context)->push_back({type, tick, length, destination});
}

// Builds the payload a peer would send: as long as the table says, p0 in front with its low byte
// first, zeros after. For p0 = 1234 the first four bytes are 210, 4, 0, 0. A type whose fixed
// length is 0 gives an empty payload.
std::vector<uint8_t> payload_of(int32_t type, int32_t p0) {
    std::vector<uint8_t> bytes(static_cast<size_t>(chore_type_table[type].length), 0);
    // The second bound keeps p0 inside payloads shorter than four bytes, where its upper bytes are
    // lost.
    for (size_t i = 0; i < 4 && i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(p0) >> (8 * i));
    return bytes;
}

// Gives each test a fresh session wired to the recording handlers and the recording sink. The
// session starts as single player; tests with peers call go_networked first.
class ChoreRingTest : public ::testing::Test {
protected:
    std::unique_ptr<NetSession> session_ = std::make_unique<NetSession>();
    // Bound when the fixture is built. Members are initialised in the order they are declared, so
    // session_ has to stay above this line.
    NetSession& s = *session_;
    ChoreHandler handlers_[CHORE_TYPE_COUNT];
    std::vector<Sent> sent_;

    void SetUp() override {
        for (ChoreHandler& h : handlers_) h = recording_handler;
        // Must follow the loop, which would otherwise put the recording handler back. A test that
        // wants another handler likewise replaces its entry after SetUp has run.
        handlers_[CHORE_UNDO_LINE] = undo_line_handler;
        s.handlers = handlers_;
        s.packet_sink = record_sent;
        s.packet_sink_context = &sent_;
        g_ran.clear();
        g_undo_seen.clear();
        // The tick is a global, not part of the session, so a new session alone would not bring it
        // back to 0.
        tick_counter = 0;
        // A player dropped while a game screen shows queues his quit: the
        // tests start outside the game unless they enter it.
        held_screen_ = g_screen_state;
        held_facts_ = g_game_facts;
        g_screen_state = ScreenState{};
        g_game_facts = GameFacts{};
    }
    void TearDown() override {
        tick_counter = 0;
        g_screen_state = held_screen_;
        g_game_facts = held_facts_;
    }
    // The globals as they were before the test. TearDown puts them back even when an assertion
    // ended the test early.
    ScreenState held_screen_{};
    GameFacts held_facts_{};

    // Eight players with ids 101..108; this machine is slot 1.
    void go_networked() {
        // Without this flag the session plays alone: commands are not sent, and slot_of_dpid gives
        // the local slot for whatever id it is asked about.
        s.networked = 1;
        s.local_slot = 1;
        s.local_dpid = 101;
        // The helper receive() relies on this numbering: it turns a slot into an id by adding 100.
        for (int32_t slot = 1; slot <= 8; ++slot) s.slot_dpid[slot] = 100 + slot;
    }
    // Sets only the first parameter and returns what queue_chore returns: 1 when the command was
    // taken, 0 when it was refused.
    int32_t queue(int32_t type, int32_t p0) {
        s.ring.chore_params[0] = p0;
        return s.queue_chore(type);
    }
    // Plays a peer whose command arrives with the right length for its type. Tests of wrong
    // lengths or unknown senders call receive_chore directly. The result is 1 when taken and 0
    // when not.
    int32_t receive(int32_t type, int32_t slot, int32_t tick, int32_t p0) {
        const std::vector<uint8_t> bytes = payload_of(type, p0);
        return s.receive_chore(type, 100 + slot, tick, bytes.data(), static_cast<int32_t>(bytes.size()));
    }
};

// The command types as their table prints them: name, mode (L lock-step;
// I+ immediate, run at once on the issuer too; I- immediate, run on receipt
// only; the empty handlers never queued) and payload bytes. Four rows are
// read differently, each for a reason held by its own test: 32 carries the
// clearing of the lords no player holds (lock-step, 2 bytes); the load of a
// networked game runs in lock-step at one tick on every machine, with the
// header tick and checksum of the host's file before the name (41 bytes);
// the resynchronised arrays carry four bytes for every object of the sync
// check's twelve tables (up to 42,608); the game block travels whole, as
// its chunk holds it (4 + 19,752 bytes).
const char* const CHORE_TABLE = R"(
| 0 | `CHORE_HEARTBEAT` | packet type of the heartbeat; empty handler, never queued | - | 8.104 |
| 1 | `CHORE_HEARTBEAT_ALT` | taken as a heartbeat on receipt; empty handler, never queued | - | 8.104 |
| 2 | `CHORE_CLIENT_HELLO` | I+ | 0 | 8.108 |
| 3 | `CHORE_HOST_ANSWER` | I+ | 0 | 8.108 |
| 4 | `CHORE_JOIN` | I+ | 1 | 8.108 |
| 5 | `CHORE_ASSIGN_SLOT` | I- (to the joiner only) | 4 | 8.108 |
| 6 | `CHORE_LOBBY_SLOTS` | I+ | 90 | 8.108 |
| 7 | `CHORE_VERSION` | I+ | 4 | 8.108 |
| 8 | (none) | empty handler, never queued | 0 | - |
| 9 | `CHORE_REQUEST_PLAYER_INFO` | I+ | 0 | 8.108 |
| 10 | `CHORE_PLAYER_NAME` | I+ | 254 | 8.108 |
| 11 | `CHORE_START_GAME` | I+ | 92 | 8.108 |
| 12 | `CHORE_SYNC_SUMMARY` | I- (sent unguaranteed) | 10 | 8.105 |
| 13 | `CHORE_READY_TEAMS` | I+ | 44 | 8.108 |
| 14 | `CHORE_CHAT` | I+ | 290 | 8.107 |
| 15 | `CHORE_TRIM_SELECTION` | L | 4 | 8.110 |
| 16 | `CHORE_SEND_SELECTION` | L | 202 | 8.110 |
| 17 | `CHORE_MOVE_ORDER` | L | 8 | 8.110 |
| 18 | `CHORE_EDITOR_ERASE` | L | 5 | 8.109 |
| 19 | `CHORE_BRUSH_CLEAR` | L | 5 | 8.109 |
| 20 | `CHORE_BRUSH_RAISE_LOWER` | L | 6 | 8.109 |
| 21 | `CHORE_PAINT_LAND` | L | 10 | 8.109 |
| 22 | `CHORE_BRUSH_SMOOTH` | L | 6 | 8.109 |
| 23 | `CHORE_BRUSH_SET_HEIGHT` | L | 6 | 8.109 |
| 24 | `CHORE_BRUSH_GROUND_KIND` | L | 6 | 8.109 |
| 25 | `CHORE_BUILD_WALL_LINE` | L | 12 | 8.109 |
| 26 | `CHORE_EDITOR_PLANT` | L | 6 | 8.109 |
| 27 | `CHORE_BRUSH_FILL` | L | 6 | 8.109 |
| 28 | `CHORE_PLACE_BUILDING` | L | 10 | 8.109 |
| 29 | `CHORE_DEMOLISH` | L | 7 | 8.109 |
| 30 | `CHORE_TOGGLE_LORD_FLAG` | L | 0 | 8.109 |
| 31 | `CHORE_RECRUIT` | L | 1 | 8.109 |
| 32 | (none) | empty handler, never queued | 0 | - |
| 33 | `CHORE_SET_PRODUCT` | L | 7 | 8.109 |
| 34 | `CHORE_SET_TAX` | L | 1 | 8.109 |
| 35 | `CHORE_SET_RATIONS` | L | 1 | 8.109 |
| 36 | `CHORE_GROUP_ORDER` | L | 15 | 8.110 |
| 37 | `CHORE_SET_DRAWBRIDGE` | L | 7 | 8.109 |
| 38 | `CHORE_TRADE` | L | 2 | 8.109 |
| 39 | `CHORE_SAVE_GAME` | L | 42 | 8.111 |
| 40 | `CHORE_LOAD_GAME` | I+ | 33 | 8.111 |
| 41 | `CHORE_DEMOLISH_MOAT` | L | 5 | 8.109 |
| 42 | `CHORE_PLACE_ENGINE` | L | 7 | 8.109 |
| 43 | `CHORE_TOGGLE_WORK` | L | 2 | 8.109 |
| 44 | `CHORE_SPAWN_ANIMALS` | L | 5 | 8.109 |
| 45 | `CHORE_OPEN_CLOSE_GATE` | L | 7 | 8.109 |
| 46 | `CHORE_RESYNC_ARRAYS` | I- | 0..40,392 | 8.106 |
| 47 | `CHORE_LOBBY_MAP` | I+ | 84 | 8.108 |
| 48 | `CHORE_MAP_CHECK` | I+ | 88 | 8.108 |
| 49 | `CHORE_MAP_MISSING` | I+ | 8 | 8.108 |
| 50 | `CHORE_SAVE_CHECK` | I+ | 92 | 8.108 |
| 51 | `CHORE_SAVE_MISSING` | I+ | 8 | 8.108 |
| 52 | `CHORE_LOBBY_OPTIONS` | I+ | 176 | 8.108 |
| 53 | `CHORE_SLOT_REMAP` | I+ | 8 | 8.108 |
| 54 | `CHORE_SPLINTER` | L, 30 ticks later than other commands | 8 | 8.106 |
| 55 | `CHORE_RESYNC_GLOBALS` | I+ | 64 | 8.106 |
| 56 | `CHORE_RESYNC_CHIMP` | I+ | 1,048 | 8.106 |
| 57 | `CHORE_RESYNC_STRUCTURE` | I+ | 716 | 8.106 |
| 58 | `CHORE_RESYNC_VEGETATION` | I+ | 160 | 8.106 |
| 59 | `CHORE_RESYNC_TRIBE` | I+ | 524 | 8.106 |
| 60 | `CHORE_RESYNC_LORD` | I+ | 5,980 | 8.106 |
| 61 | `CHORE_RESYNC_GAME_BLOCK` | I+ | 19,352 | 8.106 |
| 62 | `CHORE_RESYNC_MISSILE` | I+ | 200 | 8.106 |
| 63 | `CHORE_RESYNC_LAYER_A` | I+ | 2,520 | 8.106 |
| 64 | `CHORE_RESYNC_LAYER_B` | I+ | 2,520 | 8.106 |
| 65 | `CHORE_RESYNC_LAYER_C` | I+ (never compressed) | 2,520 | 8.106 |
| 66 | `CHORE_RESYNC_APPLIED` | I+ | 0 | 8.106 |
| 67 | `CHORE_RESYNC_DONE` | I+ | 0 | 8.106 |
| 68 | `CHORE_REPAIR_BUILDING` | L | 10 | 8.109 |
| 69 | `CHORE_PLACE_OBJECT` | L | 9 | 8.109 |
| 70 | `CHORE_GROUP_STANCE` | L | 3 | 8.110 |
| 71 | `CHORE_GROUP_WAYPOINT` | L | 7 | 8.110 |
| 72 | `CHORE_GROUP_ADD_PERSON` | L | 4 | 8.110 |
| 73 | `CHORE_SELECT_GROUP` | L | 2 | 8.110 |
| 74 | `CHORE_RELEASE_DOGS` | L | 6 | 8.109 |
| 75 | `CHORE_UNDO_OBJECT` | L | 4 | 8.109 |
| 76 | `CHORE_UNDO_LINE` | L | 1,213 | 8.109 |
| 77 | `CHORE_PLAYER_QUIT` | L | 4 | 8.111 |
| 78 | `CHORE_DESELECT_PERSON` | L | 2 | 8.110 |
| 79 | `CHORE_REPAIR_TILE_LISTS` | L | 1 | 8.109 |
| 80 | `CHORE_RESYNC_MOAT` | I+ | 1,604 | 8.106 |
| 81 | `CHORE_RESYNC_LINK` | I+ | 520 | 8.106 |
| 82 | `CHORE_RESYNC_ZONE` | I+ | 2,004 | 8.106 |
| 83 | `CHORE_ALLIANCE` | L | 3 | 8.112 |
| 84 | `CHORE_RESYNC_PIDI` | I+ | 6,404 | 8.106 |
| 85 | `CHORE_KICK_PLAYER` | I- | 4 | 8.108 |
| 86 | `CHORE_BUY_ENGINE_AMMO` | L | 2 | 8.109 |
| 87 | `CHORE_RESYNC_PROGRESS` | I+ | 8 | 8.106 |
| 88 | `CHORE_RESYNC_PROGRESS_ACK` | I+ | 0 | 8.106 |
| 89 | `CHORE_END_GAME` | I+ | 4 | 8.111 |
| 90 | `CHORE_RESYNC_SIZE` | I+ | 12 | 8.106 |
| 91 | `CHORE_PROPOSE_END` | I+ | 0 | 8.111 |
| 92 | `CHORE_ANSWER_END` | I+ | 4 | 8.111 |
| 93 | `CHORE_SAVE_DONE` | I+ | 0 | 8.111 |
| 94 | `CHORE_WAIT_END` | I+ | 0 | 8.111 |
| 95 | `CHORE_PLAYER_DROPPED` | I- | 4 | 8.111 |
| 96 | `CHORE_PLAYER_RENAME` | I+ | 250 | 8.108 |
| 97 | `CHORE_CLEAR_LODGED_MISSILES` | L | 4 | 8.109 |
| 98 | `CHORE_LAG_WARNING` | I+ | 2 | 8.104 |
| 99 | `CHORE_LAG_NOTICE` | I+ | 2 | 8.104 |
| 100 | `CHORE_RESYNC_REPORT` | I+ | 48 | 8.106 |
| 101 | `CHORE_RESYNC_TABLES` | I+ | 12 | 8.106 |
)";

// Splits each printed row into cells and compares name, flow, extra ticks, flags and size with
// chore_type_table. The last printed column is not compared.
TEST(ChoreTypes, EveryTypeAsPrinted) {
    // These rows would fail the comparison below. Row 46, for instance, prints "0..40,392", which
    // std::stoi reads as 0: that fits the fixed length but not the maximum of 42,608.
    const std::set<int32_t> read_differently = {32, 40, 46, 61};
    int32_t rows = 0;
    std::istringstream in(CHORE_TABLE);
    std::string line;
    while (std::getline(in, line)) {
        // Skips the empty line that follows the opening of the raw string.
        if (line.rfind("| ", 0) != 0) continue;
        std::vector<std::string> cells;
        // Dropping the leading bar makes the type number the first cell instead of an empty one.
        std::istringstream cols(line.substr(1));
        std::string cell;
        while (std::getline(cols, cell, '|')) {
            const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
            // Trims the blanks. A cell of blanks alone has no first character to find, and substr
            // would throw on that position, so it becomes an empty string.
            cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
        }
        ASSERT_GE(cells.size(), 4u) << line;
        const int32_t type = std::stoi(cells[0]);
        // Counted before the skip, so the total at the end includes the four rows read
        // differently.
        ++rows;
        if (read_differently.count(type) != 0) continue;
        const ChoreTypeInfo& info = chore_type_table[type];
        const std::string &name = cells[1], &mode = cells[2], &bytes = cells[3];
        // Names stand in backquotes; a row printed as "(none)" has no name to compare.
        if (name.front() == '`') {
            EXPECT_EQ("`" + std::string(info.name) + "`", name) << type;
        }
        // Only the start of the cell is matched, because remarks may follow, as in "L, 30 ticks
        // later than other commands". Rows for commands that are never queued match no prefix and
        // keep CHORE_FLOW_NONE.
        ChoreFlow flow = CHORE_FLOW_NONE;
        if (mode.rfind("L", 0) == 0) flow = CHORE_FLOW_LOCKSTEP;
        else if (mode.rfind("I+", 0) == 0) flow = CHORE_FLOW_BOTH;
        else if (mode.rfind("I-", 0) == 0) flow = CHORE_FLOW_REMOTE;
        EXPECT_EQ(info.flow, flow) << type << " " << mode;
        // "30 ticks later than other commands"
        EXPECT_EQ(info.extra_ticks, mode.find("30 ticks later") != std::string::npos ? 30 : 0) << type;
        // Checked both ways: a flag the row does not mention fails just as a missing one does.
        EXPECT_EQ(info.flags & CHORE_UNGUARANTEED,
                  mode.find("unguaranteed") != std::string::npos ? CHORE_UNGUARANTEED : 0)
            << type;
        EXPECT_EQ(info.flags & CHORE_NEVER_COMPRESSED,
                  mode.find("never compressed") != std::string::npos ? CHORE_NEVER_COMPRESSED : 0)
            << type;
        // A lone dash holds no number, and std::stoi would throw on it.
        if (bytes == "-") {
            EXPECT_EQ(info.length, 0) << type;
            continue;
        }
        // The thousands commas have to go first: std::stoi stops at a comma and would read "1,213"
        // as 1.
        std::string digits;
        for (const char ch : bytes)
            if (ch != ',') digits += ch;
        EXPECT_EQ(info.length, std::stoi(digits)) << type;
        // A row with a single number has a fixed size, so both limits must equal it.
        EXPECT_EQ(info.max_length, std::stoi(digits)) << type;
    }
    // Types 0 to 101. The count also catches rows that the parsing passed over without a word.
    EXPECT_EQ(rows, 102);
}

// Checks totals and bounds over the whole table, then pins selected rows by value. The three
// totals add up to the 103 types: 48 + 52 + 3.
TEST(ChoreTypes, TableHasEveryTypeWithItsFlowAndSize) {
    int32_t lockstep = 0, immediate = 0, none = 0;
    std::set<std::string> names;
    for (int32_t t = 0; t < CHORE_TYPE_COUNT; ++t) {
        const ChoreTypeInfo& info = chore_type_table[t];
        ASSERT_NE(info.name, nullptr);
        names.insert(info.name);
        // Commands run on both sides and commands run on receipt only are both counted as
        // immediate.
        if (info.flow == CHORE_FLOW_LOCKSTEP) ++lockstep;
        else if (info.flow == CHORE_FLOW_NONE) ++none;
        else ++immediate;
        EXPECT_LE(info.length, info.max_length) << info.name;
        EXPECT_LE(info.max_length, CHORE_SCRATCH_BYTES) << info.name;
        if (info.flow == CHORE_FLOW_LOCKSTEP) {
            // A lock-step payload has to be kept until its tick comes, so it has a bound of its
            // own. The longest one pinned below is the undo line with 1,213 bytes.
            EXPECT_LE(info.max_length, CHORE_LARGE_PAYLOAD) << info.name;
        }
    }
    // The load of a networked game travels in lock-step (every machine
    // loads at one tick), as does the free-build launcher's command.
    EXPECT_EQ(lockstep, 48);
    EXPECT_EQ(immediate, 52);
    EXPECT_EQ(none, 3);
    // The set drops duplicates, so a name used twice would make this number smaller.
    EXPECT_EQ(names.size(), 103u);
    // Types run from 0 to 102. The lookup function answers null just outside that range, while
    // indexing the table directly has no such check.
    EXPECT_EQ(chore_type_info(-1), nullptr);
    EXPECT_EQ(chore_type_info(103), nullptr);

    struct Row {
        int32_t type;
        ChoreFlow flow;
        int32_t length, max_length, extra;
    };
    // Holds the four types the printed table gives differently and the free-build command, which
    // it does not list. The sizes follow from their parts: 4 x 10,652 = 42,608 for the arrays, 4 +
    // 19,752 = 19,756 for the game block and 1 + 2 + 2 + 16 x 4 = 69 for free build.
    const Row rows[] = {
        {CHORE_HEARTBEAT, CHORE_FLOW_NONE, 0, 0, 0},
        {CHORE_ASSIGN_SLOT, CHORE_FLOW_REMOTE, 4, 4, 0},
        {CHORE_PLAYER_NAME, CHORE_FLOW_BOTH, 254, 254, 0},
        {CHORE_CHAT, CHORE_FLOW_BOTH, 290, 290, 0},
        {CHORE_SEND_SELECTION, CHORE_FLOW_LOCKSTEP, 202, 202, 0},
        {CHORE_PLACE_BUILDING, CHORE_FLOW_LOCKSTEP, 10, 10, 0},
        // Four bytes for each object of the sync check's twelve tables:
        // 1,500 + 1,000 + 2,000 + 500 + 9 + 1 + 21 x 130 + 2,000 + 160 + 200
        // + 40 + 512 = 10,652 objects.
        {CHORE_RESYNC_ARRAYS, CHORE_FLOW_REMOTE, 0, 42608, 0},
        {CHORE_SPLINTER, CHORE_FLOW_LOCKSTEP, 8, 8, 30},
        // The index and the lords' game block, as chunk 1023 holds it (19,752 bytes).
        {CHORE_RESYNC_GAME_BLOCK, CHORE_FLOW_BOTH, 19756, 19756, 0},
        {CHORE_UNDO_LINE, CHORE_FLOW_LOCKSTEP, 1213, 1213, 0},
        {CHORE_RESYNC_TABLES, CHORE_FLOW_BOTH, 12, 12, 0},
        {CHORE_CLEAR_EMPTY_LORDS, CHORE_FLOW_LOCKSTEP, 2, 2, 0},
        // The header tick and checksum of the host's file, and the name.
        {CHORE_LOAD_GAME, CHORE_FLOW_LOCKSTEP, 41, 41, 0},
        // The kind (1), the event or the invader (2), the amount (2) and
        // sixteen troop counts of four bytes.
        {CHORE_FREEBUILD, CHORE_FLOW_LOCKSTEP, 69, 69, 0},
    };
    for (const Row& r : rows) {
        const ChoreTypeInfo& info = chore_type_table[r.type];
        EXPECT_EQ(info.flow, r.flow) << info.name;
        EXPECT_EQ(info.length, r.length) << info.name;
        EXPECT_EQ(info.max_length, r.max_length) << info.name;
        EXPECT_EQ(info.extra_ticks, r.extra) << info.name;
    }
    // Compared whole, without a mask, so a second flag on either type would fail.
    EXPECT_EQ(chore_type_table[CHORE_SYNC_SUMMARY].flags, CHORE_UNGUARANTEED);
    EXPECT_EQ(chore_type_table[CHORE_RESYNC_LAYER_C].flags, CHORE_NEVER_COMPRESSED);
}

// The tick is the larger of the own and the highest peer tick, plus the latency, plus the type's
// extra ticks. With ticks 10 and 30 and latency 20 it is 30 + 20 = 50; the splinter case gives 10
// + 35 + 30 = 75.
TEST_F(ChoreRingTest, ExecuteTickIsTheLaterOfOwnAndPeerTickPlusLatency) {
    struct Case {
        int32_t tick, high_peer, latency, type, expected;
    };
    const Case cases[] = {
        {10, 10, 0, CHORE_PLACE_BUILDING, 10},  // single player: runs at the next tick
        {10, 30, 20, CHORE_PLACE_BUILDING, 50},
        {10, 5, 35, CHORE_PLACE_BUILDING, 45},
        {10, 5, 35, CHORE_SPLINTER, 75},  // 30 ticks after an ordinary command
    };
    for (const Case& c : cases) {
        // Puts the write index back to 0, so that each case finds its command in entry 0.
        s.reset_chore_ring();
        tick_counter = c.tick;
        s.high_peer_tick = c.high_peer;
        s.chore_latency = c.latency;
        ASSERT_EQ(queue(c.type, 1), 1);
        EXPECT_EQ(s.ring.entries[0].execute_tick, c.expected);
    }
}

TEST_F(ChoreRingTest, SinglePlayerCommandRunsAtTheNextTickAndNothingIsSent) {
    tick_counter = 7;
    s.high_peer_tick = 7;
    ASSERT_EQ(queue(CHORE_PLACE_BUILDING, 1234), 1);
    EXPECT_EQ(s.count_pending_chores(), 1);
    EXPECT_TRUE(sent_.empty());
    // A command is due once its tick is no later than tick_counter. Here both are 7, so it runs on
    // the first call.
    s.run_due_chores();
    ASSERT_EQ(g_ran.size(), 1u);
    EXPECT_EQ(g_ran[0], (Ran{CHORE_PLACE_BUILDING, 1, 1234, 7}));
    EXPECT_EQ(s.count_pending_chores(), 0);
    // The entry keeps its contents after the run; its state is what stops it from running again
    // and no longer counts it as pending.
    EXPECT_EQ(s.ring.entries[0].state, CHORE_EXECUTED);
    s.run_due_chores();
    EXPECT_EQ(g_ran.size(), 1u) << "an executed command never runs again";
}

TEST_F(ChoreRingTest, DueCommandsRunByTickSenderAndSequenceWhateverTheArrival) {
    go_networked();
    tick_counter = 100;
    // The write index sits near the end, so the entries wrap around the ring.
    s.ring.ring_write_index = CHORE_RING_SIZE - 2;
    ASSERT_EQ(receive(CHORE_PLACE_BUILDING, 3, 120, 31), 1);
    ASSERT_EQ(receive(CHORE_PLACE_BUILDING, 5, 120, 51), 1);
    ASSERT_EQ(receive(CHORE_PLACE_BUILDING, 3, 120, 32), 1);
    // Together with the next line this gives the local command max(100, 90) + 30 = 130, behind the
    // peers' 120.
    s.high_peer_tick = 90;
    s.chore_latency = 30;
    ASSERT_EQ(queue(CHORE_PLACE_BUILDING, 11), 1);  // local slot 1, tick 130
    // Arrives after the other commands for tick 120 but comes from the lowest slot among them, so
    // it heads the expected list.
    ASSERT_EQ(receive(CHORE_PLACE_BUILDING, 1 + 1, 120, 22), 1);
    // Late: its tick has run here, so it never runs; counted, and its sender
    // broke the protocol.
    EXPECT_EQ(receive(CHORE_PLACE_BUILDING, 2, 99, 21), 0);
    EXPECT_EQ(s.ring.late_chore_count, 2);
    EXPECT_EQ(s.player_dropped[2], 1);

    // Jumping over tick 120 makes both ticks due in one call, so the order must come from the
    // entries and not from when the call is made.
    tick_counter = 130;
    s.run_due_chores();
    const std::vector<Ran> expected = {
        {CHORE_PLACE_BUILDING, 2, 22, 120}, {CHORE_PLACE_BUILDING, 3, 31, 120}, {CHORE_PLACE_BUILDING, 3, 32, 120},
        {CHORE_PLACE_BUILDING, 5, 51, 120}, {CHORE_PLACE_BUILDING, 1, 11, 130},
    };
    EXPECT_EQ(g_ran, expected);
}

TEST_F(ChoreRingTest, AtMostAHundredRunPerTickTheRestAtTheNext) {
    go_networked();
    tick_counter = 10;
    // 101 commands of slots 2 and 3, arriving interleaved, all due at tick 11.
    for (int32_t i = 0; i < 101; ++i) ASSERT_EQ(receive(CHORE_PLACE_BUILDING, 3 - i % 2, 11, i), 1);
    tick_counter = 11;
    s.run_due_chores();
    // Even i come from slot 3 and odd i from slot 2, which makes 51 and 50 commands. The run takes
    // all 50 of slot 2 and then the first 50 of slot 3, leaving the one with i = 100.
    ASSERT_EQ(g_ran.size(), 100u);
    EXPECT_EQ(g_ran.front().slot, 2);
    EXPECT_EQ(g_ran.back().slot, 3);
    // The tick has not moved: the limit holds for one call, and the next call picks up what was
    // left.
    s.run_due_chores();
    ASSERT_EQ(g_ran.size(), 101u);
    EXPECT_EQ(g_ran.back(), (Ran{CHORE_PLACE_BUILDING, 3, 100, 11})) << "the last of the order waits";
}

TEST_F(ChoreRingTest, AFullRingNeverOverwritesAPendingCommand) {
    go_networked();
    tick_counter = 10;
    // Local commands get tick 10 + 40 = 50, far ahead of the peers' 500, so the test can later run
    // them on their own.
    s.chore_latency = 40;
    s.high_peer_tick = 10;
    // Every sender at its share, far in the future.
    for (int32_t i = 0; i < CHORE_LOCAL_PENDING_LIMIT; ++i) ASSERT_EQ(queue(CHORE_PLACE_BUILDING, 1000 + i), 1);
    const size_t sent_before = sent_.size();
    EXPECT_EQ(queue(CHORE_PLACE_BUILDING, 9999), 0) << "the local player is refused";
    EXPECT_EQ(sent_.size(), sent_before) << "a refused command is not sent";
    // The first parameter carries the sender: slot * 1000 + i, with i below 1000, gives the slot
    // back when divided by 1000. The check at the end uses this.
    for (int32_t slot = 2; slot <= 8; ++slot)
        for (int32_t i = 0; i < CHORE_PEER_PENDING_LIMIT; ++i)
            ASSERT_EQ(receive(CHORE_PLACE_BUILDING, slot, 500, slot * 1000 + i), 1);
    // With 64 local and 7 x 128 peer commands, 960 of the 1,024 entries are taken, so this one
    // still fits.
    EXPECT_EQ(receive(CHORE_PLACE_BUILDING, 4, 500, 4999), 1)
        << "a peer beyond its share is taken while the ring has room beyond every share";
    EXPECT_EQ(s.ring.dropped_chore_count, 0);
    // Immediate commands come and go without touching the waiting ones.
    for (int32_t i = 0; i < 300; ++i) ASSERT_EQ(queue(CHORE_CHAT, i), 1);
    // 64 + 896 + 1 = 961 commands; the chats above must not have added to them.
    const int32_t waiting = CHORE_LOCAL_PENDING_LIMIT + 7 * CHORE_PEER_PENDING_LIMIT + 1;
    EXPECT_EQ(s.count_pending_chores(), waiting);

    // The local commands run; new ones queued from the middle of the waiting
    // entries find the free ones.
    g_ran.clear();
    // Makes just the local commands due, which frees their entries while the peers' commands stay.
    tick_counter = 50;
    s.run_due_chores();
    ASSERT_EQ(g_ran.size(), static_cast<size_t>(CHORE_LOCAL_PENDING_LIMIT));
    // Starts the search for a free entry among the peers' waiting commands. A writer that trusted
    // the index without looking at the entry would overwrite them.
    s.ring.ring_write_index = 100;
    for (int32_t i = 0; i < CHORE_LOCAL_PENDING_LIMIT; ++i) ASSERT_EQ(queue(CHORE_PLACE_BUILDING, 100000 + i), 1);
    EXPECT_EQ(s.count_pending_chores(), waiting);

    g_ran.clear();
    tick_counter = 500;
    // At 100 commands a call, 961 need ten calls. The limit of 20 ends the loop if the count never
    // reaches zero.
    for (int32_t t = 0; t < 20 && s.count_pending_chores() > 0; ++t) s.run_due_chores();
    ASSERT_EQ(g_ran.size(), static_cast<size_t>(waiting));
    std::set<int32_t> seen;
    for (const Ran& r : g_ran) {
        // A command run twice shows up here; one overwritten would already have made the total too
        // small.
        EXPECT_TRUE(seen.insert(r.p0).second) << "ran twice: " << r.p0;
        const int32_t expected_slot = r.p0 >= 100000 ? 1 : r.p0 / 1000;
        EXPECT_EQ(r.slot, expected_slot) << r.p0;
    }
}

// The sender has run what it sent, so its commands are kept while it is in
// the game: beyond its share as long as every other player keeps room for
// his. A player that breaks the bounds is disconnected (every machine is told
// through his quit command) rather than left to diverge.
TEST_F(ChoreRingTest, APeerBeyondItsShareIsKeptOrDisconnected) {
    go_networked();
    // On a game screen a dropped player leaves through a queued quit command. The last part of
    // this test shows the other way, off the game screens.
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    tick_counter = 10;
    s.chore_latency = 40;
    s.high_peer_tick = 10;
    for (int32_t slot = 2; slot <= 8; ++slot)
        for (int32_t i = 0; i < CHORE_PEER_PENDING_LIMIT; ++i)
            ASSERT_EQ(receive(CHORE_PLACE_BUILDING, slot, 500, slot * 1000 + i), 1);
    // 1,024 entries, 896 waiting, 64 kept for the local player's share.
    const int32_t room = CHORE_RING_SIZE - 7 * CHORE_PEER_PENDING_LIMIT - CHORE_LOCAL_PENDING_LIMIT;
    for (int32_t i = 0; i < room; ++i) ASSERT_EQ(receive(CHORE_PLACE_BUILDING, 4, 500, 40000 + i), 1) << i;
    EXPECT_EQ(s.ring.dropped_chore_count, 0);
    EXPECT_EQ(s.player_dropped[4], 0);
    // Commands received from peers are not passed on, so anything in this list was issued by this
    // machine.
    EXPECT_TRUE(sent_.empty());

    const int32_t speed = s.catch_up_speed;
    EXPECT_EQ(receive(CHORE_PLAYER_QUIT, 4, 500, 4), 0) << "no room left beyond the shares";
    EXPECT_EQ(s.catch_up_speed, speed + 40 + 40)
        << "the quit's catch-up counts from its arrival; the drop adds its own";
    EXPECT_EQ(s.ring.dropped_chore_count, 1);
    EXPECT_EQ(s.player_dropped[4], 1);
    EXPECT_EQ(s.sync_excluded[4], 1);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].type, CHORE_PLAYER_QUIT) << "every machine is told";
    EXPECT_EQ(receive(CHORE_PLACE_BUILDING, 4, 500, 1), 0);
    EXPECT_EQ(sent_.size(), 1u) << "a player is dropped once";

    // The local player still has its whole share (the quit took one entry).
    for (int32_t i = 1; i < CHORE_LOCAL_PENDING_LIMIT; ++i) ASSERT_EQ(queue(CHORE_PLACE_BUILDING, 90000 + i), 1);
    // The quit and the 63 commands after it make up the share of 64, so the next one is refused.
    EXPECT_EQ(queue(CHORE_PLACE_BUILDING, 99999), 0);
    // The quit runs with the slot of the dropped player.
    g_ran.clear();
    // The quit was queued at tick 10 with latency 40, so it runs at 50. It carries slot 1 because
    // this machine issued it, and the dropped slot 4 as its parameter. It was numbered ahead of
    // the commands queued after it and therefore runs first.
    tick_counter = 50;
    s.run_due_chores();
    ASSERT_FALSE(g_ran.empty());
    EXPECT_EQ(g_ran.front(), (Ran{CHORE_PLAYER_QUIT, 1, 4, 50}));

    // A command of the wrong size: its sender is disconnected too; off the
    // game screens his slot is emptied at once.
    g_screen_state.screen = SCREEN_MAIN_MENU;
    publish_game_facts();
    const size_t sent_before = sent_.size();
    // One byte short of the 10 that CHORE_PLACE_BUILDING needs.
    const std::vector<uint8_t> short_payload(9, 0);
    EXPECT_EQ(s.receive_chore(CHORE_PLACE_BUILDING, 103, 500, short_payload.data(), 9), 0);
    EXPECT_EQ(s.player_dropped[3], 1);
    // The value -1 marks an empty slot. No quit command is involved here, which is why the number
    // of sent packets stays the same.
    EXPECT_EQ(s.slot_dpid[3], -1);
    EXPECT_EQ(sent_.size(), sent_before);
    g_screen_state = ScreenState{};
    g_game_facts = GameFacts{};
}

TEST_F(ChoreRingTest, ImmediateCommandsLeaveWaitingOnesAlone) {
    go_networked();
    tick_counter = 5;
    s.chore_latency = 20;
    ASSERT_EQ(queue(CHORE_PLACE_BUILDING, 77), 1);
    // Saved, with a copy of the waiting entry, to show that immediate commands neither take an
    // entry nor move the index.
    const int32_t write_index = s.chore_write_index();
    const Chore before = s.ring.entries[0];

    ASSERT_EQ(queue(CHORE_CHAT, 5), 1);         // runs here too
    ASSERT_EQ(queue(CHORE_ASSIGN_SLOT, 6), 1);  // runs only on the receiver
    ASSERT_EQ(receive(CHORE_LOBBY_SLOTS, 2, 0, 8), 1);
    // CHORE_ASSIGN_SLOT is missing because it runs only where it is received. Immediate commands
    // have no tick of their own and show 0.
    EXPECT_EQ(g_ran, (std::vector<Ran>{{CHORE_CHAT, 1, 5, 0}, {CHORE_LOBBY_SLOTS, 2, 8, 0}}));
    // The building, the chat and the slot assignment were issued here; the lobby command was
    // received and is not sent on.
    ASSERT_EQ(sent_.size(), 3u);
    EXPECT_EQ(sent_[1].type, CHORE_CHAT);
    EXPECT_EQ(sent_[1].tick, 0);
    // The whole fixed payload travels, though the handler filled only its first four bytes.
    EXPECT_EQ(sent_[1].length, 290);
    EXPECT_EQ(sent_[2].type, CHORE_ASSIGN_SLOT);

    EXPECT_EQ(s.chore_write_index(), write_index);
    EXPECT_EQ(s.count_pending_chores(), 1);
    EXPECT_EQ(std::memcmp(&before, &s.ring.entries[0], sizeof before), 0);
    tick_counter = 25;
    s.run_due_chores();
    EXPECT_EQ(g_ran.back(), (Ran{CHORE_PLACE_BUILDING, 1, 77, 25}));
}

TEST_F(ChoreRingTest, TheUndoLineIsKeptWholeBesideTheRing) {
    go_networked();
    tick_counter = 1;
    // The three local commands fall due at 1 + 20 = 21, before the peer's at 30, so the two undo
    // lines are checked one after the other.
    s.chore_latency = 20;
    ASSERT_EQ(queue(CHORE_PLACE_BUILDING, 1), 1);
    ASSERT_EQ(queue(CHORE_UNDO_LINE, 3), 1);
    ASSERT_EQ(queue(CHORE_PLACE_BUILDING, 2), 1);
    ASSERT_EQ(sent_.size(), 3u);
    EXPECT_EQ(sent_[1].length, 1213);
    // A peer's undo line arrives whole too.
    std::vector<uint8_t> peer(1213);
    for (int32_t i = 0; i < 1213; ++i) peer[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + 9);
    ASSERT_EQ(s.receive_chore(CHORE_UNDO_LINE, 105, 30, peer.data(), 1213), 1);
    ASSERT_EQ(receive(CHORE_PLACE_BUILDING, 5, 30, 55), 1);

    tick_counter = 21;
    s.run_due_chores();
    // The undo line ran between these two but leaves no record here, since its handler notes only
    // the bytes.
    EXPECT_EQ(g_ran, (std::vector<Ran>{{CHORE_PLACE_BUILDING, 1, 1, 21}, {CHORE_PLACE_BUILDING, 1, 2, 21}}))
        << "the neighbours of the undo line keep their fields";
    ASSERT_EQ(g_undo_seen.size(), 1213u);
    for (int32_t i = 0; i < 1213; ++i)
        ASSERT_EQ(g_undo_seen[static_cast<size_t>(i)], static_cast<uint8_t>(i * 7 + 3)) << i;
    tick_counter = 30;
    s.run_due_chores();
    EXPECT_EQ(g_undo_seen, peer);
    EXPECT_EQ(g_ran.back(), (Ran{CHORE_PLACE_BUILDING, 5, 55, 30}));

    // The local player has at most two undo lines on their way.
    ASSERT_EQ(queue(CHORE_UNDO_LINE, 1), 1);
    ASSERT_EQ(queue(CHORE_UNDO_LINE, 2), 1);
    EXPECT_EQ(queue(CHORE_UNDO_LINE, 3), 0);
}

TEST_F(ChoreRingTest, MalformedReceivedCommandsAreDroppedAndCounted) {
    go_networked();
    // Leaves id 107 without a slot, for the case of a sender that is not in the game.
    s.slot_dpid[7] = -1;
    tick_counter = 50;
    // Longer than the largest length claimed below, 42,609, so the buffer really holds as many
    // bytes as each case says.
    const std::vector<uint8_t> big(50000, 0);
    struct Case {
        const char* what;
        int32_t type, dpid, tick, length;
    };
    // Sizes and types sit just past their limits where there is one: type 103 after 102, 9 and 11
    // bytes around 10, 289 against 290, and 42,609 against 42,608.
    const Case cases[] = {
        {"type out of range", 103, 102, 60, 4},
        {"negative type", -3, 102, 60, 4},
        {"a type that is never sent", CHORE_UNUSED_8, 102, 0, 0},
        {"short lock-step payload", CHORE_PLACE_BUILDING, 102, 60, 9},
        {"long lock-step payload", CHORE_PLACE_BUILDING, 102, 60, 11},
        {"lock-step without a tick", CHORE_PLACE_BUILDING, 102, 0, 10},
        {"lock-step from a player with no slot", CHORE_PLACE_BUILDING, 107, 60, 10},
        {"lock-step from id 0", CHORE_PLACE_BUILDING, 0, 60, 10},
        {"short immediate payload", CHORE_CHAT, 102, 0, 289},
        {"variable payload above its limit", CHORE_RESYNC_ARRAYS, 102, 0, 42609},
        {"negative length", CHORE_CHAT, 102, 0, -1},
    };
    int32_t dropped = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(s.receive_chore(c.type, c.dpid, c.tick, big.data(), c.length), 0) << c.what;
        // Checked after each case, so a command that is counted twice or not at all is reported
        // under its own name.
        EXPECT_EQ(s.ring.dropped_chore_count, ++dropped) << c.what;
    }
    EXPECT_EQ(s.receive_chore(CHORE_CHAT, 102, 0, nullptr, 290), 0) << "no payload";
    EXPECT_EQ(s.count_pending_chores(), 0);
    EXPECT_TRUE(g_ran.empty());
    // A variable-size command within its limit is taken.
    EXPECT_EQ(s.receive_chore(CHORE_RESYNC_ARRAYS, 102, 0, big.data(), 2), 1);
    EXPECT_EQ(g_ran.size(), 1u);
}

// Until his quit has run, a dropped player's later commands are still his
// and numbered as every machine numbers them.
TEST_F(ChoreRingTest, ADroppedCommandKeepsTheSendersNumbering) {
    go_networked();
    g_screen_state.screen = SCREEN_GAME;
    publish_game_facts();
    tick_counter = 10;
    ASSERT_EQ(receive(CHORE_PLACE_BUILDING, 2, 20, 1), 1);
    // Refused for its missing payload. On a game screen the sender keeps his slot until his quit
    // has run, so his next command is still taken.
    EXPECT_EQ(s.receive_chore(CHORE_PLACE_BUILDING, 102, 20, nullptr, 0), 0);
    ASSERT_EQ(receive(CHORE_PLACE_BUILDING, 2, 20, 3), 1);
    // One taken, one refused and one taken make 3: the refused command uses up a number too.
    // Otherwise this machine would number later commands differently from the others.
    EXPECT_EQ(s.ring.next_sequence[2], 3u);
    g_screen_state = ScreenState{};
    g_game_facts = GameFacts{};
}

// Each case packs a value, rewinds and reads it back. In two bytes -2 is 65534 when read unsigned;
// in one byte 300 keeps 300 - 256 = 44, and 200 read as signed is 200 - 256 = -56.
TEST_F(ChoreRingTest, FieldsPackAndUnpackLittleEndianWithinThePayload) {
    struct Case {
        int32_t value, bytes;
        bool is_signed;
        int32_t expected;
    };
    const Case cases[] = {
        {-2, 2, true, -2},   {-2, 2, false, 65534}, {300, 1, false, 44},
        {200, 1, true, -56}, {-5, 4, false, -5},    {0x12345678, 4, true, 0x12345678},
    };
    for (const Case& c : cases) {
        // Sets by hand what a handler would find when it is called: the current entry, the payload
        // length, the cursor and the mode.
        s.ring.chore_current_slot = CHORE_IMMEDIATE_ENTRY;
        s.ring.chore_payload_length = 4;
        s.ring.chore_cursor = 0;
        s.ring.chore_mode = CHORE_PACK;
        int32_t v = c.value;
        s.chore_field(v, c.bytes, c.is_signed, 0);
        s.ring.chore_mode = CHORE_EXECUTE;
        // Packing moved the cursor past the field, so it has to go back before the same bytes can
        // be read.
        s.ring.chore_cursor = 0;
        // A value no case expects, so a read that left the variable alone would be noticed.
        int32_t out = 12345;
        s.chore_field(out, c.bytes, c.is_signed, 0);
        EXPECT_EQ(out, c.expected) << c.value << "/" << c.bytes;
    }
    // Left over from the last case: 0x12345678 lies in the buffer with its low byte first.
    EXPECT_EQ(s.ring.chore_scratch[0], 0x78);
    EXPECT_EQ(s.ring.chore_scratch[3], 0x12);

    // Past the payload length: nothing written, zeros read, the overrun noted.
    s.ring.chore_payload_length = 3;
    s.ring.chore_cursor = 0;
    s.ring.chore_mode = CHORE_PACK;
    int32_t v = 0x7F7F7F7F;
    s.chore_field(v, 4, false, 0);
    EXPECT_EQ(s.ring.chore_io_overrun, 1);
    // Still the old byte and not 0x7F: a field that does not fit is left out whole, not cut to the
    // three bytes there are.
    EXPECT_EQ(s.ring.chore_scratch[0], 0x78);
    s.ring.chore_mode = CHORE_EXECUTE;
    // One byte is left but two are asked for. The result is 0, not the one byte that could have
    // been read, and the cursor still moves on to 4.
    s.ring.chore_cursor = 2;
    int32_t out = 99;
    s.chore_field(out, 2, false, 0);
    EXPECT_EQ(out, 0);
    s.chore_io(nullptr, 4, 0, 1);
    s.chore_io(&out, 0, 0, 1);
    EXPECT_EQ(s.ring.chore_cursor, 4) << "null or empty moves do not move the cursor";
}

// The six parameters as each handler call found them, packing and execution alike, in order of the
// calls.
std::vector<std::vector<int32_t>> g_params_seen;

// Notes the parameters before it packs anything, and on execution does not unpack, so what it sees
// there is what the session prepared.
void params_handler(NetSession& s) {
    if (s.ring.chore_mode == CHORE_PACK) {
        g_params_seen.emplace_back(s.ring.chore_params, s.ring.chore_params + 6);
        s.chore_field(s.ring.chore_params[0], 4, true, 1);
    } else {
        g_params_seen.emplace_back(s.ring.chore_params, s.ring.chore_params + 6);
    }
}

TEST_F(ChoreRingTest, ParametersNeverTravelFromOneCommandToTheNext) {
    handlers_[CHORE_PLACE_BUILDING] = params_handler;
    g_params_seen.clear();
    for (int32_t i = 0; i < 6; ++i) s.ring.chore_params[i] = 10 + i;
    ASSERT_EQ(s.queue_chore(CHORE_PLACE_BUILDING), 1);
    // Sets one parameter only. The other five must be zero by now, or the second command would
    // carry 11 to 15 over from the first.
    s.ring.chore_params[0] = 99;
    ASSERT_EQ(s.queue_chore(CHORE_PLACE_BUILDING), 1);
    // The session plays alone at tick 0, so both commands are due at once. The two packings were
    // noted at queueing, ahead of both executions.
    s.run_due_chores();
    const std::vector<std::vector<int32_t>> expected = {
        {10, 11, 12, 13, 14, 15},
        {99, 0, 0, 0, 0, 0},  // as packed
        {0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0},  // zeroed before each execution
    };
    EXPECT_EQ(g_params_seen, expected);
}

// An immediate handler that queues another immediate command while it runs.
void joining_handler(NetSession& s) {
    if (s.ring.chore_mode == CHORE_PACK) return;
    // Set before the nested command, which uses the same parameter array, and read again after it.
    // If the session did not restore the array, 41 would be lost.
    s.ring.chore_params[1] = 41;
    s.ring.chore_params[0] = 7;
    s.queue_chore(CHORE_CHAT);
    // The sender is read after the nested call too. The chat ran as slot 1, and the outer command
    // must find its own sender again.
    g_ran.push_back({CHORE_JOIN, s.sender_slot, s.ring.chore_params[1], 0});
}

TEST_F(ChoreRingTest, ANestedCommandGivesTheOuterHandlerItsFieldsBack) {
    go_networked();
    handlers_[CHORE_JOIN] = joining_handler;
    const uint8_t join_byte = 1;
    ASSERT_EQ(s.receive_chore(CHORE_JOIN, 104, 0, &join_byte, 1), 1);
    // The chat comes first because it runs inside the outer handler, which makes its own note only
    // at its end.
    EXPECT_EQ(g_ran, (std::vector<Ran>{{CHORE_CHAT, 1, 7, 0}, {CHORE_JOIN, 4, 41, 0}}));
}

TEST_F(ChoreRingTest, ArrivalsMeasureTheirMarginAndAQuitSpeedsTheCatchUp) {
    go_networked();
    tick_counter = 40;
    ASSERT_EQ(receive(CHORE_PLACE_BUILDING, 2, 70, 0), 1);
    ASSERT_EQ(receive(CHORE_PLACE_BUILDING, 3, 52, 0), 1);
    ASSERT_EQ(receive(CHORE_PLACE_BUILDING, 3, 60, 0), 1);
    // Index 1 belongs to slot 3. Its two commands arrived 52 - 40 = 12 and 60 - 40 = 20 ticks
    // ahead, and the smaller margin is kept. Index 2 has had no arrival and still holds the
    // starting value 1000.
    EXPECT_EQ(s.ring.arrival_margin[1], 12);
    EXPECT_EQ(s.ring.arrival_margin[2], 1000);
    ASSERT_EQ(receive(CHORE_PLAYER_QUIT, 3, 60, 3), 1);
    EXPECT_EQ(s.catch_up_speed, 41);
    // The reset empties the ring, sets the margins back to 1000 and the write index to 0.
    s.reset_chore_ring();
    EXPECT_EQ(s.count_pending_chores(), 0);
    EXPECT_EQ(s.ring.arrival_margin[1], 1000);
    EXPECT_EQ(s.chore_write_index(), 0);
}

TEST(SlotOfDpid, SinglePlayerIsTheLocalSlotNetworkedTheHighestHolder) {
    NetSession* s = new NetSession;
    s->local_slot = 3;
    EXPECT_EQ(s->slot_of_dpid(12345), 3);
    s->networked = 1;
    s->slot_dpid[2] = 50;
    // The same id in slots 2 and 6: the higher slot is the answer.
    s->slot_dpid[6] = 50;
    // An id of 0 stored in a slot must not count as a player, so asking for 0 still gives 0, the
    // answer for nobody.
    s->slot_dpid[4] = 0;
    EXPECT_EQ(s->slot_of_dpid(50), 6);
    EXPECT_EQ(s->slot_of_dpid(0), 0);
    EXPECT_EQ(s->slot_of_dpid(-1), 0);
    EXPECT_EQ(s->slot_of_dpid(77), 0);
    delete s;
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The repair command, through the real handler table: a peer's command with
// its one byte starts the repair of the tiles' person lists at its tick.
TEST(ChoreHandlers, RepairTileListsStartsTheRepairAtItsTick) {
    auto session = std::make_unique<NetSession>();
    NetSession& s = *session;
    // The real handlers instead of the recording ones, so the effect is read from the chimp
    // manager and not from g_ran.
    s.handlers = chore_handler_table;
    s.networked = 1;
    s.local_slot = 1;
    s.local_dpid = 101;
    for (int32_t slot = 1; slot <= 8; ++slot) s.slot_dpid[slot] = 100 + slot;
    tick_counter = 5;
    g_chimp_manager.repair_counter = 0;
    const uint8_t byte = 0;
    ASSERT_EQ(s.receive_chore(CHORE_REPAIR_TILE_LISTS, 102, 6, &byte, 1), 1);
    // The command is for tick 6 and the counter stands at 5, so this call must leave it waiting.
    s.run_due_chores();
    EXPECT_EQ(g_chimp_manager.repair_counter, 0) << "not before its tick";
    tick_counter = 6;
    s.run_due_chores();
    EXPECT_EQ(g_chimp_manager.repair_counter, 100);
    // This test has no fixture to tidy up after it, so it puts both globals back itself.
    g_chimp_manager.repair_counter = 0;
    tick_counter = 0;
}

}  // namespace
}  // namespace vk
