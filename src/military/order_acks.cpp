/*
 * Chooses the sounds and spoken lines that answer a player's selection and orders. Most speak
 * functions ask most_common_selected_type which type prevails and how many of it are selected,
 * stay silent on a count of 0, and pick a line or effect for that type. Output goes through
 * voice(), which returns the AckVoice that set_ack_voice has installed, or the sound director's by
 * default. The group passed in matters to a few answers, such as the battle cry and the move
 * reply; several others ignore it and go by the selection alone.
 */
#include "military/order_acks.h"

#include "military/selection.h"
#include "military/tribe_table.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_types.h"
#include "people/ranged_targeting.h"
#include "platform/sound/sound_director.h"
#include "platform/sound/sound_system.h"
#include "world/tile_flags.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cstdlib>

namespace vk {

void AckVoice::unit_line(int32_t type, int32_t line) { g_sound_director.play_unit_speech(type, line); }
void AckVoice::engineer_line(int32_t line) { g_sound_director.play_engineer_line(line); }
void AckVoice::advisor_line(int32_t line) { g_sound_director.play_advisor_line(line); }
void AckVoice::effect_at(int32_t tile_x, int32_t tile_y, int32_t effect) {
    g_sound_director.play_effect_panned(tile_x, tile_y, effect);
}
// Speech on either stream counts; speak_move_reply asks this before it adds a march line.
bool AckVoice::speech_playing() { return stream_playing(STREAM_SPEECH) || stream_playing(STREAM_SPEECH_SECOND); }

namespace {

AckVoice g_director_voice;
AckVoice* g_voice = &g_director_voice;

AckVoice& voice() { return *g_voice; }

// Only types below this are counted for the answer.
constexpr int32_t COUNTED_TYPES = 64;

// The sounds of the answers.
constexpr int32_t SFX_SWORDSMEN_MARCH_1 = 173;  // one swordsman; 174 two, 175 three or more
constexpr int32_t SFX_KNIGHTS_1 = 86;           // one knight; 87 two or three, 88 more
constexpr int32_t SFX_KNIGHTS_HOOVES = 89;
constexpr int32_t SFX_ENGINE_ROLLS = 104;
constexpr int32_t SFX_BATTLE_CRY = 20;
// A group this large adds the battle cry to an attack.
constexpr int32_t BATTLE_CRY_MEMBERS = 20;

// Voice lines by situation.
constexpr int32_t LINE_SELECT = 11;
constexpr int32_t LINE_IN_RANGE = 25;
constexpr int32_t LINE_OUT_OF_RANGE = 30;
constexpr int32_t LINE_FOE_ARMOURED = 17;
constexpr int32_t LINE_ATTACK = 21;
constexpr int32_t LINE_FIRE = 29;
constexpr int32_t LINE_PITCH_DITCH = 31;
constexpr int32_t LINE_LADDERS = 36;
constexpr int32_t LINE_DISBAND = 41;
constexpr int32_t LINE_TUNNEL = 39;
constexpr int32_t ENGINEER_LINE_CARRYING = 36;
constexpr int32_t ENGINEER_LINE_CREW_SHORT = 11;  // one short; 12 two, 13 three
constexpr int32_t ENGINEER_LINE_NO_CREW = 14;
constexpr int32_t ADVISOR_NO_AMMUNITION = 46;
// The open-path test of a move of troops that may not walk on walls.
constexpr int32_t OPEN_PATH_FLOOD_LIMIT = 100000;
// A march to a place this many tiles away each way is a short one.
constexpr int32_t MARCH_NEAR = 72;
// The reach of the archer and of the crossbowman, in fine units.
constexpr int32_t SHOOTER_RANGE = 300;

const Chimp* first_selected() { return chimp_at(next_selected_chimp(0)); }

// The first selected person's tile, where the effects sound.
void effect(int32_t id) {
    if (const Chimp* c = first_selected()) voice().effect_at(c->tile_x, c->tile_y, id);
}

void swordsmen_march(int32_t n) { effect(n <= 1 ? SFX_SWORDSMEN_MARCH_1 : n == 2 ? 174 : 175); }

// Plays two effects: one by the number of knights, then the hooves whatever the number.
void knights_ride(int32_t n) {
    effect(n <= 1 ? SFX_KNIGHTS_1 : n <= 3 ? 87 : 88);
    effect(SFX_KNIGHTS_HOOVES);
}

// The siege tower is not in this list, so on a move it goes through speak_order_ack, which has a
// case for it, and not through speak_engine_ack.
bool is_engine(int32_t type) {
    return type == PERSON_CATAPULT || type == PERSON_TREBUCHET || type == PERSON_MANGONEL ||
           type == PERSON_BATTERING_RAM || type == PERSON_BALLISTA;
}

// The engine's crew is all aboard.
bool crewed(int32_t engine) { return chimp_at(engine) != nullptr && engine_crew_missing(engine) <= 0; }

// A group that is not live counts as 0 members, which keeps the battle cry silent.
int32_t group_members(int32_t group) {
    if (const Tribe* t = g_tribe_table.live(group)) return t->member_count;
    return 0;
}

bool armoured_foe(int32_t type) { return type == PERSON_SWORDSMAN || type == PERSON_KNIGHT || type == PERSON_LORD; }

}  // namespace

// Only the pointer is kept, so the object has to outlive its use here; null brings the director's
// voice back.
void set_ack_voice(AckVoice* v) { g_voice = v != nullptr ? v : &g_director_voice; }

// On a tie the lower type number wins, because only a larger count replaces the best. Type 0 can
// never win, as the comparison starts from 1. With nothing counted the result is type 1 with count
// 0, so callers have to test the count before using the type.
int32_t most_common_selected_type(int32_t& count) {
    int32_t counts[COUNTED_TYPES] = {};
    for (int32_t p = next_selected_chimp(0); p > 0; p = next_selected_chimp(p + 1)) {
        const int32_t type = g_chimp_manager.slots[p].type;
        if (type >= 0 && type < COUNTED_TYPES) ++counts[type];
    }
    int32_t best = 1;
    for (int32_t t = 2; t < COUNTED_TYPES; ++t)
        if (counts[t] > counts[best]) best = t;
    count = counts[best];
    return best;
}

void speak_select_ack(int32_t) {
    int32_t n = 0;
    const int32_t type = most_common_selected_type(n);
    if (n > 0) voice().unit_line(type, LINE_SELECT);
}

// Adds movement sounds or crew remarks; a type without a case gets no answer here.
void speak_order_ack(int32_t) {
    int32_t n = 0;
    const int32_t type = most_common_selected_type(n);
    if (n <= 0) return;
    switch (type) {
        case PERSON_SWORDSMAN: swordsmen_march(n); break;
        case PERSON_KNIGHT: knights_ride(n); break;
        case PERSON_ENGINEER: {
            const Chimp* e = chimp_at(first_selected_engineer());
            if (e != nullptr && e->carried != 0) voice().engineer_line(ENGINEER_LINE_CARRYING);
            break;
        }
        case PERSON_CATAPULT:
        case PERSON_SIEGE_TOWER:
        case PERSON_BATTERING_RAM: {
            const int32_t engine = first_selected_of_types(type, type);
            const Chimp* c = chimp_at(engine);
            if (c == nullptr) break;
            const int32_t missing = engine_crew_missing(engine);
            // Some of the crew have been aboard: the engine says how many
            // it lacks; with none aboard it asks for a crew.
            if (missing <= 0) effect(SFX_ENGINE_ROLLS);
            else if (missing <= 3 && c->crew > 0) voice().engineer_line(ENGINEER_LINE_CREW_SHORT + missing - 1);
            else voice().engineer_line(ENGINEER_LINE_NO_CREW);
            break;
        }
        default: break;
    }
}

void speak_attack_ack(int32_t group, int32_t target) {
    int32_t n = 0;
    const int32_t type = most_common_selected_type(n);
    if (n <= 0) return;
    const Chimp* foe = chimp_at(target);
    // Without a foe the type is 0; the archers' case then says nothing, while the other cases
    // still choose a line.
    const int32_t foe_type = foe != nullptr ? foe->type : 0;
    bool cry = false;
    switch (type) {
        case PERSON_ARCHER:
        case PERSON_CROSSBOWMAN: {
            const Chimp* s = chimp_at(first_selected_of_types(PERSON_ARCHER, PERSON_CROSSBOWMAN));
            if (s == nullptr || foe == nullptr) break;
            // Distance is the larger of the two axis differences, so the reach is a square. Height
            // can only lengthen it: with both jumps at 0, a shooter 40 higher adds 20 and reaches
            // 320, while a lower one keeps 300.
            const int32_t d = std::max(std::abs(s->fine_x - foe->fine_x), std::abs(s->fine_y - foe->fine_y));
            const int32_t rise = std::max((s->z + s->jump - foe->z + foe->jump) / 2, 0);
            voice().unit_line(type, d <= SHOOTER_RANGE + rise ? LINE_IN_RANGE : LINE_OUT_OF_RANGE);
            break;
        }
        case PERSON_PIKEMAN:
        case PERSON_MACEMAN:
        case PERSON_MONK:
            voice().unit_line(type, armoured_foe(foe_type) ? LINE_FOE_ARMOURED : LINE_ATTACK);
            cry = true;
            break;
        case PERSON_SPEARMAN:
            voice().unit_line(type, LINE_ATTACK);
            cry = true;
            break;
        case PERSON_SWORDSMAN:
            swordsmen_march(n);
            voice().unit_line(type, LINE_ATTACK);
            cry = true;
            break;
        case PERSON_KNIGHT:
            knights_ride(n);
            voice().unit_line(type, LINE_ATTACK);
            cry = true;
            break;
        case PERSON_ENGINEER: break;
        default: {
            // Depends on the numeric order of the person types: whatever lies from pikeman to
            // knight counts as heavy.
            const bool heavy = (foe_type >= PERSON_PIKEMAN && foe_type <= PERSON_KNIGHT) || foe_type == PERSON_LORD;
            voice().unit_line(type, heavy ? LINE_FOE_ARMOURED : LINE_ATTACK);
            break;
        }
    }
    // Size is that of the given group, not the count of the prevailing type: a group of 20 whose
    // most common type is 8 macemen still cries. The cases for shooters, engineers and other types
    // leave cry false.
    if (cry && group_members(group) >= BATTLE_CRY_MEMBERS) effect(SFX_BATTLE_CRY);
}

void speak_engine_ack(int32_t) {
    int32_t n = 0;
    const int32_t type = most_common_selected_type(n);
    if (n <= 0) return;
    const int32_t engine = first_selected_of_types(type, type);
    const Chimp* c = chimp_at(engine);
    switch (type) {
        case PERSON_ARCHER:
        case PERSON_CROSSBOWMAN: voice().unit_line(type, LINE_FIRE); break;
        case PERSON_CATAPULT:
        case PERSON_TREBUCHET:
            // The crew is tested first, so an engine that is both short of crew and out of
            // ammunition stays silent instead of calling the advisor.
            if (!crewed(engine)) break;
            if (c->ammunition > 0) voice().unit_line(type, type == PERSON_CATAPULT ? 16 : 17);
            else voice().advisor_line(ADVISOR_NO_AMMUNITION);
            break;
        case PERSON_MANGONEL:
            if (crewed(engine)) voice().unit_line(type, 15);
            break;
        case PERSON_BATTERING_RAM:
            if (crewed(engine)) voice().unit_line(type, 19);
            break;
        case PERSON_BALLISTA:
            if (crewed(engine)) voice().unit_line(type, 18);
            break;
        default: break;
    }
}

// Engines answer with their firing line alone. Engineers skip speak_order_ack, which could add a
// second spoken line about what they carry.
void speak_move_ack(int32_t group) {
    int32_t n = 0;
    const int32_t type = most_common_selected_type(n);
    if (n <= 0) return;
    if (is_engine(type)) {
        speak_engine_ack(group);
        return;
    }
    voice().unit_line(type, LINE_ATTACK);
    if (type != PERSON_ENGINEER) speak_order_ack(group);
}

// Answers a move by whether the target can be reached and how far it is. The early returns keep it
// silent for tiles off the map, a first selected person in the moat, another player's group and
// certain types, some of them only when flags is 0.
void speak_move_reply(int32_t group, int32_t x, int32_t y, int32_t flags) {
    int32_t n = 0;
    const int32_t type = most_common_selected_type(n);
    const int32_t first = next_selected_chimp(0);
    const Chimp* lead = chimp_at(first);
    if (n <= 0 || lead == nullptr) return;
    const WorldMap& m = g_world_map;
    const int32_t from = tile_at(lead->tile_x, lead->tile_y), to = tile_at(x, y);
    // The range tests come first because from is used as an index in the same condition.
    if (from < 0 || to < 0 || (m.tile_flags[from] & TILE_MOAT) != 0) return;
    if (flags == 0 && (type == PERSON_ARCHER || type == PERSON_CROSSBOWMAN || type == PERSON_CATAPULT)) return;
    const Tribe* t = g_tribe_table.live(group);
    if (t == nullptr || t->owner != g_net_session.local_slot) return;
    if (type == PERSON_TREBUCHET || type == PERSON_MANGONEL || type == PERSON_BALLISTA) return;
    const int32_t links = selection_can_climb_ladders() != 0 ? LINKS_ALL : LINKS_NO_LADDERS;
    TileSearcher& ts = g_tile_searcher;
    // Regions are compared first; the flood over tiles runs only for a selection barred from
    // walls, and only when the regions connect and the target tile is neither wall nor solid
    // footprint.
    bool reachable = ts.regions_connected(g_net_session.local_slot, m.region_id[from], m.region_id[to], links) != 0;
    // Troops that may not walk on walls need ground to stand on and an open
    // way there (through open buildings only).
    if (reachable && selection_has_wall_barred() != 0)
        reachable = (m.tile_flags[to] & (TILE_WALL | TILE_FOOTPRINT_SOLID)) == 0 &&
                    ts.flood_through_open_buildings(lead->tile_x, lead->tile_y, x, y, OPEN_PATH_FLOOD_LIMIT) != 0;
    if (!reachable) {
        voice().unit_line(type, ACK_LINE_UNREACHABLE);
        return;
    }
    speak_order_ack(group);
    // Asked after speak_order_ack, so a line already being spoken suppresses the march line.
    if (voice().speech_playing()) return;
    if (lead->type == PERSON_ENGINEER && lead->carried != 0) return;
    const Chimp* leader = chimp_at(t->leader);
    if (leader == nullptr) leader = lead;
    // Both axes must be within 72 tiles: 72 and 10 make a short march, 73 and 0 a long one. The
    // distance is taken from the group's leader, or from the first selected person when there is
    // no leader record.
    const bool near = std::abs(leader->tile_x - x) <= MARCH_NEAR && std::abs(leader->tile_y - y) <= MARCH_NEAR;
    voice().unit_line(type, near ? ACK_LINE_SHORT_MARCH : ACK_LINE_LONG_MARCH);
}

// An engine's problem replaces the usual reply: missing crew is reported first, then missing
// ammunition for catapults and trebuchets, and only a ready engine speaks its own line.
void speak_selection_reply(int32_t group) {
    int32_t n = 0;
    const int32_t type = most_common_selected_type(n);
    if (n <= 0) return;
    // The ranges depend on the numbering of the person types. Unlike is_engine, this test takes in
    // the siege tower.
    const bool engine =
        (type >= PERSON_CATAPULT && type <= PERSON_MANGONEL) || (type >= PERSON_SIEGE_TOWER && type <= PERSON_BALLISTA);
    if (engine) {
        const Tribe* t = g_tribe_table.live(group);
        int32_t leader = t != nullptr ? t->leader : 0;
        // Falls back to the first selected engine of the prevailing type when the group gives no
        // usable leader.
        if (chimp_at(leader) == nullptr) leader = first_selected_of_types(type, type);
        const Chimp* c = chimp_at(leader);
        if (c == nullptr) return;
        const int32_t missing = engine_crew_missing(leader);
        if (missing >= 1 && missing <= 3 && c->crew > 0) {
            voice().engineer_line(ENGINEER_LINE_CREW_SHORT + missing - 1);
            return;
        }
        if (missing != 0) {
            voice().engineer_line(ENGINEER_LINE_NO_CREW);
            return;
        }
        if ((type == PERSON_CATAPULT || type == PERSON_TREBUCHET) && c->ammunition <= 0) {
            voice().advisor_line(ADVISOR_NO_AMMUNITION);
            return;
        }
    }
    voice().unit_line(type, ACK_LINE_SELECTED);
}

// Does not look at the selection: the archer's line is spoken whoever is selected.
void speak_archer_line31() { voice().unit_line(PERSON_ARCHER, LINE_PITCH_DITCH); }

// The prevailing type speaks the line, whichever type that is; with nothing counted there is
// silence.
void speak_line36(int32_t) {
    int32_t n = 0;
    const int32_t type = most_common_selected_type(n);
    if (n > 0) voice().unit_line(type, LINE_LADDERS);
}

void speak_line41(int32_t) {
    int32_t n = 0;
    const int32_t type = most_common_selected_type(n);
    if (n > 0) voice().unit_line(type, LINE_DISBAND);
}

// Like the archer's line above, this is spoken without asking who is selected.
void speak_tunneller_line39() { voice().unit_line(PERSON_TUNNELER, LINE_TUNNEL); }

}  // namespace vk
