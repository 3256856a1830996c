#include "people/person_panel_texts.h"

#include "buildings/goods_ids.h"
#include "buildings/lords.h"
#include "buildings/structures.h"
#include "missions/scenario_runtime.h"
#include "net/net_session.h"
#include "people/chimps.h"
#include "people/person_queries.h"
#include "people/ranged_targeting.h"
#include "people/work_cycles.h"
#include "platform/core/random_table.h"
#include "net/game_facts.h"
#include "world/plant_services.h"

#include <array>
#include <span>

namespace vk {

PersonPanelTextState g_person_panel_texts;

void PersonPanelTextState::reset() { *this = PersonPanelTextState{}; }

namespace {

constexpr int32_t LINE_PLAIN = 1;
constexpr int32_t LINE_DYING = 12;
constexpr int32_t LINE_IDLE_FIRST = 95;
constexpr int32_t LINE_FIGHTING = 115;
constexpr int32_t LINE_GHOST_FIRST = 153;

bool is_dying(const Chimp& c) {
    return c.dying != 0 || (c.ai_status >= AI_DEATH_FIRST && c.ai_status <= AI_DEATH_BURNING);
}

// The types with an activity line.
bool has_activity_line(int32_t t) {
    return (t >= PERSON_PEASANT && t <= PERSON_TANNER) || (t >= PERSON_MINER_1 && t <= PERSON_INNKEEPER) ||
           t == PERSON_TRADER || t == PERSON_TRADER_HORSE || (t >= PERSON_COW && t <= PERSON_GHOST) ||
           t == PERSON_LADY || t == PERSON_JESTER || (t >= PERSON_CHICKEN && t <= PERSON_FIRE_EATER);
}

// The good a worker's line shows: its raw material, its product while it
// delivers.
int32_t activity_good(const Chimp& c) {
    const int32_t s = c.ai_status;
    switch (c.type) {
        case PERSON_WOODCUTTER: return GOOD_WOOD;
        case PERSON_FLETCHER: return s == 7 ? GOOD_BOWS : GOOD_WOOD;
        case PERSON_HUNTER: return GOOD_MEAT;
        case PERSON_QUARRY_GRUNT:
        case PERSON_QUARRY_OX: return GOOD_STONE;
        case PERSON_PITCHMAN: return GOOD_PITCH_MARKET;
        case PERSON_FARMER_WHEAT: return GOOD_WHEAT;
        case PERSON_FARMER_HOPS: return GOOD_HOPS;
        case PERSON_FARMER_APPLES: return GOOD_APPLES;
        case PERSON_FARMER_CATTLE: return GOOD_CHEESE;
        case PERSON_MILLER: return s == 4 ? GOOD_WHEAT : (s == 8 ? GOOD_FLOUR : 0);
        case PERSON_BAKER: return s == 7 || s == 8 ? GOOD_FLOUR : GOOD_BREAD;
        case PERSON_BREWER: return s == 2 || s == 3 ? GOOD_HOPS : (s == 8 ? GOOD_ALE : 0);
        case PERSON_POLETURNER:
        case PERSON_BLACKSMITH: {
            if (s == 2 || s == 3) return c.type == PERSON_POLETURNER ? GOOD_WOOD : GOOD_IRON;
            if (s != 8) return 0;
            const Structure* w = g_structure_table.at(c.building);
            return w != nullptr && w->product >= 0 && w->product < GOOD_SLOTS ? w->product : 0;
        }
        case PERSON_ARMOURER: return s == 2 || s == 3 ? GOOD_IRON : (s == 8 ? GOOD_METAL_ARMOUR : 0);
        case PERSON_TANNER: return s == 8 ? GOOD_LEATHER_ARMOUR : 0;
        case PERSON_INNKEEPER: return GOOD_ALE;
        default: return 0;
    }
}

int32_t peasant_line(const Chimp& c) {
    if (c.ai_status == 5) return 38;
    if (c.ai_status != 8) return 29;
    switch (c.anim_sub_state) {
        case 106: return 30;
        case 107: return 31;
        case 110: return 32;
        case 111: return 33;
        case 114: return 34;
        case 115: return 35;
        case 116: return 36;
        case 117: return 37;
        default: return 29;
    }
}

// The lines of group 86 that many types share.
constexpr int32_t LINE_STORE_WAIT = 2;  // looking for a store with room
constexpr int32_t LINE_READY = 4;       // getting ready for work
constexpr int32_t LINE_BACK = 5;        // heading back to work
constexpr int32_t LINE_FETCH = 6;       // fetching (the good)
constexpr int32_t LINE_WORK = 7;        // working
constexpr int32_t LINE_CARRY = 9;       // carrying (the good)
constexpr int32_t LINE_TO_STORE = 10;   // taking (the good) to the store
constexpr int32_t LINE_HUNT_AIM = 112;
constexpr int32_t LINE_HUNT_SHOOT = 113;

// One line of a type's list: the state and its item of group 86.
struct StateLine {
    int16_t state;
    int16_t line;
};

// A type's list and the line of the states it does not name.
struct TypeLines {
    std::span<const StateLine> rows;
    int16_t fallback;
};

constexpr StateLine BURNING_MAN[] = {{0, 13}, {120, 13}};  // on fire
// 1 to a tree; 2 felling it; 3 cutting a log; 4 carrying it home.
constexpr StateLine WOODCUTTER[] = {{0, LINE_PLAIN},    {1, 107},       {2, 108},        {3, 109},
                                    {4, 110},           {5, LINE_WORK}, {6, LINE_WORK},  {7, LINE_STORE_WAIT},
                                    {8, LINE_TO_STORE}, {9, LINE_BACK}, {10, LINE_READY}};
// 4 making a bow; 5 readying the wood.
constexpr StateLine FLETCHER[] = {{0, LINE_PLAIN}, {1, LINE_FETCH}, {2, LINE_CARRY},      {3, LINE_BACK},
                                  {4, 39},         {5, 40},         {6, LINE_STORE_WAIT}, {7, LINE_TO_STORE}};
// 105 to his post; 5 waiting for orders; 6 on the alert; 7 to the tunnel site; 8 digging in; 109 going down; 9
// waiting underground; 3 tunnelling; 4 breaking out; 101 marching to orders; 107 hacking at a wall; 124 digging the
// moat; 125 filling the moat; 108 standing guard; 104 climbing.
constexpr StateLine TUNNELLER[] = {{0, LINE_PLAIN}, {105, 14}, {5, 15},   {6, 16},   {7, 17},   {8, 18},
                                   {109, 19},       {9, 20},   {3, 21},   {4, 22},   {101, 23}, {122, 23},
                                   {107, 24},       {124, 25}, {125, 26}, {108, 27}, {104, 28}};
// 1 stalking; 2 carrying the deer home; 3 butchering; 8 keeping watch on the enemy; 11 going for the kill.
constexpr StateLine HUNTER[] = {{0, LINE_PLAIN},    {1, 41},        {2, 42},         {3, 43}, {4, LINE_STORE_WAIT},
                                {5, LINE_TO_STORE}, {6, LINE_BACK}, {7, LINE_READY}, {8, 44}, {11, 45}};
// 2 to the quarry; 1 cutting stone.
constexpr StateLine QUARRY_MASON[] = {{0, LINE_PLAIN}, {2, 46}, {1, 47}};
// 1 at the ox tether; 101 bringing stone; 2 picking up a block; 3 sending the ox off.
constexpr StateLine QUARRY_GRUNT[] = {{0, LINE_PLAIN}, {1, 48},        {101, 49},      {2, 50},
                                      {3, 51},         {4, LINE_BACK}, {7, LINE_READY}};
// 0 waiting for a load; 1 hauling; 3 plodding back; 4 resting.
constexpr StateLine QUARRY_OX[] = {{0, 52}, {1, 53}, {2, LINE_TO_STORE}, {3, 54}, {4, 55}, {108, 55}};
// 1 digging for pitch.
constexpr StateLine PITCHMAN[] = {{0, LINE_PLAIN},      {4, LINE_BACK},     {1, 56},
                                  {2, LINE_STORE_WAIT}, {3, LINE_TO_STORE}, {5, LINE_READY}};
// 1 waiting for the crop; 3 going to plough; 4 ploughing and sowing; 5 tending; 6 going to the harvest; 7
// harvesting; 8 gathering sheaves.
constexpr StateLine WHEAT_FARMER[] = {{0, LINE_PLAIN},
                                      {1, 57},
                                      {2, LINE_BACK},
                                      {3, 58},
                                      {4, 59},
                                      {5, 60},
                                      {6, 61},
                                      {7, 62},
                                      {8, 63},
                                      {9, LINE_STORE_WAIT},
                                      {10, LINE_TO_STORE}};
// 1 waiting for the hops; 3 going to plant; 4 planting; 5 going to the harvest; 6 picking hops.
constexpr StateLine HOPS_FARMER[] = {{0, LINE_PLAIN}, {1, 64}, {2, LINE_BACK},       {3, 65},           {4, 66},
                                     {5, 61},         {6, 67}, {7, LINE_STORE_WAIT}, {8, LINE_TO_STORE}};
// 1 waiting for the apples; 2 going to a tree; 3 picking.
constexpr StateLine APPLE_FARMER[] = {{0, LINE_PLAIN},   {1, 68},         {2, 69},        {8, 69},
                                      {3, 70},           {4, LINE_CARRY}, {5, LINE_BACK}, {6, LINE_STORE_WAIT},
                                      {7, LINE_TO_STORE}};
// 1 tending the herd; 3 milking.
constexpr StateLine CATTLE_FARMER[] = {{0, LINE_PLAIN},      {1, 71},           {2, LINE_BACK}, {3, 72},
                                       {4, LINE_STORE_WAIT}, {5, LINE_TO_STORE}};
// 1 resting by the mill; 3 going for wheat; 5 grinding; 6 waiting for the millstone.
constexpr StateLine MILLER[] = {{0, LINE_PLAIN}, {1, 73}, {2, LINE_BACK},       {3, 74},           {4, LINE_CARRY},
                                {5, 77},         {6, 78}, {7, LINE_STORE_WAIT}, {8, LINE_TO_STORE}};
// 1 resting at the bakery; 3 baking.
constexpr StateLine BAKER[] = {
    {0, LINE_PLAIN},    {1, 79},         {2, LINE_BACK}, {3, 80}, {4, 80}, {5, LINE_STORE_WAIT},
    {6, LINE_TO_STORE}, {7, LINE_FETCH}, {8, LINE_CARRY}};
// 1 sweeping; 5 brewing.
constexpr StateLine BREWER[] = {{0, LINE_PLAIN}, {1, 81}, {2, LINE_FETCH},      {3, LINE_CARRY},   {4, LINE_BACK},
                                {5, 82},         {6, 82}, {7, LINE_STORE_WAIT}, {8, LINE_TO_STORE}};
// 5 turning; 6 readying the wood.
constexpr StateLine POLETURNER[] = {{0, LINE_PLAIN}, {1, LINE_READY},      {2, LINE_FETCH},
                                    {3, LINE_CARRY}, {4, LINE_BACK},       {5, 88},
                                    {6, 89},         {7, LINE_STORE_WAIT}, {8, LINE_TO_STORE}};
// 5 forging; 6 heating the forge.
constexpr StateLine BLACKSMITH[] = {{0, LINE_PLAIN},    {1, LINE_READY}, {2, LINE_FETCH}, {3, LINE_CARRY},
                                    {4, LINE_BACK},     {5, 90},         {6, 91},         {7, LINE_STORE_WAIT},
                                    {8, LINE_TO_STORE}, {9, LINE_PLAIN}};
// 5 hammering armour.
constexpr StateLine ARMOURER[] = {{0, LINE_PLAIN},    {1, LINE_READY}, {2, LINE_FETCH}, {3, LINE_CARRY},
                                  {4, LINE_BACK},     {5, 92},         {6, 92},         {7, LINE_STORE_WAIT},
                                  {8, LINE_TO_STORE}, {9, LINE_PLAIN}};
// 1 sharpening the knives; 2 fetching a cow; 3 leading the cow; 9 slaughtering; 6 scraping a hide; 5 making leather
// armour.
constexpr StateLine TANNER[] = {
    {0, LINE_PLAIN},      {1, 93},           {2, 94}, {3, 99}, {9, 104}, {4, LINE_BACK}, {6, 105}, {5, 106},
    {7, LINE_STORE_WAIT}, {8, LINE_TO_STORE}};
// 2 to the mine; 1 mining.
constexpr StateLine MINER[] = {{0, LINE_PLAIN}, {2, 111}, {1, 114}};
// 1 waiting by the mine; 4 taking iron to the store.
constexpr StateLine IRON_CARRIER[] = {{0, LINE_PLAIN}, {2, LINE_BACK},       {1, 116},
                                      {5, 116},        {3, LINE_STORE_WAIT}, {4, 117}};
// 1 back to the church; 2 praying; 3 to the campfire; 4 preaching there; 5 to the inn; 6 preaching at the inn; 7
// leaving the inn; 8 to someone to bless; 9 blessing; 11 preaching at the door.
constexpr StateLine PRIEST[] = {{0, LINE_PLAIN}, {1, 118}, {2, 119}, {3, 120}, {4, 121}, {5, 122},
                                {6, 123},        {7, 124}, {8, 125}, {9, 126}, {11, 127}};
// 1 back to the apothecary; 2 mixing remedies; 3 to a garden; 4 looking for the sick; 5 to the plague; 6 driving it
// off.
constexpr StateLine HEALER[] = {{0, LINE_PLAIN}, {1, 128}, {2, 129}, {3, 130}, {4, 131}, {5, 132}, {6, 133}};
// 1 wandering; 2 sobering up; 3 staggering.
constexpr StateLine DRUNKARD[] = {{0, LINE_PLAIN}, {1, 134}, {2, 135}, {3, 136}};
// 1 minding the inn; 5 serving.
constexpr StateLine INNKEEPER[] = {{0, LINE_PLAIN}, {4, LINE_BACK},  {1, 137},
                                   {2, LINE_FETCH}, {3, LINE_CARRY}, {5, 138}};
// 0 setting out; 1 to the market; 2 trading; 3 leaving.
constexpr StateLine TRADER[] = {{0, 139}, {1, 140}, {2, 141}, {109, 141}, {3, 142}};
// 0 waiting for the trader; 1 following him.
constexpr StateLine TRADER_HORSE[] = {{0, 143}, {1, 144}, {2, 141}, {3, 142}};
// 0 grazing; 3 milked in the barn; 4 led to the tannery; 5 waiting there.
constexpr StateLine COW[] = {{0, 145}, {3, 147}, {109, 147}, {4, 148}, {5, 149}};
// 0 sniffing about; 120 roaming; 1 sitting; 2 on the alert; 3 at heel; 4 following; 6 watching the hunt; 7 to the
// kill; 8 romping; 9 trotting home; 10 begging.
constexpr StateLine DOG[] = {{0, 150}, {120, 151}, {1, 152}, {2, 16},  {3, 157}, {4, 158},
                             {5, 158}, {6, 159},   {7, 160}, {8, 161}, {9, 162}, {10, 163}};
// 1 back to the well; 2 waiting there; 3 to a fire; 4 putting it out.
constexpr StateLine FIREMAN[] = {{0, LINE_PLAIN}, {1, 164}, {2, 165}, {3, 166}, {4, 167}};
// 1 back to the keep; 2 in the keep; 3 in the gardens; 5 to a worker; 6 talking with him; 7 to church; 8 praying.
constexpr StateLine LADY[] = {{0, LINE_PLAIN}, {1, 168}, {101, 168}, {2, 169}, {3, 170},
                              {5, 171},        {6, 172}, {7, 173},   {8, 119}};
// 3 to someone glum; 4 a trick; 5 to the inn; 6 merry at the inn; 7 capering; 8 a jig.
constexpr StateLine JESTER[] = {{0, LINE_PLAIN}, {1, 168}, {101, 168}, {2, 169}, {3, 174},
                                {4, 175},        {5, 122}, {6, 176},   {7, 177}, {8, 178}};
constexpr StateLine CHICKEN[] = {{2, 76}};
// By state: 10-13, 6 and 9, 4 and 5, 3, 0 and 1; anything else 87.
constexpr StateLine MOTHER[] = {{10, 86}, {11, 86}, {12, 86}, {13, 86},        {6, 85},        {9, 85},
                                {4, 84},  {5, 84},  {3, 83},  {0, LINE_PLAIN}, {1, LINE_PLAIN}};
// 1 playing alone; 4 running home afraid; 5 going home unhappy; 6 playing with a friend; 7 looking for a playmate;
// 14 follow-my-leader; 17 watching the soldiers; 18 following the lord; 101 running an errand; 120 wandering.
constexpr StateLine CHILD[] = {{0, LINE_PLAIN}, {1, 179},  {4, 180},  {5, 181},   {6, 182},  {9, 182},  {10, 182},
                               {13, 182},       {7, 183},  {8, 183},  {11, 183},  {12, 183}, {14, 184}, {15, 184},
                               {16, 184},       {17, 185}, {18, 186}, {101, 187}, {120, 188}};
// 0 a show; 2 juggling; 101 looking for a crowd.
constexpr StateLine JUGGLER[] = {{0, 189}, {2, 190}, {3, 190}, {4, 190}, {5, 190}, {6, 190}, {101, 191}, {120, 191}};
// 2 eating fire.
constexpr StateLine FIRE_EATER[] = {{0, 189}, {2, 192}, {3, 192}, {4, 192}, {101, 191}, {120, 191}};

// Each type's list and the line of the states it does not name (0: none).
TypeLines lines_of(int32_t type) {
    switch (type) {
        case PERSON_BURNING_MAN: return {BURNING_MAN, 13};
        case PERSON_WOODCUTTER: return {WOODCUTTER, 0};
        case PERSON_FLETCHER: return {FLETCHER, LINE_WORK};
        case PERSON_TUNNELER: return {TUNNELLER, 0};
        case PERSON_HUNTER: return {HUNTER, LINE_WORK};
        case PERSON_QUARRY_MASON: return {QUARRY_MASON, LINE_WORK};
        case PERSON_QUARRY_GRUNT: return {QUARRY_GRUNT, LINE_WORK};
        case PERSON_QUARRY_OX: return {QUARRY_OX, 52};
        case PERSON_PITCHMAN: return {PITCHMAN, LINE_WORK};
        case PERSON_FARMER_WHEAT: return {WHEAT_FARMER, LINE_WORK};
        case PERSON_FARMER_HOPS: return {HOPS_FARMER, LINE_WORK};
        case PERSON_FARMER_APPLES: return {APPLE_FARMER, LINE_WORK};
        case PERSON_FARMER_CATTLE: return {CATTLE_FARMER, LINE_WORK};
        case PERSON_MILLER: return {MILLER, LINE_WORK};
        case PERSON_BAKER: return {BAKER, LINE_WORK};
        case PERSON_BREWER: return {BREWER, LINE_WORK};
        case PERSON_POLETURNER: return {POLETURNER, LINE_WORK};
        case PERSON_BLACKSMITH: return {BLACKSMITH, LINE_WORK};
        case PERSON_ARMOURER: return {ARMOURER, LINE_WORK};
        case PERSON_TANNER: return {TANNER, LINE_WORK};
        case PERSON_MINER_1: return {MINER, LINE_WORK};
        case PERSON_MINER_2: return {IRON_CARRIER, LINE_WORK};
        case PERSON_PRIEST: return {PRIEST, LINE_PLAIN};
        case PERSON_HEALER: return {HEALER, LINE_PLAIN};
        case PERSON_DRUNKARD: return {DRUNKARD, 134};
        case PERSON_INNKEEPER: return {INNKEEPER, 137};
        case PERSON_TRADER: return {TRADER, 0};
        case PERSON_TRADER_HORSE: return {TRADER_HORSE, 0};
        case PERSON_COW: return {COW, 145};
        case PERSON_DOG: return {DOG, 150};
        case PERSON_FIREMAN: return {FIREMAN, LINE_PLAIN};
        case PERSON_LADY: return {LADY, LINE_PLAIN};
        case PERSON_JESTER: return {JESTER, LINE_PLAIN};
        case PERSON_CHICKEN: return {CHICKEN, 75};
        case PERSON_MOTHER: return {MOTHER, 87};
        case PERSON_CHILD: return {CHILD, 179};
        case PERSON_JUGGLER: return {JUGGLER, 189};
        case PERSON_FIRE_EATER: return {FIRE_EATER, 189};
        default: return {{}, 0};
    }
}

int32_t listed_line(int32_t type, int32_t state) {
    const TypeLines t = lines_of(type);
    for (const StateLine& r : t.rows)
        if (r.state == state) return r.line;
    return t.fallback;
}

// The hunter's deer: the person of his order while he hunts it (a person
// target, still with its serial) and it is an animal; shooting at anyone
// else near his hut he fights.
bool hunting_his_deer(const Chimp& c) {
    if (c.target_type != TARGET_PERSON) return false;
    const Chimp* deer = chimp_at(c.order_target);
    return deer != nullptr && deer->status != CHIMP_FREE && deer->serial == c.order_serial && deer->animal != 0;
}

int32_t lord_of(const Chimp& c) { return c.player; }

bool no_store_of(int32_t good, const Chimp& c) {
    return g_structure_table.find_structure_holding_good(good, 1, lord_of(c)) == 0;
}

// The contest weights rotate (ration, tax, work rate) each time another
// person is shown.
void rotate_weights(std::array<int32_t, 3>& w) {
    if (w[0] == 25) w = {0, 25, 10};
    else if (w[1] == 25) w = {10, 0, 25};
    else if (w[2] == 25) w = {25, 10, 0};
}

struct Candidate {
    int32_t line = 0;
    int32_t score = -1;
};

Candidate ration_candidate(int32_t level, int32_t c) {
    switch (level) {
        case 0: return {60 + c, 10};
        case 1: return {64 + c, 20};
        case 3: return {68 + c, 20};
        default: return {};
    }
}

Candidate tax_candidate(int32_t level, int32_t c) {
    switch (level) {
        case 0: return {73 + c, 20};
        case 1: return {77 + c, 15};
        case 2: return {81 + c, 10};
        case 3: return {85 + c, 5};
        case 8: return {89 + c, 15};
        case 9: return {93 + c, 20};
        default: return {};
    }
}

Candidate work_candidate(int32_t rate, const Chimp& c, int32_t slot, int32_t r4) {
    if (rate < 60) return {18 + r4, 25};
    if (rate < 70) return {14 + r4, 20};
    if (rate < 80) return {10 + r4, 15};
    if (rate < 90) return {6 + r4, 10};
    if (rate < 100) return {2 + r4, 5};
    if (rate == 100) return {};
    if (c.last_bonus != 0 && worker_at_work_state(slot) != 0) {
        switch (c.last_bonus) {
            case 1: return {22, 10};
            case 2: return {23, 15};
            case 3: return {24, 20};
            case 4: return {25, 25};
            default: return {26, 25};
        }
    }
    if (rate < 110) return {27 + r4, 5};
    if (rate < 120) return {31 + r4, 10};
    if (rate < 130) return {35 + r4, 15};
    if (rate < 140) return {39 + r4, 20};
    return {43 + r4, 25};
}

}  // namespace

int32_t chimp_activity_line(int32_t chimp, int32_t& good) {
    good = 0;
    const Chimp* cp = chimp_at(chimp);
    if (cp == nullptr || cp->status == CHIMP_FREE) return 0;
    const Chimp& c = *cp;
    if (is_dying(c)) return LINE_DYING;
    if (c.ai_status == AI_WORK_PAUSE || is_in_pause_animation(chimp) != 0)
        return LINE_IDLE_FIRST + static_cast<int32_t>(static_cast<uint32_t>(c.random) % 4);
    if (c.ai_status == AI_FIGHTING) return LINE_FIGHTING;
    if (!has_activity_line(c.type)) return 0;
    good = activity_good(c);
    const int32_t s = c.ai_status;
    switch (c.type) {
        case PERSON_PEASANT: return peasant_line(c);
        case PERSON_FLETCHER:
            if (s == 8) return no_store_of(GOOD_WOOD, c) ? LINE_PLAIN : LINE_READY;
            break;
        case PERSON_HUNTER:
            if (s == 9 || s == 10) {
                if (!hunting_his_deer(c)) return LINE_FIGHTING;
                return s == 9 ? LINE_HUNT_AIM : LINE_HUNT_SHOOT;
            }
            break;
        case PERSON_GHOST: return LINE_GHOST_FIRST + (g_game_facts.panel_open_count & 3);
        default: break;
    }
    const int32_t line = listed_line(c.type, s);
    if (line == 0) good = 0;
    return line;
}

int32_t chimp_portrait(int32_t type) {
    switch (type) {
        case PERSON_BURNING_MAN: return 119;
        case PERSON_WOODCUTTER: return 19;
        case PERSON_FLETCHER: return 20;
        case PERSON_TUNNELER: return 106;
        case PERSON_HUNTER: return 89;
        case PERSON_QUARRY_OX: return 21;
        case PERSON_PITCHMAN: return 73;
        case PERSON_FARMER_WHEAT:
        case PERSON_FARMER_HOPS:
        case PERSON_FARMER_APPLES:
        case PERSON_FARMER_CATTLE: return 33;
        case PERSON_MILLER: return 37;
        case PERSON_BAKER: return 36;
        case PERSON_BREWER: return 53;
        case PERSON_POLETURNER: return 74;
        case PERSON_BLACKSMITH: return 59;
        case PERSON_ARMOURER: return 102;
        case PERSON_TANNER: return 75;
        case PERSON_MINER_1:
        case PERSON_MINER_2: return 61;
        case PERSON_PRIEST: return 96;
        case PERSON_HEALER: return 133;
        case PERSON_DRUNKARD: return 81;
        case PERSON_TRADER: return 78;
        case PERSON_TRADER_HORSE: return 77;
        case PERSON_COW: return 63;
        case PERSON_DOG: return 95;
        case PERSON_LORD: return 100;
        case PERSON_LADY: return 99;
        case PERSON_JESTER: return 101;
        case PERSON_CHICKEN: return 126;
        case PERSON_MOTHER: return 127;
        case PERSON_CHILD: return 128;
        case PERSON_JUGGLER: return 131;
        case PERSON_FIRE_EATER: return 132;
        case PERSON_BURNING_ANIMAL_BIG: return 185;
        case PERSON_BURNING_ANIMAL_SMALL: return 186;
        default: return 17;
    }
}

int32_t local_player_has_healer() {
    const int32_t lord = g_net_session.local_slot;
    for (int32_t k = 1; k < CHIMP_SLOTS; ++k) {
        const Chimp& c = g_chimp_manager.slots[k];
        if (c.status != CHIMP_FREE && c.type == PERSON_HEALER && c.player == lord) return 1;
    }
    return 0;
}

int32_t worker_at_work_state(int32_t chimp) {
    const Chimp* c = chimp_at(chimp);
    if (c == nullptr) return 0;
    int32_t working = -1;
    switch (c->type) {
        case PERSON_WOODCUTTER:
        case PERSON_FARMER_HOPS:
        case PERSON_MILLER:
        case PERSON_BREWER:
        case PERSON_POLETURNER:
        case PERSON_BLACKSMITH:
        case PERSON_ARMOURER:
        case PERSON_TANNER: working = 8; break;
        case PERSON_FLETCHER:
        case PERSON_FARMER_APPLES: working = 7; break;
        case PERSON_HUNTER:
        case PERSON_FARMER_CATTLE: working = 5; break;
        case PERSON_QUARRY_GRUNT:
        case PERSON_PITCHMAN: working = 3; break;
        case PERSON_QUARRY_OX: working = 1; break;
        case PERSON_FARMER_WHEAT: working = 10; break;
        case PERSON_BAKER: working = 6; break;
        case PERSON_MINER_2: working = 4; break;
        default: return 0;
    }
    return c->ai_status == working ? 1 : 0;
}

int32_t job_thought(int32_t chimp) {
    const Chimp* cp = chimp_at(chimp);
    if (cp == nullptr || cp->status == CHIMP_FREE || is_dying(*cp)) return 0;
    const Chimp& c = *cp;
    const int32_t s = c.ai_status;
    switch (c.type) {
        case PERSON_WOODCUTTER:
            if (s == 7) return 47;
            if (s == 10 && woodcutter_find_tree(lord_of(c), c.tile_x, c.tile_y) == 0) return 50;
            return 0;
        case PERSON_FLETCHER:
            if (s == 6) return 49;
            if (s == 8 && no_store_of(GOOD_WOOD, c)) return 51;
            return 0;
        case PERSON_HUNTER:
            if (s == 4) return 48;
            if (s == 7 && find_deer_to_hunt(chimp) == 0) return 52;
            return 0;
        case PERSON_QUARRY_GRUNT:
        case PERSON_PITCHMAN: return s == 2 ? 47 : 0;
        case PERSON_FARMER_WHEAT: return s == 9 ? 47 : 0;
        case PERSON_FARMER_HOPS: return s == 7 ? 47 : 0;
        case PERSON_FARMER_APPLES: return s == 6 ? 48 : 0;
        case PERSON_FARMER_CATTLE: return s == 4 ? 48 : 0;
        case PERSON_MILLER:
            if (s == 1 && no_store_of(GOOD_WHEAT, c)) return 53;
            return s == 7 ? 47 : 0;
        case PERSON_BAKER:
            if ((s == 0 || s == 1) &&
                g_structure_table.structure_stock_of_good(c.building, c.building_serial, GOOD_FLOUR) == 0)
                return 54;
            return s == 5 ? 48 : 0;
        case PERSON_BREWER:
            if (s == 1 && no_store_of(GOOD_HOPS, c)) return 55;
            return s == 7 ? 47 : 0;
        case PERSON_POLETURNER:
            if (s == 1 && no_store_of(GOOD_WOOD, c)) return 51;
            return s == 7 ? 49 : 0;
        case PERSON_BLACKSMITH:
        case PERSON_ARMOURER:
            if ((s == 1 || s == 9) && no_store_of(GOOD_IRON, c)) return 56;
            return s == 7 ? 49 : 0;
        case PERSON_TANNER:
            if (s == 1 && nearest_idle_cow(lord_of(c), c.tile_x, c.tile_y) == 0) return 57;
            return s == 7 ? 49 : 0;
        case PERSON_MINER_2: return s == 3 ? 47 : 0;
        case PERSON_INNKEEPER: return s == 1 && no_store_of(GOOD_ALE, c) ? 58 : 0;
        default: return 0;
    }
}

namespace {

// The scenario events a person thinks of (trigger actions: the fair, the
// calamities, the marriage and the jester), each thought once it is 40 old.
constexpr int32_t EVENT_THOUGHT_KINDS[] = {5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22};
constexpr int32_t EVENT_THOUGHT_AGE = 40;
constexpr int32_t EVENT_REPEATS_KEPT = 2;  // the third mention in a row is the last

int32_t event_line(int32_t kind, int32_t c, int32_t b) {
    switch (kind) {
        case 5: return 116 + c;
        case 11: return local_player_has_healer() != 0 ? 104 : 103;
        case 12: return 121;
        case 13: return 122;
        case 14: return 124;
        case 15: return 120;
        case 16: return 108 + b;
        case 17: return 106 + b;
        case 18: return 105;
        case 19: return 123;
        case 21: return 110 + c;
        case 22: return 114 + b;
        default: return 0;
    }
}

// The youngest event of at least 40 (the lower kind on a tie), 0 none.
int32_t scenario_event_thought(PersonPanelTextState& st, int32_t c, int32_t b) {
    int32_t kind = -1, youngest = 0;
    for (const int32_t k : EVENT_THOUGHT_KINDS) {
        const int32_t age = recent_action_age[k];
        int32_t& forgotten = st.forgotten_age[static_cast<size_t>(k)];
        // A forgotten occurrence ages on; the event happening again starts
        // younger than it was forgotten, and ends the forgetting.
        if (forgotten != 0 && (age == 0 || age < forgotten)) forgotten = 0;
        if (forgotten != 0 || age < EVENT_THOUGHT_AGE) continue;
        if (kind < 0 || age < youngest) {
            kind = k;
            youngest = age;
        }
    }
    if (kind < 0) return 0;
    if (kind == st.event_kind) {
        if (++st.event_repeats >= EVENT_REPEATS_KEPT) st.forgotten_age[static_cast<size_t>(kind)] = youngest;
    } else {
        st.event_kind = kind;
        st.event_repeats = 0;
    }
    return event_line(kind, c, b);
}

}  // namespace

int32_t chimp_thought(int32_t chimp) {
    const Chimp* cp = chimp_at(chimp);
    if (cp == nullptr || cp->status == CHIMP_FREE) return 0;
    const Chimp& c = *cp;
    if (const int32_t job = job_thought(chimp); job != 0) return job;
    PersonPanelTextState& st = g_person_panel_texts;
    if (chimp != st.last_shown) {
        st.last_shown = chimp;
        rotate_weights(st.weights);
    }
    const LordRecord* lord = g_lords_state.lord(g_net_session.local_slot);
    if (lord == nullptr) return LINE_PLAIN;
    const int32_t r4 = static_cast<int32_t>(static_cast<uint32_t>(c.random) % 4);
    if (const int32_t event = scenario_event_thought(st, r4, c.random & 1); event != 0) return event;
    Candidate best;
    int32_t offered = 0;
    int32_t last_line = 0;
    auto offer = [&](const Candidate& k) {
        if (k.score < 0) return;
        ++offered;
        last_line = k.line;
        if (k.score > best.score) best = k;
    };
    if (lord->enemy_troops >= 10 && g_game_facts.game_mode != 3) {
        offer({98 + r4, st.war_count < 2 ? 80 : 20});
        ++st.war_count;
        ++offered;  // a war thought never stands alone
    } else {
        st.war_count = 0;
    }
    Candidate k = ration_candidate(lord->ration_level, r4);
    if (k.score >= 0) k.score += st.weights[0];
    offer(k);
    k = tax_candidate(lord->tax_level, r4);
    if (k.score >= 0) k.score += st.weights[1];
    offer(k);
    k = work_candidate(lord->work_rate, c, chimp, r4);
    if (k.score >= 0) k.score += st.weights[2];
    offer(k);
    if (last_line != 0 && last_line < 98) st.war_count = 0;
    if (best.score < 0) return LINE_PLAIN;
    if (offered == 1 && g_random_table.value_b % 3 == 0) return LINE_PLAIN;
    return best.line;
}

int32_t pick_chatting_pair(int32_t lord, int32_t& man, int32_t& woman) {
    man = woman = 0;
    PersonPanelTextState& st = g_person_panel_texts;
    std::array<int16_t, PersonPanelTextState::GROUP_LIMIT> men{}, women{};
    int32_t men_count = 0, women_count = 0;
    // Only the page's lord's people: the church page tells of his castle,
    // and a couple drawn from every lord's would show an enemy's brewer
    // chatting in the player's church.
    for (int32_t k = 1; k < CHIMP_SLOTS; ++k) {
        const Chimp& c = g_chimp_manager.slots[k];
        if (c.status == CHIMP_FREE || c.player != lord) continue;
        const int32_t t = c.type;
        const bool is_man = (t >= PERSON_WOODCUTTER && t <= PERSON_QUARRY_GRUNT) ||
                            (t >= PERSON_PITCHMAN && t <= PERSON_BAKER) ||
                            (t >= PERSON_POLETURNER && t <= PERSON_ARMOURER) ||
                            (t >= PERSON_MINER_1 && t <= PERSON_INNKEEPER) || t == PERSON_TRADER || t == PERSON_JESTER;
        const bool is_woman = t == PERSON_BREWER || t == PERSON_TANNER || t == PERSON_MOTHER;
        if (is_man && k != st.last_pair[0] && men_count < PersonPanelTextState::GROUP_LIMIT)
            men[static_cast<size_t>(men_count++)] = static_cast<int16_t>(k);
        if (is_woman && k != st.last_pair[1] && women_count < PersonPanelTextState::GROUP_LIMIT)
            women[static_cast<size_t>(women_count++)] = static_cast<int16_t>(k);
    }
    if (men_count == 0 || women_count == 0) return 0;
    // The page draws the couple on one machine only: from the presentation
    // draws, so the lock-step random table is left alone.
    const int32_t m = men[static_cast<size_t>(g_presentation_random.below(men_count))];
    const int32_t w = women[static_cast<size_t>(g_presentation_random.below(women_count))];
    for (const auto& p : st.earlier_pairs)
        if (p[0] == m && p[1] == w) return 0;
    st.last_pair = {m, w};
    for (size_t k = st.earlier_pairs.size() - 1; k > 0; --k) st.earlier_pairs[k] = st.earlier_pairs[k - 1];
    st.earlier_pairs[0] = {m, w};
    man = m;
    woman = w;
    return 1;
}

}  // namespace vk
