#include "help_writer.h"

#include "credits_writer.h"
#include "datakit.h"
#include "sprite_art.h"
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
    c.frame(3, 3, w - 6, h - 6, rgb555(250, 240, 200));
    c.text((w - Canvas::text_width(label, 2)) / 2, h / 2 - 7, label, rgb555(255, 255, 255), 2);
    const std::vector<uint8_t> bytes = encode_tgx16(c);
    return write_file(folder, std::string("gfx/") + name, bytes.data(), bytes.size());
}

// The page stems without their extension, readable as a title.
std::string title_of(const char* stem) {
    const char* p = std::strchr(stem, '_');
    std::string t = p != nullptr ? p + 1 : stem;
    for (char& ch : t)
        if (ch == '_') ch = ' ';
    if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
    return t;
}

class HelpFile {
public:
    void section(const std::string& name, const std::string& header, const std::string& body) {
        text_ += "<section " + name + ">\r\n";
        if (!header.empty()) text_ += "<header>" + header + "<\\header>\r\n";
        text_ += "<body>" + body + "<\\body>\r\n<\\section>\r\n\r\n";
    }

    // The standard page of a building or person: back to the main page,
    // its name as a heading, a few lines and its picture on the right.
    void topic(const std::string& page, const std::string& title, const std::string& kind) {
        section(page, "<loadpic help_topic.tgx>",
                "<link help_main.hlp>Back to the main help page<\\link><newparagraph>"
                "<font 15><colour 1>" +
                    title +
                    "<font 17><newparagraph>"
                    "<pic 0 right>This page stands in for the " +
                    kind + " help of the " + title +
                    ". The help viewer lays the text out around the picture, wraps long lines, "
                    "and follows links such as the one above.<newparagraph>"
                    "<font 18>Press Close to return to the game.");
    }

    bool write(const std::string& folder) const {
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
        if (stem == nullptr || stem[0] == 0) continue;
        const std::string page = std::string(stem) + ".hlp";
        if (listed++ < 12) links += "<link " + page + ">" + title_of(stem) + "<\\link><newparagraph>";
    }
    f.section("help_main.hlp", "<loadpic help_castle.tgx>",
              "<centre><font 15>Valdremark help<\\centre><font 17><newparagraph>"
              "<pic 0 left>Build your castle, keep your people fed and content, and hold the walls. "
              "Each building and each of your people has a page of its own: open it with the help "
              "button of the building's or person's panel page.<newparagraph>"
              "<colour 5>Buildings<colour 1><newparagraph>" +
                  links);
    char done[BUILDING_TYPE_COUNT][48] = {};
    int32_t done_count = 0;
    for (int32_t type = 1; type < BUILDING_TYPE_COUNT; ++type) {
        const char* stem = building_help_stem(type);
        if (stem == nullptr || stem[0] == 0) continue;
        bool seen = false;
        for (int32_t i = 0; i < done_count; ++i) seen = seen || std::strcmp(done[i], stem) == 0;
        if (seen) continue;
        std::snprintf(done[done_count++], sizeof done[0], "%s", stem);
        f.topic(std::string(stem) + ".hlp", title_of(stem), "building");
    }
    for (int32_t type = 1; type < 70; ++type) {
        char portrait[64];
        person_portrait_name(type, portrait, sizeof portrait);
        if (std::strcmp(portrait, "chimp00_null.tgx") == 0) continue;
        const std::string stem(portrait, std::strlen(portrait) - 4);
        f.topic(stem + ".hlp", title_of(stem.c_str()), "person");
    }
    for (int32_t mission = 1; mission <= 39; ++mission) {
        if (mission > 21 && mission < 33) continue;
        char page[32], title[32];
        std::snprintf(page, sizeof page, "mission%d.hlp", mission);
        std::snprintf(title, sizeof title, "Mission %d", mission);
        f.section(page, "",
                  std::string("<font 16>") + title +
                      "<font 17><newparagraph>The mission's own help text stands here in the stand-in data.");
    }
    f.section("credits.hlp", "", credits_page_markup());
    bool ok = f.write(data_folder);
    ok = write_picture(data_folder, "help_castle.tgx", 120, 90, rgb555(90, 110, 70), "CASTLE") && ok;
    ok = write_picture(data_folder, "help_topic.tgx", 100, 80, rgb555(70, 90, 120), "HELP") && ok;
    return ok;
}

}  // namespace vk::datakit
