/*
 * Turns short tables of sound groups and speech lines into the file names that are looked up by
 * index. Effect names and unit speech are written out from their tables once, on the first lookup
 * that needs them, and kept for the rest of the run; engineer and advisor lines are read straight
 * from constant arrays. The lookups check their indexes and answer NULL_SOUND_NAME, or a count of
 * 0, when one is out of range. all_speech_files walks the speech tables and a list of extra names
 * to give one sorted list without duplicates.
 */
#include "platform/sound/sound_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace vk {

// Fills each place in the expanded tables that has no file, so a lookup there returns a real
// string and not a null pointer. all_speech_files removes it again by its text.
const char* const NULL_SOUND_NAME = "Null.wav";

namespace {

// A null first marks an empty group. Otherwise count includes the first file itself, so the
// variants run from 0 to count - 1, and variants 1 and up get their names from sibling_name.
struct EffectGroupEntry {
    const char* first;
    int32_t count;
};

// First file and variant count of every group.
constexpr EffectGroupEntry EFFECT_GROUPS[EFFECT_GROUP_COUNT] = {
    {nullptr, 0},                        // 0
    {"fx\\button4 22k.wav", 1},          // 1
    {"fx\\chop1 22k.wav", 4},            // 2
    {"fx\\sawpull1 22k.wav", 6},         // 3
    {"fx\\stocks1.wav", 4},              // 4
    {"fx\\bowtwang 22k.wav", 4},         // 5
    {"fx\\arrowhit4 22k.wav", 2},        // 6
    {nullptr, 0},                        // 7
    {"fx\\ilplop_01.wav", 4},            // 8
    {"fx\\medplop_01.wav", 4},           // 9
    {"fx\\drop_plank1.wav", 1},          // 10
    {"fx\\mill.wav", 1},                 // 11
    {"fx\\inn_01.wav", 2},               // 12
    {"fx\\mason_chip1.wav", 3},          // 13
    {"fx\\mason_crumble1.wav", 2},       // 14
    {"fx\\puller_lower.wav", 1},         // 15
    {"fx\\puller_strain.wav", 1},        // 16
    {"fx\\puller_rock.wav", 1},          // 17
    {"fx\\puller_impact.wav", 1},        // 18
    {"fx\\puller_return.wav", 1},        // 19
    {"fx\\armycharge1.wav", 2},          // 20
    {"fx\\pryer_lever1.wav", 3},         // 21
    {"fx\\drawbridge_lowering.wav", 1},  // 22
    {"fx\\drawbridge_lowered.wav", 1},   // 23
    {"fx\\drawbridge_raising.wav", 1},   // 24
    {"fx\\drawbridge_raised.wav", 1},    // 25
    {"fx\\drawbridge_control.wav", 1},   // 26
    {"fx\\iron_dump1.wav", 2},           // 27
    {"fx\\iron_lildump1.wav", 2},        // 28
    {"fx\\iron_boil1.wav", 1},           // 29
    {"fx\\iron_pour1.wav", 2},           // 30
    {"fx\\iron_pull1.wav", 7},           // 31
    {"fx\\iron_straining1.wav", 3},      // 32
    {"fx\\stckfood1.wav", 1},            // 33
    {"fx\\stckale1.wav", 1},             // 34
    {"fx\\stckhops1.wav", 1},            // 35
    {"fx\\stckiron2.wav", 1},            // 36
    {"fx\\stckpitch2.wav", 1},           // 37
    {"fx\\stckstone1.wav", 1},           // 38
    {"fx\\stckweap2.wav", 1},            // 39
    {"fx\\stckwheat1.wav", 1},           // 40
    {"fx\\plank1.wav", 3},               // 41
    {"fx\\bigtreefall1.wav", 2},         // 42
    {"fx\\liltreefall.wav", 1},          // 43
    {"fx\\bs_anvil4.wav", 5},            // 44
    {"fx\\bs_bellow1.wav", 3},           // 45
    {"fx\\bs_cooling2.wav", 2},          // 46
    {"fx\\bs_pour3.wav", 1},             // 47
    {"fx\\bs_open4.wav", 1},             // 48
    {"fx\\bs_file10.wav", 4},            // 49
    {"fx\\bakebig1.wav", 3},             // 50
    {"fx\\bakesmall2.wav", 4},           // 51
    {"fx\\mudbub1.wav", 8},              // 52
    {"fx\\pit_waterlap1.wav", 3},        // 53
    {"fx\\pit_scoop1.wav", 3},           // 54
    {"fx\\pit_pour5.wav", 4},            // 55
    {"fx\\tan_cut4.wav", 6},             // 56
    {"fx\\tan_upbrush1.wav", 3},         // 57
    {"fx\\tan_dnbrush1.wav", 3},         // 58
    {"fx\\fletch23.wav", 3},             // 59
    {"fx\\ghost3.wav", 1},               // 60
    {"fx\\cauldron_01.wav", 1},          // 61
    {"fx\\stir1.wav", 6},                // 62
    {"fx\\fireloop1.wav", 2},            // 63
    {"fx\\arrbounce1.wav", 4},           // 64
    {"fx\\swclang1.wav", 8},             // 65
    {"fx\\swhit3.wav", 8},               // 66
    {"fx\\pole_turn1.wav", 3},           // 67
    {"fx\\pole_grind2.wav", 3},          // 68
    {"fx\\moatdig1.wav", 4},             // 69
    {"fx\\cbow_01.wav", 5},              // 70
    {"fx\\cbowwind_01.wav", 3},          // 71
    {"fx\\bearattack_1.wav", 3},         // 72
    {"fx\\beardies_1.wav", 3},           // 73
    {"fx\\cow_slaughter.wav", 1},        // 74
    {"fx\\milking_1.wav", 7},            // 75
    {"fx\\cowmoo_1.wav", 4},             // 76
    {"fx\\milkpour.wav", 1},             // 77
    {"fx\\dogdblbark_1.wav", 8},         // 78
    {"fx\\dogdies_1.wav", 2},            // 79
    {"fx\\dogpant.wav", 1},              // 80
    {"fx\\dogtalk_6.wav", 1},            // 81
    {"fx\\broom_1.wav", 5},              // 82
    {"fx\\sharpen_sht_1.wav", 6},        // 83
    {"fx\\deerfall_1.wav", 1},           // 84
    {"fx\\huntercut_01.wav", 3},         // 85
    {"fx\\trot_sing_01.wav", 1},         // 86
    {"fx\\trot_mult_01.wav", 3},         // 87
    {"fx\\trot_mult_04.wav", 2},         // 88
    {"fx\\whinny_s_02.wav", 4},          // 89
    {"fx\\horsedie_01.wav", 3},          // 90
    {"fx\\cowhitsdust.wav", 1},          // 91
    {"fx\\wabbitdies_1.wav", 3},         // 92
    {"fx\\wolfdies_1.wav", 3},           // 93
    {"fx\\wolfattack_1.wav", 5},         // 94
    {"fx\\pantlick_1.wav", 2},           // 95
    {"fx\\armourhit_01.wav", 5},         // 96
    {"fx\\burn9.wav", 8},                // 97
    {"fx\\pot_flareup_1.wav", 2},        // 98
    {"fx\\opencldrn_01.wav", 2},         // 99
    {"fx\\burn1.wav", 8},                // 100
    {"fx\\ignite_oil.wav", 1},           // 101
    {"fx\\oildump_1.wav", 4},            // 102
    {"fx\\menusl_1.wav", 3},             // 103
    {"fx\\siegeroll1.wav", 4},           // 104
    {"fx\\ca_load1.wav", 3},             // 105
    {"fx\\ca_fire1.wav", 3},             // 106
    {"fx\\ma_load1.wav", 3},             // 107
    {"fx\\ma_fire1.wav", 3},             // 108
    {"fx\\tr_load1.wav", 2},             // 109
    {"fx\\tr_fire1.wav", 3},             // 110
    {"fx\\trebdie_1.wav", 2},            // 111
    {"fx\\siegedie_1.wav", 3},           // 112
    {"fx\\bighit_01.wav", 6},            // 113
    {"fx\\miss_l_01.wav", 4},            // 114
    {"fx\\woodrattle_1.wav", 4},         // 115
    {"fx\\clubdth_01.wav", 8},           // 116
    {"fx\\arrwdth_01.wav", 8},           // 117
    {"fx\\speardth_01.wav", 8},          // 118
    {"fx\\swdth_01.wav", 8},             // 119
    {"fx\\hit_01.wav", 8},               // 120
    {nullptr, 0},                        // 121
    {"fx\\ignite_pitch.wav", 2},         // 122
    {"fx\\metpush7.wav", 1},             // 123
    {"fx\\metpush12.wav", 1},            // 124
    {"fx\\metpush13.wav", 1},            // 125
    {"fx\\metpush15.wav", 1},            // 126
    {"fx\\metpush5.wav", 1},             // 127
    {"fx\\metpush1.wav", 1},             // 128
    {"fx\\metrollover3a.wav", 1},        // 129
    {"fx\\metrollover13.wav", 1},        // 130
    {"fx\\metrollover15.wav", 1},        // 131
    {"fx\\metrollover2.wav", 1},         // 132
    {"fx\\metrollover4.wav", 1},         // 133
    {"fx\\metrollover12.wav", 1},        // 134
    {"fx\\woodpush2.wav", 1},            // 135
    {"fx\\woodrollover2.wav", 4},        // 136
    {"fx\\begauk.wav", 1},               // 137
    {"fx\\chicflap_01.wav", 4},          // 138
    {"fx\\clucking1.wav", 4},            // 139
    {"fx\\portdrop1.wav", 1},            // 140
    {"fx\\portdrop1a.wav", 1},           // 141
    {"fx\\portlift1.wav", 1},            // 142
    {"fx\\portlift1a.wav", 1},           // 143
    {"fx\\maypole_01.wav", 1},           // 144
    {"fx\\swish1.wav", 8},               // 145
    {"fx\\shieldrollover.wav", 2},       // 146
    {"fx\\portdrop1b.wav", 1},           // 147
    {"fx\\arrowstab_01.wav", 1},         // 148
    {"fx\\snort_01.wav", 3},             // 149
    {"fx\\towersmash_01.wav", 3},        // 150
    {"fx\\clubdth_09.wav", 8},           // 151
    {"fx\\arrwdth_09.wav", 8},           // 152
    {"fx\\speardth_09.wav", 8},          // 153
    {"fx\\swdth_09.wav", 8},             // 154
    {"fx\\hit_09.wav", 8},               // 155
    {"fx\\hit_17.wav", 8},               // 156
    {"fx\\hit_25.wav", 8},               // 157
    {"fx\\tunnel1.wav", 5},              // 158
    {"fx\\tunnel6.wav", 3},              // 159
    {"fx\\walldrop_01.wav", 4},          // 160
    {"fx\\droplog.wav", 1},              // 161
    {"fx\\babycoo_01.wav", 7},           // 162
    {"fx\\metrock_01.wav", 8},           // 163
    {"fx\\woodhit_01.wav", 8},           // 164
    {"fx\\splatdeath_01.wav", 4},        // 165
    {"fx\\cowsplat_01.wav", 1},          // 166
    {"fx\\deerrun.wav", 1},              // 167
    {"fx\\baliscrank_01.wav", 3},        // 168
    {"fx\\ballistalaunch_01.wav", 3},    // 169
    {"fx\\buildingwreck_01.wav", 2},     // 170
    {"fx\\shielddie_01.wav", 1},         // 171
    {"fx\\flamearrow_01.wav", 4},        // 172
    {"fx\\oneswdsmanwalk_01.wav", 2},    // 173
    {"fx\\twoswdsmanwalk_01.wav", 1},    // 174
    {"fx\\multswdsmanwalk_01.wav", 1},   // 175
    {"fx\\rocksplash_01.wav", 3},        // 176
    {"fx\\swing_01.wav", 4},             // 177
    {"fx\\ramhit_01.wav", 3},            // 178
    {"fx\\sheathin_01.wav", 2},          // 179
    {"fx\\sheathout_01.wav", 2},         // 180
    {"fx\\metpush15.wav", 2},            // 181
    {"fx\\girlydie_01.wav", 8},          // 182
    {"fx\\girlyscream_01.wav", 4},       // 183
    {"fx\\arrowbasic_01.wav", 2},        // 184
    {"fx\\macebasic_01.wav", 3},         // 185
    {"fx\\pikebasic_01.wav", 2},         // 186
    {"fx\\spearbasic_01.wav", 2},        // 187
    {"fx\\swordbasic_01.wav", 2},        // 188
    {"fx\\flies_01.wav", 2},             // 189
    {"fx\\harvest_01.wav", 6},           // 190
    {"fx\\hoe_01.wav", 7},               // 191
    {"fx\\lonewolf_1.wav", 3},           // 192
    {"fx\\dogcage.wav", 1},              // 193
    {"fx\\oxdeath.wav", 1},              // 194
    {"fx\\ladder_01.wav", 6},            // 195
    {"fx\\ladderbreak_01.wav", 6},       // 196
    {"fx\\jesterdie_01.wav", 8},         // 197
    {"fx\\lorddie_01.wav", 1},           // 198
    {"fx\\pigdie_01.wav", 1},            // 199
    {"fx\\crowmulti_01.wav", 5},         // 200
    {"fx\\gulls_01.wav", 2},             // 201
    {"fx\\ironrefill.wav", 1},           // 202
    {"fx\\flagsmall_01.wav", 2},         // 203
    {"fx\\flaglarge_01.wav", 2},         // 204
    {"fx\\snakedie_01.wav", 1},          // 205
    {"fx\\wolfdie_01.wav", 1},           // 206
    {"fx\\chapel.wav", 1},               // 207
    {"fx\\church_01.wav", 1},            // 208
    {"fx\\cathedral_01.wav", 1},         // 209
    {"fx\\stretch.wav", 1},              // 210
    {"fx\\gallows.wav", 1},              // 211
    {"fx\\dungeon1.wav", 4},             // 212
    {"fx\\gulldive1.wav", 2},            // 213
    {"fx\\gullsurface1.wav", 2},         // 214
    {"fx\\quickbreath1.wav", 1},         // 215
    {"fx\\quickbreath2.wav", 1},         // 216
    {"fx\\liftchair1.wav", 1},           // 217
    {"fx\\dunkchair1.wav", 1},           // 218
    {"fx\\girlgrunt1.wav", 8},           // 219
    {"fx\\fireout1.wav", 3},             // 220
    {"fx\\firepop1.wav", 8},             // 221
    {"fx\\throwwater1.wav", 3},          // 222
    {"fx\\burnwitch1.wav", 1},           // 223
    {"fx\\screamwitch2.wav", 2},         // 224
};

// The sibling name rule of effect_file_name.
void sibling_name(const char* first, int32_t variant, char* out, size_t size) {
    // The last dot splits off the extension. A name without a dot is taken whole as the stem, and
    // the result then has no extension either.
    const char* ext = std::strrchr(first, '.');
    const size_t stem_end = ext != nullptr ? static_cast<size_t>(ext - first) : std::strlen(first);
    std::string stem(first, stem_end);
    std::string tag;
    // The tag is set aside because it hides the number that has to be raised. With it removed,
    // "fx\chop1 22k.wav" leaves the stem "fx\chop1", and variant 2 becomes "fx\chop3 22k.wav".
    // Left in place, the stem would end in a letter and the number would be added after the tag.
    if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, " 22k") == 0) {
        tag = " 22k";
        stem.resize(stem.size() - 4);
    }
    // Walks back over the trailing digits, so that digits ends as the index of the first of them,
    // or as the stem's length when there are none. In "fx\ilplop_01" it stops at the 0. The test
    // for digits > 0 comes first so that a stem made up of digits does not read before its start.
    size_t digits = stem.size();
    while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9') --digits;
    std::string number;
    if (digits < stem.size()) {
        // The width of the old number is kept as a minimum, which preserves leading zeros:
        // "fx\hit_09.wav" with variant 1 gives 10, and "fx\ilplop_01.wav" gives 02. A number may
        // also outgrow it, as "fx\burn9.wav" with variant 1 becomes "fx\burn10.wav".
        const int width = static_cast<int>(stem.size() - digits);
        // Base 10 is stated because a leading zero would otherwise select octal, and "09" would
        // then read as 0. The tag is already off the stem, so the digits run to its end.
        const long value = std::strtol(stem.c_str() + digits, nullptr, 10) + variant;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%0*ld", width, value);
        number = buf;
        // Cutting the old digits off has to wait until they have been read above.
        stem.resize(digits);
    } else {
        // A first file without a number counts as number 1, so its siblings start at 2:
        // "fx\shieldrollover.wav" with variant 1 gives "fx\shieldrollover2.wav".
        number = std::to_string(variant + 1);
    }
    // Puts the parts back in their old order, with the tag between number and extension. A result
    // longer than size - 1 characters is cut, and the cut name would no longer match its file.
    std::snprintf(out, size, "%s%s%s%s", stem.c_str(), number.c_str(), tag.c_str(), ext != nullptr ? ext : "");
}

// The complete grid of groups by variants, so that effect_file_name is a plain array read. Each
// place holds a string, including those of empty groups and of variants past a group's count.
struct EffectNames {
    char names[EFFECT_GROUP_COUNT][EFFECT_VARIANTS_MAX][SOUND_NAME_SIZE];
    EffectNames() {
        for (int32_t g = 0; g < EFFECT_GROUP_COUNT; ++g) {
            for (int32_t v = 0; v < EFFECT_VARIANTS_MAX; ++v) {
                const EffectGroupEntry& e = EFFECT_GROUPS[g];
                // Group 181 has a count of 2: variant 0 is "fx\metpush15.wav", variant 1
                // "fx\metpush16.wav", and the places from variant 2 on get NULL_SOUND_NAME. A
                // count above EFFECT_VARIANTS_MAX would find no room here for its last names,
                // although effect_group_variants would still report it, so counts must stay within
                // that limit.
                if (e.first == nullptr || v >= e.count) {
                    std::snprintf(names[g][v], SOUND_NAME_SIZE, "%s", NULL_SOUND_NAME);
                } else if (v == 0) {
                    // The first file is copied as written and not sent through sibling_name, which
                    // would add a 1 to a name without a number and turn "fx\mill.wav" into
                    // "fx\mill1.wav".
                    std::snprintf(names[g][v], SOUND_NAME_SIZE, "%s", e.first);
                } else {
                    sibling_name(e.first, v, names[g][v], SOUND_NAME_SIZE);
                }
            }
        }
    }
};

// The static is built on the first call, and the language guarantees this happens once even when
// two threads arrive together. Its strings then stay in place until the program ends, so pointers
// into it may be kept.
const EffectNames& effect_names() {
    static const EffectNames names;
    return names;
}

// --- speech ---

constexpr const char* TROOP_PREFIX[UNIT_SPEECH_COLUMNS] = {
    "arch_", "cross_", "spear_", "mace_", "pike_", "sword_", "knight_", "monk_", "tunnel_", "ladder_", "engineer_"};

// One bit per column, bit c for column c; eleven columns give 0x7FF. The bits must fit the 32 of a
// Situation's troops.
constexpr uint32_t ALL_TROOPS = (1u << UNIT_SPEECH_COLUMNS) - 1;
// The rows split on this mask: some situations belong to these two columns and others to
// ALL_TROOPS & ~SHOOTERS, so a column has real files in one of the two sets and NULL_SOUND_NAME in
// the other.
constexpr uint32_t SHOOTERS = (1u << SPEECH_ARCHER) | (1u << SPEECH_CROSSBOWMAN);

// One group of interchangeable lines. Variant d lies in row first_row + d, so an entry takes up
// count rows: first_row 11 with count 5 fills rows 11 to 15. The names array must hold at least
// count entries, since nothing here checks its length.
struct Situation {
    int32_t first_row;
    int32_t count;
    uint32_t troops;           // columns that have the lines
    const char* const* names;  // per variant: suffix after the prefix, or a whole name
    bool whole_names;          // names are whole file names, not suffixes
};

// Suffixes, to be joined to a troop's prefix: "arch_" and "s1.wav" give "arch_s1.wav".
constexpr const char* SELECTED[] = {"s1.wav", "s2.wav", "s3.wav", "s4.wav", "s5.wav", "s6.wav"};
constexpr const char* MOVING[] = {"m1.wav", "m2.wav", "m3.wav"};
// These two lists are situations of their own at rows 9 and 10 and are not part of the count of 3
// at row 6, although their numbering carries on from it.
constexpr const char* MOVING4[] = {"m4.wav"};
constexpr const char* MOVING5[] = {"m5.wav"};
// Five variants are filled from three files, the last two repeating the first two. The spearman's
// column does not use the repeats: UnitSpeechTable writes other names there.
constexpr const char* MOAT[] = {"moat1.wav", "moat2.wav", "moat3.wav", "moat1.wav", "moat2.wav"};
constexpr const char* ATKH[] = {"atkh1.wav"};
constexpr const char* ATKS[] = {"atks1.wav", "atks2.wav", "atks3.wav", "atks4.wav"};
constexpr const char* ATKW[] = {"atkw1.wav", "atkw2.wav", "atkw3.wav", "atkw4.wav"};
constexpr const char* ATKM[] = {"atkm1.wav", "atkm2.wav", "atkm3.wav", "atkm4.wav"};
constexpr const char* ATKA[] = {"atka1.wav"};
constexpr const char* ATKNT[] = {"atknt.wav"};
// A whole file name, unlike the suffixes above, so its SITUATIONS entry must set whole_names.
// Without that flag the prefix would be added a second time, giving "arch_arch_light_pitch1.wav".
constexpr const char* LIGHT_PITCH[] = {"arch_light_pitch1.wav"};
constexpr const char* ATK_EQP[] = {"arch_atk_eqp1.wav"};
// Shared by two columns: the pikeman's places get these same spear_ names, which is possible
// because whole names skip the prefix.
constexpr const char* SPEAR_LADDER[] = {"spear_ladder1.wav", "spear_ladder2.wav", "spear_ladder3.wav"};
constexpr const char* PLACE_LADDER[] = {"ladder_placeladder1.wav", "ladder_placeladder2.wav",
                                        "ladder_placeladder3.wav"};
constexpr const char* DIG_TUNNEL[] = {"tunnel_digtunnel1.wav", "tunnel_digtunnel2.wav"};
constexpr const char* DISBAND[] = {"disband1.wav"};

// The entries follow each other without gaps or overlaps from row 0 to row 41. A new situation
// needs free rows below UNIT_SPEECH_ROWS, because the constructor writes the entries in order and
// a later one would replace the names of an earlier one. Callers address these rows by number, so
// renumbering them changes which line is spoken.
constexpr Situation SITUATIONS[] = {
    {0, 6, ALL_TROOPS, SELECTED, false},
    {6, 3, ALL_TROOPS, MOVING, false},
    {9, 1, ALL_TROOPS, MOVING4, false},
    {10, 1, ALL_TROOPS, MOVING5, false},
    {11, 5, ALL_TROOPS, MOAT, false},
    {16, 1, SHOOTERS, ATKH, false},
    {17, 4, ALL_TROOPS & ~SHOOTERS, ATKS, false},
    {21, 4, ALL_TROOPS & ~SHOOTERS, ATKW, false},
    {25, 4, SHOOTERS, ATKM, false},
    {29, 1, SHOOTERS, ATKA, false},
    {30, 1, SHOOTERS, ATKNT, false},
    {31, 1, 1u << SPEECH_ARCHER, LIGHT_PITCH, true},
    {32, 1, 1u << SPEECH_ARCHER, ATK_EQP, true},
    {33, 3, (1u << SPEECH_SPEARMAN) | (1u << SPEECH_PIKEMAN), SPEAR_LADDER, true},
    {36, 3, 1u << SPEECH_LADDERMAN, PLACE_LADDER, true},
    {39, 2, 1u << SPEECH_TUNNELLER, DIG_TUNNEL, true},
    {41, 1, ALL_TROOPS, DISBAND, false},
};

// Room for 47 characters and the ending zero. A longer name would be cut without any notice.
constexpr int32_t SPEECH_NAME_SIZE = 48;

struct UnitSpeechTable {
    // Set at the first row of a situation and 0 at its other rows: counts[6] is 3 while counts[7]
    // and counts[8] stay 0, though those rows do hold files. The count belongs to the row and not
    // to a column, so it is also 1 at row 16 for troops whose file there is NULL_SOUND_NAME.
    int32_t counts[UNIT_SPEECH_ROWS] = {};
    char files[UNIT_SPEECH_ROWS][UNIT_SPEECH_COLUMNS][SPEECH_NAME_SIZE] = {};
    UnitSpeechTable() {
        // Has to come before the situations are written, because these fill in just the columns
        // named in their troops mask and leave the others as they find them.
        for (auto& row : files)
            for (auto& name : row) std::snprintf(name, SPEECH_NAME_SIZE, "%s", NULL_SOUND_NAME);
        for (const Situation& s : SITUATIONS) {
            counts[s.first_row] = s.count;
            for (int32_t c = 0; c < UNIT_SPEECH_COLUMNS; ++c) {
                // Columns whose bit is clear keep the NULL_SOUND_NAME written above.
                if ((s.troops & (1u << c)) == 0) continue;
                for (int32_t d = 0; d < s.count; ++d) {
                    char* out = files[s.first_row + d][c];
                    // The spearman's exception below recognises the moat situation by its literal
                    // first row, 11, so the two must change together if that situation moves. With
                    // it, variants 3 and 4 become "spear_moat4.wav" and "spear_moat5.wav" and not
                    // the repeated moat1 and moat2.
                    if (s.whole_names) {
                        std::snprintf(out, SPEECH_NAME_SIZE, "%s", s.names[d]);
                    } else if (c == SPEECH_SPEARMAN && s.first_row == 11 && d >= 3) {
                        // The spearman has moat lines of his own for the last two.
                        std::snprintf(out, SPEECH_NAME_SIZE, "spear_moat%d.wav", d + 1);
                    } else {
                        // Column 0 with variant 2 of the situation at row 0 gives "arch_" and
                        // "s3.wav", so files[2][0] is "arch_s3.wav".
                        std::snprintf(out, SPEECH_NAME_SIZE, "%s%s", TROOP_PREFIX[c], s.names[d]);
                    }
                }
            }
        }
    }
};

// Built on the first call and kept until the program ends, in the same way as effect_names.
const UnitSpeechTable& unit_speech() {
    static const UnitSpeechTable table;
    return table;
}

// count is the number of records in the run that starts here, this one included. The later records
// of a run carry 0, which marks them as variants and does not mean that they have no file.
struct EngineerLine {
    int32_t count;
    const char* file;
};

// Record 23 has a count of 5, so its variants are records 23 to 27; record 30 covers 30 to 35 and
// record 36 covers 36 to 39. The position is the index that callers pass, so the records of a run
// must stay together and an insertion shifts the ones after it.
constexpr EngineerLine ENGINEER_LINES[ENGINEER_LINE_COUNT] = {
    {1, "engineer_sman.wav"},       {1, "engineer_scatplt.wav"},     {1, "engineer_streb.wav"},
    {1, "engineer_stower.wav"},     {1, "engineer_sram.wav"},        {1, "engineer_sshield.wav"},
    {1, "engineer_sbalis.wav"},     {1, "engineer_mcatplt.wav"},     {1, "engineer_mtower.wav"},
    {1, "engineer_mram.wav"},       {1, "engineer_mshield.wav"},     {1, "engineer_equip1.wav"},
    {1, "engineer_equip2.wav"},     {1, "engineer_equip3.wav"},      {1, "engineer_equip4.wav"},
    {1, "engineer_mang1.wav"},      {1, "engineer_catplt1.wav"},     {1, "engineer_treb1.wav"},
    {1, "engineer_balis1.wav"},     {1, "engineer_ram1.wav"},        {1, "engineer_manequip1.wav"},
    {1, "engineer_build1.wav"},     {1, "engineer_exit1.wav"},       {5, "engineer_pouroil2.wav"},
    {0, "engineer_pouroil3.wav"},   {0, "engineer_pouroil4.wav"},    {0, "engineer_pouroil5.wav"},
    {0, "engineer_pouroil6.wav"},   {1, "engineer_mansmelter1.wav"}, {1, "engineer_manoil1.wav"},
    {6, "engineer_launchcow1.wav"}, {0, "engineer_launchcow2.wav"},  {0, "engineer_launchcow3.wav"},
    {0, "engineer_launchcow4.wav"}, {0, "engineer_launchcow5.wav"},  {0, "engineer_launchcow6.wav"},
    {4, "engineer_pouroil1.wav"},   {0, "engineer_pouroil7.wav"},    {0, "engineer_pouroil8.wav"},
    {0, "engineer_pouroil9.wav"},
};

// The position is the id, and it does not follow the numbers in the names: id 49 is
// "resource_need28.wav" and id 50 "resource_need8.wav". The list must fill ADVISOR_LINE_COUNT,
// since missing entries at the end would be null pointers, from which all_speech_files cannot
// build a string.
constexpr const char* ADVISOR_LINES[ADVISOR_LINE_COUNT] = {
    "general_startgame.wav", "general_quitgame.wav", "general_loading.wav", "general_saving.wav",
    "pop_falling.wav",       "pop_stable.wav",       "pop_rising.wav",      "pop_immigrate.wav",
    "pop_emigrate.wav",      "pop_popularity1.wav",  "pop_popularity2.wav", "pop_popularity3.wav",
    "pop_popularity4.wav",   "pop_popularity5.wav",  "pop_popularity6.wav", "pop_popularity7.wav",
    "pop_popularity8.wav",   "food_growing.wav",     "food_falling.wav",    "food_double.wav",
    "food_normal.wav",       "food_half.wav",        "food_none.wav",       "food_multiple.wav",
    "food_extra.wav",        "taxes_constant.wav",   "taxes_increase2.wav", "taxes_increase1.wav",
    "taxes_decrease1.wav",   "taxes_decrease2.wav",  "taxes_rate1.wav",     "taxes_rate2.wav",
    "taxes_rate3.wav",       "taxes_rate4.wav",      "taxes_rate5.wav",     "taxes_rate6.wav",
    "taxes_rate7.wav",       "taxes_rate8.wav",      "rat_attack.wav",      "snake_attack.wav",
    "pig_attack.wav",        "wolf_attack.wav",      "resource_need21.wav", "resource_need22.wav",
    "resource_need23.wav",   "resource_need24.wav",  "resource_need25.wav", "resource_need26.wav",
    "resource_need27.wav",   "resource_need28.wav",  "resource_need8.wav",  "resource_need9.wav",
    "resource_need10.wav",   "resource_need11.wav",  "resource_need16.wav", "resource_need17.wav",
    "resource_need18.wav",   "resource_need19.wav",  "resource_need12.wav", "resource_need13.wav",
    "resource_need14.wav",   "resource_need15.wav",  "resource_need20.wav", "resource_need7.wav",
    "General_Message3.wav",
};

// Lines spoken by name rather than from a table.
constexpr const char* NAMED_SPEECH[] = {
    "general_victory6.wav",
    "general_victory7.wav",
    "general_victory8.wav",
    "General_Warning4.wav",
    "General_Warning10.wav",
    "General_Warning11.wav",
    "General_Warning15.wav",
    "General_message13.wav",
    "General_message14.wav",
    "General_message15.wav",
    "General_message16.wav",
    "buildingwreck_01.wav",
    // The warnings and remarks the interface and the world speak by name.
    "General_Warning12.wav",
    "General_Warning5.wav",
    "General_Warning6.wav",
    "General_Warning8.wav",
    "General_Warning9.wav",
    "ap_milit_07.wav",
    "engineer_s21.wav",
    "food_warning2.wav",
    "food_warning3.wav",
    "food_warning4.wav",
    "food_warning5.wav",
    "general_fear1.wav",
    "general_fear10.wav",
    "general_fear2.wav",
    "general_fear3.wav",
    "general_fear4.wav",
    "general_fear5.wav",
    "general_fear6.wav",
    "general_fear7.wav",
    "general_fear8.wav",
    "general_fear9.wav",
    "general_victory3.wav",
    "general_victory4.wav",
    "general_victory5.wav",
    "general_warning1.wav",
    "other_warning1.wav",
    "other_warning10.wav",
    "other_warning11.wav",
    "other_warning12.wav",
    "other_warning2.wav",
    "other_warning5.wav",
    "other_warning6.wav",
    "other_warning7.wav",
    "other_warning8.wav",
    "other_warning9.wav",
    "placement_warning1.wav",
    "placement_warning10.wav",
    "placement_warning11.wav",
    "placement_warning12.wav",
    "placement_warning16.wav",
    "placement_warning18.wav",
    "placement_warning19.wav",
    "placement_warning2.wav",
    "placement_warning20.wav",
    "placement_warning21.wav",
    "placement_warning3.wav",
    "placement_warning4.wav",
    "placement_warning5.wav",
    "placement_warning6.wav",
    "space_warning1.wav",
    "space_warning2.wav",
    "space_warning3.wav",
    "space_warning4.wav",
    "space_warning5.wav",
    "space_warning6.wav",
    "space_warning7.wav",
    "space_warning8.wav",
    "units_warning1.wav",
    "units_warning2.wav",
    "units_warning3.wav",
};

}  // namespace

// Group 2 with variant 3 gives "fx\chop4 22k.wav". A variant within EFFECT_VARIANTS_MAX but past
// the group's own count passes the check and finds NULL_SOUND_NAME in the table. The string
// belongs to the table and must not be freed.
const char* effect_file_name(int32_t group, int32_t variant) {
    if (group < 0 || group >= EFFECT_GROUP_COUNT || variant < 0 || variant >= EFFECT_VARIANTS_MAX)
        return NULL_SOUND_NAME;
    return effect_names().names[group][variant];
}

// Reads EFFECT_GROUPS directly, so asking for a count does not build the name table. A result of 0
// means there is no variant to choose, which a caller must test before using it as a divisor or a
// random range.
int32_t effect_group_variants(int32_t group) {
    if (group < 0 || group >= EFFECT_GROUP_COUNT) return 0;
    return EFFECT_GROUPS[group].first != nullptr ? EFFECT_GROUPS[group].count : 0;
}

// The leading number is not the length of the list beside it: several entries have 0 and still
// name files, and the seventh names two. Taking 0 to mean that there are no names would miss
// those.
const AmbienceLoopFiles AMBIENCE_LOOP_FILES[AMBIENCE_LOOP_COUNT] = {
    {3, {"fx\\wind_short1.wav", "fx\\wind_short2.wav", "fx\\wind_short3.wav"}},
    {1, {"fx\\gust1 22k.wav"}},
    {3, {"fx\\ocean_short1.wav", "fx\\ocean_short2.wav", "fx\\ocean_short3.wav"}},
    {0, {"fx\\firelp_1.wav"}},
    {0, {"fx\\waterfalllp_01.wav"}},
    {0, {"fx\\streamlp_02.wav"}},
    {0, {"fx\\birdsloop_01.wav", "fx\\birdsloop_02.wav"}},
    {0, {}},
    {0, {}},
    {0, {}},
};

// Expects the first row of a situation. For a row inside one, such as 7, the answer is 0 just as
// for a row out of range.
int32_t unit_speech_count(int32_t row) {
    if (row < 0 || row >= UNIT_SPEECH_ROWS) return 0;
    return unit_speech().counts[row];
}

// The row is the situation's first row plus the chosen variant: row 8, column 0 is variant 2 of
// the situation at row 6, "arch_m3.wav". A valid row still gives NULL_SOUND_NAME for a troop that
// lacks the line.
const char* unit_speech_file(int32_t row, int32_t column) {
    if (row < 0 || row >= UNIT_SPEECH_ROWS || column < 0 || column >= UNIT_SPEECH_COLUMNS) return NULL_SOUND_NAME;
    return unit_speech().files[row][column];
}

int32_t engineer_line_count(int32_t line) {
    if (line < 0 || line >= ENGINEER_LINE_COUNT) return 0;
    return ENGINEER_LINES[line].count;
}

const char* engineer_line_file(int32_t record) {
    if (record < 0 || record >= ENGINEER_LINE_COUNT) return NULL_SOUND_NAME;
    return ENGINEER_LINES[record].file;
}

// An unknown id gives NULL_SOUND_NAME, so the result is a valid string in either case.
const char* advisor_line_file(int32_t id) {
    if (id < 0 || id >= ADVISOR_LINE_COUNT) return NULL_SOUND_NAME;
    return ADVISOR_LINES[id];
}

// The names are copied into strings of their own, so the result does not depend on the tables.
std::vector<std::string> all_speech_files() {
    // The set drops repeats, such as "arch_moat1.wav" from rows 11 and 14 or the spear_ladder
    // names shared by two columns. It compares exact bytes, so names that differ in case alone
    // would both be kept.
    std::set<std::string> names;
    // Visits each cell and does not go by unit_speech_count, which is 0 for the later rows of a
    // situation and would lose their files.
    for (int32_t r = 0; r < UNIT_SPEECH_ROWS; ++r)
        for (int32_t c = 0; c < UNIT_SPEECH_COLUMNS; ++c) names.insert(unit_speech_file(r, c));
    // Records with a count of 0 are included too, because they name the further files of a run.
    for (const EngineerLine& e : ENGINEER_LINES) names.insert(e.file);
    for (const char* a : ADVISOR_LINES) names.insert(a);
    // These names come from no lookup above, so a line spoken directly by name reaches the result
    // only when it is entered in NAMED_SPEECH or also stands in one of the tables.
    for (const char* n : NAMED_SPEECH) names.insert(n);
    // The placeholder came in with the unit speech cells of troops that lack a line, so it is
    // taken out after the tables have been added.
    names.erase(NULL_SOUND_NAME);
    return {names.begin(), names.end()};
}

}  // namespace vk
