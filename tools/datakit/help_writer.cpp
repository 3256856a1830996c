/*
 * Builds the help text in memory and writes it as one file, then draws the two pictures its pages
 * load. write_help_file runs the whole job: it appends the main page, building pages, person
 * pages, mission pages and credits to one HelpFile, and nothing reaches the disk before its write
 * call. Pages find each other by section name, a stem plus ".hlp", so a link works only if its
 * target is built from the same stem. Building and person words come from the tables here first,
 * then from HELP_PAGE_WORDS, then from a general sentence; mission pages join the campaign's data
 * with MISSION_WORDS.
 */
#include "help_writer.h"

#include "credits_writer.h"
#include "scenario_writer.h"
#include "datakit.h"
#include "sprite_art.h"
#include "texts_help.h"
#include "tgx_writer.h"

#include "buildings/building_types.h"
#include "ui/ingame/control_panel.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vk::datakit {

namespace {

// A stand-in picture: a framed box with its name written across it.
bool write_picture(const std::string& folder, const char* name, int w, int h, uint16_t colour, const char* label) {
    Canvas c(w, h, colour);
    c.frame(0, 0, w, h, rgb555(40, 30, 20));
    // The inner frame sits 3 pixels in from each edge, which is why its width and height shrink by
    // 6.
    c.frame(3, 3, w - 6, h - 6, rgb555(250, 240, 200));
    // The width is measured at the same scale 2 the text is drawn at; change both together or the
    // label leaves the centre.
    c.text((w - Canvas::text_width(label, 2)) / 2, h / 2 - 7, label, rgb555(255, 255, 255), 2);
    const std::vector<uint8_t> bytes = encode_tgx16(c);
    return write_file(folder, std::string("gfx/") + name, bytes.data(), bytes.size());
}

// A page's entry in the table of the buildings' and persons' pages, or
// nullptr.
const HelpWords* help_words_of(const char* stem) {
    // The first entry with the stem wins. The result points into the table itself, so callers may
    // keep it but do not own it.
    for (const HelpWords& w : HELP_PAGE_WORDS)
        if (std::strcmp(w.stem, stem) == 0) return &w;
    return nullptr;
}

// A page's title as the game's texts name the building or person; a stem
// the table does not know reads as its words after the number.
std::string title_of(const char* stem) {
    if (const HelpWords* w = help_words_of(stem)) return w->title;
    // Only the first underscore splits off the number: "st19_granary" becomes "granary" and then
    // "Granary", while any later underscores turn into spaces. A stem with no underscore is used
    // whole.
    const char* p = std::strchr(stem, '_');
    std::string t = p != nullptr ? p + 1 : stem;
    for (char& ch : t)
        if (ch == '_') ch = ' ';
    // Only a plain a to z letter is raised; an empty title, from a stem that ends at its
    // underscore, is left alone.
    if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
    return t;
}

// A building's help page ("st19_granary.hlp") and a link to it.
std::string building_page(int32_t type) { return std::string(building_help_stem(type)) + ".hlp"; }
// The closing tag of this markup takes a backslash, doubled here for C++. The type must have a
// help stem, because building_page makes a string from it without a null check.
std::string link_to(int32_t type, const std::string& label) {
    return "<link " + building_page(type) + ">" + label + "<\\link>";
}

// The words of the buildings' pages that the missions' pages send a new
// player to: what each does for him and the rule that can trap him there.
struct BuildingWords {
    // Must be a type with a help stem: words_of hands the stem of each entry to strcmp.
    int32_t type;
    const char* words;
};
// The amounts in these texts are plain prose, not taken from the game's constants. If a rule
// changes, such as 8 people to a house or 24 idle peasants, change it here by hand, and also in
// WORK_RULE and MISSION_WORDS, which repeat some of them.
const BuildingWords BUILDING_WORDS[] = {
    {BUILDING_KEEP_1,
     "The lord's house and the heart of your castle: the first thing you build (the Castle page of the build "
     "menu). It brings with it a stockpile of four piles and the campfire where new peasants arrive. The wooden keep "
     "has "
     "room for 8 people. Its page (click the keep) sets the taxes: each level above No taxes brings gold at "
     "every month's end and costs popularity; the levels below it pay your people instead."},
    {BUILDING_CAMPGROUND,
     "New peasants arrive at the campfire beside your keep and sit by it until a building needs a worker. People "
     "come only while there is work for them: while 24 peasants sit idle here, no one else comes, however many "
     "houses stand empty. Every worker a new building takes leaves room for another newcomer. The barracks page "
     "counts the free peasants."},
    {BUILDING_GOODS_YARD,
     "Wood, stone, iron, pitch, wheat, hops, ale and flour are kept on the stockpile. Each pile holds one kind of "
     "goods: when a good finds no free pile, its carrier waits with it. Your keep brings four piles; the build "
     "menu's Stockpile (Industry page) adds one, and it fits only touching a side of a pile you have: move it "
     "along your stockpile until its picture shows without red tiles."},
    {BUILDING_GRANARY,
     "Your people's food: bread, cheese, meat and apples are kept here, and the people eat from it. Place it near "
     "your keep (Castle page); a second granary fits only touching one you have. Its page sets the rations, and "
     "its food report button keeps a kind of food back from the people. Hungry people leave."},
    {BUILDING_HOUSE,
     "Homes for your peasants (Town page): each house has room for 8 people, the wooden keep for 8 more. A "
     "peasant comes only while your houses have room, and only while there is work for him: see the campfire."},
    {BUILDING_WOODCUTTERS_HUT,
     "A woodcutter fells trees and carries the wood to your stockpile (Industry page). Place it near a wood. It "
     "gives one peasant work."},
    {BUILDING_HUNTERS_HUT,
     "A hunter shoots the deer and brings the meat to your granary (Farms page). It gives one peasant work."},
    {BUILDING_APPLE_FARM,
     "An orchard: its farmer picks the apples and brings them to your granary (Farms page). It needs open "
     "ground; it gives one peasant work."},
    {BUILDING_WHEAT_FARM,
     "Wheat fields (Farms page): the farmer sows, tends and reaps them, and carries the wheat to your stockpile. "
     "The first harvest comes some eight months after the farm is placed. It gives one peasant work."},
    {BUILDING_MILL,
     "The mill (Food page) grinds wheat from your stockpile into flour, which goes back to the stockpile: the "
     "flour needs a pile of its own there. It gives three peasants work."},
    {BUILDING_BAKER,
     "A bakery (Food page) bakes the flour from your stockpile into bread for your granary: 8 loaves from one "
     "unit of flour. It gives one peasant work."},
    {BUILDING_TRADEPOST,
     "The market (Industry page): on its page choose a good and buy or sell it for gold. What you sell is taken "
     "from your stores; what you buy goes to them."},
    {BUILDING_BARRACKS_WOOD,
     "Troops are recruited here from the free peasants at the campfire, each with his weapons from the armoury "
     "and gold. The page shows the number of free peasants (Free peasants:)."},
};

// Matches by stem and not by type, so building types that share a help page also share its words.
// The table above is searched first and so overrides HELP_PAGE_WORDS; nullptr tells
// HelpFile::topic to use its general sentence.
const char* words_of(const char* stem) {
    for (const BuildingWords& w : BUILDING_WORDS)
        if (std::strcmp(building_help_stem(w.type), stem) == 0) return w.words;
    const HelpWords* w = help_words_of(stem);
    return w != nullptr ? w->words : nullptr;
}

// The month names of a date in words.
const char* const MONTH_NAMES[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// A campaign mission's own page, opened by its briefing's Help: its goal
// and time (from the mission's data), the buildings it needs and what can
// trap a new player there, with links to the buildings' pages.
struct MissionWords {
    // Matched against the mission number in CAMPAIGN_MISSIONS; title, months and amount come from
    // there, not from this table.
    int32_t mission;
    const char* goal;  // the goal in words, its amount at the normal level as "%d"
    // Only adds a sentence about the other levels to the page; the amount shown stays the one in
    // the mission's data.
    bool scaled;       // the goal grows with the level chosen
    const char* build;
    const char* traps;
    // With the closing 0 there is room for nine links, which missions 1 and 33 use up; a tenth
    // needs a larger array. Each type listed also needs a case in link_label.
    int32_t links[10];  // building types, 0 ends
};

// The rule every village keeps, said on each mission's page.
const std::string WORK_RULE =
    "People come only while there is work for them: while 24 peasants sit idle at the campfire, no one else "
    "comes, however many houses stand empty. Each worker a building takes lets another come.";
// Both rules are put into every mission page by mission_page, WORK_RULE before the mission's own
// traps and this one after them, so the traps text need not repeat them.
const std::string PILE_RULE =
    "Each pile of your stockpile holds one kind of goods: your keep brings four, and a new one fits only "
    "touching a side of one you have.";

// Sums in the texts are worked by hand from the rules above. For mission 1, the keep's 8 and three
// houses of 8 make room for 32, enough for 30 people; but 24 idle plus three workers is 27, so six
// must have work.
const MissionWords MISSION_WORDS[] = {
    {1,
     "%d people living in your village",
     false,
     "Your keep, with its stockpile and campfire; a granary beside it, with food: a hunter's hut or an apple "
     "farm fills it; houses (the keep has room for 8 people, each house for 8 more: three houses make room for "
     "32); and work for your people: woodcutters, hunters, farms.",
     "Thirty people need at least six of them at work (24 idle and 6 working): with three workplaces the "
     "village stops at 27. The barracks page counts the free peasants.",
     {BUILDING_KEEP_1, BUILDING_CAMPGROUND, BUILDING_GRANARY, BUILDING_HOUSE, BUILDING_WOODCUTTERS_HUT,
      BUILDING_HUNTERS_HUT, BUILDING_APPLE_FARM, BUILDING_GOODS_YARD, BUILDING_BARRACKS_WOOD, 0}},
    {2,
     "%d gold in your treasury (you start with 1000)",
     false,
     "Your keep, a granary with food, houses, and people at work: woodcutters, hunters, farms. Gold comes in "
     "from the taxes you set on the keep's page, at every month's end, and from what you sell at the market.",
     "Taxes cost popularity: fed, housed people bear them better. Gold you spend on buildings must be won back.",
     {BUILDING_KEEP_1, BUILDING_CAMPGROUND, BUILDING_GRANARY, BUILDING_HOUSE, BUILDING_WOODCUTTERS_HUT,
      BUILDING_HUNTERS_HUT, BUILDING_TRADEPOST, BUILDING_GOODS_YARD, 0}},
    {33,
     "%d loaves of bread in your granary",
     true,
     "Your keep and a granary; wheat farms, whose first harvest comes some eight months after they are placed; "
     "a mill to grind the wheat into flour; bakeries to bake the flour into bread (8 loaves a unit). You start "
     "with 60 loaves and 8 units of wheat to bake while the fields grow; a house or two for the workers.",
     "The wood, stone and wheat you start with fill the four piles of your keep's stockpile: the mill's flour "
     "needs a pile of its own, so place another stockpile touching the first. Your people eat the bread too: "
     "the granary's food report keeps it back for the store.",
     {BUILDING_KEEP_1, BUILDING_GRANARY, BUILDING_WHEAT_FARM, BUILDING_MILL, BUILDING_BAKER, BUILDING_GOODS_YARD,
      BUILDING_APPLE_FARM, BUILDING_HOUSE, BUILDING_CAMPGROUND, 0}},
    {34,
     "%d gold in your treasury (you start with 1000)",
     true,
     "Your keep, a granary with food, houses, and people at work: woodcutters, farms, a quarry. Gold comes in "
     "from the taxes you set on the keep's page, at every month's end, and from what you sell at the market.",
     "Taxes cost popularity: fed, housed people bear them better. Gold you spend on buildings must be won back.",
     {BUILDING_KEEP_1, BUILDING_CAMPGROUND, BUILDING_GRANARY, BUILDING_HOUSE, BUILDING_WOODCUTTERS_HUT,
      BUILDING_APPLE_FARM, BUILDING_TRADEPOST, BUILDING_GOODS_YARD, 0}},
};

// The names of the linked buildings as the build menu shows them.
const char* link_label(int32_t type) {
    switch (type) {
        case BUILDING_KEEP_1: return "Keep";
        case BUILDING_CAMPGROUND: return "Campfire";
        case BUILDING_GRANARY: return "Granary";
        case BUILDING_HOUSE: return "House";
        case BUILDING_WOODCUTTERS_HUT: return "Woodcutter";
        case BUILDING_HUNTERS_HUT: return "Hunter";
        case BUILDING_APPLE_FARM: return "Apple farm";
        case BUILDING_WHEAT_FARM: return "Wheat farm";
        case BUILDING_MILL: return "Mill";
        case BUILDING_BAKER: return "Bakery";
        case BUILDING_GOODS_YARD: return "Stockpile";
        case BUILDING_TRADEPOST: return "Market";
        case BUILDING_BARRACKS_WOOD: return "Barracks";
        // A type without a case would give a link with no visible words, so add a case whenever a
        // new type goes into a links list.
        default: return "";
    }
}

// Needs the data and the words of the same mission; write_help_file pairs them by number before it
// calls this.
std::string mission_page(const CampaignMission& c, const MissionWords& w) {
    // Months are counted from 0 for January, on from the start year, so the remainder by 12 gives
    // the month's name and the quotient the years to add. An end of 14, for example, is March of
    // the year after the start.
    const int32_t end = CAMPAIGN_START_MONTH + c.months;
    char time[160];
    std::snprintf(time, sizeof time, "within %d months: by %s %d.", c.months, MONTH_NAMES[end % 12],
                  CAMPAIGN_START_YEAR + end / 12);
    std::string goal = w.goal;
    // The goal is no printf format: its first "%d" is swapped for the amount. Each goal must hold
    // one, since replace throws when find comes back empty-handed.
    goal.replace(goal.find("%d"), 2, std::to_string(c.amount));
    goal += std::string(", ") + time;
    // The factors are told in words only, next to the normal amount; a goal of 100 would read as
    // 50, 150 and 200 on the other levels.
    if (w.scaled)
        goal +=
            " That is the goal at the normal level: the easiest level asks half as much, the hard one half as "
            "much again, the hardest twice as much; the briefing's goals show it.";
    std::string links;
    for (int32_t type : w.links) {
        // The closing 0 can serve as an end mark because the building loops in write_help_file
        // start at type 1.
        if (type == 0) break;
        links += (links.empty() ? "" : ", ") + link_to(type, link_label(type));
    }
    // Headings switch to colour 5 and the text after them back to colour 1; leave out the second
    // switch and the body would keep the heading's colour.
    return "<font 16>" + std::string(c.title) + "<font 18><newparagraph><colour 5>Goal<colour 1><newparagraph>" + goal +
           " Three months before the end your adviser warns you; when the time runs out he says so, and the "
           "mission is lost at that month's end.<newparagraph><colour 5>What to build<colour 1><newparagraph>" +
           w.build + "<newparagraph><colour 5>What can trap you<colour 1><newparagraph>" + WORK_RULE + " " + w.traps +
           " " + PILE_RULE + "<newparagraph><colour 5>The buildings' pages<colour 1><newparagraph>" + links;
}

// The page of a campaign mission that the kit holds no map for.
std::string missing_mission_page(int32_t mission) {
    // Used as the starting body of every mission page, so that each mission number gets a page
    // even when there is nothing to tell about it.
    char title[48];
    std::snprintf(title, sizeof title, "Mission %d", mission);
    return std::string("<font 16>") + title +
           "<font 18><newparagraph>This data set holds no map for this mission, so it cannot be played. Go back "
           "and play the missions the list offers.";
}

// Collects the sections in one string, in the order they are added, and encodes them only in
// write. It does not check names, so callers must keep them unique.
class HelpFile {
public:
    // The name is what links point to. Header and body go in unescaped, so a "<" in them is read
    // as markup. An empty header leaves the header element out altogether.
    void section(const std::string& name, const std::string& header, const std::string& body) {
        text_ += "<section " + name + ">\r\n";
        if (!header.empty()) text_ += "<header>" + header + "<\\header>\r\n";
        text_ += "<body>" + body + "<\\body>\r\n<\\section>\r\n\r\n";
    }

    // The standard page of a building or person: back to the main page,
    // its name as a heading, its own words (a page without words of its
    // own sends the player to the panel page he came from) and its picture
    // on the right.
    void topic(const std::string& page, const std::string& title, const char* words) {
        const std::string text =
            words != nullptr ? std::string(words) : "The " + title + "'s panel page shows what it is doing.";
        // The body's "pic 0" is the picture the header loads, so the two belong together;
        // help_topic.tgx itself is drawn by write_help_file.
        section(page, "<loadpic help_topic.tgx>",
                "<link help_main.hlp>Back to the main help page<\\link><newparagraph>"
                "<font 15><colour 1>" +
                    title + "<font 17><newparagraph><pic 0 right>" + text +
                    "<newparagraph><font 18>Press Close to return to the game.");
    }

    bool write(const std::string& folder) const {
        // The two bytes are the byte order mark of little-endian UTF-16. Each character then
        // becomes its own byte followed by a zero, so "A" is 41 00. This holds only for characters
        // of one byte: a UTF-8 sequence in a text would come out as several wrong characters.
        std::vector<uint8_t> bytes = {0xFF, 0xFE};
        for (unsigned char ch : text_) {
            bytes.push_back(ch);
            bytes.push_back(0);
        }
        return write_file(folder, "help/valdremark_help.hlp", bytes.data(), bytes.size());
    }

private:
    std::string text_;
};

}  // namespace

bool write_help_file(const std::string& data_folder) {
    HelpFile f;
    std::string links;
    int32_t listed = 0;
    for (int32_t type = 1; type < BUILDING_TYPE_COUNT; ++type) {
        const char* stem = building_help_stem(type);
        // Types without a help stem have no page, so they are skipped here and again in the loop
        // that writes the pages.
        if (stem == nullptr || stem[0] == 0) continue;
        const std::string page = std::string(stem) + ".hlp";
        // The counter goes up for every type with a stem, but only the first twelve are linked
        // from the main page. The others still get their pages below.
        if (listed++ < 12) links += "<link " + page + ">" + title_of(stem) + "<\\link><newparagraph>";
    }
    f.section("help_main.hlp", "<loadpic help_castle.tgx>",
              "<centre><font 15>Valdremark help<\\centre><font 17><newparagraph>"
              "<pic 0 left>Build your castle, keep your people fed and content, and hold the walls. "
              "Each building and each of your people has a page of its own: open it with the help "
              "button of the building's or person's panel page.<newparagraph>"
              "<colour 5>Buildings<colour 1><newparagraph>" +
                  links);
    // Stems whose pages are already written. One row per type is enough, as the loop adds at most
    // one for each. A stem must stay under 48 characters: a longer one would be stored cut short
    // and never match again.
    char done[BUILDING_TYPE_COUNT][48] = {};
    int32_t done_count = 0;
    for (int32_t type = 1; type < BUILDING_TYPE_COUNT; ++type) {
        const char* stem = building_help_stem(type);
        if (stem == nullptr || stem[0] == 0) continue;
        bool seen = false;
        for (int32_t i = 0; i < done_count; ++i) seen = seen || std::strcmp(done[i], stem) == 0;
        // Several types can share one stem; without this check their page would be added once for
        // each of them.
        if (seen) continue;
        std::snprintf(done[done_count++], sizeof done[0], "%s", stem);
        f.topic(std::string(stem) + ".hlp", title_of(stem), words_of(stem));
    }
    for (int32_t type = 1; type < 70; ++type) {
        char portrait[64];
        person_portrait_name(type, portrait, sizeof portrait);
        // This portrait name marks a type with no picture of its own, so there is no page to write
        // for it.
        if (std::strcmp(portrait, "chimp00_null.tgx") == 0) continue;
        // Drops the four characters of ".tgx", so the page is named after the portrait:
        // "chimp00_null.tgx" would give "chimp00_null". The name must be at least four characters
        // long, or the subtraction wraps round.
        const std::string stem(portrait, std::strlen(portrait) - 4);
        f.topic(stem + ".hlp", title_of(stem.c_str()), words_of(stem.c_str()));
    }
    for (int32_t mission = 1; mission <= 39; ++mission) {
        // Leaves pages for missions 1 to 21 and 33 to 39, which makes 28.
        if (mission > 21 && mission < 33) continue;
        char page[32];
        std::snprintf(page, sizeof page, "mission%d.hlp", mission);
        std::string body = missing_mission_page(mission);
        // The default body is replaced only when both tables know the mission. A new playable
        // mission therefore needs an entry in MISSION_WORDS as well as in CAMPAIGN_MISSIONS, or
        // its page will say it has no map.
        for (size_t k = 0; k < CAMPAIGN_MISSION_COUNT; ++k)
            for (const MissionWords& w : MISSION_WORDS)
                if (CAMPAIGN_MISSIONS[k].mission == mission && w.mission == mission)
                    body = mission_page(CAMPAIGN_MISSIONS[k], w);
        f.section(page, "", body);
    }
    f.section("credits.hlp", "", credits_page_markup());
    // All sections must be added before this call, since it writes the text as it stands.
    bool ok = f.write(data_folder);
    // The call stands before "&& ok" so that the picture is still written after an earlier
    // failure; the result is true only if all three files succeeded. The names must match the
    // loadpic tags in the main page and in topic.
    ok = write_picture(data_folder, "help_castle.tgx", 120, 90, rgb555(90, 110, 70), "CASTLE") && ok;
    ok = write_picture(data_folder, "help_topic.tgx", 100, 80, rgb555(70, 90, 120), "HELP") && ok;
    return ok;
}

}  // namespace vk::datakit
