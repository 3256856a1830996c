#include "text_writer.h"

#include "datakit.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace vk::datakit {

namespace {

constexpr int GROUPS = 250;
constexpr size_t AREA_CHARS = 301000;

// Texts the game names by their wording: the language entry and the titles
// of the built-in maps.
struct KnownText {
    int group;
    int index;
    const char* text;
};
constexpr KnownText KNOWN[] = {
    {6, 0, "english"},
    // The menu panels' titles and labels, the name entry's title and button.
    {5, 6, "Enter your name"},
    {8, 302, "OK"},
    {74, 1, "Game Menu"},
    {74, 2, "Load Game"},
    {74, 3, "Save Game"},
    {74, 4, "Video Options"},
    {74, 5, "Sound Options"},
    {74, 6, "Information"},
    {74, 7, "Leave Game"},
    {74, 8, "Leave the Game"},
    {74, 9, "Quit Game"},
    {74, 10, "Back to the Game"},
    {74, 11, "Resolution"},
    {74, 12, "Zoom"},
    {74, 13, "On"},
    {74, 14, "Off"},
    {74, 15, "Game Speed"},
    {74, 16, "Scroll Speed"},
    {74, 17, "Back"},
    {74, 18, "Apply"},
    {74, 19, "Slow"},
    {74, 20, "Normal"},
    {74, 21, "Fast"},
    {74, 22, "Yes"},
    {74, 23, "No"},
    {74, 24, "Options"},
    {74, 25, "Game Options"},
    {74, 26, "Help"},
    {74, 27, "Name"},
    {74, 28, "Date"},
    {74, 30, "Overwrite?"},
    {74, 31, "Loading"},
    {74, 32, "Saving"},
    {74, 33, "Tooltips"},
    {74, 34, "Sound"},
    {74, 35, "Music"},
    {74, 36, "Effects"},
    {74, 37, "Speech"},
    {74, 38, "Load"},
    {74, 43, "Leave the Editor"},
    {74, 44, "Restart"},
    {74, 45, "Change Name"},
    {74, 46, "Autosaving"},
    {74, 47, "Scenario Won"},
    {74, 48, "Lord"},
    {76, 3, "Cancel"},
    {76, 59, "End the Game"},
    {219, 1, "8 Player Mayhem"},
    {219, 2, "8 Player - no walls"},
    {219, 3, "Need an Ally"},
    {219, 4, "Mountain Fortress"},
    {219, 5, "The tactician"},
    {219, 6, "The four castles"},
    {219, 7, "Wall to Wall"},
    {219, 8, "Butterfly Island"},
    {219, 9, "King of the Hill"},
    {219, 10, "The Island Castle"},
    {219, 11, "Fork in the River"},
    {219, 12, "Grasslands"},
    {219, 13, "Fernhaven"},
    {219, 14, "Waterfall Valley"},
    {219, 15, "The Rat's Revenge"},
    {219, 16, "The Vipers Nest"},
    {219, 17, "The Fat Pig (oink, oink)"},
    {219, 18, "Who's afraid of the big bad wolf"},
    {219, 19, "The weak, the bad, the fat and the slippery"},
    {219, 20, "Defending the homeland"},
    {219, 21, "A request from the King"},
    {219, 22, "The Tyrant"},
    {219, 23, "The Forest"},
    {219, 24, "Blessing the Peasants"},
    {219, 25, "The Emerging City"},
};

// Entries per group: every group holds 0..99; the groups of building names,
// map features, activities and the editor's labels hold more.
int entries_of(int group) {
    switch (group) {
        case 8: return 360;
        case 78: return 200;
        case 86: return 150;
        case 199: return 200;
        default: return 100;
    }
}

}  // namespace

std::vector<uint8_t> make_text_table() {
    std::vector<int32_t> offsets(GROUPS, 0);
    std::u16string area;
    for (int g = 0; g < GROUPS; ++g) {
        offsets[static_cast<size_t>(g)] = static_cast<int32_t>(area.size());
        for (int i = 0; i < entries_of(g); ++i) {
            std::string text = "G" + std::to_string(g) + "." + std::to_string(i);
            for (const KnownText& k : KNOWN)
                if (k.group == g && k.index == i) text = k.text;
            for (char c : text) area.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
            area.push_back(u'\0');
        }
    }
    std::vector<uint8_t> out;
    if (area.size() > AREA_CHARS) return out;
    out.resize(4 * GROUPS + 2 * area.size());
    std::memcpy(out.data(), offsets.data(), 4 * GROUPS);
    for (size_t i = 0; i < area.size(); ++i) {
        out[4 * GROUPS + 2 * i] = static_cast<uint8_t>(area[i] & 0xFF);
        out[4 * GROUPS + 2 * i + 1] = static_cast<uint8_t>(area[i] >> 8);
    }
    return out;
}

bool write_text_table(const std::string& data_folder) {
    const std::vector<uint8_t> bytes = make_text_table();
    if (bytes.empty()) {
        std::fprintf(stderr, "vk-datakit: the text table outgrows the game's string area\n");
        return false;
    }
    return write_file(data_folder, "vk.tex", bytes.data(), bytes.size());
}

}  // namespace vk::datakit
