// The data kit's text table against the texts the game draws: every text
// the code names, by a literal (group, item) or through its tables, is in
// the kit's "vk.tex" inside its group, and reads as a text (no blank, no
// placeholder code); the texts of the main screens read as English words.
// The table is the kit's own image (the bytes the kit writes), read back
// through the game's loader.
#include "../../../tools/datakit/text_table_image.h"

#include "buildings/building_types.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/text/fonts.h"
#include "platform/text/text_groups.h"
#include "military/selection.h"
#include "ui/frontend/army_purchase.h"
#include "ui/hint_line.h"
#include "ui/sprite_buttons.h"
#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vk {
namespace {

namespace fs = std::filesystem;

struct Ref {
    int32_t group, item;
    std::string where;
};

// The kit's file read the plain way: per group, its strings in order.
class KitTextFile {
public:
    KitTextFile() : bytes_(datakit::make_text_table()) {
        if (bytes_.size() < TEXT_FILE_OFFSETS_BYTES) return;
        const size_t chars = (bytes_.size() - TEXT_FILE_OFFSETS_BYTES) / 2;
        std::vector<int32_t> offsets(TEXT_GROUPS);
        std::memcpy(offsets.data(), bytes_.data(), TEXT_FILE_OFFSETS_BYTES);
        groups_.resize(TEXT_GROUPS);
        for (int32_t g = 0; g < TEXT_GROUPS; ++g) {
            const size_t from = static_cast<size_t>(offsets[g]);
            const size_t to = g + 1 < TEXT_GROUPS ? static_cast<size_t>(offsets[g + 1]) : chars;
            std::string s;
            for (size_t i = from; i < to && i < chars; ++i) {
                const uint16_t c = static_cast<uint16_t>(bytes_[TEXT_FILE_OFFSETS_BYTES + 2 * i] |
                                                         bytes_[TEXT_FILE_OFFSETS_BYTES + 2 * i + 1] << 8);
                if (c == 0) {
                    groups_[g].push_back(s);
                    s.clear();
                } else {
                    s += c < 128 ? static_cast<char>(c) : '?';
                }
            }
        }
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // The item's text, or nullptr when the group holds no such item.
    const std::string* item(int32_t group, int32_t item) const {
        if (group < 0 || group >= static_cast<int32_t>(groups_.size()) || item < 0) return nullptr;
        const auto& g = groups_[static_cast<size_t>(group)];
        return item < static_cast<int32_t>(g.size()) ? &g[static_cast<size_t>(item)] : nullptr;
    }
    int32_t group_size(int32_t group) const { return static_cast<int32_t>(groups_[static_cast<size_t>(group)].size()); }

private:
    std::vector<uint8_t> bytes_;
    std::vector<std::vector<std::string>> groups_;
};

bool is_placeholder(const std::string& s) {
    static const std::regex code(R"(\s*G\d+\.\d+.*)");
    return std::regex_match(s, code);
}

bool is_blank(const std::string& s) {
    for (char c : s)
        if (c != ' ') return false;
    return true;
}

bool printable(const std::string& s) {
    for (char c : s)
        if (c < 32 || c > 126) return false;
    return true;
}

// A word of at least two letters.
bool has_word(const std::string& s) {
    int run = 0;
    for (char c : s) {
        run = std::isalpha(static_cast<unsigned char>(c)) ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

// Why the item fails as a shown text, or "" when it is fine.
std::string shown_text_fault(const KitTextFile& kit, const TextSystem& t, int32_t group, int32_t item) {
    const std::string* s = kit.item(group, item);
    if (s == nullptr) return "missing from its group (" + std::to_string(kit.group_size(group)) + " items)";
    if (is_blank(*s)) return "blank";
    if (is_placeholder(*s)) return "a placeholder: \"" + *s + "\"";
    if (!printable(*s)) return "not plain text: \"" + *s + "\"";
    if (*s != t.get_text(group, item)) return "the game reads \"" + std::string(t.get_text(group, item)) + "\"";
    return "";
}

void add_range(std::vector<Ref>& refs, int32_t group, int32_t first, int32_t last, const char* where) {
    for (int32_t i = first; i <= last; ++i) refs.push_back({group, i, where});
}

// The building types no building is ever of.
bool no_building_of_type(int32_t type) { return type == 29 || type == 54 || type == BUILDING_UNUSED_64 || type == 70; }

// The title of a building's control-panel page, as the page drawer picks it.
void add_page_title(std::vector<Ref>& refs, int32_t type, int32_t page) {
    const std::string where = "page " + std::to_string(page) + " of building type " + std::to_string(type);
    if (page == 1) return;  // the barracks: no title
    if (page == 2) {
        if (type >= BUILDING_KEEP_1 && type <= BUILDING_KEEP_5) refs.push_back({19, type - BUILDING_KEEP_1, where});
        return;
    }
    if (page == 3) refs.push_back({20, 0, where});
    else if (page == 4) refs.push_back({23, 0, where});
    else if (page == 23 || page == 24) refs.push_back({page == 23 ? 42 : 43, 0, where});
    else if (page == 35) refs.push_back({54, type == 37 ? 3 : type == 38 ? 4 : 0, where});
    else if (page == 41) refs.push_back({60, 0, where});
    else if (page == 43) refs.push_back({59, 0, where});
    else if (page == 46) refs.push_back({65, 0, where});
    else if (page == 52) refs.push_back({71, 0, where});
    else if (page >= 58 && page <= 62) refs.push_back({47, page - 57, where});
    else if (page >= 80 && page <= 94) refs.push_back({page + 122, 0, where});
    else if (page >= 5 && page <= 50 && page != 28 && page != 40 && page != 44 && page != 45)
        refs.push_back({page + 19, 0, where});
    else ADD_FAILURE() << where << ": no title rule for the page";
}

// Every text the game draws through its tables and computed items.
std::vector<Ref> referenced_texts() {
    std::vector<Ref> r;
    // Tooltips and the build menu: every row with a mode names its text.
    for (int32_t i = 1; i < TOOLTIP_ENTRIES; ++i) {
        const TooltipEntry& e = TOOLTIP_TABLE[i];
        // A unit-row hint draws the kind of its slot (below), not its own text.
        if (e.mode != TOOLTIP_MODE_NONE && e.mode != TOOLTIP_MODE_UNIT_ROW)
            r.push_back({e.group, e.index, "tooltip row " + std::to_string(i)});
    }
    // The unit page: each selection category's name, and the texts its
    // buttons' hints show in place of the attack-here and engine-menu ones
    // (pour oil, dig a tunnel, buy ammunition).
    for (int32_t c = 0; c < SELECTION_CATEGORIES; ++c)
        r.push_back({TEXT_GROUP_BUILDINGS, unit_category_text(c), "unit page category " + std::to_string(c)});
    for (const int32_t item : {198, 201, 308}) r.push_back({TEXT_GROUP_BUILDINGS, item, "unit page hint"});
    // The building pages' titles, by the page each building type opens.
    for (int32_t type = 1; type <= BUILDING_TYPE_LAST; ++type) {
        if (no_building_of_type(type)) continue;
        if (const int32_t page = building_page_of_type(type); page != 0) add_page_title(r, type, page);
    }
    for (int32_t u = 0; u < ARMY_UNITS; ++u) r.push_back({TEXT_GROUP_EDITOR, ARMY_UNIT_TEXT[u], "army unit slider"});

    add_range(r, TEXT_GROUP_MONTHS, 0, 11, "the date");
    add_range(r, TEXT_GROUP_GOOD_NAMES, 1, 24, "goods on the market and activity lines");
    add_range(r, 5, 16, 17, "the networked game's result box");
    add_range(r, TEXT_GROUP_LANGUAGE, 0, 0, "the language");
    add_range(r, 8, 257, 257, "the repair button");
    add_range(r, TEXT_GROUP_PANEL_MESSAGES, 1, 6, "what the lord cannot afford");
    add_range(r, TEXT_GROUP_PANEL_MESSAGES, 10, 11, "the start-of-game warnings");
    add_range(r, 14, 4, 7, "popularity report");
    add_range(r, 14, 9, 12, "popularity report");
    add_range(r, 18, 2, 7, "building status");
    add_range(r, 18, 10, 10, "building status");
    add_range(r, 19, 7, 16, "tax levels");
    add_range(r, 20, 5, 8, "inn page");
    add_range(r, 20, 3, 3, "inn page");
    add_range(r, 22, 2, 3, "barracks labels");
    add_range(r, 23, 1, 12, "granary page");
    add_range(r, 24, 1, 1, "house page");
    add_range(r, 26, 3, 3, "ox tether page");
    add_range(r, 33, 3, 12, "workshop pages");
    add_range(r, 40, 1, 1, "stone pile page");
    add_range(r, 42, 1, 1, "engineer's guild page");
    add_range(r, 43, 1, 1, "tunneller's guild page");
    add_range(r, 44, 0, 6, "market pages");
    add_range(r, 44, 9, 10, "market refusals");
    add_range(r, 44, 12, 19, "market refusals and labels");
    add_range(r, 46, 1, 1, "oil smelter page");
    add_range(r, 47, 6, 6, "siege site page");
    add_range(r, 52, 3, 8, "mill status");
    add_range(r, 53, 0, 4, "stables page");
    add_range(r, 59, 1, 1, "campground page");
    add_range(r, 65, 1, 5, "tower pages");
    add_range(r, 74, 1, 28, "menu panels");
    add_range(r, 74, 30, 38, "menu panels");
    add_range(r, 74, 43, 48, "menu panels");
    add_range(r, 75, 1, 2, "help window buttons");
    for (int32_t i : {3, 40, 41, 42, 59}) r.push_back({TEXT_GROUP_MESSAGES, i, "message line and end-vote panel"});
    for (int32_t i : {0, 1, 3, 4, 5, 6, 7, 17, 18, 19, 20, 21})
        r.push_back({TEXT_GROUP_REFUSALS, i, "placement refusal"});
    // Building remains under the pointer: every building type that leaves
    // one (79 and 86-89 are named as the towers 78 and 74-77).
    for (int32_t type = 1; type <= BUILDING_TYPE_LAST; ++type) {
        const bool none =
            type == 29 || type == 54 || type == 64 || type == 70 || type == 79 || (type >= 86 && type <= 89);
        if (!none) r.push_back({78, type, "map feature under the pointer"});
    }
    add_range(r, TEXT_GROUP_REPORTS, 1, 8, "report menu and titles");
    add_range(r, TEXT_GROUP_REPORTS, 10, 13, "fear and population reports");
    add_range(r, TEXT_GROUP_REPORTS, 16, 31, "report labels");
    add_range(r, 83, 2, 12, "popularity summary");
    add_range(r, 83, 14, 19, "fear summary");
    for (int32_t i : {21, 22, 23, 25, 26, 27, 29, 30, 32, 34, 35, 36, 39, 40}) r.push_back({83, i, "economy summary"});
    add_range(r, TEXT_GROUP_FIRST_NAMES, 1, 50, "men's names");
    add_range(r, TEXT_GROUP_FIRST_NAMES, 52, 71, "women's names");
    add_range(r, TEXT_GROUP_FIRST_NAMES, 73, 88, "animals' names");
    add_range(r, TEXT_GROUP_SURNAMES, 1, 70, "surnames");
    for (int32_t i : {1, 2, 4, 5, 7, 10, 12, 75, 76, 100, 101, 102, 103, 115})
        r.push_back({TEXT_GROUP_ACTIVITIES, i, "activity line"});
    add_range(r, TEXT_GROUP_ACTIVITIES, 29, 38, "peasant's activity");
    add_range(r, TEXT_GROUP_ACTIVITIES, 83, 87, "mother's activity");
    add_range(r, TEXT_GROUP_ACTIVITIES, 95, 98, "resting");
    add_range(r, TEXT_GROUP_ACTIVITIES, 107, 110, "woodcutter's activity");
    add_range(r, TEXT_GROUP_ACTIVITIES, 112, 113, "hunter's activity");
    add_range(r, TEXT_GROUP_ACTIVITIES, 153, 156, "ghost's activity");
    add_range(r, 87, 1, 10, "church chat");
    add_range(r, 87, 12, 21, "church chat");
    add_range(r, 87, 23, 32, "church chat");
    add_range(r, 87, 34, 34, "church chat");
    add_range(r, 88, 1, 37, "person types");
    add_range(r, 88, 39, 69, "person types");
    add_range(r, TEXT_GROUP_THOUGHTS, 1, 58, "thoughts");
    add_range(r, TEXT_GROUP_THOUGHTS, 60, 71, "ration thoughts");
    add_range(r, TEXT_GROUP_THOUGHTS, 73, 96, "tax thoughts");
    add_range(r, TEXT_GROUP_THOUGHTS, 98, 101, "war thoughts");
    for (int32_t i : {139, 145, 146, 149, 150, 179}) r.push_back({TEXT_GROUP_EDITOR, i, "popularity event"});
    add_range(r, 210, 1, 2, "dog cage page");
    add_range(r, TEXT_GROUP_MAP_TITLES, 1, 25, "built-in map titles");
    return r;
}

// ---------------------------------------------------------------------------
// The literal references of the source: get_text (group, item) and the
// helpers that take a (group, item) pair, with the group written as a
// number or as a named constant.

fs::path source_root() {
    std::vector<fs::path> candidates;
    const fs::path file(__FILE__);
    candidates.push_back(file);
    char exe[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) candidates.push_back(fs::path(exe).parent_path().parent_path() / file);  // the build folder
    std::error_code ec;
    candidates.push_back(fs::current_path(ec) / file);
    for (const fs::path& p : candidates) {
        const fs::path root = p.parent_path().parent_path().parent_path().parent_path();
        if (fs::exists(root / "src" / "platform" / "text" / "text_groups.h", ec)) return fs::canonical(root, ec);
    }
    return {};
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<Ref> literal_references(const fs::path& root) {
    std::map<std::string, int32_t> names;  // the text groups' names
    const std::regex name_value(R"((\w+)\s*=\s*(\d+))");
    const std::string groups = read_file(root / "src" / "platform" / "text" / "text_groups.h");
    for (std::sregex_iterator m(groups.begin(), groups.end(), name_value), end; m != end; ++m)
        names[(*m)[1]] = std::stoi((*m)[2]);

    struct Call {
        const char* name;  // files without it are not searched
        std::regex pattern;
    };
    static const Call calls[] = {
        {"get_text(", std::regex(R"(get_text\(\s*(\w+)\s*,\s*(\d+)\s*\))")},
        {"panel_text(", std::regex(R"(\bpanel_text\(\s*(\w+)\s*,\s*(\d+)\s*,)")},
        {"wrapped(", std::regex(R"(\bwrapped\(\s*(\w+)\s*,\s*(\d+)\s*,)")},
        {".item(", std::regex(R"(\.item\(\s*(\w+)\s*,\s*(\d+)\s*[,)])")},
        {"text_and_counter(", std::regex(R"(\btext_and_counter\(\s*(\w+)\s*,\s*(\d+)\s*,)")},
        {"draw_panel_frame(", std::regex(R"(\bdraw_panel_frame\([^;{]*,\s*(\w+)\s*,\s*(\d+)\s*\);)")},
        {"hint_line_set(", std::regex(R"(\bhint_line_set\(\s*[1-9]\d*\s*,\s*(\w+)\s*,\s*(\d+)\s*,)")},
    };
    std::vector<Ref> refs;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(root / "src", ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
        const std::string text = read_file(e.path());
        std::map<std::string, int32_t> local = names;  // with the file's own constants
        static const std::regex constant(R"(constexpr\s+int32_t\s+(\w+)\s*=\s*(\d+)\s*;)");
        for (std::sregex_iterator m(text.begin(), text.end(), constant), end; m != end; ++m)
            local[(*m)[1]] = std::stoi((*m)[2]);
        for (const Call& call : calls) {
            if (text.find(call.name) == std::string::npos) continue;
            for (std::sregex_iterator m(text.begin(), text.end(), call.pattern), end; m != end; ++m) {
                const std::string g = (*m)[1];
                int32_t group = -1;
                if (std::isdigit(static_cast<unsigned char>(g[0]))) group = std::stoi(g);
                else if (auto it = local.find(g); it != local.end()) group = it->second;
                else continue;  // a group held in a variable: the tables above name it
                const size_t line =
                    1 + static_cast<size_t>(std::count(text.begin(), text.begin() + m->position(), '\n'));
                refs.push_back({group, std::stoi((*m)[2]),
                                fs::relative(e.path(), root, ec).string() + ":" + std::to_string(line)});
            }
        }
    }
    return refs;
}

// ---------------------------------------------------------------------------

class GameTexts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(kit.bytes().empty()) << "the kit's texts outgrow the string area";
        ASSERT_EQ(text->load_text_table_bytes(kit.bytes().data(), kit.bytes().size()), 1);
    }
    KitTextFile kit;
    std::unique_ptr<TextSystem> text = std::make_unique<TextSystem>();
};

TEST_F(GameTexts, EveryTextOfTheCodesTablesIsInTheKitAndReadable) {
    const std::vector<Ref> refs = referenced_texts();
    ASSERT_GT(refs.size(), 900u);
    for (const Ref& r : refs) {
        const std::string fault = shown_text_fault(kit, *text, r.group, r.item);
        EXPECT_EQ(fault, "") << "text (" << r.group << ", " << r.item << ") of " << r.where;
    }
}

TEST_F(GameTexts, EveryLiteralTextReferenceOfTheSourceIsInTheKitAndReadable) {
    const fs::path root = source_root();
    ASSERT_FALSE(root.empty()) << "the source tree is not found from " << __FILE__;
    const std::vector<Ref> refs = literal_references(root);
    // The scan must see the calls it is meant to see: a sample of them.
    std::set<std::pair<int32_t, int32_t>> seen;
    for (const Ref& r : refs) seen.insert({r.group, r.item});
    for (const auto& known : {std::pair{10, 22},
                              {23, 11},
                              {44, 19},
                              {82, 13},
                              {74, 48},
                              {76, 40},
                              {5, 6},
                              {8, 302},
                              {20, 7},
                              {14, 4},
                              {82, 20},
                              {33, 3}})
        EXPECT_TRUE(seen.count(known)) << "the scan missed (" << known.first << ", " << known.second << ")";
    ASSERT_GT(refs.size(), 60u);
    for (const Ref& r : refs) {
        const std::string fault = shown_text_fault(kit, *text, r.group, r.item);
        EXPECT_EQ(fault, "") << "text (" << r.group << ", " << r.item << ") at " << r.where;
    }
}

// No item of any group is a placeholder code: an item the game never shows
// is a blank, the rest are plain text.
TEST_F(GameTexts, NoItemIsAPlaceholder) {
    int32_t written = 0;
    for (int32_t g = 0; g < TEXT_GROUPS; ++g) {
        EXPECT_GE(kit.group_size(g), 100) << "group " << g;
        for (int32_t i = 0; i < kit.group_size(g); ++i) {
            const std::string& s = *kit.item(g, i);
            EXPECT_FALSE(s.empty()) << "(" << g << ", " << i << ") is empty: every later item would move";
            EXPECT_FALSE(is_placeholder(s)) << "(" << g << ", " << i << "): " << s;
            EXPECT_TRUE(printable(s)) << "(" << g << ", " << i << ")";
            if (!is_blank(s)) ++written;
        }
    }
    EXPECT_GT(written, 1000);
    EXPECT_STREQ(text->get_text(TEXT_GROUP_LANGUAGE, 0), "english");
    EXPECT_EQ(text->glyph_map_index, 0);
}

// What a build button's hint line names, by the button's build code: the
// text of the button's tooltip row as the kit writes it. The buildings'
// names share text group 8 with the names of the scenario editor's
// allowed-buildings rows; each button still names its own building. And
// the main row's undo and the unit page's patrol say what they do.
TEST_F(GameTexts, EveryBuildButtonsHintNamesWhatItPlaces) {
    struct Named {
        int32_t code;
        const char* name;
    };
    const Named buttons[] = {
        {80, "Granary"},
        {25, "Stone wall"},
        {26, "Crenellated wall"},
        {27, "Stairs"},
        {46, "Wooden wall"},
        {81, "Armoury"},
        {87, "Stone barracks"},
        {86, "Wooden barracks"},
        {110, "Lookout tower"},
        {111, "Small turret"},
        {112, "Defence turret"},
        {113, "Square tower"},
        {114, "Round tower"},
        {105, "Drawbridge"},
        {148, "Brazier"},
        {98, "Killing pit"},
        {99, "Pitch ditch"},
        {312, "War dog cage"},
        {140, "Wooden gatehouse"},
        {141, "Wooden gatehouse, turned right"},
        {142, "Wooden gatehouse, turned round"},
        {143, "Wooden gatehouse, turned left"},
        {144, "Small stone gatehouse"},
        {145, "Small stone gatehouse, turned"},
        {146, "Large stone gatehouse"},
        {147, "Large stone gatehouse, turned"},
        {60, "Wooden keep"},
        {61, "Stone keep"},
        {62, "Great keep"},
        {63, "Fortress"},
        {64, "Citadel"},
        {65, "Stables"},
        {88, "Engineer's guild"},
        {89, "Tunneller's guild"},
        {180, "Oil smelter"},
        {210, "Mangonel (on a tower)"},
        {211, "Ballista (on a tower)"},
        {120, "Banner"},
        {121, "Flag"},
        {122, "Pennant"},
        {123, "Standard"},
        {175, "Maypole"},
        {160, "Small garden"},
        {166, "Garden"},
        {169, "Large garden"},
        {313, "Statue"},
        {318, "Shrine"},
        {324, "Dancing bear"},
        {325, "Small pond"},
        {327, "Large pond"},
        {77, "Marketplace"},
        {51, "Woodcutter's hut"},
        {52, "Stockpile"},
        {56, "Stone quarry"},
        {55, "Ox tether"},
        {90, "Iron mine"},
        {91, "Pitch rig"},
        {54, "House"},
        {93, "Healer's hut"},
        {95, "Chapel"},
        {96, "Church"},
        {97, "Cathedral"},
        {330, "Well"},
        {308, "Stretching rack"},
        {311, "Dunking stool"},
        {78, "Hunter's hut"},
        {70, "Wheat farm"},
        {72, "Apple orchard"},
        {71, "Hops farm"},
        {73, "Dairy farm"},
        {74, "Mill"},
        {75, "Bakery"},
        {76, "Brewery"},
        {92, "Inn"},
        {83, "Blacksmith's workshop"},
        {84, "Armourer's workshop"},
        {85, "Tanner's workshop"},
        {50, "Fletcher's workshop"},
        {82, "Poleturner's workshop"},
        {286, "Tunnellers"},
        {251, "Ruined cottage"},
        {252, "Old foundations"},
        {253, "Ruined chapel"},
        {254, "Broken column"},
        {255, "Tumbled stones"},
        {256, "Ruined gatehouse"},
        {257, "Mossy wall"},
    };
    for (const Named& b : buttons) {
        const int32_t row = tooltip_of_build_code(b.code);
        ASSERT_GT(row, 0) << "build code " << b.code;
        const TooltipEntry& e = TOOLTIP_TABLE[row];
        EXPECT_STREQ(text->get_text(e.group, e.index), b.name) << "build code " << b.code << ", tooltip row " << row;
    }
    const TooltipEntry& undo = TOOLTIP_TABLE[198];
    EXPECT_STREQ(text->get_text(undo.group, undo.index), "Undo the last placement");
    const TooltipEntry& patrol = TOOLTIP_TABLE[204];
    EXPECT_STREQ(text->get_text(patrol.group, patrol.index), "Patrol: click the places to walk between");
}

// The main screens' texts are words: the date, the build menu's tooltips,
// the keep and granary pages, the refusals and what the lord cannot pay.
TEST_F(GameTexts, MainScreenTextsAreWords) {
    std::vector<Ref> refs;
    add_range(refs, TEXT_GROUP_MONTHS, 0, 11, "the date");
    for (int32_t i = 1; i < TOOLTIP_ENTRIES; ++i) {
        const TooltipEntry& e = TOOLTIP_TABLE[i];
        if (e.mode == TOOLTIP_MODE_TEXT || e.mode == TOOLTIP_MODE_BUILD_COST)
            refs.push_back({e.group, e.index, "tooltip row " + std::to_string(i)});
    }
    add_range(refs, 19, 0, 4, "keep page");
    add_range(refs, 19, 7, 16, "keep page");
    add_range(refs, 23, 0, 12, "granary page");
    for (int32_t i : {0, 1, 3, 4, 5, 6, 7, 17, 18, 19, 20, 21}) refs.push_back({TEXT_GROUP_REFUSALS, i, "refusal"});
    add_range(refs, TEXT_GROUP_PANEL_MESSAGES, 1, 6, "cannot afford");
    for (const Ref& r : refs) {
        const std::string* s = kit.item(r.group, r.item);
        ASSERT_NE(s, nullptr) << r.where;
        EXPECT_TRUE(has_word(*s) && s->front() != ' ')
            << "(" << r.group << ", " << r.item << ") of " << r.where << ": \"" << *s << "\"";
    }
    // A few by their words.
    // The date's short forms (the event list's month column is 32 pixels
    // wide), the month buttons' names in full twelve on.
    EXPECT_STREQ(text->get_text(TEXT_GROUP_MONTHS, 0), "Jan");
    EXPECT_STREQ(text->get_text(TEXT_GROUP_MONTHS, 11), "Dec");
    EXPECT_STREQ(text->get_text(TEXT_GROUP_MONTHS, 12), "January");
    EXPECT_STREQ(text->get_text(TEXT_GROUP_MONTHS, 23), "December");
    EXPECT_STREQ(text->get_text(TEXT_GROUP_BUILDINGS, 5), "Granary");
    EXPECT_STREQ(text->get_text(23, 0), "Granary");
    EXPECT_STREQ(text->get_text(19, 0), "Wooden keep");
    EXPECT_STREQ(text->get_text(TEXT_GROUP_GOOD_NAMES, 2), "Wood");
}

}  // namespace
}  // namespace vk
