// What the data kit's missions tell a new player, read back from the files
// the kit writes: every time limit warns before it runs out and says when it
// has (in the mission's own events, with the adviser's words of the message
// library), every campaign mission has a help page of its own that names its
// goal and the rules that can trap a newcomer, with links that lead to pages
// of the help file; and, played by nobody, each campaign mission shows its
// words on time and is lost at the end of its last month.
#include "missions/message_library.h"
#include "missions/message_queue.h"
#include "missions/mission_start.h"
#include "missions/scenario.h"
#include "buildings/lords.h"
#include "net/game_facts.h"
#include "net/net_session.h"
#include "platform/app/headless_run.h"
#include "platform/savedata/save_file_reader.h"
#include "ui/ingame/control_panel.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

#include "support/child_process.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace vk {
namespace {

constexpr int32_t TICKS_PER_MONTH = 800;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string narrow(const char16_t* text) {
    std::string s;
    for (const char16_t* c = text; c != nullptr && *c != 0; ++c) s += *c < 128 ? static_cast<char>(*c) : '?';
    return s;
}

class KitMissions : public ::testing::Test {
protected:
    static inline std::string kit_;

    static void SetUpTestSuite() {
        const char* kit = std::getenv("VK_DATAKIT");
        const char* tmp = std::getenv("VK_TEST_TMP");
        if (kit == nullptr || kit[0] == '\0') return;
        kit_ = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/missions-kit";
        std::error_code ec;
        std::filesystem::remove_all(kit_, ec);
        test::ChildProcess run;
        const bool written = run.start(kit, {kit_, "folders", "sprite collections", "terrain art and fixture maps",
                                             "message library and custom maps", "help pages"});
        if (written) run.finish(test::ChildProcess::Clock::now() + std::chrono::minutes(5));
        if (!written || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) kit_.clear();
    }

    void SetUp() override {
        if (kit_.empty()) GTEST_SKIP() << "the data kit (VK_DATAKIT) is not at hand";
        std::ifstream file(kit_ + "/valdremark.mlb", std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_TRUE(g_message_library.load_from(bytes.data(), bytes.size(), "valdremark.mlb"));
        ASSERT_NE(::getcwd(cwd_, sizeof cwd_), nullptr);
        ASSERT_EQ(::chdir(kit_.c_str()), 0);
    }
    void TearDown() override {
        if (kit_.empty()) return;
        EXPECT_EQ(::chdir(cwd_), 0);
        g_message_library.clear();
        g_message_queue = MessageQueue{};
        scenario_clear();
        scenario_reset_availability();
        headless_new_world(1);
    }

    // The kit's maps (file names under maps/).
    static std::vector<std::string> maps() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(kit_ + "/maps"))
            if (e.path().extension() == ".map") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string words(int32_t message) { return narrow(g_message_library.message_text(message)); }
    // The text the speaker box shows ("" when it shows none).
    static std::string shown() {
        const MessageQueue& q = g_message_queue;
        if (q.playing == 0 || q.text == nullptr) return "";
        if (q.narrow_text != 0) return static_cast<const char*>(q.text);
        return narrow(static_cast<const char16_t*>(q.text));
    }
    static void close_boxes() {
        for (int32_t k = 0; k <= MESSAGE_QUEUE_PENDING && g_message_queue.playing != 0; ++k) message_queue_next();
    }
    static int32_t outcome() { return g_lord_records[g_net_session.local_slot].outcome; }

    char cwd_[4096] = {};
};

// The time limit of a scenario as its events hold it: every trigger that
// loses the mission on a date.
struct Limit {
    int32_t index, month, year, action, message;
};
std::vector<Limit> time_limits() {
    std::vector<Limit> out;
    const Scenario& s = g_scenario;
    for (int32_t i = 0; i < s.event_count; ++i) {
        const ScenarioEvent& e = s.events[i];
        if (e.kind != EVENT_TRIGGER || e.trigger.conditions[TRIGGER_COND_DATE].on == 0) continue;
        const int32_t a = e.trigger.action;
        if (a == TRIGGER_ACTION_DEFEAT || a == TRIGGER_ACTION_MESSAGE_THEN_DEFEAT)
            out.push_back({i, e.month, e.year, a, e.message});
    }
    return out;
}

// Every kit map with a time limit ends it with the adviser's word (the
// trigger that plays a message, then loses) rather than a bare defeat, and
// warns three months before with a message trigger of its own; both texts
// are the library's, spoken by the adviser, and differ. The campaign's four
// missions and the two custom maps with a deadline are among them.
TEST_F(KitMissions, EveryTimeLimitWarnsBeforeAndSaysWhenItRunsOut) {
    std::set<std::string> limited;
    for (const std::string& name : maps()) {
        SCOPED_TRACE(name);
        scenario_clear();
        ASSERT_GE(scenario_load_briefing_chunks(name.c_str()), 0);
        const std::vector<Limit> limits = time_limits();
        if (limits.empty()) continue;
        limited.insert(name);
        ASSERT_EQ(limits.size(), 1u) << "one time limit";
        const Limit& end = limits[0];
        EXPECT_EQ(end.action, TRIGGER_ACTION_MESSAGE_THEN_DEFEAT) << "a bare defeat says nothing";
        const std::string time_up = words(end.message);
        EXPECT_GT(time_up.size(), 40u) << "the words when the time has run out: '" << time_up << "'";
        EXPECT_NE(time_up.find("My lord"), std::string::npos) << time_up;
        EXPECT_EQ(g_message_library.speaker_kind(end.message), 4) << "the adviser speaks";
        // The warning: a message trigger dated three months before, with
        // nothing but its date to wait for.
        const int32_t warn_at = end.year * 12 + end.month - 3;
        int32_t warnings = 0;
        std::string warned;
        for (int32_t i = 0; i < g_scenario.event_count; ++i) {
            const ScenarioEvent& e = g_scenario.events[i];
            if (e.kind != EVENT_TRIGGER || e.trigger.action != TRIGGER_ACTION_MESSAGE) continue;
            if (e.year * 12 + e.month != warn_at) continue;
            int32_t enabled = 0;
            for (const TriggerCondition& c : e.trigger.conditions) enabled += c.on != 0 ? 1 : 0;
            EXPECT_EQ(enabled, 1);
            EXPECT_EQ(e.trigger.conditions[TRIGGER_COND_DATE].on, 1);
            const std::string warning = words(e.message);
            warned = warning;
            EXPECT_GT(warning.size(), 40u) << warning;
            EXPECT_NE(warning.find("three months"), std::string::npos) << warning;
            EXPECT_NE(warning, time_up);
            EXPECT_EQ(g_message_library.speaker_kind(e.message), 4);
            // It names the month the time runs out in, and its year when it
            // gives one.
            static const char* const MONTHS[12] = {"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};
            EXPECT_NE(warning.find(MONTHS[end.month]), std::string::npos) << warning;
            for (size_t k = warning.find("10"); k != std::string::npos; k = warning.find("10", k + 1))
                EXPECT_EQ(warning.substr(k, 4), std::to_string(end.year)) << warning;
            ++warnings;
        }
        EXPECT_EQ(warnings, 1) << "one warning three months before the limit";
        // A figure the words give besides the year is the goal's own: the
        // amount of the winning trigger's condition.
        int32_t goal = -1;
        for (int32_t i = 0; i < g_scenario.event_count; ++i) {
            const ScenarioEvent& e = g_scenario.events[i];
            if (e.kind != EVENT_TRIGGER || e.trigger.action != TRIGGER_ACTION_VICTORY) continue;
            for (int32_t k = 1; k < TRIGGER_CONDITIONS; ++k)
                if (e.trigger.conditions[k].on != 0) goal = e.trigger.conditions[k].amount;
        }
        for (const std::string& said : {time_up, warned}) {
            std::vector<int32_t> figures;
            for (size_t k = 0; k < said.size(); ++k)
                if (std::isdigit(static_cast<unsigned char>(said[k])) != 0 &&
                    (k == 0 || std::isdigit(static_cast<unsigned char>(said[k - 1])) == 0))
                    figures.push_back(std::atoi(said.c_str() + k));
            for (int32_t figure : figures) {
                EXPECT_TRUE(figure == end.year || figure == goal) << figure << " in: " << said;
            }
        }
        // A campaign mission's words are all the adviser's.
        for (int32_t i = 0; i < g_scenario.event_count && name.rfind("mission", 0) == 0; ++i) {
            const ScenarioEvent& e = g_scenario.events[i];
            const bool says = e.kind == EVENT_MESSAGE ||
                              (e.kind == EVENT_TRIGGER && (e.trigger.action == TRIGGER_ACTION_MESSAGE ||
                                                           e.trigger.action == TRIGGER_ACTION_MESSAGE_THEN_DEFEAT));
            if (says) {
                EXPECT_EQ(g_message_library.speaker_kind(e.message), 4) << "event " << i;
            }
        }
    }
    for (const char* name :
         {"mission1.map", "mission2.map", "mission33.map", "mission34.map", "Tradewater.map", "Ravenhold.map"})
        EXPECT_EQ(limited.count(name), 1u) << name << " has no time limit";
}

// The help file's sections (page names in lower case) with their bodies.
std::map<std::string, std::string> help_sections(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string text;
    for (size_t k = 2; k + 1 < bytes.size(); k += 2) {
        const uint16_t c = static_cast<uint16_t>(bytes[k] | bytes[k + 1] << 8);
        text += c < 128 ? static_cast<char>(c) : '?';
    }
    std::map<std::string, std::string> out;
    const std::string open = "<section ", close = "<\\section>";
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const size_t name_end = text.find('>', at);
        const size_t body_end = text.find(close, name_end);
        if (name_end == std::string::npos || body_end == std::string::npos) break;
        out[lower(text.substr(at + open.size(), name_end - at - open.size()))] =
            text.substr(name_end + 1, body_end - name_end - 1);
    }
    return out;
}

// The pages a body links to (lower case).
std::vector<std::string> links_of(const std::string& body) {
    std::vector<std::string> out;
    const std::string open = "<link ";
    for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
        const size_t end = body.find('>', at);
        if (end == std::string::npos) break;
        out.push_back(lower(body.substr(at + open.size(), end - at - open.size())));
    }
    return out;
}

// Every campaign mission of the kit (a missionN.map of the military
// missions 1-21 or the economic 33-39) has its own help page: it names the
// mission and its time, tells the rules that trap a newcomer (people come
// only while there is work; one kind of goods a pile; where a new stockpile
// fits) and links to the pages of the buildings it needs, and every link of
// the help file leads to a page the file holds. No page is the old stand-in
// sentence.
TEST_F(KitMissions, EveryMissionHasAHelpPageOfItsOwn) {
    const std::map<std::string, std::string> pages = help_sections(kit_ + "/help/valdremark_help.hlp");
    ASSERT_GT(pages.size(), 50u);
    for (const auto& [name, body] : pages) {
        EXPECT_EQ(body.find("stands here in the stand-in data"), std::string::npos) << name;
        for (const std::string& target : links_of(body))
            EXPECT_EQ(pages.count(target), 1u) << name << " links to " << target << ", which is no page";
    }
    int32_t missions = 0;
    for (const std::string& map : maps()) {
        int32_t n = 0;
        if (std::sscanf(map.c_str(), "mission%d.map", &n) != 1) continue;
        if (!((n >= 1 && n <= 21) || (n >= 33 && n <= 39))) continue;
        SCOPED_TRACE(map);
        ++missions;
        const auto page = pages.find("mission" + std::to_string(n) + ".hlp");
        ASSERT_NE(page, pages.end());
        const std::string& body = page->second;
        // Its own: the mission's name as the header of the saved map gives it.
        auto reader = std::make_unique<SaveFileReader>();
        std::ifstream in(kit_ + "/maps/" + map, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_EQ(reader->read_save_header_from(bytes.data(), bytes.size(), true), SAVE_OK);
        EXPECT_NE(body.find(reader->game.scenario_name), std::string::npos) << reader->game.scenario_name;
        // Its goal's amount (at the normal level) and its time, as the
        // mission's own events hold them: the winning trigger's one
        // condition, and the months from the start to the time limit.
        scenario_clear();
        ASSERT_GE(scenario_load_briefing_chunks(map.c_str()), 0);
        int32_t amount = -1;
        for (int32_t i = 0; i < g_scenario.event_count; ++i) {
            const ScenarioEvent& e = g_scenario.events[i];
            if (e.kind != EVENT_TRIGGER || e.trigger.action != TRIGGER_ACTION_VICTORY) continue;
            for (int32_t k = 1; k < TRIGGER_CONDITIONS; ++k)
                if (e.trigger.conditions[k].on != 0) amount = e.trigger.conditions[k].amount;
        }
        const std::vector<Limit> limits = time_limits();
        ASSERT_EQ(limits.size(), 1u);
        const int32_t months =
            limits[0].year * 12 + limits[0].month - (g_scenario.start_year * 12 + g_scenario.start_month);
        EXPECT_NE(body.find("Goal<colour 1><newparagraph>" + std::to_string(amount) + " "), std::string::npos)
            << "the goal of " << amount;
        EXPECT_NE(body.find("within " + std::to_string(months) + " months"), std::string::npos) << months << " months";
        EXPECT_NE(body.find("only while there is work"), std::string::npos);
        EXPECT_NE(body.find("24 peasants sit idle"), std::string::npos);
        EXPECT_NE(body.find("one kind of goods"), std::string::npos);
        EXPECT_NE(body.find("touching a side"), std::string::npos);
        const std::vector<std::string> links = links_of(body);
        EXPECT_GE(links.size(), 5u);
        for (const char* needed : {"st40_keep1.hlp", "st10_goods_yard.hlp", "st19_granary.hlp"})
            EXPECT_NE(std::find(links.begin(), links.end(), needed), links.end()) << needed;
    }
    EXPECT_EQ(missions, 4) << "military missions 1 and 2, economic 33 and 34";
    // The campfire's page, where the idle wait, tells the rule and where
    // their number is shown.
    const std::string& camp = pages.at("st55_campground.hlp");
    EXPECT_NE(camp.find("only while there is work"), std::string::npos);
    EXPECT_NE(camp.find("barracks"), std::string::npos);
}

// The page of a building or person as the help viewer shows it: its
// heading and its words (between the picture and the closing line).
struct TopicPage {
    std::string title, words;
};
TopicPage topic_page(const std::string& body) {
    TopicPage t;
    const std::string head = "<font 15><colour 1>", head_end = "<font 17>", pic = "<pic 0 right>",
                      close = "<newparagraph><font 18>";
    const size_t h = body.find(head);
    if (h == std::string::npos) return t;
    const size_t he = body.find(head_end, h);
    const size_t p = body.find(pic, h);
    if (he == std::string::npos || p == std::string::npos) return t;
    t.title = body.substr(h + head.size(), he - h - head.size());
    const size_t c = body.find(close, p);
    t.words = body.substr(p + pic.size(), c == std::string::npos ? std::string::npos : c - p - pic.size());
    return t;
}

// A full sentence: a capital, at least five words, a full stop.
bool holds_a_sentence(const std::string& words) {
    size_t start = 0;
    while (start < words.size()) {
        const size_t end = words.find('.', start);
        if (end == std::string::npos) return false;
        std::string s = words.substr(start, end - start);
        while (!s.empty() && s[0] == ' ') s.erase(0, 1);
        int32_t count = 0;
        bool in_word = false;
        for (char c : s) {
            const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
            if (letter && !in_word) ++count;
            in_word = letter;
        }
        if (!s.empty() && std::isupper(static_cast<unsigned char>(s[0])) != 0 && count >= 5) return true;
        start = end + 1;
    }
    return false;
}

// Every page the game opens from a building's or a person's panel page
// (the stems the panel looks up) is in the help file, under the name the
// game's texts give the building or person, with words of its own that
// tell a new player something: no stand-in words, no file-stem spellings
// as a title.
TEST_F(KitMissions, EveryBuildingAndPersonPageSaysWhatItIs) {
    const std::map<std::string, std::string> pages = help_sections(kit_ + "/help/valdremark_help.hlp");
    for (const auto& [name, body] : pages) EXPECT_EQ(lower(body).find("stands in"), std::string::npos) << name;
    std::set<std::string> stems;
    for (int32_t type = 1; type < 110; ++type) {
        const char* stem = building_help_stem(type);
        if (stem != nullptr && stem[0] != 0) stems.insert(stem);
    }
    const size_t buildings = stems.size();
    for (int32_t type = 1; type < 70; ++type) {
        char portrait[64];
        person_portrait_name(type, portrait, sizeof portrait);
        const std::string name(portrait);
        if (name != "chimp00_null.tgx") stems.insert(name.substr(0, name.size() - 4));
    }
    EXPECT_GE(buildings, 90u);
    EXPECT_GE(stems.size() - buildings, 60u);
    std::map<std::string, std::string> titles;
    for (const std::string& stem : stems) {
        SCOPED_TRACE(stem);
        const auto page = pages.find(lower(stem) + ".hlp");
        ASSERT_NE(page, pages.end());
        const TopicPage t = topic_page(page->second);
        EXPECT_TRUE(holds_a_sentence(t.words)) << t.words;
        EXPECT_GE(t.words.size(), 40u) << t.words;
        ASSERT_FALSE(t.title.empty());
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(t.title[0])) != 0) << t.title;
        for (const char* spelling : {"Preist",
                                     "Xbowman",
                                     "_",
                                     "0",
                                     "1",
                                     "2",
                                     "3",
                                     "4",
                                     "5",
                                     "6",
                                     "7",
                                     "8",
                                     "9",
                                     "Cattlefarm",
                                     "Tradepost",
                                     "Goods yard",
                                     "Paradeground",
                                     "Oxen base",
                                     "Quarrypile",
                                     "Tunneler"})
            EXPECT_EQ(t.title.find(spelling), std::string::npos) << t.title;
        titles[stem] = t.title;
    }
    // The names the build menu, the panel pages and the person pages show.
    const std::pair<const char*, const char*> named[] = {
        {"chimp33_preist", "Priest"},          {"chimp23_xbowman", "Crossbowman"},  {"chimp05_tunneler", "Tunneller"},
        {"chimp08_quarry_grunt", "Quarryman"}, {"st33_cattlefarm", "Dairy farm"},   {"st26_tradepost", "Marketplace"},
        {"st10_goods_yard", "Stockpile"},      {"st04_oxen_base", "Ox tether"},     {"st06_pitch_digger", "Pitch rig"},
        {"st40_keep1", "Wooden keep"},         {"st32_applefarm", "Apple orchard"}, {"st55_campground", "Campground"},
    };
    for (const auto& [stem, title] : named) EXPECT_EQ(titles[stem], title) << stem;
}

// The kit's campaign missions, started as their briefing's Start starts
// them and played by nobody: three months before the end of the time the
// speaker box shows the adviser's warning; at the first pass of the last
// month (18 months after the March 1066 start for mission 1, 24 for the
// others) it shows his word that the time has run out, while the mission is
// still playing; the defeat follows at the end of that month (the first
// pass of the next), not before.
TEST_F(KitMissions, AMissionAtItsLimitShowsTheWordsBeforeTheDefeat) {
    struct Case {
        int32_t mission, mode, months;
    };
    const Case cases[] = {{1, GAME_MODE_MILITARY, 18},
                          {2, GAME_MODE_MILITARY, 24},
                          {33, GAME_MODE_ECONOMIC, 24},
                          {34, GAME_MODE_ECONOMIC, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        headless_new_world(1);
        g_game_facts.game_mode = c.mode;
        g_game_facts.mission = c.mission;
        g_net_session.local_slot = 1;
        level_choice = 1;
        ASSERT_EQ(mission_start(c.mission), SAVE_OK);
        publish_game_facts();
        const std::vector<Limit> limits = time_limits();
        ASSERT_EQ(limits.size(), 1u);
        const std::string time_up = words(limits[0].message);
        ASSERT_FALSE(time_up.empty());
        // The first pass of month m of the mission (the week's tick 1).
        auto pass_of = [](int32_t m) { return m * TICKS_PER_MONTH + 1; };
        headless_run_ticks(pass_of(c.months - 3) - 1);
        EXPECT_EQ(shown().find("three months"), std::string::npos) << "not yet: " << shown();
        // The boxes shown before have closed after their time (the popup's
        // own close, which needs a display).
        close_boxes();
        headless_run_ticks(1);
        EXPECT_NE(shown().find("three months are left"), std::string::npos) << "the warning: " << shown();
        close_boxes();
        headless_run_ticks(pass_of(c.months) - 1 - pass_of(c.months - 3));
        EXPECT_NE(shown(), time_up);
        headless_run_ticks(1);
        EXPECT_EQ(shown(), time_up) << "the words when the time has run out";
        EXPECT_EQ(outcome(), 0) << "still playing while the words show";
        headless_run_ticks(TICKS_PER_MONTH - 1);
        EXPECT_EQ(outcome(), 0) << "not lost before the month's end";
        headless_run_ticks(1);
        EXPECT_EQ(outcome(), 2) << "lost at the month's end";
    }
}

// "The Burned Village" holds, among its events, the steward's word that
// people come only while there is work and that none come while twenty-four
// sit idle: a message dated a month into the mission (April 1066), while the
// village goes up.
TEST_F(KitMissions, TheBurnedVillageSaysPeopleComeOnlyForWork) {
    scenario_clear();
    ASSERT_GE(scenario_load_briefing_chunks("mission1.map"), 0);
    int32_t found = 0;
    for (int32_t i = 0; i < g_scenario.event_count; ++i) {
        const ScenarioEvent& e = g_scenario.events[i];
        if (e.kind != EVENT_MESSAGE) continue;
        const std::string said = words(e.message);
        if (said.find("only while there is work") == std::string::npos) continue;
        ++found;
        EXPECT_NE(said.find("twenty-four"), std::string::npos) << said;
        EXPECT_EQ(g_message_library.speaker_kind(e.message), 4) << "the adviser speaks";
        EXPECT_EQ(e.year * 12 + e.month, 1066 * 12 + 3) << "April 1066, a month after the March start";
    }
    EXPECT_EQ(found, 1);
    // The goal its words and its help page reckon with: thirty people, 24
    // idle and 6 at work.
    int32_t goals = 0;
    for (int32_t i = 0; i < g_scenario.event_count; ++i) {
        const ScenarioEvent& e = g_scenario.events[i];
        if (e.kind != EVENT_TRIGGER || e.trigger.action != TRIGGER_ACTION_VICTORY) continue;
        ++goals;
        EXPECT_EQ(e.trigger.conditions[TRIGGER_COND_POPULATION].on, 1);
        EXPECT_EQ(e.trigger.conditions[TRIGGER_COND_POPULATION].amount, 30);
    }
    EXPECT_EQ(goals, 1);
}

}  // namespace
}  // namespace vk
