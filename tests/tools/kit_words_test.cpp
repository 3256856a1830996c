// The data kit's words for what a building is doing and for the lines the
// game speaks, read as the game reads them: the building pages' status
// lines say what is happening and, where the player can mend it, how; every
// warning and adviser line, and every troop's and engineer's answer, says
// what it means, never the name of its file.
#include "../../tools/datakit/text_table_image.h"
#include "../../tools/datakit/texts_troops.h"
#include "../../tools/datakit/texts_warnings.h"

#include "../platform/sprites/sprite_fixture.h"
#include "buildings/economy_fixture.h"
#include "support/child_process.h"

#include "platform/sprites/sprite_store.h"
#include "people/person_types.h"
#include "platform/sound/sound_tables.h"
#include "platform/text/fonts.h"
#include "ui/ingame/panel_pages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vk {
namespace {

// The words of a text as one hears or reads them: lower-case letters and
// digits, single spaces between words.
std::string plain(const std::string& text) {
    std::string out;
    for (char c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
        else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return " " + out + " ";
}

bool says(const std::string& text, const char* words) { return plain(text).find(plain(words)) != std::string::npos; }

// A file name read out: split at underscores, between letters and digits
// and before a capital ("General_Warning10.wav" -> "general warning 10").
std::string name_read_out(const std::string& file) {
    std::string out;
    const std::string stem = file.substr(0, file.rfind('.'));
    char last = ' ';
    for (char c : stem) {
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        const bool last_digit = std::isdigit(static_cast<unsigned char>(last)) != 0;
        if (c == '_') c = ' ';
        else if (!out.empty() && out.back() != ' ' &&
                 (digit != last_digit || (std::isupper(static_cast<unsigned char>(c)) && std::islower(last))))
            out += ' ';
        out += c;
        last = c;
    }
    return out;
}

class KitWords : public test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        const std::vector<uint8_t> bytes = datakit::make_text_table();
        ASSERT_EQ(text_->load_text_table_bytes(bytes.data(), bytes.size()), 1);
    }
    std::string kit_text(int32_t group, int32_t item) const { return text_->get_text(group, item); }

    // A mill of lord 1 with its three millers, each at the state.
    int32_t mill_with_millers(int16_t a, int16_t b, int16_t c) {
        const int32_t mill = building(BUILDING_MILL, 1, 150, 150);
        at(mill).workers_wanted = 3;
        at(mill).workers_present = 3;
        at(mill).workers_missing = 0;
        worker(mill, PERSON_MILLER, 0, a);
        worker(mill, PERSON_MILLER, 1, b);
        worker(mill, PERSON_MILLER, 2, c);
        return mill;
    }

private:
    std::unique_ptr<TextSystem> text_ = std::make_unique<TextSystem>();
};

// The mill's line by the first of its millers on the way to flour: each
// state of the miller gives a code (5 grinding 0, 8 delivering 1, 4
// carrying wheat 2, 3 fetching 3, the others up to 8 code 4, 1 resting 5),
// the lowest code of the three shows as item code + 3 of group 52, and a
// state above 8 counts for nothing. The kit's words for each say what the
// millers do; where they stand outside with flour that found no pile, what
// gives it room.
TEST_F(KitWords, TheMillsLineSaysWhatItsMillersDo) {
    struct Case {
        int16_t state;
        int32_t item;  // -1: no line
        const char* what;
        std::vector<const char*> words;
    };
    const Case cases[] = {
        {0, 7, "arriving", {"flour", "pile", "stockpile"}},
        {1, 8, "resting at the mill for want of wheat", {"no wheat"}},
        {2, 7, "walking home", {"flour", "pile", "stockpile"}},
        {3, 6, "walking to fetch wheat", {"fetching wheat"}},
        {4, 5, "carrying wheat to the mill", {"wheat", "carried", "mill"}},
        {5, 3, "grinding", {"grinding flour"}},
        {6, 7, "waiting for the millstone", {"flour", "pile", "stockpile"}},
        {7, 7, "outside with flour that found no pile", {"flour", "free pile", "add a stockpile"}},
        {8, 4, "carrying flour to the stockpile", {"flour", "stockpile"}},
        {9, -1, "a state that does not count", {}},
        {121, -1, "pausing", {}},
    };
    for (const Case& c : cases) {
        const int32_t mill = mill_with_millers(c.state, c.state, c.state);
        EXPECT_EQ(building_status_item(at(mill)), -1) << c.what;
        ASSERT_EQ(mill_status_item(at(mill)), c.item) << c.what;
        if (c.item >= 0) {
            const std::string line = kit_text(52, c.item);
            for (const char* w : c.words) EXPECT_TRUE(says(line, w)) << c.what << ": \"" << line << "\" lacks " << w;
        }
        g_chimp_manager.clear_all_chimps();
    }
    // The lowest code wins: resting (5), delivering (1) and fetching (3)
    // show the flour on its way; one miller out with flour beside two at
    // rest shows the wait for a pile.
    EXPECT_EQ(mill_status_item(at(mill_with_millers(1, 8, 3))), 4);
    g_chimp_manager.clear_all_chimps();
    EXPECT_EQ(mill_status_item(at(mill_with_millers(1, 7, 1))), 7);
}

// The status line's other texts: what keeps a building from work, and what
// the player can do about it.
TEST_F(KitWords, TheStatusLinesSayWhatToDo) {
    struct Case {
        int32_t type;
        int32_t present, missing;
        uint8_t off;
        int32_t item;
        std::vector<const char*> words;
    };
    const Case cases[] = {
        {BUILDING_WHEAT_FARM, 0, 1, 0, 3, {"no peasant is free", "houses"}},
        {BUILDING_MILL, 1, 1, 0, 5, {"one more worker", "no peasant is free"}},
        {BUILDING_MILL, 1, 2, 0, 6, {"two more workers", "no peasant is free"}},
        {BUILDING_BAKER, 1, 0, 1, 7, {"stopped", "on off button"}},
        {BUILDING_QUARRY, 3, 0, 0, 2, {"oxen", "ox tether", "stone"}},
    };
    for (const Case& c : cases) {
        const int32_t b = building(c.type, 1, 150, 150);
        at(b).workers_wanted = c.present + c.missing;
        at(b).workers_present = c.present;
        at(b).workers_missing = c.missing;
        at(b).workers_off = c.off;
        for (int32_t k = 0; k < c.present; ++k) worker(b, PERSON_MILLER, k, 1);
        ASSERT_EQ(building_status_item(at(b)), c.item) << "type " << c.type;
        const std::string line = kit_text(18, c.item);
        for (const char* w : c.words) EXPECT_TRUE(says(line, w)) << "\"" << line << "\" lacks " << w;
        g_chimp_manager.clear_all_chimps();
    }
    // A worker still a peasant on his way from the campfire.
    const int32_t farm = building(BUILDING_WHEAT_FARM, 1, 150, 150);
    at(farm).workers_wanted = at(farm).workers_present = 1;
    worker(farm, PERSON_PEASANT, 0, 0);
    ASSERT_EQ(building_status_item(at(farm)), 4);
    EXPECT_TRUE(says(kit_text(18, 4), "on his way") || says(kit_text(18, 4), "walking here"));
}

// The market's refusals of a purchase for want of room (messages 8, 9, 10
// of the trade line: items 16, 17, 18 of group 44) name the full store and
// what gives room.
TEST_F(KitWords, TheMarketsFullStoresSayWhatGivesRoom) {
    const struct {
        int32_t item;
        std::vector<const char*> words;
    } cases[] = {
        {16, {"granaries", "full", "another granary"}},
        {17, {"stockpile", "full", "another stockpile"}},
        {18, {"armoury", "full", "another armoury"}},
    };
    for (const auto& c : cases)
        for (const char* w : c.words)
            EXPECT_TRUE(says(kit_text(44, c.item), w))
                << "(44, " << c.item << ") \"" << kit_text(44, c.item) << "\" lacks " << w;
}

// The economic campaign's briefing: its hints page shows items 12 to 14 of
// group 189 under the bailiff's paragraph (11); the first hint tells how a
// stockpile's piles hold goods and what gives a waiting good room.
TEST_F(KitWords, TheEconomicHintsTellOfTheStockpilesPiles) {
    EXPECT_TRUE(says(kit_text(189, 11), "bailiff")) << kit_text(189, 11);
    const std::string first = kit_text(189, 12);
    for (const char* w : {"each pile of a stockpile holds one kind of goods", "another stockpile"})
        EXPECT_TRUE(says(first, w)) << "\"" << first << "\" lacks " << w;
    for (int32_t item = 13; item <= 14; ++item) EXPECT_GT(plain(kit_text(189, item)).size(), 20u) << item;
}

// The troops' and engineers' answers.
std::set<std::string> answer_lines() {
    std::set<std::string> answers;
    for (int32_t r = 0; r < UNIT_SPEECH_ROWS; ++r)
        for (int32_t c = 0; c < UNIT_SPEECH_COLUMNS; ++c) answers.insert(unit_speech_file(r, c));
    for (int32_t e = 0; e < ENGINEER_LINE_COUNT; ++e) answers.insert(engineer_line_file(e));
    answers.erase("Null.wav");
    return answers;
}

// The kit's words of a speech file: a warning's or adviser's, else an answer's.
const char* kit_words_of(const std::string& file) {
    const char* words = datakit::speech_words_of(file.c_str());
    return words != nullptr ? words : datakit::answer_words_of(file.c_str());
}

// Every line the game speaks has words in the kit (the warnings and the
// adviser's in one table, the troops' and engineers' answers in the
// other), and none of them says the name of its file.
TEST_F(KitWords, NoWarningSaysItsOwnName) {
    const std::set<std::string> answers = answer_lines();
    std::set<std::string> spoken;
    int32_t warnings = 0, answered = 0;
    for (const std::string& file : all_speech_files()) {
        spoken.insert(plain(file));
        const bool answer = answers.count(file) != 0;
        const char* words = answer ? datakit::answer_words_of(file.c_str()) : datakit::speech_words_of(file.c_str());
        ASSERT_NE(words, nullptr) << file << " has no words of its own";
        EXPECT_EQ(answer ? datakit::speech_words_of(file.c_str()) : datakit::answer_words_of(file.c_str()), nullptr)
            << file << " has words in both tables";
        const std::string said = plain(words);
        EXPECT_EQ(said.find(plain(name_read_out(file))), std::string::npos) << file << " says \"" << words << "\"";
        EXPECT_EQ(said.find(" warning "), std::string::npos) << file << " says \"" << words << "\"";
        EXPECT_EQ(said.find(" wav "), std::string::npos) << file << " says \"" << words << "\"";
        for (char c : said) EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(c))) << file << ": " << words;
        if (plain(file).find(" warning") != std::string::npos) ++warnings;
        if (answer) ++answered;
    }
    // placement 1-6, 10-12, 16, 18-21; space 1-8; units 1-3; other 1, 2,
    // 5-12; food 2-5; general 1, 4-6, 8-12, 15.
    EXPECT_EQ(warnings, 14 + 8 + 3 + 10 + 4 + 10);
    // The answers: selected 6, moving 3 + 1 + 1, moat 3 and disband 1 for
    // each of the 11 troops (the spearmen 2 moat lines more); the 2
    // shooters 7 attack lines each, the 9 others 8; the archers' 2 own
    // lines, 3 ladder pushes, 3 ladder placings, 2 tunnels; 40 engineer
    // lines.
    EXPECT_EQ(answered, 11 * (6 + 5 + 3 + 1) + 2 + 2 * 7 + 9 * 8 + 2 + 3 + 3 + 2 + 40);
    // The tables hold no word for a file the game never speaks.
    for (const datakit::SpeechWords& w : datakit::SPEECH_WORDS)
        EXPECT_EQ(spoken.count(plain(w.file)), 1u) << w.file << " is not spoken by the game";
    for (const datakit::SpeechWords& w : datakit::TROOP_SPEECH_WORDS)
        EXPECT_EQ(answers.count(w.file), 1u) << w.file << " is not a troop's answer";
    for (const datakit::SpeechWords& w : datakit::ENGINEER_SPEECH_WORDS)
        EXPECT_EQ(answers.count(w.file), 1u) << w.file << " is not an engineer's line";
}

// The troop columns of the answers: archer, crossbowman, spearman,
// maceman, pikeman, swordsman, knight, monk, tunneller, ladderman,
// engineer.
enum : uint32_t {
    ARCHER = 1u << 0,
    CROSSBOWMAN = 1u << 1,
    SPEARMAN = 1u << 2,
    PIKEMAN = 1u << 4,
    TUNNELLER = 1u << 8,
    LADDERMAN = 1u << 9,
    EVERY_TROOP = (1u << 11) - 1,
    SHOOTERS = ARCHER | CROSSBOWMAN,
    FIGHTERS = EVERY_TROOP & ~SHOOTERS,
};

// Words of which a line says at least one.
using AnyOf = std::vector<const char*>;

bool says_any(const std::string& text, const AnyOf& any) {
    for (const char* w : any)
        if (says(text, w)) return true;
    return any.empty();
}

// What each troop says in each situation, by the rows of the answers'
// table: the situation's first row and its variants, the troops that have
// it, the words each line says (one of each group) and words it must not
// say.
TEST_F(KitWords, EachTroopSaysWhatItsSituationMeans) {
    struct Case {
        int32_t row, variants;
        uint32_t troops;
        std::vector<AnyOf> words;
        AnyOf never;
        const char* what;
    };
    const Case cases[] = {
        {0, 6, EVERY_TROOP, {}, {"cannot", "attack", "moat"}, "selected"},
        {6, 3, EVERY_TROOP, {}, {"cannot", "attack"}, "a short march"},
        {9, 1, EVERY_TROOP, {{"cannot"}, {"get there", "reach"}}, {}, "a target they cannot reach"},
        {10, 1, EVERY_TROOP, {{"long", "far"}}, {"cannot"}, "a long march"},
        {11, 5, EVERY_TROOP, {{"moat"}}, {"cannot"}, "digging or filling a moat"},
        {16, 1, SHOOTERS, {{"loose", "shoot", "fire"}}, {"out of range"}, "an attack"},
        {17, 4, FIGHTERS, {{"strong", "tough", "worthy"}}, {"cannot"}, "an attack on a strong foe"},
        {21, 4, FIGHTERS, {{"attack", "charge"}}, {"cannot"}, "an attack, on a person or a building"},
        {25, 4, SHOOTERS, {{"loose", "shoot", "fire"}}, {"out of range", "cannot"}, "a foe in range"},
        {29, 1, SHOOTERS, {{"loose", "shoot", "fire"}, {"place"}}, {"out of range"}, "shooting at a place"},
        {30, 1, SHOOTERS, {{"out of range"}}, {}, "a foe out of range"},
        {31, 1, ARCHER, {{"fire arrows"}, {"pitch"}}, {}, "fire arrows at a pitch ditch"},
        {32, 1, ARCHER, {{"siege engines"}}, {}, "shooting at siege engines"},
        {33, 3, SPEARMAN | PIKEMAN, {{"ladder", "ladders"}}, {}, "pushing ladders off the walls"},
        {36, 3, LADDERMAN, {{"ladder", "ladders"}, {"wall", "walls"}}, {}, "setting ladders"},
        {39, 2, TUNNELLER, {{"tunnel"}, {"dig", "digging"}}, {}, "digging a tunnel"},
        {41, 1, EVERY_TROOP, {{"home"}}, {}, "leaving the army"},
    };
    for (const Case& c : cases) {
        for (int32_t column = 0; column < UNIT_SPEECH_COLUMNS; ++column) {
            if ((c.troops & (1u << column)) == 0) {
                EXPECT_STREQ(unit_speech_file(c.row, column), "Null.wav") << c.what << ", column " << column;
                continue;
            }
            std::set<std::string> files, lines;
            for (int32_t d = 0; d < c.variants; ++d) {
                const std::string file = unit_speech_file(c.row + d, column);
                const char* words = kit_words_of(file);
                ASSERT_NE(words, nullptr) << file;
                for (const AnyOf& any : c.words)
                    EXPECT_TRUE(says_any(words, any)) << c.what << ": " << file << " says \"" << words << "\"";
                for (const char* w : c.never)
                    EXPECT_FALSE(says(words, w)) << c.what << ": " << file << " says \"" << words << "\"";
                if (files.insert(file).second) lines.insert(words);
            }
            // The variants say it in words of their own.
            EXPECT_EQ(lines.size(), files.size()) << c.what << ", column " << column;
        }
    }
}

// What each engineer's and siege engine's line says: its records, from
// the first to the last variant, and the words each says (one of each
// group).
TEST_F(KitWords, EachEngineerLineSaysWhatItMeans) {
    struct Case {
        int32_t first, last;
        std::vector<AnyOf> words;
    };
    const Case cases[] = {
        // An engine selected: the mangonel, catapult, trebuchet, siege
        // tower, ram, portable shield, ballista.
        {0, 0, {{"mangonel"}}},
        {1, 1, {{"catapult"}}},
        {2, 2, {{"trebuchet"}}},
        {3, 3, {{"siege tower"}}},
        {4, 4, {{"ram"}}},
        {5, 5, {{"shield"}}},
        {6, 6, {{"ballista"}}},
        // An engine rolling: the catapult, the siege tower, the ram, the shield.
        {7, 7, {{"catapult"}, {"rolling", "pushing", "moving"}}},
        {8, 8, {{"siege tower"}, {"rolling", "pushing", "moving"}}},
        {9, 9, {{"ram"}, {"rolling", "pushing", "moving"}}},
        {10, 10, {{"shield"}, {"rolling", "pushing", "moving"}}},
        // The crew short by one, two, three; no crew.
        {11, 11, {{"one more engineer"}}},
        {12, 12, {{"two more engineers"}}},
        {13, 13, {{"three more engineers"}}},
        {14, 14, {{"no crew"}, {"engineers"}}},
        // An engine's fire order: the mangonel, catapult, trebuchet,
        // ballista; the ram's blow.
        {15, 15, {{"mangonel"}, {"fire", "fly"}}},
        {16, 16, {{"catapult"}, {"fire", "fly"}}},
        {17, 17, {{"trebuchet"}, {"fire", "fly"}}},
        {18, 18, {{"ballista"}, {"fire", "fly"}}},
        {19, 19, {{"ram"}}},
        // Crew an engine; an engine placed; the crew recalled.
        {20, 20, {{"crew"}, {"engine"}}},
        {21, 21, {{"build"}, {"engine"}}},
        {22, 22, {{"leave"}, {"engine"}}},
        // Pour oil.
        {23, 27, {{"oil"}}},
        // The oil smelter without oil, with oil.
        {28, 28, {{"smelter"}}},
        {29, 29, {{"oil"}, {"smelter"}}},
        // A cow launched.
        {30, 35, {{"cow"}}},
        // An engineer carrying oil answers a move.
        {36, 39, {{"oil"}}},
    };
    int32_t records = 0;
    for (const Case& c : cases) {
        std::set<std::string> lines;
        for (int32_t r = c.first; r <= c.last; ++r, ++records) {
            const std::string file = engineer_line_file(r);
            const char* words = kit_words_of(file);
            ASSERT_NE(words, nullptr) << "line " << r << " " << file;
            for (const AnyOf& any : c.words)
                EXPECT_TRUE(says_any(words, any)) << "line " << r << ": " << file << " says \"" << words << "\"";
            lines.insert(words);
        }
        EXPECT_EQ(lines.size(), static_cast<size_t>(c.last - c.first + 1)) << "lines " << c.first << "-" << c.last;
    }
    EXPECT_EQ(records, 40);
}

// What each warning's uses mean, as the game speaks it: a file spoken for
// several causes names each of them.
TEST_F(KitWords, EachWarningSaysWhatItsUsesMean) {
    struct Case {
        const char* file;
        std::vector<const char*> words;
    };
    const Case cases[] = {
        // A building wants more workers than there are free peasants.
        {"placement_warning1.wav", {"peasants", "houses"}},
        // Refused placements: a new store must join its kind (the hops and
        // wheat farm too high speak the same lines), a mine off its ground.
        {"placement_warning2.wav", {"stockpile", "next to", "hops farm", "lower ground"}},
        {"placement_warning3.wav", {"armoury", "next to", "wheat farm", "lower ground"}},
        {"placement_warning4.wav", {"iron mine", "on iron"}},
        {"placement_warning5.wav", {"pitch rig", "marsh"}},
        {"placement_warning6.wav", {"granary", "next to"}},
        {"placement_warning16.wav", {"cannot build", "hint"}},
        // Placements the lord cannot pay for: pitch, gold, wood and stone, iron.
        {"placement_warning18.wav", {"pitch"}},
        {"placement_warning19.wav", {"gold"}},
        {"placement_warning20.wav", {"wood and stone"}},
        {"placement_warning21.wav", {"iron"}},
        // A worker's goods found no store with room.
        {"placement_warning10.wav", {"granaries are full", "another granary"}},
        {"placement_warning11.wav", {"no room", "stockpile", "one kind of goods", "another stockpile"}},
        {"placement_warning12.wav", {"armoury is full", "another armoury"}},
        // The market, and a refund that finds no room.
        {"space_warning1.wav", {"need a granary"}},
        {"space_warning2.wav", {"need a stockpile"}},
        {"space_warning3.wav", {"need an armoury"}},
        {"space_warning4.wav", {"granaries are full"}},
        {"space_warning5.wav", {"stockpile", "no room", "another stockpile"}},
        {"space_warning6.wav", {"armoury is full"}},
        {"space_warning7.wav", {"none of that to sell"}},
        {"space_warning8.wav", {"enough gold", "buy"}},
        // The guilds.
        {"units_warning1.wav", {"engineer"}},
        {"units_warning2.wav", {"tunneller"}},
        {"units_warning3.wav", {"gold"}},
        // The start of a game; recruiting; the work switch; workers.
        {"other_warning1.wav", {"keep"}},
        {"other_warning2.wav", {"granary"}},
        {"other_warning5.wav", {"no peasant free"}},
        {"other_warning6.wav", {"armoury", "stables"}},
        {"other_warning7.wav", {"work starts"}},
        {"other_warning8.wav", {"nobody works", "no peasant is free"}},
        {"other_warning9.wav", {"worker", "on his way"}},
        {"other_warning10.wav", {"one more worker"}},
        {"other_warning11.wav", {"more workers"}},
        {"other_warning12.wav", {"work has stopped", "on and off button"}},
        // Food: a month left, less than a month, none at all, an empty granary.
        {"food_warning2.wav", {"one month of food"}},
        {"food_warning3.wav", {"not last the month"}},
        {"food_warning4.wav", {"no food"}},
        {"food_warning5.wav", {"granary is empty"}},
        // The enemy and the beasts.
        {"general_warning1.wav", {"lord has fallen"}},
        {"General_Warning4.wav", {"enemy", "keep"}},
        {"General_Warning5.wav", {"siege tower", "walls"}},
        {"General_Warning6.wav", {"battering ram", "gate"}},
        {"General_Warning8.wav", {"wolves"}},
        {"General_Warning9.wav", {"bear"}},
        {"General_Warning10.wav", {"under attack"}},
        {"General_Warning11.wav", {"moat"}},
        {"General_Warning12.wav", {"fighting"}},
        {"General_Warning15.wav", {"walls"}},
        // The adviser's refusals: the first stone line also says that an
        // engine has no stones left.
        {"resource_need25.wav", {"stone"}},
        {"resource_need8.wav", {"iron"}},
        {"resource_need12.wav", {"pitch"}},
        {"resource_need16.wav", {"gold"}},
        {"resource_need21.wav", {"wood"}},
        {"resource_need20.wav", {"wood and stone"}},
    };
    for (const Case& c : cases) {
        const char* words = datakit::speech_words_of(c.file);
        ASSERT_NE(words, nullptr) << c.file;
        for (const char* w : c.words) EXPECT_TRUE(says(words, w)) << c.file << ": \"" << words << "\" lacks " << w;
    }
}

// The kit's letters of the game's fonts, written once for the suite and
// measured by the game's own text system.
class KitWordsInThePanelFont : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::vector<uint8_t> bytes = [] {
            const char* kit = std::getenv("VK_DATAKIT");
            const char* tmp = std::getenv("VK_TEST_TMP");
            if (kit == nullptr || kit[0] == '\0') return std::vector<uint8_t>{};
            const std::string folder = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/kit-words-font";
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
            test::ChildProcess run;
            if (!run.start(kit, {folder, "folders", "sprite collections"})) return std::vector<uint8_t>{};
            run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
            if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) return std::vector<uint8_t>{};
            std::ifstream in(folder + "/gm/" + font_name() + ".gm1", std::ios::binary);
            return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }();
        const char* kit = std::getenv("VK_DATAKIT");
        if (kit == nullptr || kit[0] == '\0') GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        ASSERT_FALSE(bytes.empty()) << "the kit wrote no " << font_name();
        ASSERT_TRUE(fx_.store->load_gm1_bytes(FONT_COLLECTION_AA, bytes.data(), bytes.size(), font_name().c_str()));
        text_->sprites = fx_.store.get();
        text_->set_up_fonts();
        const std::vector<uint8_t> table = datakit::make_text_table();
        ASSERT_EQ(text_->load_text_table_bytes(table.data(), table.size()), 1);
    }
    static std::string font_name() {
        return std::string(GM1_LIST[FONT_COLLECTION_AA - 1], strnlen(GM1_LIST[FONT_COLLECTION_AA - 1], GM1_NAME_SIZE));
    }
    // The right end of the text (group, item) drawn from x in font 18.
    int32_t end_of(int32_t group, int32_t item, int32_t x) const {
        return x + text_->text_width(text_->get_text(group, item), 18);
    }

    test::SpriteFixture fx_{PIXEL_FORMAT_555};
    std::unique_ptr<TextSystem> text_ = std::make_unique<TextSystem>();
};

// The building pages' status line (from x 175) and the market's trade
// message (from x 220, on the line of the buy and sell buttons) end before
// the page's help button at x 512, with a gap of a few pixels.
TEST_F(KitWordsInThePanelFont, TheStatusLinesEndBeforeThePagesHelpButton) {
    constexpr int32_t HELP_BUTTON_X = 512, GAP = 4;
    for (int32_t item = 2; item <= 9; ++item)
        EXPECT_LE(end_of(18, item, 175), HELP_BUTTON_X - GAP) << "(18, " << item << ") " << text_->get_text(18, item);
    for (int32_t item = 3; item <= 8; ++item)
        EXPECT_LE(end_of(52, item, 175), HELP_BUTTON_X - GAP) << "(52, " << item << ") " << text_->get_text(52, item);
    for (int32_t item = 9; item <= 18; ++item)
        EXPECT_LE(end_of(44, item, 220), HELP_BUTTON_X - GAP) << "(44, " << item << ") " << text_->get_text(44, item);
    // The measure is the font's: a longer line of the same letters is wider.
    EXPECT_GT(text_->text_width("Two more workers needed: no peasant is free.", 18),
              text_->text_width("Two more workers needed.", 18));
    EXPECT_GT(text_->text_width("Two more workers needed.", 18), 100);
}

// The answer of troops sent where they cannot get to (refusal 24 of group
// 77) shows on one line of the unit-command page's hint band, drawn from x
// 150 of the layout, and ends before the radar's frame at 546 (a second line
// would stand over the map, where the page's band does not reach).
TEST_F(KitWordsInThePanelFont, TheTroopsAnswerFitsTheUnitPagesHintBand) {
    constexpr int32_t HINT_X = 150, BAND_END = 546, GAP = 4;
    EXPECT_LE(end_of(77, 24, HINT_X), BAND_END - GAP) << text_->get_text(77, 24);
    EXPECT_GT(end_of(77, 24, HINT_X), HINT_X + 200) << "words, not a stand-in";
}

}  // namespace
}  // namespace vk
