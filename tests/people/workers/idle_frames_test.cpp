// Every worker's idle (and resting) animation plays as many entries as its
// table has and only its own frames: each sequence lies between the frames
// of the sequence before it and those of the next one in the worker's
// sprite set (the next one is, for most, the first death), and at its end
// the worker shows the sequence's final frame.
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/people_fixture.h"
#include "people/work_cycles.h"

#include <string>
#include <vector>

namespace vk {
namespace {

using test::PeopleWorld;

struct IdleCase {
    const char* name;
    int32_t type;
    int16_t state;
    int16_t sub;        // `Chimp.anim_sub_state`
    bool pausing;       // played as the animation of a work pause
    int32_t length;     // table entries
    int32_t low, high;  // the frames it may show while it plays
    int32_t final_frame;
};

// The workplace each type is bound to (a live building record is enough).
int32_t workplace_type(int32_t type) {
    switch (type) {
        case 3: return 3;
        case 4: return 12;
        case 6: return 7;
        case 8:
        case 9: return 4;
        case 10: return 6;
        case 11: return 30;
        case 12: return 31;
        case 13: return 32;
        case 14: return 33;
        case 15: return 34;
        case 16: return 17;
        case 17: return 18;
        case 18: return 14;
        case 19: return 13;
        case 20: return 15;
        case 21: return 16;
        default: return 0;
    }
}

std::vector<IdleCase> idle_cases() {
    std::vector<IdleCase> v;
    auto add = [&](const char* name, int32_t type, int16_t state,
                   std::initializer_list<std::pair<int16_t, int32_t>> subs, int32_t low, int32_t high,
                   int32_t final_frame) {
        for (const auto& [sub, length] : subs)
            v.push_back({name, type, state, sub, false, length, low, high, final_frame});
    };
    // Woodcutter, state 10: seven animations of 28, 99, 29, 24, 104, 66 and
    // 129 entries, frames 960 + entry, still frame 984; his deaths from 985.
    add("woodcutter", 3, 10, {{0, 28}, {1, 99}, {2, 29}, {3, 24}, {4, 104}, {5, 66}, {6, 129}}, 961, 984, 984);
    // Fletcher, state 8: 0 14 entries; 1, 4 and 6 23; 2 and 5 21; 3 and any
    // other 39; frames 512 + entry, final 513; his deaths from 529.
    add("fletcher", 4, 8, {{0, 14}, {1, 23}, {2, 21}, {3, 39}, {4, 23}, {5, 21}, {6, 23}, {7, 39}}, 513, 528, 513);
    // Hunter, state 7: 127, 103, 167 and (any other) 250 entries, frames
    // 656 + entry, still 657; his watching frames start again at 690.
    add("hunter idle", 6, 7, {{0, 127}, {1, 103}, {2, 167}, {3, 250}}, 657, 688, 657);
    // Hunter, state 8: 16 entries of 640 + entry ending on 656, and 50 of
    // 689 + entry ending on 704; his deaths from 705.
    add("hunter watching", 6, 8, {{0, 16}}, 641, 656, 656);
    add("hunter watching", 6, 8, {{1, 50}}, 690, 704, 704);
    // Quarry grunt, state 7: 46 entries of frame 1 (he stands), final 24.
    add("quarry grunt", 8, 7, {{0, 46}}, 1, 1, 24);
    // Pitchman, state 5: 98 entries, frames 288 + entry, final 296.
    add("pitchman", 10, 5, {{0, 98}}, 289, 296, 296);
    // Farmers, state 1: frames 768 + entry; the hops harvest (780 + view / 2
    // + 4 x entry) starts at 784. Wheat and hops 144 entries for
    // sub-state 0, 52 for any other; apples 132; cattle 452.
    add("wheat farmer", 11, 1, {{0, 144}, {1, 52}}, 769, 783, 768);
    add("hops farmer", 12, 1, {{0, 144}, {1, 52}}, 769, 783, 769);
    add("apple farmer", 13, 1, {{0, 132}}, 769, 783, 769);
    add("cattle farmer", 14, 1, {{0, 452}}, 769, 783, 769);
    // Miller, state 1: 100 stand up 11, 101 sit down 8, 106 and any other
    // 40, 107 88; frames 384 + entry, final 393.
    add("miller", 15, 1, {{100, 11}, {101, 8}, {106, 40}, {107, 88}, {105, 40}}, 385, 393, 393);
    // Baker, state 1: 100 14, 101 12, 106 173, 107 89, 108 163, 109 143, any
    // other none; frames 256 + entry, final 268; in a pause 91 entries.
    add("baker", 16, 1, {{100, 14}, {101, 12}, {106, 173}, {107, 89}, {108, 163}, {109, 143}, {110, 0}}, 257, 268, 268);
    v.push_back({"baker pausing", 16, 1, 106, true, 91, 257, 268, 268});
    // Brewer, state 1: 102 60, 103 47, 104 85, 105 (any other) 150; frames
    // 384 + entry, final 400.
    add("brewer", 17, 1, {{102, 60}, {103, 47}, {104, 85}, {105, 150}}, 385, 400, 400);
    v.push_back({"brewer pausing", 17, 1, 104, true, 85, 385, 400, 400});
    // Poleturner, state 1: 102 54, 103 26, 104 100, any other 156; frames
    // 640 + entry, final 641; his deaths by the sword from 657.
    add("poleturner", 18, 1, {{102, 54}, {103, 26}, {104, 100}, {105, 156}}, 641, 656, 641);
    // Blacksmith, state 9: 0 122, any other 66; frames 672 + entry, final 688.
    add("blacksmith", 19, 9, {{0, 122}, {1, 66}}, 673, 688, 688);
    // Armourer, state 9: 0 155, any other 109; frames 384 + entry, final
    // 385; his deaths from 401.
    add("armourer", 20, 9, {{0, 155}, {1, 109}}, 385, 400, 385);
    // Tanner, state 1: 102 16, 103 32, 104 22, 105 32, any other 48; frames
    // 352 + entry, final 368.
    add("tanner", 21, 1, {{102, 16}, {103, 32}, {104, 22}, {105, 32}, {122, 48}}, 353, 368, 368);
    v.push_back({"pitchman pausing", 10, 5, 0, true, 98, 289, 296, 296});
    return v;
}

class IdleFrames : public PeopleWorld {
protected:
    // A worker of the type, active, bound to a live workplace record.
    static int32_t hire(int32_t type) {
        const int32_t p = spawn(type, 150, 150);
        if (p <= 0) return 0;
        Chimp& c = at(p);
        c.status = CHIMP_ACTIVE;
        constexpr int32_t WORKPLACE = 5;
        Structure& w = g_structure_table.slots[WORKPLACE];
        w.state = STRUCTURE_LIVE;
        w.type = static_cast<int16_t>(workplace_type(type));
        w.serial = 4242;
        w.owner = 1;
        w.tile_x = 152;
        w.tile_y = 150;
        c.building = WORKPLACE;
        c.building_serial = w.serial;
        return p;
    }
    static void behave(int32_t type, int32_t p) {
        animation_finished = 0;
        current_chimp = p;
        chimp_behaviour_table[type]();
    }
};

TEST_F(IdleFrames, EachIdlePlaysItsTableWithinItsOwnFrames) {
    for (const IdleCase& k : idle_cases()) {
        const std::string what = std::string(k.name) + " sub-state " + std::to_string(k.sub);
        const int32_t p = hire(k.type);
        ASSERT_GT(p, 0) << what;
        Chimp& c = at(p);
        c.ai_status = k.state;
        c.anim_sub_state = k.sub;
        c.pause_anim_playing = k.pausing ? 1 : 0;
        for (int32_t i = 0; i < k.length; ++i) {
            c.anim_frame_no = i;
            behave(k.type, p);
            ASSERT_EQ(c.ai_status, k.state) << what << " entry " << i;
            ASSERT_EQ(animation_finished, 0) << what << " entry " << i << " of " << k.length;
            EXPECT_GE(c.gfx_no, k.low) << what << " entry " << i;
            EXPECT_LE(c.gfx_no, k.high) << what << " entry " << i;
        }
        c.anim_frame_no = k.length;
        behave(k.type, p);
        EXPECT_EQ(animation_finished, 1) << what << ": the table ends after " << k.length;
        EXPECT_EQ(c.gfx_no, k.final_frame) << what;
        if (k.pausing) {
            EXPECT_EQ(c.ai_status, AI_WORK_PAUSE) << what << ": back to the pause";
        }
        g_chimp_manager.clear_all_chimps();
        g_structure_table.clear_structure_slots();
    }
}

// The ox rests at its base facing it: a 145-entry table with eight views,
// frames 249 + view + 8 x entry, ending on 257 + view; its laden walk
// (129 + view + 8 x step, 16 steps) ends at 256 and its deaths start at 321.
TEST_F(IdleFrames, TheOxRestsWithinItsOwnFrames) {
    for (const int16_t view : {0, 3, 7}) {
        const int32_t p = hire(PERSON_QUARRY_OX);
        ASSERT_GT(p, 0);
        Chimp& c = at(p);
        c.ai_status = 4;
        c.view_facing = view;
        for (int32_t i = 0; i < 145; ++i) {
            c.anim_frame_no = i;
            behave(PERSON_QUARRY_OX, p);
            ASSERT_EQ(c.ai_status, 4) << "entry " << i;
            ASSERT_EQ(animation_finished, 0) << "entry " << i;
            EXPECT_EQ((c.gfx_no - 249 - view) % 8, 0) << "view " << view << " entry " << i;
            EXPECT_GE(c.gfx_no, 257 + view) << "view " << view << " entry " << i;
            EXPECT_LE(c.gfx_no, 320) << "view " << view << " entry " << i;
        }
        c.anim_frame_no = 145;
        behave(PERSON_QUARRY_OX, p);
        EXPECT_EQ(animation_finished, 1);
        EXPECT_EQ(c.gfx_no, 257 + view);
        g_chimp_manager.clear_all_chimps();
        g_structure_table.clear_structure_slots();
    }
}

}  // namespace
}  // namespace vk
