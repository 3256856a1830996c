#include "net/game_end.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "net/chat.h"
#include "net/chore_fields.h"
#include "net/game_facts.h"
#include "net/game_notices.h"
#include "net/game_sync.h"
#include "net/resync.h"
#include "net/session_commands.h"
#include "net/state_list.h"
#include "people/chimps.h"
#include "platform/files/file_paths.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/text/fonts.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace vk {

GameEnd g_game_end;

namespace {

// Texts of the messages (group, index).
constexpr int32_t TEXT_GROUP_DROPS = 76;
constexpr int32_t TEXT_END_PROPOSED = 59;
constexpr int32_t TEXT_GROUP_LEFT = 79;
constexpr int32_t TEXT_PLAYER_LEFT = 89;
constexpr int32_t TEXT_GROUP_VOTES = 74;
constexpr int32_t TEXT_AGREED = 22;
constexpr int32_t TEXT_DECLINED = 23;

// Answers to an end proposal.
constexpr int32_t ANSWER_AGREE = 0;
constexpr int32_t ANSWER_DECLINE = 1;
constexpr int32_t ANSWER_WITHDRAW = 2;

// Popups and the screen the end of a game shows.
constexpr int32_t POPUP_PROGRESS_PANEL = 14;
constexpr int32_t POPUP_END_VOTE = 34;
constexpr int32_t MENU_QUESTION_SAVING = 32;
constexpr int32_t MENU_QUESTION_AUTOSAVING = 46;
constexpr int32_t SCREEN_GAME_OVER = 29;
constexpr int32_t SCREEN_LAUNCH = 33;

bool packing(const NetSession& s) { return s.ring.chore_mode == CHORE_PACK; }
bool executing(const NetSession& s) { return s.ring.chore_mode == CHORE_EXECUTE; }
bool slot_ok(int32_t slot) { return slot >= 1 && slot <= MAX_PLAYER_SLOTS; }
uint32_t now_ms() { return g_game_end.clock(); }

// Immediate commands keep their fields in the scratch buffer.
void field(NetSession& s, int32_t& v, int32_t bytes, bool is_signed = false) { s.chore_field(v, bytes, is_signed, 0); }

// The host's slot (the local lord outside a networked game).
int32_t host_slot(const NetSession& s) { return s.networked ? s.slot_of_dpid(s.host_dpid) : s.local_slot; }

// The slot holds a player who is still in the game.
bool in_play(const NetSession& s, int32_t slot) {
    return slot_ok(slot) && s.slot_dpid[slot] != -1 && s.player_dropped[slot] == 0;
}

// An immediate command only the host sends: from anyone else it is refused
// and its sender broke the protocol.
bool from_host(NetSession& s) {
    if (s.sent_by_host()) return true;
    s.reject_chore();
    s.protocol_fault(s.ring.received_from, "a command only the host sends");
    return false;
}

// A line on the message line from the slot: text (group, index).
void post_line(int32_t slot, int32_t group, int32_t index, int32_t second = 0) {
    const char* text = get_text(group, index);
    std::snprintf(g_chat.message_text, sizeof g_chat.message_text, "%s", text ? text : "");
    post_message(slot, second);
}

// The reason a drop carries: one of the three texts, else "left the game".
int32_t drop_text(int32_t reason) {
    return reason == DROP_REASON_TIMED_OUT || reason == DROP_REASON_NO_ANSWER ? reason : DROP_REASON_LEFT;
}

// The local player's own removal: its message once per game.
void local_removed(const NetSession& s, int32_t reason) {
    GameEnd& g = g_game_end;
    if (g.local_drop_shown != 0) return;
    g.local_drop_shown = 1;
    post_line(s.local_slot, TEXT_GROUP_DROPS, drop_text(reason));
}

// Clears every presentation bit of an entry's target in place.
void clear_presentation(const SaveChunkEntry& e) {
    auto* p = static_cast<uint8_t*>(e.target);
    if (e.mask == &WHOLLY_PRESENTATION) {
        std::memset(p, 0, e.size);
        return;
    }
    const uint32_t record = e.mask->record_size;
    if (record == 0) return;
    for (uint32_t base = 0; base + record <= e.size; base += record) {
        for (int32_t r = 0; r < e.mask->range_count; ++r) {
            const PresentationBits& b = e.mask->ranges[r];
            for (uint32_t i = 0; i < b.length && b.offset + i < record; ++i)
                p[base + b.offset + i] &= static_cast<uint8_t>(~b.bits);
        }
    }
}

bool is_saved_with_mask(const SaveChunkEntry& e) { return e.target && e.id != 0 && e.mask; }

void close_open_popup(int32_t id) { post_game_notice(NOTICE_POPUP, 0, id); }

// The end vote closes on this machine.
void close_vote() {
    GameEnd& g = g_game_end;
    g.end_vote_state = 0;
    g.end_proposer = 0;
    g_end_vote.awaiting_answer = 0;
    close_open_popup(POPUP_END_VOTE);
}

}  // namespace

void reset_game_end() {
    uint32_t (*clock)() = g_game_end.clock;
    g_game_end = GameEnd{};
    g_game_end.clock = clock;
    g_end_vote = EndVote{};
}

int32_t write_shared_save(const char* name, int32_t tick, int32_t checksum) {
    char file[NET_SAVE_NAME_BYTES + 8];
    std::snprintf(file, sizeof file, "%s.msv", name ? name : "");
    if (!wire_file_name_ok(name) || !g_file_paths.make_data_path(FOLDER_SAVES, file)) return SAVE_ERR_WRITE;
    NetSession& s = g_net_session;
    const SaveChunkTable& t = g_save_chunk_table;
    // What only this machine sees is kept aside while the shared form is
    // written, and put back afterwards (in reverse order: two entries may
    // share a target).
    static std::vector<uint8_t> kept;
    kept.clear();
    for (int32_t i = 0; i < t.count && t.entries[i].target; ++i) {
        const SaveChunkEntry& e = t.entries[i];
        if (!is_saved_with_mask(e)) continue;
        const auto* p = static_cast<const uint8_t*>(e.target);
        kept.insert(kept.end(), p, p + e.size);
        clear_presentation(e);
    }
    // The file names the host's lord as its local one: the same on every machine.
    const int32_t host = host_slot(s);
    s.local_slot = slot_ok(host) ? host : 1;
    SaveHeaderValues& h = g_save_file_reader.game;
    const SaveHeaderValues header = h;
    h.save_check_tick = static_cast<uint32_t>(tick);
    h.save_check_sum = static_cast<uint32_t>(checksum);
    h.multiplayer = 1;
    h.autosave_minutes = static_cast<uint32_t>(s.autosave_minutes);
    // No picture: a picture made by an earlier single-player save would make
    // this machine's file differ from the others'.
    std::memset(g_save_file_reader.save_preview, 0, SAVE_PREVIEW_RAW_SIZE);
    const int32_t result = g_save_file_reader.write_saved_game(t);
    h = header;
    h.save_check_tick = static_cast<uint32_t>(tick);
    h.save_check_sum = static_cast<uint32_t>(checksum);
    size_t end = kept.size();
    for (int32_t i = t.count - 1; i >= 0; --i) {
        const SaveChunkEntry& e = t.entries[i];
        if (!e.target || !is_saved_with_mask(e)) continue;
        end -= e.size;
        std::memcpy(e.target, kept.data() + end, e.size);
    }
    return result;
}

namespace {

// Loads saves\<name>.msv into the running game, whole or not at all; this
// machine keeps its own lord.
int32_t load_shared_save(const char* name) {
    char file[NET_SAVE_NAME_BYTES + 8];
    std::snprintf(file, sizeof file, "%s.msv", name ? name : "");
    if (!wire_file_name_ok(name) || !g_file_paths.make_data_path(FOLDER_SAVES, file)) return SAVE_ERR_OPEN;
    NetSession& s = g_net_session;
    const int32_t own_slot = s.local_slot;
    const int32_t result = g_save_file_reader.load_saved_game(g_save_chunk_table);
    if (result != SAVE_OK) return result;
    // The file's lord is the host's; this machine plays its own.
    if (s.networked && slot_ok(own_slot)) s.local_slot = own_slot;
    s.wait_state = 0;
    load_tick = tick_counter;
    GameEnd& g = g_game_end;
    g.save_reports_seen = 0;
    close_vote();
    post_game_notice(NOTICE_VIEW_RESET);
    return SAVE_OK;
}

}  // namespace

int32_t load_networked_game(const char* name) {
    const int32_t result = load_shared_save(name);
    if (result != SAVE_OK) return result;
    // Every player plays on from the loaded tick.
    NetSession& s = g_net_session;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        if (k == s.local_slot || s.slot_dpid[k] == -1) continue;
        s.stream_tick[k] = tick_counter;
        s.peer_tick[k] = tick_counter;
    }
    return SAVE_OK;
}

void remove_player_slot(NetSession& s, int32_t slot) {
    if (!slot_ok(slot) || slot == s.local_slot || s.slot_dpid[slot] == -1) return;
    if (s.is_host && s.link && s.peer_gone[slot] == 0) {
        // The host ends the player's connection: nothing more comes from him.
        s.link->drop_peer(s.slot_dpid[slot], s.drop_reason);
        s.peer_gone[slot] = 1;
        s.drop_reasons[slot] = s.drop_reason;
    }
    LordsState& lords = g_lords_state;
    lords.remove_lord_possessions(slot);
    // Nobody is rewarded for a lord whose player left.
    if (const LordRecord* l = lords.lord(slot)) {
        Chimp* c = g_chimp_manager.at(l->lord_chimp);
        if (c != nullptr && l->lord_chimp != 0 && c->serial == l->lord_serial) c->last_attacker_player = 0;
    }
    post_line(slot, TEXT_GROUP_LEFT, TEXT_PLAYER_LEFT);
    s.slot_dpid[slot] = -1;
    s.ready[slot] = 0;
    s.name_received[slot] = 0;
    s.player_version[slot] = 0;
    s.player_name[slot][0] = 0;
    s.player_dropped[slot] = 1;
    s.sync_excluded[slot] = 1;
    GameEnd& g = g_game_end;
    g.player_saved[slot] = 1;
    g.end_votes[slot] = 1;
    resync_mark_answered(slot);
    s.lobby_changed = 1;
}

void leave_removed_game(NetSession& s, int32_t reason) {
    // Out already: kicked (the kick said so), or leaving.
    if (s.networked != 1) return;
    const int32_t text = drop_text(reason);
    std::fprintf(stderr, "network: the others removed this player (%s)\n",
                 text == DROP_REASON_TIMED_OUT   ? "timed out"
                 : text == DROP_REASON_NO_ANSWER ? "no answer"
                                                 : "left");
    s.networked = 2;
    // A join still under way ends by its own steps.
    if (s.join_phase != JOIN_NONE) return;
    // His own removal on his message line, as every machine's quit for his
    // slot would post it...
    if (s.game_started) local_removed(s, text);
    // ...and on the connection screen he is back on: his name with the
    // reason under its title, and above it the notice of a player the host
    // removed (a host that stood still was left by the others instead).
    s.end_line_time = net_clock_ms();
    if (!s.is_host) s.kick_notice_time = s.end_line_time;
    s.end_line_text = text;
    s.end_line_name[0] = 0;
    if (slot_ok(s.local_slot))
        std::snprintf(s.end_line_name, sizeof s.end_line_name, "%s", s.display_name[s.local_slot]);
    post_game_notice(NOTICE_ANSWER_YES, GAME_QUESTION_LEAVE);
}

void chore_save_game(NetSession& s) {
    Fields f(s);
    const int32_t tick = f.i32();
    const int32_t checksum = f.i32();
    const int32_t autosave = f.i8();
    char name[NET_SAVE_NAME_BYTES] = {};
    if (packing(s)) std::memcpy(name, s.save_name, sizeof name);
    f.bytes(name, name, NET_SAVE_NAME_BYTES);
    if (!f.executing()) return;
    static_cast<void>(tick);
    static_cast<void>(checksum);
    clean_wire_text(name, NET_SAVE_NAME_BYTES);
    // Only the host saves a networked game; a file name only, one save at a time.
    if (s.sender_slot != host_slot(s) || (autosave != 0 && autosave != 1) || !wire_file_name_ok(name) ||
        s.wait_state != 0)
        return s.reject_chore();
    GameEnd& g = g_game_end;
    // The header describes the file: the tick and the checksum as saved.
    s.save_header_tick = tick_counter;
    s.save_header_checksum = chimp_table_checksum();
    std::memcpy(s.save_name, name, sizeof name);
    g.last_save_result = write_shared_save(name, s.save_header_tick, s.save_header_checksum);
    if (g.last_save_result == SAVE_OK) {
        ++g.saves_written;
    } else {
        std::fprintf(stderr, "save failed: %s.msv: %s\n", name, save_result_text(g.last_save_result));
        // The player learns that this machine holds no copy (the game goes
        // on; when the save is offered again, its check finds it missing).
        std::snprintf(g_chat.message_text, sizeof g_chat.message_text, "%s",
                      "Not saved here: the file could not be written; any older file is kept.");
        post_message(s.local_slot, 0);
    }
    s.last_save_time = net_clock_ms();
    if (!s.networked) return;
    s.wait_state = 1;
    post_game_notice(NOTICE_POPUP, POPUP_PROGRESS_PANEL, 0,
                     autosave != 0 ? MENU_QUESTION_AUTOSAVING : MENU_QUESTION_SAVING);
    if (s.is_host) {
        g.wait_started = now_ms();
        g.save_reports_seen = 0;
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k)
            g.player_saved[k] = slot_ok(k) && k != s.local_slot && s.slot_dpid[k] != -1 ? 0 : 1;
    } else {
        // A client reports once its save has run, written or not: the wait
        // is for the players to have run it, and one whose disk refused the
        // file plays on with the others rather than being dropped as silent.
        s.queue_chore(CHORE_SAVE_DONE);
    }
}

void chore_save_done(NetSession& s) {
    if (!executing(s) || !s.is_host) return;
    const int32_t slot = s.sender_slot;
    if (s.wait_state == 0 || slot == s.local_slot || !in_play(s, slot)) return s.reject_chore();
    GameEnd& g = g_game_end;
    g.player_saved[slot] = 1;
    g.wait_started = now_ms();
    g.save_reports_seen = 1;
}

void chore_wait_end(NetSession& s) {
    if (!executing(s) || !from_host(s)) return;
    s.wait_state = 0;
    close_open_popup(POPUP_PROGRESS_PANEL);
}

void chore_load_game(NetSession& s) {
    Fields f(s);
    char name[NET_SAVE_NAME_BYTES] = {};
    if (packing(s)) {
        // The host names its own file as its header has it; every machine
        // loads its own copy, which must be the same save.
        std::memcpy(name, s.save_name, sizeof name);
        int32_t tick = 0, checksum = 0;
        if (wire_file_name_ok(name)) read_save_check(name, tick, checksum);
        s.ring.chore_params[0] = tick;
        s.ring.chore_params[1] = checksum;
        // The players' claims of their lords start anew: none can come
        // before this load runs somewhere.
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) {
            s.slot_remapped[k] = 0;
            s.save_slot_claimed[k] = 0;
        }
    }
    const int32_t tick = f.i32();
    const int32_t checksum = f.i32();
    f.bytes(name, name, NET_SAVE_NAME_BYTES);
    if (!f.executing()) return;
    clean_wire_text(name, NET_SAVE_NAME_BYTES);
    // Only the host loads a networked game, never while the worlds stand
    // still for a save or a repair (every machine refuses alike).
    if (s.sender_slot != host_slot(s) || !wire_file_name_ok(name) || s.wait_state != 0 || s.sync_state != 0)
        return s.reject_chore();
    std::memcpy(s.save_name, name, sizeof name);
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) {
        s.saved_slot_dpid[k] = s.slot_dpid[k];
        std::memcpy(s.saved_player_name[k], s.player_name[k], NET_NAME_BYTES);
    }
    s.saved_local_slot = s.local_slot;
    // The message line starts empty with the loaded game: no line of the
    // game it replaces stays on it.
    clear_messages();
    if (s.is_host && s.link) s.link->set_joinable(0);
    const int32_t at = s.session_tick();
    int32_t own_tick = 0, own_checksum = 0;
    const bool same = read_save_check(name, own_tick, own_checksum) && own_tick == tick && own_checksum == checksum;
    const int32_t result = same ? load_shared_save(name) : SAVE_ERR_OPEN;
    if (result != SAVE_OK) {
        std::fprintf(stderr, "load refused: %s.msv: %s\n", name,
                     same ? save_result_text(result) : "not the host's save");
        if (!s.networked) return;
        if (s.is_host) {
            // The host cannot play the game the others loaded: it ends.
            s.ring.chore_params[0] = 0;
            s.queue_chore(CHORE_END_GAME);
            return;
        }
        // This machine cannot play it: it leaves (the others remove its lord).
        s.networked = 2;
        post_game_notice(NOTICE_ANSWER_YES, GAME_QUESTION_LEAVE);
        return;
    }
    g_game_facts.game_mode = GAME_MODE_MULTIPLAYER;
    // A check or a repair of the game before the load has nothing to say.
    reset_sync_check();
    s.enter_load_epoch(at);
    s.slots_received = 0;
    post_game_notice(NOTICE_SCREEN, SCREEN_LAUNCH);
    s.queue_chore(CHORE_SLOT_REMAP);
}

void chore_player_quit(NetSession& s) {
    Fields f(s);
    const int32_t slot = f.i16();
    const int32_t message = f.i16();
    if (!f.executing()) return;
    // The quit's arrival sped this machine's catch-up (the drop's issuer
    // sped its own): from its tick on it is over.
    s.catch_up_speed -= 40;
    if (!slot_ok(slot)) return s.reject_chore();
    // A player quits for himself; the host removes anyone. Another player's
    // word on a slot not his own is not taken (the host's is).
    if (slot != s.sender_slot && s.sender_slot != host_slot(s)) return s.reject_chore();
    if (slot == s.local_slot) return local_removed(s, message);
    remove_player_slot(s, slot);
}

void chore_player_dropped(NetSession& s) {
    int32_t slot = s.ring.chore_params[0], reason = s.ring.chore_params[1];
    field(s, slot, 2, true);
    field(s, reason, 2, true);
    if (!executing(s) || !from_host(s)) return;
    if (!slot_ok(slot)) return s.reject_chore();
    // It acts at once: only while every world stands still (a save wait or a
    // resynchronisation), so that it lands at the same tick everywhere.
    if (s.wait_state == 0 && s.sync_state == 0) return s.reject_chore();
    if (slot == s.local_slot) return local_removed(s, reason);
    remove_player_slot(s, slot);
}

void chore_end_game(NetSession& s) {
    // The issuer first cancels every message still queued for sending.
    if (packing(s) && s.link) s.link->cancel_queued();
    int32_t flag = s.ring.chore_params[0];
    field(s, flag, 4, true);
    if (!executing(s)) return;
    GameEnd& g = g_game_end;
    // The end by agreement comes from the proposer whose vote is open here
    // (or from the host); any other end only from the host.
    const bool proposer = flag != 0 && g.end_vote_state != 0 && s.sender_slot == g.end_proposer;
    if (!proposer && !from_host(s)) return;
    close_vote();
    if (flag == 0) {
        // The game cannot go on together (the host's end of a repair, a save
        // or a repair nobody answered): every machine leaves the game and,
        // still in the session with its players, goes back to the game's
        // setup, as the leave question answers while the session holds.
        post_game_notice(NOTICE_ANSWER_YES, GAME_QUESTION_LEAVE);
        return;
    }
    GameBlock& game = g_lords_state.game;
    game.decision_tick = 0;
    for (int16_t& w : game.winners) w = 0;
    post_game_notice(NOTICE_SCREEN, SCREEN_GAME_OVER);
}

void chore_propose_end(NetSession& s) {
    if (!executing(s)) return;
    const int32_t sender = s.sender_slot;
    if (!in_play(s, sender) || g_game_facts.game_in_progress == 0) return s.reject_chore();
    GameEnd& g = g_game_end;
    g.end_proposer = sender;
    g.end_proposal_time = now_ms();
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k) g.end_votes[k] = in_play(s, k) && k != sender ? 0 : 1;
    if (sender == s.local_slot) {
        g.end_vote_state = 2;
        return;
    }
    g.end_vote_state = 1;
    g_end_vote.awaiting_answer = 1;
    // On the clock the game tick reads when it withdraws the vote.
    g_end_vote.arrived_ms = now_ms();
    post_game_notice(NOTICE_POPUP, POPUP_END_VOTE);
    post_line(sender, TEXT_GROUP_DROPS, TEXT_END_PROPOSED);
}

void chore_answer_end(NetSession& s) {
    int32_t answer = s.ring.chore_params[0];
    field(s, answer, 4, true);
    if (!executing(s)) return;
    const int32_t sender = s.sender_slot;
    // A player who left has no say; the answers are three.
    if (!in_play(s, sender) || answer < ANSWER_AGREE || answer > ANSWER_WITHDRAW) return s.reject_chore();
    GameEnd& g = g_game_end;
    if (answer != ANSWER_AGREE) {
        close_vote();
        if (answer == ANSWER_DECLINE) post_line(sender, TEXT_GROUP_VOTES, TEXT_DECLINED);
        return;
    }
    post_line(sender, TEXT_GROUP_VOTES, TEXT_AGREED);
    if (g.end_vote_state == 0) return;
    g.end_votes[sender] = 1;
    if (g.end_vote_state != 2) return;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (g.end_votes[k] == 0) return;
    s.ring.chore_params[0] = 1;
    s.queue_chore(CHORE_END_GAME);
}

void wait_all_saved() {
    NetSession& s = g_net_session;
    GameEnd& g = g_game_end;
    if (!s.is_host || s.wait_state == 0) return;
    bool all = true;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (g.player_saved[k] == 0 && s.slot_dpid[k] != -1) all = false;
    if (all) {
        s.queue_chore(CHORE_WAIT_END);
        return;
    }
    if (now_ms() - g.wait_started <= SAVE_WAIT_MS) return;
    if (g.save_reports_seen == 0) {
        // Nobody answered: the game cannot go on together.
        s.ring.chore_params[0] = 0;
        s.queue_chore(CHORE_END_GAME);
        return;
    }
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        if (g.player_saved[k] != 0 || s.slot_dpid[k] == -1 || k == s.local_slot) continue;
        s.drop_reason = DROP_REASON_NO_ANSWER;
        s.ring.chore_params[0] = k;
        s.ring.chore_params[1] = DROP_REASON_NO_ANSWER;
        s.queue_chore(CHORE_PLAYER_DROPPED);
        // The others remove him on receipt; the host here, at the same
        // standstill.
        remove_player_slot(s, k);
    }
    s.queue_chore(CHORE_WAIT_END);
}

}  // namespace vk
