/*
 * Packs and executes the commands that fill a lobby, start a networked game and look after its
 * players. One handler serves both ends: it loads locals from the session, walks them through
 * field, text or bytes in a fixed order, and returns unless the ring is executing. The sequence
 * and widths of those calls are therefore the wire format. After that the sender and the ranges
 * are checked before received values reach NetSession. Handlers set each other off through
 * queue_chore, with chore_params as arguments: a join makes the host queue the slots, the map and
 * the options.
 */
#include "net/session_commands.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/chat.h"
#include "net/game_notices.h"
#include "net/game_stats.h"
#include "net/net_session.h"
#include "platform/core/random_table.h"
#include "platform/files/file_paths.h"
#include "platform/input/text_fields.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sound/sound_director.h"

#include <cstdio>
#include <cstring>

namespace vk {

namespace {

constexpr int32_t OVERLAY_LAG_NOTICE = 28;
constexpr int32_t LAG_NOTICE_MS = 2000;

// A handler called in any mode but execute stops once its fields are walked, so changes made by a
// received command belong below the executing test.
bool packing(const NetSession& s) { return s.ring.chore_mode == CHORE_PACK; }
bool executing(const NetSession& s) { return s.ring.chore_mode == CHORE_EXECUTE; }

// Immediate commands keep their fields in the scratch buffer.
void field(NetSession& s, int32_t& v, int32_t bytes, bool is_signed = false) { s.chore_field(v, bytes, is_signed, 0); }
// The last argument gives the direction: 0 while packing, when the buffer is the source, and 1
// otherwise, when it is filled. The full size travels however short the text is, so both ends stay
// in step.
void text(NetSession& s, char* buffer, int32_t size) { s.chore_io(buffer, size, 0, packing(s) ? 0 : 1); }
void bytes(NetSession& s, void* buffer, int32_t size) { s.chore_io(buffer, size, 0, packing(s) ? 0 : 1); }

// Slots count from 1 and index arrays of MAX_PLAYER_SLOTS + 1 entries directly; a local slot of 0
// means that none has been given yet.
bool slot_ok(int32_t slot) { return slot >= 1 && slot <= MAX_PLAYER_SLOTS; }

// A host's command from someone else: refused, and its sender broke the
// protocol.
bool from_host_or_fault(NetSession& s) {
    // Callers test executing first, and the short circuit keeps this from faulting anyone while a
    // command is merely being packed.
    if (s.sent_by_host()) return true;
    s.reject_chore();
    s.protocol_fault(s.ring.received_from, "a command only the host sends");
    return false;
}

// Copies NET_NAME_BYTES whatever the name's length, so the caller must pass a buffer of that full
// size. The displayed names are derived from these and are refreshed at once.
void set_name(NetSession& s, int32_t slot, const char* name) {
    std::memcpy(s.player_name[slot], name, NET_NAME_BYTES);
    s.refresh_display_names();
}

}  // namespace

// Works in place on a buffer of exactly size bytes. With size 8, "AB", a newline and "C" become
// "AB C", and bytes 4 to 7 are zeroed, so nothing received behind the terminator survives. Bytes
// from 128 up are kept, because the comparison is unsigned.
void clean_wire_text(char* text, int32_t size) {
    if (size <= 0) return;
    // Must come before strlen, which would run past a buffer that arrived without a zero.
    text[size - 1] = 0;
    const int32_t len = static_cast<int32_t>(std::strlen(text));
    for (int32_t i = 0; i < len; ++i)
        if (static_cast<uint8_t>(text[i]) < 32) text[i] = ' ';
    std::memset(text + len, 0, static_cast<size_t>(size - len));
}

// Callers build file names from the result, so path separators and colons fail the character list.
// "My Map_1" passes; "a..b" fails although each of its characters is allowed.
bool wire_file_name_ok(const char* name) {
    if (!name || name[0] == 0 || std::strstr(name, "..")) return false;
    for (const char* p = name; *p; ++p) {
        const char c = *p;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

void chore_client_hello(NetSession& s) {
    if (!executing(s)) return;
    // Every machine may execute the hello, but one answer is wanted, so the others stay silent.
    if (s.is_host) s.queue_chore(CHORE_HOST_ANSWER);
}

void chore_host_answer(NetSession& s) {
    if (!executing(s) || !from_host_or_fault(s)) return;
    s.host_answered = 1;
}

void chore_join(NetSession& s) {
    int32_t byte = s.join_byte;
    field(s, byte, 1);
    if (!executing(s)) return;
    if (!s.networked) {
        // A single-player start: the local player is lord 1 with id 1.
        for (int32_t& id : s.slot_dpid) id = -1;
        s.local_slot = 1;
        s.slot_dpid[1] = 1;
        return;
    }
    // Only the host seats players; the other machines learn the result from the slot list it
    // queues below.
    if (!s.is_host || s.game_started) return;
    // Read before the player is added: 0 means the sender had no slot. A repeated join finds its
    // slot here and keeps its marks.
    const int32_t before = s.slot_of_dpid(s.ring.received_from);
    const int32_t slot = s.add_player_dpid(s.ring.received_from);
    if (slot == 0) return s.reject_chore();  // full: the link refuses a ninth player anyway
    // A new player in a slot another left: nothing of the one before.
    if (before == 0) s.clear_slot_marks(slot);
    // Set before the queueing below, because chore_assign_slot takes the slot it sends from here.
    s.sender_slot = slot;
    s.joined_flag[slot] = byte != 0 ? 1 : 0;
    // A host without a slot takes the first one handed out as its own. Later joins are told theirs
    // by command.
    if (s.local_slot == 0) s.local_slot = slot;
    else s.queue_chore(CHORE_ASSIGN_SLOT);
    s.queue_chore(CHORE_LOBBY_SLOTS);
    s.queue_chore(CHORE_REQUEST_PLAYER_INFO);
    // Becomes the entry in chore_lobby_map: 0 lets the map name count, -1 makes the receivers
    // clear theirs.
    s.ring.chore_params[0] = s.map_name[0] != 0 ? 0 : -1;
    s.queue_chore(CHORE_LOBBY_MAP);
    s.queue_chore(CHORE_LOBBY_OPTIONS);
    s.lobby_changed = 1;
}

void chore_assign_slot(NetSession& s) {
    int32_t slot = s.sender_slot;
    // Addressed to the machine whose command is being answered; executed elsewhere, it would
    // overwrite that machine's own local slot.
    if (packing(s)) s.ring.chore_destination = s.ring.received_from;
    field(s, slot, 4, true);
    if (!executing(s) || !from_host_or_fault(s)) return;
    if (!slot_ok(slot) || s.game_started) return s.reject_chore();
    s.local_slot = slot;
}

// The host's whole slot table travels, entry 0 included, and is held in local arrays until all ids
// have passed. A refusal halfway through therefore leaves the old table whole.
void chore_lobby_slots(NetSession& s) {
    int32_t ids[MAX_PLAYER_SLOTS + 1];
    int32_t ready[MAX_PLAYER_SLOTS + 1];
    uint8_t joined[MAX_PLAYER_SLOTS + 1], flags[MAX_PLAYER_SLOTS + 1];
    std::memcpy(ids, s.slot_dpid, sizeof ids);
    std::memcpy(ready, s.ready, sizeof ready);
    std::memcpy(joined, s.joined_flag, sizeof joined);
    std::memcpy(flags, s.lobby_slot_flags, sizeof flags);
    for (int32_t& id : ids) field(s, id, 4, true);
    bytes(s, joined, sizeof joined);
    bytes(s, flags, sizeof flags);
    for (int32_t& r : ready) field(s, r, 4, true);
    if (!executing(s) || !from_host_or_fault(s)) return;
    // Ids are empty (-1) or a player's, each in one slot at most.
    for (int32_t a = 0; a <= MAX_PLAYER_SLOTS; ++a) {
        if (ids[a] == -1) continue;
        // Apart from -1, ids must be positive, and entry 0 must stay empty because no player sits
        // there.
        if (ids[a] <= 0 || a == 0) return s.reject_chore();
        // Looking at later slots is enough, since earlier pairs were compared already. Ids of 7 in
        // slots 1 and 3 are caught at a = 1, b = 3.
        for (int32_t b = a + 1; b <= MAX_PLAYER_SLOTS; ++b)
            if (ids[b] == ids[a]) return s.reject_chore();
    }
    if (s.game_started) {
        // A running game's slots change only in lock-step: from the launch
        // of a loaded game this only says that every player is back.
        s.slots_received = 1;
        return;
    }
    // A slot that another player took, or that emptied, keeps nothing of
    // the one before.
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        // Compares with the old ids, so this loop has to run before the new ones are copied over
        // them.
        if (ids[k] == s.slot_dpid[k]) continue;
        s.clear_slot_marks(k);
        s.name_received[k] = 0;
        s.player_version[k] = 0;
        if (ids[k] == -1) s.player_name[k][0] = 0;
    }
    std::memcpy(s.slot_dpid, ids, sizeof ids);
    s.refresh_display_names();
    std::memcpy(s.joined_flag, joined, sizeof joined);
    std::memcpy(s.lobby_slot_flags, flags, sizeof flags);
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) s.ready[k] = ready[k] != 0;
    s.slots_received = 1;
    s.lobby_changed = 1;
}

void chore_version(NetSession& s) {
    int32_t version = GAME_VERSION;
    field(s, version, 4, true);
    if (!executing(s)) return;
    if (!slot_ok(s.sender_slot)) return s.reject_chore();
    // Filed under the slot of the connection's sender, not one named in the message. It is stored
    // here without being compared.
    s.player_version[s.sender_slot] = version;
}

void chore_request_player_info(NetSession& s) {
    if (!executing(s) || !from_host_or_fault(s)) return;
    // A machine the host has not yet given a lord (its join is on the way
    // while another player's was answered) has no slot to name: it answers
    // the request that follows the answer to its own join.
    if (s.networked && !slot_ok(s.local_slot)) return;
    s.queue_chore(CHORE_VERSION);
    s.queue_chore(CHORE_PLAYER_NAME);
}

void chore_player_name(NetSession& s) {
    int32_t slot = s.local_slot;
    char name[NET_NAME_BYTES] = {};
    // Read from the edit field only when sending; snprintf cuts a longer text to fit and keeps the
    // terminating zero.
    if (packing(s)) std::snprintf(name, sizeof name, "%s", g_edit_fields.text_field_text(FIELD_PLAYER_NAME));
    field(s, slot, 4, true);
    text(s, name, NET_NAME_BYTES);
    if (!executing(s)) return;
    if (!slot_ok(s.sender_slot)) return s.reject_chore();
    // A player names its own lord only.
    if (slot != s.sender_slot) {
        s.reject_chore();
        return s.protocol_fault(s.ring.received_from, "a name for another player's slot");
    }
    clean_wire_text(name, NET_NAME_BYTES);
    set_name(s, slot, name);
    s.name_received[slot] = 1;
    s.lobby_changed = 1;
}

void chore_start_game(NetSession& s) {
    int32_t seed = s.ring.chore_params[0], autosave = s.autosave_minutes, speed = s.session_speed;
    char name[NET_MAP_NAME_BYTES] = {};
    if (packing(s)) std::memcpy(name, s.map_name, sizeof name);
    field(s, seed, 4, true);
    field(s, autosave, 4, true);
    field(s, speed, 4, true);
    text(s, name, NET_MAP_NAME_BYTES);
    if (!executing(s) || !from_host_or_fault(s)) return;
    clean_wire_text(name, NET_MAP_NAME_BYTES);
    // Autosave must be one of the four listed intervals and the speed 10 to 90, both ends
    // included. An empty map name is accepted, but a name that is given must pass the file name
    // rule.
    if (s.game_started || (autosave != 0 && autosave != 5 && autosave != 10 && autosave != 20) || speed < 10 ||
        speed > 90 || (name[0] != 0 && !wire_file_name_ok(name)))
        return s.reject_chore();
    s.random_seed = seed;
    s.autosave_minutes = autosave;
    s.session_speed = speed;
    std::memcpy(s.map_name, name, sizeof name);
    if (s.is_host && s.link) {
        s.link->set_joinable(0);
        // Every player learns where the others are, should the host go.
        if (g_net_link_maker.share_roster) g_net_link_maker.share_roster(s.link);
    }
    // Every machine starts from the same table and the same tick.
    g_random_table.seed = static_cast<uint32_t>(seed);
    g_random_table.fill_random_table();
    // The ring, the tick, the load epochs and the peers' ticks are all reset before game_started
    // is set, so the running game begins without leftovers from the lobby.
    s.reset_chore_ring();
    tick_counter = 0;
    s.reset_load_epochs();
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) {
        // -1 stands for no tick yet; 0 would be confused with the tick the game starts at.
        s.stream_tick[k] = -1;
        s.peer_tick[k] = -1;
    }
    s.game_started = 1;
    game_stats_start(s);
    s.autosave_clock = net_clock_ms();
    // Called last, so the hook finds the seed, map name, options and tick already in place.
    if (s.start_game_hook) s.start_game_hook();
}

void chore_ready_teams(NetSession& s) {
    // The slot can still be 0 here, in which case ready is sent as 0 rather than taken from entry
    // 0.
    int32_t ready = s.local_slot >= 1 && s.local_slot <= MAX_PLAYER_SLOTS ? s.ready[s.local_slot] : 0;
    int32_t host = s.is_host;
    int32_t teams[MAX_PLAYER_SLOTS + 1];
    std::memcpy(teams, s.lobby_team, sizeof teams);
    field(s, ready, 4, true);
    field(s, host, 4, true);
    for (int32_t& t : teams) field(s, t, 4, true);
    if (!executing(s)) return;
    if (!slot_ok(s.sender_slot) || s.game_started) return s.reject_chore();
    // The claim and the connection must agree both ways: a client sending 1 is faulted, and so is
    // a host sending 0.
    if ((host != 0) != s.sent_by_host()) {
        s.reject_chore();
        return s.protocol_fault(s.ring.received_from, "a claim to be the host");
    }
    // All teams are checked before the first is stored. A client's teams travel too but are
    // ignored, so it can change nothing but its own ready switch.
    if (host != 0)
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
            if (teams[k] < 1 || teams[k] > MAX_PLAYER_SLOTS) return s.reject_chore();
    s.ready[s.sender_slot] = ready != 0;
    if (host != 0) {
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
            // Kept twice, for the lobby and for the lords' game state; both must change together.
            s.lobby_team[k] = teams[k];
            g_lords_state.game.teams[k] = teams[k];
        }
    }
    s.lobby_changed = 1;
}

void chore_lobby_map(NetSession& s) {
    int32_t entry = s.ring.chore_params[0];
    char name[NET_MAP_NAME_BYTES] = {};
    if (packing(s)) std::memcpy(name, s.map_name, sizeof name);
    field(s, entry, 4, true);
    text(s, name, NET_MAP_NAME_BYTES);
    if (!executing(s) || !from_host_or_fault(s)) return;
    clean_wire_text(name, NET_MAP_NAME_BYTES);
    // A negative entry means no map, and the name sent with it is ignored. Otherwise the entry is
    // only range-checked, and the name is what gets stored.
    if (entry < 0) {
        s.map_name[0] = 0;
    } else {
        if (entry >= NET_LIST_ENTRIES || !wire_file_name_ok(name)) return s.reject_chore();
        std::memcpy(s.map_name, name, sizeof name);
    }
    s.lobby_changed = 1;
}

namespace {

// The byte sum of maps\<name>.map (a missing file sums to -1).
int32_t map_file_sum(const char* name) {
    // The extra 8 bytes leave room for ".map" behind the longest name.
    char file[NET_MAP_NAME_BYTES + 8];
    std::snprintf(file, sizeof file, "%s.map", name);
    // make_data_path sets the path that the following calls work on, so the order matters.
    if (!g_file_paths.make_data_path(FOLDER_MAPS, file) || !g_file_paths.file_exists()) return -1;
    return g_file_paths.file_byte_sum();
}

}  // namespace

bool read_save_check(const char* name, int32_t& tick, int32_t& checksum) {
    char file[NET_MAP_NAME_BYTES + 8];
    std::snprintf(file, sizeof file, "%s.msv", name);
    if (!g_file_paths.make_data_path(FOLDER_SAVES, file) || !g_file_paths.file_exists()) return false;
    static SavePreview kept;
    SaveFileReader& reader = g_save_file_reader;
    // Reading the header overwrites the shared preview. It is set aside first, and the tick and
    // checksum are copied out before it is put back. After a failed header read the outputs have
    // still been written, so they count only when the result is true.
    kept = reader.preview;
    const bool read = reader.read_save_header(false) == SAVE_OK;
    tick = static_cast<int32_t>(reader.preview.values.save_check_tick);
    checksum = static_cast<int32_t>(reader.preview.values.save_check_sum);
    reader.preview = kept;
    return read;
}

void chore_map_check(NetSession& s) {
    char name[NET_MAP_NAME_BYTES] = {};
    int32_t sum = 0, entry = s.ring.chore_params[0];
    if (packing(s)) {
        std::memcpy(name, s.map_name, sizeof name);
        // The host sums its own file while packing; a name that fails the rule is sent with -1 and
        // is not looked up.
        sum = wire_file_name_ok(name) ? map_file_sum(name) : -1;
    }
    text(s, name, NET_MAP_NAME_BYTES);
    field(s, sum, 4, true);
    field(s, entry, 4, true);
    if (!executing(s) || !from_host_or_fault(s)) return;
    clean_wire_text(name, NET_MAP_NAME_BYTES);
    if (s.is_host) return;
    if (entry < 0 || entry >= NET_LIST_ENTRIES || !wire_file_name_ok(name)) return s.reject_chore();
    // Silence means agreement. If the host sends 1200 and the file here also sums to 1200, nothing
    // follows; a missing file gives -1, differs, and is reported.
    if (map_file_sum(name) == sum) return;
    // chore_map_missing reads these as first and entry, and the host acts on a first of 0.
    s.ring.chore_params[0] = 0;
    s.ring.chore_params[1] = entry;
    s.queue_chore(CHORE_MAP_MISSING);
}

void chore_map_missing(NetSession& s) {
    int32_t first = s.ring.chore_params[0], entry = s.ring.chore_params[1];
    field(s, first, 4, true);
    field(s, entry, 4, true);
    if (!executing(s) || !s.is_host) return;
    if (entry < 0 || entry >= NET_LIST_ENTRIES) return s.reject_chore();
    // One player's report is enough to mark the entry unavailable for the whole lobby.
    if (first == 0) s.map_available[entry] = 0;
}

void chore_save_check(NetSession& s) {
    char name[NET_MAP_NAME_BYTES] = {};
    int32_t entry = s.ring.chore_params[0], tick = 0, checksum = 0;
    if (packing(s)) {
        // The host offers the save at entry p0 of the list it shows (the
        // saved games it just listed), as that file's own header has it.
        const FilePaths& p = g_file_paths;
        // Outside the list the name stays empty, and the clients then refuse the command by the
        // file name rule.
        if (entry >= 0 && entry < p.file_count && entry < NET_LIST_ENTRIES)
            std::snprintf(name, sizeof name, "%s", p.file_list[entry]);
        if (wire_file_name_ok(name)) read_save_check(name, tick, checksum);
    }
    text(s, name, NET_MAP_NAME_BYTES);
    field(s, entry, 4, true);
    field(s, tick, 4, true);
    field(s, checksum, 4, true);
    if (!executing(s) || !from_host_or_fault(s)) return;
    clean_wire_text(name, NET_MAP_NAME_BYTES);
    if (s.is_host) return;
    if (entry < 0 || entry >= NET_LIST_ENTRIES || !wire_file_name_ok(name)) return s.reject_chore();
    // The same save: present here with the host's tick and checksum.
    int32_t file_tick = 0, file_checksum = 0;
    // Tick and checksum must both match; a save of the same name from another moment is reported
    // as missing.
    if (read_save_check(name, file_tick, file_checksum) && file_tick == tick && file_checksum == checksum) return;
    s.ring.chore_params[0] = 0;
    s.ring.chore_params[1] = entry;
    s.queue_chore(CHORE_SAVE_MISSING);
}

void chore_save_missing(NetSession& s) {
    int32_t first = s.ring.chore_params[0], entry = s.ring.chore_params[1];
    field(s, first, 4, true);
    field(s, entry, 4, true);
    if (!executing(s) || !s.is_host) return;
    if (entry < 0 || entry >= NET_LIST_ENTRIES) return s.reject_chore();
    // As with maps, a single report withdraws the entry, here from the saves.
    if (first == 0) s.save_available[entry] = 0;
}

void chore_lobby_options(NetSession& s) {
    // The options travel as 32-bit words in member order, so changing SetupOptions changes the
    // wire format, and its size must stay a multiple of 4.
    int32_t words[sizeof(SetupOptions) / 4];
    std::memcpy(words, &s.setup_options, sizeof words);
    for (int32_t& w : words) field(s, w, 4, true);
    if (!executing(s) || !from_host_or_fault(s)) return;
    // A scratch copy, so that the lobby's options change only once the level, the goods and the
    // troops have all passed.
    SetupOptions o;
    std::memcpy(&o, words, sizeof o);
    if (o.start_level < 0 || o.start_level > 5) return s.reject_chore();
    for (int32_t g : o.start_goods)
        if (g < 0) return s.reject_chore();
    for (int32_t t : o.start_troops)
        if (t < 0) return s.reject_chore();
    s.setup_options = o;
    s.lobby_changed = 1;
}

void chore_slot_remap(NetSession& s) {
    int32_t now_slot = s.local_slot, old_slot = s.saved_local_slot;
    field(s, now_slot, 4, true);
    field(s, old_slot, 4, true);
    if (!executing(s) || !s.is_host) return;
    if (now_slot != s.sender_slot) {
        s.reject_chore();
        return s.protocol_fault(s.ring.received_from, "a remap of another player's slot");
    }
    // Each saved slot can be claimed once; a second player asking for the same lord is refused.
    if (!slot_ok(now_slot) || !slot_ok(old_slot) || s.save_slot_claimed[old_slot] != 0) return s.reject_chore();
    // In a running game every player keeps his lord: moving a player's id
    // here alone would give his commands another lord on this machine only.
    if (s.game_started && now_slot != old_slot) return s.reject_chore();
    // For a player in slot 3 who was lord 1 in the save, slot 3 takes saved id 1 and saved name 1;
    // then slot 3 is marked remapped and saved slot 1 claimed.
    if (now_slot != old_slot) {
        s.slot_dpid[now_slot] = s.saved_slot_dpid[old_slot];
        set_name(s, now_slot, s.saved_player_name[old_slot]);
    }
    s.slot_remapped[now_slot] = 1;
    s.save_slot_claimed[old_slot] = 1;
}

void chore_kick_player(NetSession& s) {
    int32_t slot = s.ring.chore_params[0];
    field(s, slot, 4, true);
    if (!executing(s) || !from_host_or_fault(s)) return;
    if (!slot_ok(slot)) return s.reject_chore();
    // Other machines that execute this do nothing; only the one whose slot is named leaves.
    if (slot != s.local_slot) return;
    // Removed by the host: an insult, the session ends here (the connection
    // screen shows the notice) and the player leaves the game as if he had
    // answered the leave question yes.
    g_sound_director.play_speech("insult1.wav");
    s.kick_notice_time = net_clock_ms();
    // Still nonzero, so tests of networked as a flag keep holding.
    s.networked = 2;
    post_game_notice(NOTICE_ANSWER_YES, GAME_QUESTION_LEAVE);
}

void chore_player_rename(NetSession& s) {
    char name[NET_NAME_BYTES] = {};
    if (packing(s)) std::snprintf(name, sizeof name, "%s", g_edit_fields.text_field_text(FIELD_PLAYER_NAME));
    text(s, name, NET_NAME_BYTES);
    if (!executing(s)) return;
    // A player renames his own slot (the sender's, from the connection), in
    // the setup or in a running game: the options' change of name is its
    // only sender. The names shown, and the message line's entries, follow.
    if (!slot_ok(s.sender_slot) || s.slot_dpid[s.sender_slot] == -1) return s.reject_chore();
    clean_wire_text(name, NET_NAME_BYTES);
    set_name(s, s.sender_slot, name);
    s.lobby_changed = 1;
}

void chore_lag_warning(NetSession& s) {
    int32_t slot = s.ring.chore_params[0];
    field(s, slot, 2, true);
    if (!executing(s) || !from_host_or_fault(s)) return;
    if (!slot_ok(slot)) return s.reject_chore();
    s.lag_warning_slot = slot;
    // 0 marks the plain warning about a slot; chore_lag_notice puts 65, 66 or 67 here instead.
    s.lag_notice_text = 0;
    post_game_notice(NOTICE_OVERLAY, OVERLAY_LAG_NOTICE, 1, 0);
}

void chore_lag_notice(NetSession& s) {
    int32_t index = s.lag_notice_text;
    field(s, index, 2, true);
    if (!executing(s) || !from_host_or_fault(s)) return;
    if (index != 65 && index != 66 && index != 67) return s.reject_chore();
    // The host leaves its own warning state alone; the text and its time are set on the clients.
    if (s.is_host) return;
    s.lag_notice_text = index;
    s.lag_notice_time = net_clock_ms();
    post_game_notice(NOTICE_OVERLAY, OVERLAY_LAG_NOTICE, 1, LAG_NOTICE_MS);
}

}  // namespace vk
