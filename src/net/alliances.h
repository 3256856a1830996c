// Teams in a networked game: alliances offered, accepted and left, the
// victory of the last team with a living lord, and the game-setup check
// that every player runs the same version.
//
// Offers are part of the shared world: the offer command runs at its tick
// on every machine and records the offer (its tick and the player it was
// made to) in the lords' game block, so an acceptance is judged alike
// everywhere, and only an acceptance of an open offer made to its sender
// is taken. An offer lapses after ALLIANCE_OFFER_SECONDS of game time.
#pragma once

#include <cstdint>

namespace vk {

struct NetSession;

// Kinds of the alliance command.
constexpr int32_t ALLIANCE_OFFER = 0;
constexpr int32_t ALLIANCE_ACCEPT = 1;
constexpr int32_t ALLIANCE_LEAVE = 2;
constexpr int32_t ALLIANCE_OFFER_SECONDS = 10;

struct TeamPlay {
    // 1 while every named player of the game-setup screen reports the same
    // version (the screen's ready switch reads it).
    int32_t versions_agree = 1;
};

extern TeamPlay g_team_play;

void chore_alliance(NetSession& s);

// The number of team numbers that used player slots hold.
int32_t teams_in_use();
// The lowest team number 1..8 that no used slot holds (0 when all are).
int32_t free_team_number();

// The local player's alliance click on a person of player `other` (the map
// pointer with its alliance modifier held): accepts the other's open offer,
// else leaves the alliance the two share, else offers one. Accepting and
// offering need room in both teams and more than two players; otherwise a
// line tells why and nothing is sent. The kind sent, or -1.
int32_t alliance_click(int32_t other);

// Every game tick of a networked game: offers older than
// ALLIANCE_OFFER_SECONDS (in ticks at the session's speed) lapse.
void expire_alliance_offers();
// Every game tick of a networked game: when only one team still has a lord
// alive, its players win: the end-of-game record marks them, every player's
// game is decided and the result is shown.
void check_team_victory();
// Every frame of the game-setup screen: the players' versions compared;
// while they differ a ready switch cannot stay set, and a newer machine
// warns the older ones once.
void lobby_consensus_tick();

}  // namespace vk
