// The person types: the whole per-type table as the text prints it (one
// row a type, 70 rows), read by a spawn and a type change; the seven rows
// of type flags and the recruiting costs.
#include "people/chimps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vk {
namespace {

// The table of the person types, as printed.
const char* const PERSON_TYPE_TABLE = R"(
| type | word | sprite set | size | workplace | worker | step | walls | hit points | arrow | missile | ladders | moat | large | animal | not visited | bless exempt | fights | box |
|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|
| 0 | null | 18 | 1 | 0 | 0 | 1 | 1 | 2500 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 1 | peasant | 17 | 1 | 0 | 1 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 1 | 0 | 0 | 26 x 42 |
| 2 | burning_man | 119 | 1 | 0 | 0 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 1 | 1 | 0 | 26 x 42 |
| 3 | woodcutter | 19 | 1 | 1 | 1 | 2 | 1 | 10000 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 1 | 26 x 42 |
| 4 | fletcher | 20 | 1 | 1 | 1 | 3 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 5 | tunneler | 106 | 1 | 0 | 0 | 1 | 1 | 10000 | 5000 | 15000 | 0 | 0 | 0 | 0 | 1 | 1 | 1 | 26 x 42 |
| 6 | hunter | 89 | 1 | 1 | 1 | 1 | 1 | 5000 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 1 | 26 x 42 |
| 7 | quarry_mason | 32 | 1 | 1 | 1 | 2 | 1 | 10000 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 1 | 26 x 42 |
| 8 | quarry_grunt | 32 | 1 | 1 | 1 | 2 | 1 | 10000 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 9 | quarry_ox | 21 | 1 | 0 | 0 | 3 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 1 | 1 | 1 | 1 | 0 | 26 x 42 |
| 10 | pitchman | 73 | 1 | 1 | 1 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 11 | farmer_wheat | 33 | 1 | 1 | 1 | 2 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 12 | farmer_hops | 33 | 1 | 1 | 1 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 13 | farmer_apples | 33 | 1 | 1 | 1 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 14 | farmer_cattle | 33 | 1 | 1 | 1 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 15 | miller | 37 | 1 | 1 | 1 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 16 | baker | 36 | 1 | 1 | 1 | 2 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 17 | brewer | 53 | 1 | 1 | 1 | 3 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 18 | poleturner | 74 | 1 | 1 | 1 | 3 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 19 | blacksmith | 59 | 1 | 1 | 1 | 3 | 1 | 10000 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 1 | 26 x 42 |
| 20 | armourer | 102 | 1 | 1 | 1 | 3 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 21 | tanner | 75 | 1 | 1 | 1 | 3 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 1 | 26 x 42 |
| 22 | archer | 18 | 1 | 0 | 0 | 1 | 1 | 10000 | 2000 | 15000 | 1 | 1 | 0 | 0 | 0 | 1 | 1 | 26 x 42 |
| 23 | xbowman | 41 | 1 | 0 | 0 | 2 | 1 | 15000 | 1500 | 5000 | 0 | 0 | 0 | 0 | 0 | 1 | 1 | 26 x 42 |
| 24 | spearman | 39 | 1 | 0 | 0 | 1 | 1 | 10000 | 3500 | 15000 | 1 | 1 | 0 | 0 | 0 | 1 | 1 | 26 x 42 |
| 25 | pikeman | 40 | 1 | 0 | 0 | 2 | 1 | 50000 | 1000 | 3000 | 0 | 1 | 0 | 0 | 0 | 1 | 1 | 26 x 42 |
| 26 | maceman | 43 | 1 | 0 | 0 | 1 | 1 | 15000 | 1000 | 5000 | 1 | 1 | 0 | 0 | 0 | 1 | 1 | 26 x 42 |
| 27 | swordsman | 42 | 1 | 0 | 0 | 4 | 1 | 30000 | 150 | 2500 | 0 | 0 | 0 | 0 | 0 | 1 | 1 | 26 x 42 |
| 28 | knight | 44 | 2 | 0 | 0 | 1 | 0 | 20000 | 150 | 2500 | 0 | 0 | 0 | 0 | 0 | 1 | 1 | 26 x 42 |
| 29 | ladderman | 35 | 1 | 0 | 0 | 1 | 0 | 5000 | 4000 | 15000 | 0 | 0 | 0 | 0 | 0 | 1 | 0 | 26 x 42 |
| 30 | engineer | 86 | 1 | 0 | 0 | 1 | 1 | 5000 | 15000 | 15000 | 0 | 1 | 0 | 0 | 0 | 1 | 0 | 26 x 42 |
| 31 | miner1 | 61 | 1 | 1 | 1 | 2 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 1 | 0 | 26 x 42 |
| 32 | miner2 | 61 | 1 | 1 | 1 | 2 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 33 | priest | 96 | 1 | 1 | 1 | 2 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 1 | 1 | 0 | 26 x 42 |
| 34 | healer | 133 | 1 | 1 | 1 | 2 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 35 | drunkard | 81 | 1 | 0 | 0 | 5 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 1 | 1 | 26 x 42 |
| 36 | innkeeper | 147 | 1 | 1 | 1 | 3 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 37 | monk | 109 | 1 | 0 | 0 | 2 | 1 | 15000 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 1 | 1 | 26 x 42 |
| 38 | (none) | 18 | 1 | 0 | 0 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 1 | 0 | 26 x 42 |
| 39 | catapult | 62 | 2 | 0 | 0 | 6 | 0 | 10000 | 300 | 1500 | 0 | 0 | 1 | 0 | 1 | 1 | 0 | 75 x 55 |
| 40 | trebuchet | 84 | 3 | 0 | 0 | 1 | 0 | 12000 | 200 | 1000 | 0 | 0 | 1 | 0 | 1 | 1 | 0 | 75 x 55 |
| 41 | mangonel | 83 | 2 | 0 | 0 | 1 | 0 | 10000 | 1200 | 1500 | 0 | 0 | 1 | 0 | 1 | 1 | 0 | 75 x 55 |
| 42 | trader | 78 | 1 | 0 | 0 | 2 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 1 | 1 | 0 | 26 x 42 |
| 43 | trader_horse | 77 | 1 | 0 | 0 | 2 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 1 | 1 | 0 | 26 x 42 |
| 44 | deer | 91 | 1 | 0 | 0 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 1 | 1 | 1 | 0 | 26 x 32 |
| 45 | wolf | 92 | 1 | 0 | 0 | 2 | 1 | 5000 | 4000 | 10000 | 0 | 0 | 0 | 1 | 1 | 1 | 1 | 26 x 22 |
| 46 | rabbit | 93 | 1 | 0 | 0 | 2 | 1 | 1000 | 15000 | 15000 | 0 | 0 | 0 | 1 | 1 | 1 | 0 | 18 x 12 |
| 47 | bear | 94 | 1 | 0 | 0 | 1 | 1 | 20000 | 15000 | 15000 | 0 | 0 | 0 | 1 | 1 | 1 | 1 | 26 x 42 |
| 48 | crow | 17 | 1 | 0 | 0 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 1 | 1 | 1 | 0 | 26 x 42 |
| 49 | seagull | 17 | 1 | 0 | 0 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 1 | 1 | 1 | 0 | 26 x 42 |
| 50 | siege_tent | 82 | 1 | 0 | 0 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 1 | 0 | 1 | 1 | 0 | 75 x 55 |
| 51 | cow | 63 | 1 | 0 | 0 | 3 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 1 | 1 | 1 | 1 | 0 | 75 x 55 |
| 52 | dog | 95 | 1 | 0 | 0 | 1 | 1 | 3000 | 15000 | 15000 | 0 | 0 | 0 | 1 | 1 | 1 | 1 | 26 x 12 |
| 53 | fireman | 182 | 1 | 1 | 1 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 26 x 42 |
| 54 | ghost | 188 | 1 | 0 | 0 | 1 | 1 | 500000 | 50 | 50 | 0 | 0 | 0 | 0 | 0 | 1 | 0 | 26 x 42 |
| 55 | lord | 100 | 1 | 0 | 0 | 2 | 1 | 50000 | 250 | 1000 | 0 | 0 | 0 | 0 | 0 | 1 | 1 | 26 x 42 |
| 56 | lady | 99 | 1 | 0 | 0 | 5 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 1 | 0 | 26 x 42 |
| 57 | jester | 101 | 1 | 0 | 0 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 0 | 0 | 1 | 1 | 26 x 42 |
| 58 | siege_tower | 124 | 3 | 0 | 0 | 3 | 0 | 240000 | 3000 | 8000 | 0 | 0 | 1 | 0 | 1 | 1 | 0 | 75 x 55 |
| 59 | battering_ram | 123 | 3 | 0 | 0 | 3 | 0 | 150000 | 3000 | 8000 | 0 | 0 | 1 | 0 | 1 | 1 | 0 | 75 x 55 |
| 60 | portable_shield | 121 | 1 | 0 | 0 | 3 | 1 | 4000 | 50 | 150 | 0 | 0 | 1 | 0 | 1 | 1 | 0 | 75 x 55 |
| 61 | ballista | 120 | 2 | 0 | 0 | 1 | 1 | 10000 | 2000 | 3000 | 0 | 0 | 1 | 0 | 1 | 1 | 0 | 75 x 55 |
| 62 | chicken | 126 | 1 | 0 | 0 | 1 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 1 | 0 | 1 | 0 | 26 x 12 |
| 63 | mother | 127 | 1 | 0 | 0 | 2 | 1 | 60000 | 15000 | 15000 | 0 | 0 | 0 | 1 | 0 | 1 | 0 | 26 x 42 |
| 64 | child | 128 | 1 | 0 | 0 | 2 | 1 | 60000 | 15000 | 15000 | 0 | 0 | 0 | 1 | 0 | 1 | 0 | 26 x 42 |
| 65 | juggler | 131 | 1 | 0 | 0 | 2 | 1 | 2500 | 15000 | 15000 | 0 | 0 | 0 | 1 | 0 | 1 | 0 | 26 x 42 |
| 66 | fire_eater | 132 | 1 | 0 | 0 | 2 | 1 | 2500 | 150000 | 15000 | 0 | 0 | 0 | 1 | 0 | 1 | 0 | 26 x 42 |
| 67 | cage_dog | 92 | 1 | 0 | 0 | 2 | 1 | 6000 | 4000 | 10000 | 0 | 0 | 0 | 1 | 0 | 1 | 1 | 26 x 42 |
| 68 | burning_animal_big | 185 | 1 | 0 | 0 | 1 | 1 | 2500 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 1 | 0 | 26 x 42 |
| 69 | burning_animal_small | 186 | 1 | 0 | 0 | 1 | 1 | 2500 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 1 | 0 | 26 x 42 |
)";

// One parsed line of the table. The index into v is the printed column less two, because type and
// word have fields of their own: step, the seventh column, sits in cell 6 and so in v[4], hit
// points in v[6]. The type starts at -1, which matches no row index, so a row left unfilled could
// not pass for type 0.
struct Row {
    int32_t type = -1;
    std::string word;
    std::vector<int32_t> v;  // sprite set .. fights (16 values), box w, box h
};

// Strips spaces at both ends and keeps those inside, so " 26 x 42 " gives "26 x 42". Only the
// space character counts, not tabs. For an empty or all-blank cell the first search gives npos,
// and the empty string is returned before the length is worked out.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    const size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Reads the printed text into rows in the order they stand. Lines that are not data are skipped
// without a word, and atoi turns text that is not a number into 0, so it is the caller that checks
// the row count and the type numbers.
std::vector<Row> rows_of_table() {
    std::vector<Row> out;
    std::istringstream lines(PERSON_TYPE_TABLE);
    std::string line;
    while (std::getline(lines, line)) {
        // The raw string starts with a line break, so the first line read is empty; the size test
        // comes first to keep line[0] from being read there. The ruler under the headings is known
        // by its "---", which no data row may therefore contain.
        if (line.size() < 2 || line[0] != '|' || line.find("---") != std::string::npos) continue;
        std::vector<std::string> cells;
        // Dropping the leading bar makes the type cell 0; otherwise an empty cell would come first
        // and shift every index by one. The closing bar adds no cell, since getline finds nothing
        // after it, so a full line gives 19.
        std::istringstream parts(line.substr(1));
        std::string cell;
        while (std::getline(parts, cell, '|')) cells.push_back(trim(cell));
        // The heading line has 19 cells as well, so only its first cell, "type", tells it from a
        // data row.
        if (cells.size() < 19 || cells[0] == "type") continue;
        Row r;
        // The number is taken from the text, not counted from the line's position, which lets the
        // test notice a row that is missing, repeated or out of order.
        r.type = std::atoi(cells[0].c_str());
        // Type 38 prints "(none)" where its word is empty.
        r.word = cells[1] == "(none)" ? std::string() : cells[1];
        // Cells 2 to 17 become v[0] to v[15]; the box in cell 18 is two numbers and is split
        // below.
        for (size_t k = 2; k < 18; ++k) r.v.push_back(std::atoi(cells[k].c_str()));
        const std::string box = cells[18];
        // The box has to be written with one space on each side of the x, as the result is used
        // unchecked. In "75 x 55" the mark is found at 2: the two characters before it give 75,
        // and the text from 2 + 3 = 5 on gives 55.
        const size_t x = box.find(" x ");
        r.v.push_back(std::atoi(box.substr(0, x).c_str()));
        r.v.push_back(std::atoi(box.substr(x + 3).c_str()));
        out.push_back(r);
    }
    return out;
}

// Checks each row twice: against the type's static record, then against a person changed to that
// type. The structural checks are ASSERTs, because the later lines index and dereference on their
// strength; the values are EXPECTs, so one run reports all the cells that differ.
TEST(PersonTypes, EveryTypeHoldsItsRowOfTheTable) {
    const std::vector<Row> rows = rows_of_table();
    // A line dropped by the parser for having too few cells shows up here.
    ASSERT_EQ(rows.size(), 70u);
    auto manager = std::make_unique<ChimpManager>();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // Rows must run from 0 without a gap, so that the row index and the type are the same
        // number.
        ASSERT_EQ(r.type, static_cast<int32_t>(i));
        const ChimpTypeInfo* t = chimp_type_info(r.type);
        ASSERT_NE(t, nullptr) << r.type;
        EXPECT_EQ(std::string(t->word), r.word) << r.type;
        // The order here must match both v and COLUMN, since the three are walked with one index.
        // A new column means a change to all three, to the two 18s, and to the cell numbers in the
        // parser.
        const int32_t got[18] = {t->sprite_set,   t->size_class,        t->has_workplace, t->counts_as_worker,
                                 t->step_delay,   t->may_enter_walls,   t->hit_points,    t->arrow_damage,
                                 t->missile_damage, t->can_climb_ladders, t->moat_worker, t->large_unit,
                                 t->animal,       t->not_visited,       t->bless_exempt,  t->fights,
                                 t->pick_box_w,   t->pick_box_h};
        // Used only in the failure message, to name the column that differs.
        static const char* const COLUMN[18] = {"sprite set", "size",     "workplace", "worker",   "step",
                                               "walls",      "hit points", "arrow",   "missile",  "ladders",
                                               "moat",       "large",    "animal",    "not visited", "bless exempt",
                                               "fights",     "box w",    "box h"};
        for (int32_t k = 0; k < 18; ++k) EXPECT_EQ(got[k], r.v[static_cast<size_t>(k)]) << r.type << " " << COLUMN[k];

        // A type change copies the row into the person.
        Chimp& c = manager->slots[1];
        // Slot 1 serves all 70 types, so it is cleared first. Types 1 and 2 both have 2500 hit
        // points, for example, and a value left over from the first would hide a copy that failed
        // for the second.
        c = Chimp{};
        manager->set_chimp_type(1, r.type);
        EXPECT_EQ(c.type, r.type);
        // Only the copy is excepted: the 128 printed for type 64 has already been compared with
        // the static record above.
        if (r.type != 64) {  // a child's set is his or hers
            EXPECT_EQ(c.sprite_set, r.v[0]) << r.type;
        }
        EXPECT_EQ(c.size_class, r.v[1]) << r.type;
        // Both the base delay and the current one start at the row's step, so a catapult has 6 in
        // each.
        EXPECT_EQ(c.base_step_delay, r.v[4]) << r.type;
        EXPECT_EQ(c.step_delay, r.v[4]) << r.type;
        // A changed person starts at full strength, with current and maximum hit points equal. The
        // ghost's 500000 means that neither field can be 16 bits wide.
        EXPECT_EQ(c.hps, r.v[6]) << r.type;
        EXPECT_EQ(c.max_hps, r.v[6]) << r.type;
        EXPECT_EQ(c.can_climb_ladders, r.v[9]) << r.type;
        EXPECT_EQ(c.moat_worker, r.v[10]) << r.type;
        EXPECT_EQ(c.large_unit, r.v[11]) << r.type;
        EXPECT_EQ(c.animal, r.v[12]) << r.type;
        EXPECT_EQ(c.fights, r.v[15]) << r.type;
        EXPECT_EQ(c.pick_box_w, r.v[16]) << r.type;
        EXPECT_EQ(c.pick_box_h, r.v[17]) << r.type;
    }
}

// The seven flag rows: 0 the persons fly swarms hurt; 1 and 2 the ladder
// kinds; 3 to 5 the gate kinds; 6 the last kind, closed to the wild animals.
TEST(PersonTypes, TheFlagRowsListTheirTypes) {
    // Each list holds the types for which that flag must be 1; a type that is not listed must
    // answer 0.
    std::vector<int32_t> rows[7];
    rows[0] = {1};
    // The ranges leave gaps on purpose: 2, 9 and 34 are not in row 0, and from 39 on only the five
    // types named singly are.
    for (int32_t t = 3; t <= 8; ++t) rows[0].push_back(t);
    for (int32_t t = 10; t <= 33; ++t) rows[0].push_back(t);
    for (int32_t t = 35; t <= 38; ++t) rows[0].push_back(t);
    for (int32_t t : {53, 56, 57, 65, 66}) rows[0].push_back(t);
    // Row 1 holds the same types as the ladders column of the table. Row 2 adds 23, whose ladders
    // cell is 0, so the two rows cannot be merged.
    rows[1] = {22, 24, 26};
    rows[2] = {22, 23, 24, 26};
    // Type 0 is in none of the rows, so the loop starts at 1. Row 6 leaves out 44 to 49 only;
    // other types with the animal mark, such as 51 and 52, stay in.
    for (int32_t row = 3; row <= 6; ++row)
        for (int32_t t = 1; t <= 69; ++t)
            if (row != 6 || t < 44 || t > 49) rows[row].push_back(t);
    // All 7 x 70 = 490 pairs are asked, so a flag set for one type too many fails just as a
    // missing one does.
    for (int32_t row = 0; row < 7; ++row)
        for (int32_t t = 0; t < 70; ++t) {
            // Ends as exactly 0 or 1, and the flag is compared for equality, so an answer of 2 for
            // "set" would fail.
            int32_t listed = 0;
            for (int32_t x : rows[row]) listed |= x == t ? 1 : 0;
            EXPECT_EQ(chimp_type_flag_of(t, row), listed) << "row " << row << " type " << t;
        }
}

// Checks gold, both goods and the horse for ten types, then that a few others cost no gold.
TEST(PersonTypes, TheRecruitingCosts) {
    // good0 and good1 are the answers expected for places 0 and 1 of chimp_recruit_good.
    struct Cost {
        int32_t type, gold, good0, good1;
        bool horse;
    };
    // Types 27 and 28 agree in gold and goods; only the horse tells them apart. Each entry names
    // its type, so their order does not matter.
    const Cost costs[] = {
        {22, 12, 17, 0, false},  {23, 20, 18, 23, false}, {24, 8, 19, 0, false}, {25, 20, 20, 24, false},
        {26, 20, 21, 23, false}, {27, 40, 22, 24, false}, {28, 40, 22, 24, true},
        {5, 30, 0, 0, false},    {30, 30, 0, 0, false},   {29, 4, 0, 0, false},
    };
    for (const Cost& k : costs) {
        EXPECT_EQ(chimp_recruit_gold(k.type), k.gold) << k.type;
        EXPECT_EQ(chimp_recruit_good(k.type, 0), k.good0) << k.type;
        EXPECT_EQ(chimp_recruit_good(k.type, 1), k.good1) << k.type;
        EXPECT_EQ(chimp_recruit_needs_horse(k.type), k.horse) << k.type;
    }
    // 21 and 31 lie just outside the recruited runs 22 to 28 and 29 to 30, where a range that is
    // off by one would show.
    for (int32_t t : {1, 3, 21, 31, 55}) EXPECT_EQ(chimp_recruit_gold(t), 0) << t;
}

}  // namespace
}  // namespace vk
