/*
 * Lets the players of a networked game ally in teams of at most two, decides when such a game is
 * won, and compares the players' game versions in the lobby. A click is checked on the local
 * machine and only queues a command; the teams and open offers in the game block change when
 * `chore_alliance` executes it, after checking again. Offers left unanswered are cleared by their
 * age. The victory check reads the same team numbers, so joining or leaving a team also changes
 * who can win. The lobby check stands apart and uses the chat and ready commands to tell older
 * machines and to withdraw readiness.
 */
#include "net/alliances.h"

#include "buildings/game_tick.h"
#include "buildings/lords.h"
#include "military/sync_selection.h"
#include "net/chat.h"
#include "net/chore_fields.h"
#include "net/game_notices.h"
#include "net/game_sync.h"
#include "net/net_session.h"
#include "platform/input/text_fields.h"
#include "platform/text/fonts.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace vk {

TeamPlay g_team_play;

namespace {

constexpr int32_t TEXT_GROUP_TEAMS = 76;
constexpr int32_t TEXT_OFFERED = 37;
constexpr int32_t TEXT_ALLIED = 38;
constexpr int32_t TEXT_LEFT_ALLIANCE = 39;
constexpr int32_t TEXT_OWN_TEAM_FULL = 47;
constexpr int32_t TEXT_OTHER_TEAM_FULL = 48;
constexpr int32_t TEXT_OFFER_SENT = 57;
constexpr int32_t TEXT_GROUP_VERSIONS = 229;
constexpr int32_t TEXT_VERSION_WARNING = 1;
constexpr int32_t TEXT_VERSION_OLDER = 2;
constexpr int32_t OVERLAY_GAME_RESULT = 16;

// Slots run from 1; 0 is no player. `in_play` relies on this test coming first, because it guards
// the index into `slot_dpid`.
bool slot_ok(int32_t slot) { return slot >= 1 && slot <= MAX_PLAYER_SLOTS; }

// The slot holds a player: the slot table changes only at a command's tick,
// alike on every machine (when this machine saw a link go is its own).
bool in_play(const NetSession& s, int32_t slot) { return slot_ok(slot) && s.slot_dpid[slot] != -1; }

// The text travels through the shared `g_chat.message_text`, so it must be written just before
// `post_message`, and whatever stood there is lost.
void post_line(int32_t slot, int32_t group, int32_t index, int32_t second = 0) {
    const char* text = get_text(group, index);
    std::snprintf(g_chat.message_text, sizeof g_chat.message_text, "%s", text ? text : "");
    post_message(slot, second);
}

// Tick 0 is what marks "no offer"; the other functions test it before they look at the target.
void clear_offer(GameBlock& game, int32_t slot) {
    game.alliance_offer_tick[slot] = 0;
    game.alliance_offer_to[slot] = 0;
}

}  // namespace

// Counts distinct team numbers among used slots: three players with teams 1, 1 and 3 make 2 teams.
int32_t teams_in_use() {
    const int32_t* teams = g_lords_state.game.teams;
    int32_t count = 0;
    for (int32_t t = 1; t <= MAX_PLAYER_SLOTS; ++t) {
        bool used = false;
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS && !used; ++k) used = player_slot_used(k) && teams[k] == t;
        count += used ? 1 : 0;
    }
    return count;
}

// Finds the lowest number no used slot holds: with teams 1, 1 and 3 it is 2. Returns 0 when every
// number is taken.
int32_t free_team_number() {
    const int32_t* teams = g_lords_state.game.teams;
    for (int32_t t = 1; t <= MAX_PLAYER_SLOTS; ++t) {
        bool taken = false;
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS && !taken; ++k) taken = player_slot_used(k) && teams[k] == t;
        if (!taken) return t;
    }
    return 0;
}

void chore_alliance(NetSession& s) {
    Fields f(s);
    const int32_t other = f.i16();
    const int32_t kind = f.i8();
    if (!f.executing()) return;
    const int32_t sender = s.sender_slot;
    if (!s.networked || !in_play(s, sender) || kind < ALLIANCE_OFFER || kind > ALLIANCE_LEAVE) return s.reject_chore();
    // Leaving needs no partner, so `other` is checked only for an offer or an acceptance.
    if (kind != ALLIANCE_LEAVE && (other == sender || !in_play(s, other))) return s.reject_chore();
    GameBlock& game = g_lords_state.game;
    int32_t* teams = game.teams;
    if (kind == ALLIANCE_OFFER) {
        // The last two lone lords do not ally: that would end the game.
        if (teams_in_use() <= 2 && team_player_count(sender) == 1) return;
        // An offer made at tick 0 is stored as tick 1, since 0 would read as no offer. Each slot
        // has room for one offer, so a new one replaces the last.
        game.alliance_offer_tick[sender] = std::max(tick_counter, 1);
        game.alliance_offer_to[sender] = other;
        // The offer is recorded wherever the command executes, but only the machine of the player
        // asked shows the line.
        if (other == s.local_slot) post_line(sender, TEXT_GROUP_TEAMS, TEXT_OFFERED);
        return;
    }
    if (kind == ALLIANCE_ACCEPT) {
        // Only an open offer of the other player, made to the sender.
        if (game.alliance_offer_tick[other] == 0 || game.alliance_offer_to[other] != sender) return s.reject_chore();
        // The offer is used up here, even if one of the next two tests then refuses the alliance.
        clear_offer(game, other);
        // Teams may have changed since the offer was made, so both players must still be alone and
        // the rule about the last two lone lords is applied again.
        if (team_player_count(other) > 1 || team_player_count(sender) > 1) return;
        if (teams_in_use() <= 2 && team_player_count(other) == 1) return;
        // The one who offered moves to the accepter's team: if slot 2 (team 2) offered to slot 5
        // (team 5), slot 2 is now in team 5 and number 2 is free.
        teams[other] = teams[sender];
        post_line(other, TEXT_GROUP_TEAMS, TEXT_ALLIED, sender);
        return;
    }
    // The sender still holds his old number during the search, so he always gets a different one.
    // With none free he keeps his team.
    const int32_t team = free_team_number();
    if (team != 0) teams[sender] = team;
    clear_offer(game, sender);
    post_line(sender, TEXT_GROUP_TEAMS, TEXT_LEFT_ALLIANCE);
}

// Returns the kind of command queued, or -1 when nothing was. No team or offer changes here.
int32_t alliance_click(int32_t other) {
    NetSession& s = g_net_session;
    const int32_t local = s.local_slot;
    if (!s.networked || !slot_ok(local) || other == local || !in_play(s, other)) return -1;
    const GameBlock& game = g_lords_state.game;
    int32_t kind = ALLIANCE_OFFER;
    // One click has three meanings, tested in this order: accept the other's open offer, leave a
    // shared team, otherwise make an offer.
    if (game.alliance_offer_tick[other] != 0 && game.alliance_offer_to[other] == local) kind = ALLIANCE_ACCEPT;
    else if (game.teams[other] == game.teams[local]) kind = ALLIANCE_LEAVE;
    if (kind != ALLIANCE_LEAVE) {
        if (team_player_count(local) >= 2) {
            post_line(local, TEXT_GROUP_TEAMS, TEXT_OWN_TEAM_FULL);
            return -1;
        }
        if (team_player_count(other) > 1 || s.count_players() == 2) {
            post_line(local, TEXT_GROUP_TEAMS, TEXT_OTHER_TEAM_FULL);
            return -1;
        }
        if (kind == ALLIANCE_OFFER) post_line(local, TEXT_GROUP_TEAMS, TEXT_OFFER_SENT, other);
    }
    // The order must match the reads in `chore_alliance`: the other slot first, then the kind.
    s.ring.chore_params[0] = other;
    s.ring.chore_params[1] = kind;
    return s.queue_chore(CHORE_ALLIANCE) == 1 ? kind : -1;
}

void expire_alliance_offers() {
    const NetSession& s = g_net_session;
    if (!s.networked) return;
    GameBlock& game = g_lords_state.game;
    // Turns seconds into ticks by the session speed; the minimum of 1 keeps the span from
    // shrinking to nothing at speed 0. An offer exactly `span` ticks old still stands.
    const int32_t span = ALLIANCE_OFFER_SECONDS * std::max(s.session_speed, 1);
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        if (game.alliance_offer_tick[k] != 0 && tick_counter - game.alliance_offer_tick[k] > span) clear_offer(game, k);
}

void check_team_victory() {
    const NetSession& s = g_net_session;
    LordsState& lords = g_lords_state;
    GameBlock& game = lords.game;
    if (!s.networked || game.game_decided != 0) return;
    int32_t players[MAX_PLAYER_SLOTS + 1] = {}, killed[MAX_PLAYER_SLOTS + 1] = {};
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        const int32_t t = game.teams[k];
        // A team number outside the slots would index past the two arrays.
        if (!player_slot_used(k) || !slot_ok(t)) continue;
        ++players[t];
        const LordRecord* l = lords.lord(k);
        if (l != nullptr && l->defeated_by != 0) ++killed[t];
    }
    int32_t with_players = 0, alive = 0, survivor = 0;
    for (int32_t t = 1; t <= MAX_PLAYER_SLOTS; ++t) {
        if (players[t] == 0) continue;
        ++with_players;
        // A team stands while one of its lords does. With teams 1, 1, 2 and both lords of team 1
        // defeated, `killed[1]` equals `players[1]`, so `alive` is 1 and `survivor` is 2.
        if (killed[t] < players[t]) {
            ++alive;
            survivor = t;
        }
    }
    // The teams the game began with: a game of one team is never decided,
    // and a team whose players all left has lost.
    if (game.teams_at_start == 0) game.teams_at_start = static_cast<int16_t>(with_players);
    if (game.teams_at_start < 2) return;
    if (alive > 1) {
        // King of the Hill: while several teams stand, the team of a lord
        // who held the hill for his whole time wins (the last such slot).
        if (game.hill_lord == 0) return;
        survivor = 0;
        for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
            const LordRecord* l = lords.lord(k);
            if (player_slot_used(k) && k != game.hill_lord && l != nullptr && l->hill_countdown == 0)
                survivor = game.teams[k];
        }
        // No hill winner yet: the game stays undecided and is looked at again on the next call.
        if (survivor == 0) return;
        alive = 1;
    }
    // If no team is left alive, `alive` is 0 and nobody is marked a winner, yet the game is still
    // decided.
    for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k)
        game.winners[k] =
            static_cast<int16_t>(slot_ok(k) && player_slot_used(k) && alive == 1 && game.teams[k] == survivor);
    // Set once; the test at the top then stops later calls from posting the result again.
    game.game_decided = 1;
    game.decision_tick = tick_counter;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        LordRecord* l = lords.lord(k);
        if (player_slot_used(k) && l != nullptr) l->outcome = 1;
    }
    // Nobody orders troops any more: the synchronised selections go alike
    // on every machine; what this machine shows and holds selected goes
    // with the result box.
    clear_all_sync_selections();
    post_game_notice(NOTICE_OVERLAY, OVERLAY_GAME_RESULT, 1, 0);
    post_game_notice(NOTICE_GAME_DECIDED);
}

void lobby_consensus_tick() {
    NetSession& s = g_net_session;
    TeamPlay& t = g_team_play;
    // The previous verdict is kept so that the warning goes out only when agreement turns into
    // disagreement, not on every call.
    const int32_t before = t.versions_agree;
    t.versions_agree = 1;
    int32_t lowest = INT32_MAX, first = 0;
    for (int32_t k = 1; k <= MAX_PLAYER_SLOTS; ++k) {
        if (s.slot_dpid[k] == -1) continue;
        // Nothing is judged until every player's name and version came.
        if (s.name_received[k] == 0) return;
        if (first == 0) first = s.player_version[k];
        if (s.player_version[k] != first) t.versions_agree = 0;
        // With versions 5, 5 and 4 the lowest is 4: both machines with 5 send the warning, the one
        // with 4 does not.
        lowest = std::min(lowest, s.player_version[k]);
    }
    if (t.versions_agree != 0) return;
    if (before != 0 && GAME_VERSION > lowest) {
        // Once: this machine is newer; the older ones are told.
        post_line(s.local_slot, TEXT_GROUP_VERSIONS, TEXT_VERSION_OLDER);
        EditFieldSet& fields = g_edit_fields;
        // The warning is sent as an ordinary chat line, so the player's half-typed text and chosen
        // recipients are set aside and put back after the command is queued.
        char kept_text[TEXT_FIELD_BYTES];
        std::snprintf(kept_text, sizeof kept_text, "%s", fields.text_field_text(FIELD_CHAT));
        int32_t kept_recipients[MAX_PLAYER_SLOTS + 1];
        std::memcpy(kept_recipients, g_chat.chat_recipients, sizeof kept_recipients);
        const char* warning = get_text(TEXT_GROUP_VERSIONS, TEXT_VERSION_WARNING);
        fields.set_text_field(FIELD_CHAT, warning ? warning : "");
        g_chat.chat_taunt = 0;
        for (int32_t k = 0; k <= MAX_PLAYER_SLOTS; ++k)
            g_chat.chat_recipients[k] = slot_ok(k) && s.slot_dpid[k] != -1 && s.player_version[k] < GAME_VERSION;
        s.queue_chore(CHORE_CHAT);
        fields.set_text_field(FIELD_CHAT, kept_text);
        std::memcpy(g_chat.chat_recipients, kept_recipients, sizeof kept_recipients);
    }
    // Nobody is ready while the versions differ.
    if (slot_ok(s.local_slot) && s.ready[s.local_slot] != 0) {
        // Clearing the flag first means the command is queued once for each time the player
        // becomes ready, not on every call.
        s.ready[s.local_slot] = 0;
        s.queue_chore(CHORE_READY_TEAMS);
    }
}

}  // namespace vk
