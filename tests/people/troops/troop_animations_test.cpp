// The troops' animations as their tables give them: every entry of a table
// in its order, drawn from the first frame of its sequence, each held its
// frame delay + 1 ticks; the idle and alert stands stay in their own
// frames; the archer and crossbowman walk at their own gaits; the troops
// cheer after a siege; the pikeman and the archer sit down, sit on and
// stand up again.
#include "people/combat_fixture.h"

#include "buildings/lords.h"
#include "people/troops/engineer.h"
#include "people/troops/foot_troops.h"
#include "people/troops/shooters.h"
#include "world/tile_flags.h"

#include <functional>
#include <string>
#include <vector>

namespace vk {
namespace {

using test::flag;
using test::tile;

// A run of table entries as the animation tables write them: first to last
// counting up or down, each entry `times` times ("6 held 14" is {6, 6, 14}).
struct Run {
    int32_t first, last, times;
};
std::vector<int32_t> expand(std::initializer_list<Run> runs) {
    std::vector<int32_t> out;
    for (const Run& r : runs) {
        const int32_t step = r.first <= r.last ? 1 : -1;
        for (int32_t v = r.first;; v += step) {
            for (int32_t k = 0; k < r.times; ++k) out.push_back(v);
            if (v == r.last) break;
        }
    }
    return out;
}
Run one(int32_t v) { return {v, v, 1}; }
Run held(int32_t v, int32_t n) { return {v, v, n}; }
Run up(int32_t a, int32_t b, int32_t times = 1) { return {a, b, times}; }

// The frame of entry e: plain (one frame per entry), four-way or eight-way
// (a row of frames per entry, one per view facing).
int32_t frame_of(int32_t first, int32_t views, int32_t view_facing, int32_t e) {
    if (views == 8) return first + view_facing + 8 * (e - 1);
    if (views == 4) return first + view_facing / 2 + 4 * (e - 1);
    return first + e - 1;
}

// What a state showed: its entries in order, the ticks each was shown and
// the first frame that was not the one its entry asks for.
struct Shown {
    std::vector<int32_t> entries;
    std::vector<int32_t> ticks;
    std::string wrong_frame;
};

class TroopAnimations : public test::CombatWorld {
protected:
    // A troop of lord 1 standing at (x, y), already faded in, with no enemy
    // near; filler persons first until its slot has the wanted remainder.
    static int32_t troop(int32_t type, int32_t x, int32_t y, int32_t slot_mod = 1, int32_t remainder = 0) {
        int32_t p = spawn_at(type, x, y, 1);
        for (int32_t filler = 0; p % slot_mod != remainder && filler < 8; ++filler) {
            at(p).status = CHIMP_FREE;
            spawn_at(PERSON_PEASANT, 250, 230 + filler, 3);
            p = spawn_at(type, x, y, 1);
        }
        Chimp& c = at(p);
        c.status = CHIMP_ACTIVE;
        c.enemyD = 10000;
        c.facing = 0;
        return p;
    }

    // Puts the troop into the state at its table's first entry, its clock
    // just advanced, and plays the state to its end: the entries it showed
    // and the frames it drew, checked against `first` and `views` (the view
    // facing reversed for a fall from a ladder).
    static Shown play_state(int32_t p, int16_t state, int32_t delay, int32_t first, int32_t views,
                            bool reversed = false, const std::function<void(Chimp&)>& hold = nullptr) {
        Chimp& c = at(p);
        c.ai_status = state;
        c.anim_frame_no = 0;
        c.frame_delay = delay;
        c.anim_last_advance = c.anim_clock;
        Shown shown;
        int32_t index = -1;
        for (int32_t t = 0; t < 3000; ++t) {
            if (hold) hold(c);
            ticks(1);
            if (c.ai_status != state) break;
            if (c.anim_frame_no != index) {
                index = c.anim_frame_no;
                shown.entries.push_back(c.anim_offset);
                shown.ticks.push_back(0);
            }
            ++shown.ticks.back();
            const int32_t view = reversed ? (c.view_facing + 4) % 8 : c.view_facing;
            const int32_t want = frame_of(first, views, view, c.anim_offset);
            if (c.gfx_no != want && shown.wrong_frame.empty())
                shown.wrong_frame = "entry " + std::to_string(c.anim_offset) + " drew " + std::to_string(c.gfx_no) +
                                    " for " + std::to_string(want);
        }
        return shown;
    }
};

struct TableCase {
    const char* what;
    int32_t type;
    int32_t slot_mod, remainder;  // the slot's remainder the variant asks for
    int16_t state;
    int32_t delay;
    int32_t first;
    int32_t views;
    std::vector<int32_t> entries;
    std::function<void(Chimp&)> setup;
    bool reversed = false;
};

TEST_F(TroopAnimations, EveryTablePlaysItsEntriesInOrderEachHeldItsDelay) {
    const auto random = [](int32_t r) { return [r](Chimp& c) { c.random = r; }; };
    const auto counter = [](int16_t k) { return [k](Chimp& c) { c.anim_sub_state = k; }; };
    const auto elevation = [](int16_t e) {
        return [e](Chimp& c) {
            c.aim_elevation = e;
            c.shot_target = -1;
            c.target_type = 5;
            c.aim_x = static_cast<int16_t>(c.fine_x);
            c.aim_y = static_cast<int16_t>(c.fine_y - 80);
        };
    };
    const std::vector<TableCase> cases = {
        // The foot troops.
        {"spearman idle, slot 4k", PERSON_SPEARMAN, 4, 0, TROOP_IDLE, 5, 561, 1,
         expand({up(1, 5, 2), held(6, 14), up(7, 16, 2)}), nullptr},
        {"spearman idle, slot 4k + 2", PERSON_SPEARMAN, 4, 2, TROOP_IDLE, 5, 561, 1,
         expand({held(1, 13), up(2, 16, 2)}), nullptr},
        {"spearman alert, even slot", PERSON_SPEARMAN, 2, 0, TROOP_ALERT, 3, 545, 1,
         expand({up(1, 16, 2), up(15, 1, 2)}), nullptr},
        {"spearman cheer, even slot", PERSON_SPEARMAN, 2, 0, SPEARMAN_CELEBRATE, 4, 481, 4,
         expand({up(1, 8), up(7, 5), up(6, 8), up(7, 5), up(6, 7), up(8, 16)}), nullptr},
        {"spearman slain", PERSON_SPEARMAN, 1, 0, AI_DEATH_SLAIN, 1, 577, 1, expand({up(1, 24, 2), held(24, 28)}),
         nullptr},
        {"spearman off a ladder", PERSON_SPEARMAN, 1, 0, AI_DEATH_FALL, 1, 985, 8, expand({up(1, 8), held(8, 120)}),
         nullptr, true},
        {"pikeman thrust, counter 1",
         PERSON_PIKEMAN,
         1,
         0,
         AI_FIGHTING,
         2,
         355,
         8,
         {1, 2, 3, 4, 4, 4, 4, 3, 3, 2, 2, 1, 1, 1, 1},
         counter(1)},
        {"pikeman cheer, odd random", PERSON_PIKEMAN, 1, 0, TROOP_CELEBRATE, 4, 129, 8,
         expand({up(1, 4), up(3, 2), up(1, 4), up(3, 2)}), random(1)},
        {"pikeman killed", PERSON_PIKEMAN, 1, 0, AI_DEATH_OTHER, 2, 219, 1, expand({up(1, 24), held(24, 59)}), nullptr},
        {"maceman alert, even random", PERSON_MACEMAN, 1, 0, TROOP_ALERT, 3, 417, 1, expand({up(7, 16), up(15, 7)}),
         [](Chimp& c) {
             c.random = 2;
             c.enemyD = 300;
         }},
        {"maceman cheer", PERSON_MACEMAN, 1, 0, TROOP_CELEBRATE, 4, 353, 4, expand({up(1, 16), up(15, 1)}), nullptr},
        {"maceman swing, counter 3",
         PERSON_MACEMAN,
         1,
         0,
         AI_FIGHTING,
         2,
         713,
         8,
         {1, 1, 1, 2, 3, 4, 5, 6},
         counter(3)},
        {"maceman off a ladder", PERSON_MACEMAN, 1, 0, AI_DEATH_FALL, 1, 760, 8, expand({up(1, 8), held(8, 120)}),
         nullptr, true},
        {"monk idle, odd random", PERSON_MONK, 1, 0, TROOP_IDLE, 2, 401, 1, expand({up(1, 16, 2)}), random(3)},
        {"monk blow C, even random", PERSON_MONK, 1, 0, AI_FIGHTING, 2, 257, 8, expand({up(10, 16)}),
         [](Chimp& c) {
             c.random = 0;
             c.anim_sub_state = 3;
         }},
        // The archer.
        {"archer draw", PERSON_ARCHER, 1, 0, SHOOTER_DRAW, 2, 257, 8, expand({held(1, 4), held(2, 3), up(3, 8, 2)}),
         nullptr},
        {"archer aim, target far above", PERSON_ARCHER, 1, 0, SHOOTER_AIM, 2, 545, 8, expand({up(1, 4, 2)}),
         elevation(-1)},
        {"archer shot", PERSON_ARCHER, 1, 0, SHOOTER_SHOOT, 2, 385, 8,
         expand({one(1), held(2, 2), held(3, 3), held(4, 4), held(5, 5), up(6, 8), held(8, 5)}), elevation(0)},
        {"archer alert, odd slot", PERSON_ARCHER, 2, 1, ARCHER_ALERT, 5, 689, 1,
         expand({one(1), one(2), held(3, 8), one(2), up(1, 16), up(15, 1)}), nullptr},
        {"archer alert, even slot", PERSON_ARCHER, 2, 0, ARCHER_ALERT, 5, 689, 1,
         expand({up(1, 16), up(16, 1), held(1, 2)}), nullptr},
        {"archer cheer", PERSON_ARCHER, 1, 0, ARCHER_CELEBRATE, 2, 641, 1,
         expand({up(1, 3, 2), up(4, 12, 3), up(11, 4, 3), up(5, 12, 3), up(11, 4, 3), up(5, 8, 3), up(9, 12, 2),
                 up(11, 4, 3), up(3, 1, 2)}),
         nullptr},
        {"archer jab, counter 1", PERSON_ARCHER, 1, 0, AI_FIGHTING, 3, 793, 8, {1, 10, 11, 12, 11, 10}, counter(1)},
        {"archer hack", PERSON_ARCHER, 1, 0, AI_FIGHTING, 3, 793, 8, expand({up(1, 6), held(6, 2), up(5, 2)}),
         counter(0)},
        {"archer shot dead", PERSON_ARCHER, 1, 0, AI_DEATH_FIRST, 2, 721, 1, expand({up(1, 24), held(24, 3)}), nullptr},
        {"archer slain", PERSON_ARCHER, 1, 0, AI_DEATH_SLAIN, 2, 745, 1, expand({up(1, 24), held(24, 3)}), nullptr},
        {"archer off a ladder", PERSON_ARCHER, 1, 0, AI_DEATH_FALL, 1, 984, 8, expand({up(1, 8), held(8, 120)}),
         nullptr, true},
        // The crossbowman.
        {"crossbowman draw", PERSON_CROSSBOWMAN, 1, 0, SHOOTER_DRAW, 2, 401, 8,
         expand({up(1, 7), up(4, 7), up(4, 7), up(4, 7), up(4, 7), up(4, 7), up(4, 7), up(4, 7), up(9, 19)}), nullptr},
        {"crossbowman aim, target far above",
         PERSON_CROSSBOWMAN,
         1,
         0,
         SHOOTER_AIM,
         2,
         233,
         8,
         {1, 2, 3, 8, 9, 10},
         elevation(-1)},
        {"crossbowman shot, target far below", PERSON_CROSSBOWMAN, 1, 0, SHOOTER_SHOOT, 2, 233, 8,
         expand({up(18, 20), held(20, 16), one(21)}), elevation(1)},
        {"crossbowman shot level", PERSON_CROSSBOWMAN, 1, 0, SHOOTER_SHOOT, 2, 233, 8, expand({up(4, 7), held(7, 20)}),
         elevation(0)},
        {"crossbowman idle, even random", PERSON_CROSSBOWMAN, 1, 0, CROSSBOWMAN_IDLE, 3, 145, 1,
         expand({held(8, 4), up(9, 11), held(11, 15), up(12, 16), held(16, 26), up(15, 10), one(10), held(9, 2),
                 held(8, 20)}),
         random(0)},
        {"crossbowman alert, even random", PERSON_CROSSBOWMAN, 1, 0, CROSSBOWMAN_ALERT, 3, 129, 1,
         expand({up(1, 8), held(8, 3), held(9, 2), held(10, 8), up(11, 15)}), random(4)},
        {"crossbowman swing, odd random", PERSON_CROSSBOWMAN, 1, 0, AI_FIGHTING, 3, 553, 8, expand({up(9, 16)}),
         random(1)},
        {"crossbowman killed", PERSON_CROSSBOWMAN, 1, 0, AI_DEATH_OTHER, 2, 185, 1, expand({up(1, 24), held(24, 3)}),
         nullptr},
        // The siege workers.
        {"engineer alert, even slot", PERSON_ENGINEER, 2, 0, 2, 3, 377, 1,
         expand({up(1, 4, 2), held(5, 10), up(6, 11, 2), held(12, 34), up(13, 15, 2)}),
         [](Chimp& c) { c.enemyD = 300; }},
        {"engineer alert, odd slot", PERSON_ENGINEER, 2, 1, 2, 3, 377, 1,
         expand({up(1, 4, 2), held(5, 20), up(6, 11, 2), held(12, 16), up(13, 15, 2), up(14, 13, 2), held(12, 15),
                 up(11, 6, 2), held(5, 8), up(6, 8, 2), held(1, 2)}),
         [](Chimp& c) { c.enemyD = 300; }},
        {"engineer pouring", PERSON_ENGINEER, 1, 0, ENGINEER_POURING, 5, 629, 8, expand({up(1, 8), held(9, 8)}),
         [](Chimp& c) {
             c.carried = 1;
             c.target_x = static_cast<int16_t>(c.tile_x + 2);
             c.target_y = c.tile_y;
         }},
        {"engineer shot dead", PERSON_ENGINEER, 1, 0, AI_DEATH_FIRST, 1, 429, 1, expand({up(1, 23), held(24, 4)}),
         nullptr},
        {"engineer slain", PERSON_ENGINEER, 1, 0, AI_DEATH_SLAIN, 1, 477, 1, expand({up(1, 24, 2), held(24, 28)}),
         nullptr},
        {"ladderman idle, even slot", PERSON_LADDERMAN, 2, 0, 1, 5, 129, 1,
         expand({held(1, 3), held(2, 3), held(3, 2), one(4), up(3, 1, 2), up(2, 7), held(8, 3), up(7, 6, 2),
                 up(7, 11, 2), up(12, 15), held(16, 9), held(1, 3), held(2, 4), up(3, 2, 2)}),
         nullptr},
        {"ladderman idle, odd slot", PERSON_LADDERMAN, 2, 1, 1, 5, 129, 1,
         expand({held(1, 3), held(2, 3), held(3, 2), held(4, 4), held(3, 3), held(2, 2), held(1, 5), up(2, 7),
                 held(8, 10), up(7, 6, 2), up(7, 9, 2), held(8, 3), held(7, 6), held(8, 4), held(9, 4), up(10, 16)}),
         nullptr},
        {"ladderman off his ladder", PERSON_LADDERMAN, 1, 0, AI_DEATH_FALL, 2, 169, 8, expand({up(1, 6), held(7, 24)}),
         nullptr},
    };
    for (const TableCase& k : cases) {
        g_chimp_manager.clear_all_chimps();
        clear_missiles();
        const int32_t p = troop(k.type, 150, 150, k.slot_mod, k.remainder);
        ASSERT_EQ(p % k.slot_mod, k.remainder) << k.what;
        if (k.setup) k.setup(at(p));
        // The idle and alert stands see the same distance every tick.
        const int16_t enemy = at(p).enemyD;
        const Shown shown =
            play_state(p, k.state, k.delay, k.first, k.views, k.reversed, [enemy](Chimp& c) { c.enemyD = enemy; });
        EXPECT_EQ(shown.entries, k.entries) << k.what;
        EXPECT_EQ(shown.wrong_frame, "") << k.what;
        // Each entry stays its delay + 1 ticks (the first one ticks before its
        // first advance).
        ASSERT_FALSE(shown.ticks.empty()) << k.what;
        EXPECT_EQ(shown.ticks.front(), k.delay) << k.what;
        for (size_t i = 1; i < shown.ticks.size(); ++i) {
            EXPECT_EQ(shown.ticks[i], k.delay + 1) << k.what << ", entry " << i;
            if (shown.ticks[i] != k.delay + 1) break;
        }
    }
}

// The engineer's seated idle: each sub-state plays its table from plain
// frame 393, each entry its frame delay of 5 + 1 ticks; then sitting down
// leads to 106 + (slot mod 4), standing up to 106, and any other to the
// next but one on an even game tick, the next on an odd one, back to 106
// past 113.
TEST_F(TroopAnimations, AnIdleEngineerSitsThroughHisSeatedAnimationsInTurn) {
    struct Case {
        int16_t sub;
        int32_t clock;  // the game tick's parity when the table ends
        std::vector<int32_t> entries;
        int16_t next;
        int16_t seated;  // after the table
    };
    const Case cases[] = {
        {101, 0, expand({up(1, 14)}), 106 + 3, 1},
        {100, 0, expand({up(14, 1)}), 106, 0},
        {106, 0, expand({up(15, 20, 2)}), 108, 1},
        {106, 1, expand({up(15, 20, 2)}), 107, 1},
        {107, 0, expand({up(21, 26)}), 109, 1},
        {108, 0,
         expand({up(27, 29), held(30, 9), held(31, 2), held(32, 2), held(31, 2), held(32, 2), held(31, 2), held(32, 2),
                 held(31, 2), held(32, 2), held(31, 2), held(32, 2), held(31, 2), held(32, 2), up(33, 36)}),
         110, 1},
        {109, 1, expand({up(21, 26)}), 110, 1},
        {110, 0, expand({up(15, 18), one(17), one(18), up(17, 20)}), 112, 1},
        {111, 1, expand({one(21), one(22), held(23, 8), up(24, 26)}), 112, 1},
        {112, 0, expand({held(14, 12), one(13), one(12), one(13), held(14, 18)}), 106, 1},
        {112, 1, expand({held(14, 12), one(13), one(12), one(13), held(14, 18)}), 113, 1},
        {113, 1, expand({one(21), one(22), held(23, 8), one(24), held(23, 8), up(24, 26)}), 106, 1},
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(PERSON_ENGINEER, 150, 150, 4, 3);
        ASSERT_EQ(p % 4, 3);
        Chimp& c = at(p);
        g_lords_state.game.game_clock = k.clock;
        c.ai_status = ENGINEER_IDLE;
        c.anim_sub_state = k.sub;
        c.seated = static_cast<int16_t>(k.sub == 101 ? 0 : 1);
        c.anim_frame_no = 0;
        c.frame_delay = 5;
        c.anim_last_advance = c.anim_clock;
        std::vector<int32_t> entries, held_for;
        std::string wrong;
        int32_t index = -1, t = 0;
        for (; t < 1000 && c.anim_sub_state == k.sub; ++t) {
            ticks(1);
            if (c.anim_sub_state != k.sub) break;
            if (c.anim_frame_no != index) {
                index = c.anim_frame_no;
                entries.push_back(c.anim_offset);
                held_for.push_back(0);
            }
            ++held_for.back();
            if (c.gfx_no != 393 + c.anim_offset - 1 && wrong.empty())
                wrong = "entry " + std::to_string(c.anim_offset) + " drew " + std::to_string(c.gfx_no);
        }
        EXPECT_EQ(entries, k.entries) << "sub-state " << k.sub;
        EXPECT_EQ(wrong, "") << "sub-state " << k.sub;
        for (size_t i = 1; i < held_for.size(); ++i) {
            EXPECT_EQ(held_for[i], 6) << "sub-state " << k.sub << ", entry " << i;
            if (held_for[i] != 6) break;
        }
        EXPECT_EQ(c.anim_sub_state, k.next) << "after sub-state " << k.sub << " on clock " << k.clock;
        EXPECT_EQ(c.seated, k.seated) << "after sub-state " << k.sub;
        EXPECT_EQ(c.frame_layout, 0) << "sub-state " << k.sub;
    }
    // A standing engineer's idle begins by sitting down.
    g_chimp_manager.clear_all_chimps();
    const int32_t p = troop(PERSON_ENGINEER, 150, 150);
    at(p).ai_status = ENGINEER_IDLE;
    at(p).anim_sub_state = -1;
    at(p).seated = 0;
    ticks(1);
    EXPECT_EQ(at(p).anim_sub_state, 101);
    EXPECT_EQ(at(p).frame_delay, 5);
}

TEST_F(TroopAnimations, DeathsLastTheirTablesAtTheirDelays) {
    struct Case {
        int32_t type;
        int16_t state;
        int32_t ticks;  // entries x (frame delay + 1)
        int32_t last;   // the frame left shown
    };
    const Case cases[] = {
        {PERSON_ARCHER, AI_DEATH_FIRST, 27 * 3, 721 + 23},      {PERSON_ARCHER, AI_DEATH_OTHER, 27 * 3, 769 + 23},
        {PERSON_CROSSBOWMAN, AI_DEATH_FIRST, 27 * 3, 161 + 23}, {PERSON_CROSSBOWMAN, AI_DEATH_SLAIN, 27 * 3, 209 + 23},
        {PERSON_CROSSBOWMAN, AI_DEATH_FALL, 27 * 3, 185 + 23},  {PERSON_SPEARMAN, AI_DEATH_FIRST, 83 * 3, 625 + 23},
        {PERSON_SPEARMAN, AI_DEATH_OTHER, 76 * 2, 601 + 23},    {PERSON_PIKEMAN, AI_DEATH_SLAIN, 83 * 3, 267 + 23},
        {PERSON_MACEMAN, AI_DEATH_OTHER, 83 * 3, 497 + 23},     {PERSON_MONK, AI_DEATH_FALL, 83 * 3, 465 + 23},
        {PERSON_ENGINEER, AI_DEATH_OTHER, 76 * 2, 453 + 23},    {PERSON_LADDERMAN, AI_DEATH_SLAIN, 83 * 3, 225 + 23},
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(k.type, 150, 150);
        Chimp& c = at(p);
        c.dying = 1;
        c.ai_status = k.state;
        c.anim_frame_no = 0;
        int32_t t = 0;
        while (t < 1000 && c.ai_status == k.state) {
            ticks(1);
            ++t;
        }
        // The first entry shows from 1 to delay + 1 ticks, by the clock.
        EXPECT_GE(t, k.ticks - 2) << k.type << " " << k.state;
        EXPECT_LE(t, k.ticks + 1) << k.type << " " << k.state;
        EXPECT_EQ(c.ai_status, AI_FADE_OUT) << k.type << " " << k.state;
        EXPECT_EQ(c.gfx_no, k.last) << k.type << " " << k.state;
    }
}

TEST_F(TroopAnimations, IdleAndAlertStandsKeepToTheirOwnFrames) {
    struct Case {
        int32_t type;
        bool alert;
        int32_t lo, hi;  // the frames of the sequences the state may draw
    };
    const Case cases[] = {
        {PERSON_SPEARMAN, false, 561, 576}, {PERSON_SPEARMAN, true, 545, 560},     {PERSON_PIKEMAN, false, 193, 218},
        {PERSON_PIKEMAN, true, 193, 200},   {PERSON_MACEMAN, false, 433, 448},     {PERSON_MACEMAN, true, 417, 432},
        {PERSON_MONK, false, 401, 416},     {PERSON_MONK, true, 385, 400},         {PERSON_ARCHER, false, 705, 719},
        {PERSON_ARCHER, true, 689, 719},    {PERSON_CROSSBOWMAN, false, 145, 160}, {PERSON_CROSSBOWMAN, true, 129, 144},
        {PERSON_ENGINEER, false, 393, 428}, {PERSON_ENGINEER, true, 377, 391},     {PERSON_LADDERMAN, false, 129, 144},
        {PERSON_LADDERMAN, true, 145, 160},
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        // Four of a kind: the variants by slot and by personal random value.
        int32_t people[4] = {};
        for (int32_t i = 0; i < 4; ++i) {
            people[i] = troop(k.type, 150 + 3 * i, 150);
            at(people[i]).random = i;
        }
        // An enemy troop of the lord's at 300 keeps the alert ones alert;
        // the idle ones have none within 400.
        LordRecord& lord = *g_lords_state.lord(1);
        const bool archer = k.type == PERSON_ARCHER;
        const int16_t state = k.alert ? (archer ? int16_t{ARCHER_ALERT} : int16_t{TROOP_ALERT})
                                      : (archer ? int16_t{ARCHER_IDLE} : int16_t{TROOP_IDLE});
        int32_t drawn = 0;
        for (int32_t t = 0; t < 2000; ++t) {
            lord.enemy_troops = k.alert ? 1 : 0;
            for (const int32_t p : people) at(p).enemyD = static_cast<int16_t>(k.alert ? 300 : 10000);
            ticks(1);
            for (const int32_t p : people) {
                const Chimp& c = at(p);
                // Only the stand under test (the 64-tick refresh of the
                // distance may send one to the other), and not on the tick
                // that enters it (it has not drawn it yet).
                if (c.ai_status != state || c.prev_ai_status != state || c.frame_layout != 0) continue;
                ++drawn;
                ASSERT_GE(c.gfx_no, k.lo) << k.type << (k.alert ? " alert" : " idle") << " state " << c.ai_status;
                ASSERT_LE(c.gfx_no, k.hi) << k.type << (k.alert ? " alert" : " idle") << " state " << c.ai_status;
            }
        }
        EXPECT_GT(drawn, 3000) << k.type;
    }
}

TEST_F(TroopAnimations, ArchersRunAndCrossbowmenWalkToTheirOrders) {
    struct Case {
        int32_t type;
        int16_t state;
        std::function<void(Chimp&)> setup;
        int32_t speed_bonus, base_frame, layout;
    };
    const auto none = [](Chimp&) {};
    const Case cases[] = {
        // The archer runs unless he climbs or keeps his group's pace.
        {PERSON_ARCHER, AI_WALK_TO_ORDER, none, 1, 129, 16},
        {PERSON_ARCHER, ARCHER_WALKING, none, 1, 129, 16},
        {PERSON_ARCHER, AI_WALK_TO_ORDER, [](Chimp& c) { c.hunt_target = 5; }, 1, 129, 16},
        {PERSON_ARCHER, AI_WALK_TO_ORDER, [](Chimp& c) { c.group_paced = 1; }, 0, 1, 16},
        {PERSON_ARCHER, AI_WALK_TO_ORDER, [](Chimp& c) { c.climb_slowdown = 10; }, 0, 1, 16},
        // The crossbowman never runs, not even after a quarry.
        {PERSON_CROSSBOWMAN, AI_WALK_TO_ORDER, none, 0, 1, 16},
        {PERSON_CROSSBOWMAN, CROSSBOWMAN_WALKING, none, 0, 1, 16},
        {PERSON_CROSSBOWMAN, AI_WALK_TO_ORDER, [](Chimp& c) { c.hunt_target = 5; }, 0, 1, 16},
        // A march holds both back: walking, sliding on above 70.
        {PERSON_ARCHER, AI_WALK_TO_ORDER, [](Chimp& c) { c.march_delay = 40; }, 0, 1, 16},
        {PERSON_ARCHER, AI_WALK_TO_ORDER, [](Chimp& c) { c.march_delay = 80; }, -1, 1, 0},
        {PERSON_CROSSBOWMAN, AI_WALK_TO_ORDER, [](Chimp& c) { c.march_delay = 80; }, -1, 1, 0},
    };
    for (const Case& k : cases) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(k.type, 150, 150);
        ASSERT_NE(g_chimp_manager.walk_to_tile(p, 150, 190, ROUTE_NEW_SEARCH), 0);
        Chimp& c = at(p);
        c.ai_status = k.state;
        k.setup(c);
        ticks(1);
        EXPECT_EQ(c.speed_bonus, k.speed_bonus) << k.type << " state " << k.state;
        EXPECT_EQ(c.base_frame, k.base_frame) << k.type << " state " << k.state;
        EXPECT_EQ(c.frame_layout, k.layout) << k.type << " state " << k.state;
    }
}

TEST_F(TroopAnimations, ClimbingTroopsShowTheirOwnClimbingFrames) {
    struct Case {
        int32_t type, frame;
    };
    for (const Case& k : {Case{PERSON_ARCHER, 889}, Case{PERSON_CROSSBOWMAN, 385}, Case{PERSON_SPEARMAN, 385},
                          Case{PERSON_MACEMAN, 257}, Case{PERSON_MONK, 257}, Case{PERSON_ENGINEER, 385}}) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(k.type, 150, 150);
        at(p).ai_status = AI_CLIMB_LINK;
        ticks(1);
        EXPECT_EQ(at(p).base_frame, k.frame) << k.type;
        EXPECT_EQ(at(p).frame_layout, 0) << k.type;
        EXPECT_EQ(at(p).speed_bonus, 0) << k.type;
    }
    // The pikeman and the ladderman have no climbing frames: the climb
    // leaves the gait and frames they came with.
    for (const int32_t type : {PERSON_PIKEMAN, PERSON_LADDERMAN}) {
        g_chimp_manager.clear_all_chimps();
        const int32_t p = troop(type, 150, 150);
        Chimp& c = at(p);
        c.ai_status = AI_CLIMB_LINK;
        c.speed_bonus = 1;
        c.frame_layout = 16;
        c.base_frame = 129;
        ticks(1);
        EXPECT_EQ(c.ai_status, AI_CLIMB_LINK) << type;
        EXPECT_EQ(c.speed_bonus, 1) << type;
        EXPECT_EQ(c.frame_layout, 16) << type;
        EXPECT_EQ(c.base_frame, 129) << type;
    }
}

TEST_F(TroopAnimations, TroopsCheerAfterASiegeWhileNoEnemyIsNear) {
    struct Case {
        int32_t type;
        int16_t cheer;  // 0: the type does not cheer
    };
    const Case cases[] = {
        {PERSON_SPEARMAN, SPEARMAN_CELEBRATE}, {PERSON_PIKEMAN, TROOP_CELEBRATE}, {PERSON_MACEMAN, TROOP_CELEBRATE},
        {PERSON_ARCHER, ARCHER_CELEBRATE},     {PERSON_CROSSBOWMAN, 0},           {PERSON_MONK, 0}};
    LordRecord& lord = *g_lords_state.lord(1);
    for (const Case& k : cases) {
        struct Moment {
            int32_t countdown, enemy;
            bool cheers;
        };
        const bool archer = k.type == PERSON_ARCHER;
        for (const Moment& m : {Moment{600, 10000, true}, Moment{600, 300, false}, Moment{0, 10000, false},
                                Moment{-1000, 10000, false}, Moment{100000, 300, archer}}) {
            g_chimp_manager.clear_all_chimps();
            const int32_t p = troop(k.type, 150, 150);
            lord.siege_countdown = m.countdown;
            lord.enemy_troops = m.enemy < 400 ? 1 : 0;
            at(p).enemyD = static_cast<int16_t>(m.enemy);
            at(p).ai_status = TROOP_DECIDE;
            ticks(1);
            const bool cheering = k.cheer != 0 && at(p).ai_status == k.cheer;
            EXPECT_EQ(cheering, k.cheer != 0 && m.cheers)
                << k.type << " countdown " << m.countdown << " enemy " << m.enemy << " state " << at(p).ai_status;
        }
    }
    lord.siege_countdown = -1000;
    lord.enemy_troops = 0;
    // A cheer ends in the decision: the spearman's (odd slot) lasts its 16
    // entries at frame delay 4.
    const int32_t p = troop(PERSON_SPEARMAN, 150, 150, 2, 1);
    const Shown shown = play_state(p, SPEARMAN_CELEBRATE, 4, 481, 4);
    EXPECT_EQ(shown.entries, expand({up(1, 16)}));
    EXPECT_EQ(at(p).ai_status, TROOP_DECIDE);
}

// The sub-states of the seated idles.
constexpr int16_t STAND_UP = 100, SIT_DOWN = 101, STAND = 102, SEATED_A = 106, SEATED_B = 107;

TEST_F(TroopAnimations, IdlePikemenAndArchersSitDownAndSitOnButNotOnAWall) {
    for (const int32_t type : {PERSON_PIKEMAN, PERSON_ARCHER}) {
        const int16_t idle = type == PERSON_ARCHER ? int16_t{ARCHER_IDLE} : int16_t{TROOP_IDLE};
        for (const bool on_wall : {false, true}) {
            g_chimp_manager.clear_all_chimps();
            if (on_wall) flag(150, 150, TILE_WALL);
            const int32_t p = troop(type, 150, 150);
            Chimp& c = at(p);
            c.random = 0;
            c.anim_sub_state = -1;
            c.ai_status = idle;
            bool sat_down = false, seated_a = false, seated_b = false, left = false;
            for (int32_t t = 0; t < 2000; ++t) {
                c.enemyD = 10000;
                ticks(1);
                left = left || (c.ai_status != idle && c.ai_status != TROOP_DECIDE);
                sat_down = sat_down || c.anim_sub_state == SIT_DOWN;
                seated_a = seated_a || (c.anim_sub_state == SEATED_A && c.seated == 1);
                seated_b = seated_b || (c.anim_sub_state == SEATED_B && c.seated == 1);
            }
            EXPECT_FALSE(left) << type;
            EXPECT_EQ(sat_down, !on_wall) << type << (on_wall ? " on a wall" : "");
            EXPECT_EQ(seated_a, !on_wall) << type << (on_wall ? " on a wall" : "");
            EXPECT_EQ(seated_b, !on_wall) << type << (on_wall ? " on a wall" : "");
            if (on_wall) {
                EXPECT_EQ(c.seated, 0) << type;
                EXPECT_EQ(c.anim_sub_state, STAND) << type;
                g_world_map.tile_flags[tile(150, 150)] &= ~TILE_WALL;
                continue;
            }
            // Selected by the player of a single-player game, he stands up
            // at once and stays on his feet.
            c.selected = 1;
            bool stood_up = false;
            for (int32_t t = 0; t < 200; ++t) {
                c.enemyD = 10000;
                ticks(1);
                stood_up = stood_up || (c.anim_sub_state == STAND_UP && c.faces_view == 1);
            }
            EXPECT_TRUE(stood_up) << type;
            EXPECT_EQ(c.seated, 0) << type;
            for (int32_t t = 0; t < 1000; ++t) {
                c.enemyD = 10000;
                ticks(1);
                EXPECT_EQ(c.seated, 0) << type;
                if (c.seated != 0) break;
            }
            c.selected = 0;
        }
    }
}

TEST_F(TroopAnimations, AnEnemyNearbyGetsASeatedArcherUpAndAlert) {
    const int32_t p = troop(PERSON_ARCHER, 150, 150);
    Chimp& c = at(p);
    c.ai_status = ARCHER_IDLE;
    c.anim_sub_state = SEATED_B;
    c.seated = 1;
    c.anim_frame_no = 0;
    // An enemy within 352: his idle breaks off, he decides to stand alert
    // and first gets up (the stand-up frames from 705, then his alert).
    c.enemyD = 380;
    bool stood_up = false;
    for (int32_t t = 0; t < 200 && c.seated != 0; ++t) {
        c.enemyD = 380;
        ticks(1);
        if (c.ai_status == ARCHER_ALERT && c.prev_ai_status == ARCHER_ALERT && c.seated != 0) {
            stood_up = true;
            EXPECT_GE(c.gfx_no, 705);
            EXPECT_LE(c.gfx_no, 715);
        }
    }
    EXPECT_TRUE(stood_up);
    EXPECT_EQ(c.seated, 0);
    EXPECT_EQ(c.ai_status, ARCHER_ALERT);
    ticks(1);
    EXPECT_GE(c.gfx_no, 689);
    EXPECT_LE(c.gfx_no, 704);
}

}  // namespace
}  // namespace vk
