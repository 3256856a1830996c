// The file choosers of the developer tools: their titles, filters, default
// extensions and start folders, the listing they show, the 80-character
// bound of the chosen path, the names they refuse (none leaves its data
// folder), cancelling, the clicks reset before opening, and the screen
// given back as it was.
#include "platform/files/file_chooser.h"

#include "platform/display/display.h"
#include "platform/files/scratch_folder.h"
#include "platform/input/mouse.h"
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vk {
namespace {

class FileChooserTest : public test::ScratchFolder {
public:
    test::ScriptedHost host_;
    Display& d = g_display;
    FilePaths& fp = g_file_paths;

    void SetUp() override {
        ScratchFolder::SetUp();
        set_host(&host_);
        d.shutdown_display();
        d = Display{};
        d.create_display("Valdremark");
        d.app_active = 1;
        host_.queue.clear();
        redraw_all = 0;
        std::strcpy(fp.chosen_path, "unchanged path");
        std::strcpy(fp.chosen_name, "unchanged name");
    }
    void TearDown() override {
        d.shutdown_display();
        d = Display{};
        set_host(nullptr);
        g_file_chooser.state = CHOOSER_CLOSED;
        fp.chosen_path[0] = fp.chosen_name[0] = '\0';
        ScratchFolder::TearDown();
    }

    void post(Msg kind, int32_t key = 0, int32_t x = 0, int32_t y = 0, uint32_t time = 0) {
        WindowMessage m;
        m.kind = kind;
        m.key = key;
        m.x = x;
        m.y = y;
        m.time = time;
        host_.queue.push_back(m);
    }
    void key(int32_t k) { post(Msg::KeyDown, k); }
    void type(const std::string& text) {
        for (const char c : text) post(Msg::Char, static_cast<unsigned char>(c));
    }
    void click(int32_t x, int32_t y, uint32_t time = 0) {
        post(Msg::LButtonDown, 0, x, y, time);
        post(Msg::LButtonUp, 0, x, y, time);
    }
    // The middle of a rectangle of the chooser's window.
    static std::pair<int32_t, int32_t> middle(const Rect& r) {
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> v;
        for (int32_t i = 0; i < g_file_chooser.count; ++i) v.emplace_back(g_file_chooser.listing.file_list[i]);
        return v;
    }
};

// Each chooser with its kind, title, default extension and filter, and the
// folder it starts in: it lists only that folder's files of its extension,
// and the first of them, picked and taken, is "folder\name.ext".
TEST_F(FileChooserTest, TheFourChoosersTheirTitlesFiltersAndFolders) {
    put("gfx/pic.tgx", "p");
    put("gfx/other.bmp", "o");
    put("pic.tgx", "not in the folder");
    put("help/page.hlp", "h");
    put("help/pic.tgx", "t");
    put("fx/boom.wav", "w");
    put("fx/speech/line.wav", "s");
    struct Row {
        bool (*choose)();
        FileChooserKind kind;
        const char* title;
        const char* extension;
        const char* filter;
        int32_t folder;
        const char* path;
        const char* name;
    };
    const Row rows[] = {
        {choose_tgx_file, CHOOSER_OPEN, "Select TGX file to import", "tgx", "*.tgx", 11, "gfx\\pic.tgx", "pic.tgx"},
        {[] { return choose_help_file_to_open("Open a help page"); }, CHOOSER_OPEN, "Open a help page", "hlp", "*.hlp",
         12, "help\\page.hlp", "page.hlp"},
        {choose_help_file_to_save, CHOOSER_SAVE, "Select help file to save", "hlp", "*.hlp", 12, "help\\page.hlp",
         "page.hlp"},
        {choose_sound_file, CHOOSER_OPEN, "Select sound file to import", "wav", "*.wav", 14, "fx\\boom.wav",
         "boom.wav"},
    };
    for (const Row& r : rows) {
        host_.queue.clear();
        key(vkey::DOWN);
        key(vkey::RETURN);
        EXPECT_TRUE(r.choose()) << r.title;
        const FileChooser& c = g_file_chooser;
        EXPECT_EQ(c.spec.kind, r.kind) << r.title;
        EXPECT_STREQ(c.spec.title, r.title);
        EXPECT_STREQ(c.spec.extension, r.extension) << r.title;
        EXPECT_STREQ(c.spec.filter, r.filter) << r.title;
        EXPECT_EQ(c.spec.folder, r.folder) << r.title;
        EXPECT_EQ(c.count, 1) << r.title;
        EXPECT_STREQ(fp.chosen_path, r.path) << r.title;
        EXPECT_STREQ(fp.chosen_name, r.name) << r.title;
    }
    // The working folder is the same as before.
    EXPECT_EQ(std::filesystem::current_path().filename().string().rfind("vk-files-", 0), 0u);
}

// The listing: the start folder's files of the filter's extension (in any
// case), sorted without regard to case, no folders, and no name the
// chooser could not hand out (a hidden name, one with a wildcard).
TEST_F(FileChooserTest, TheListingShowsOnlyNamesItCanHandOut) {
    put("gfx/B.tgx", "1");
    put("gfx/a.TGX", "2");
    put("gfx/c.bmp", "3");
    put("gfx/.hidden.tgx", "4");
    put("gfx/wild*card.tgx", "5");
    put("gfx/x.tgx.tgx", "6");
    std::filesystem::create_directories("gfx/folder.tgx");
    key(vkey::ESCAPE);
    EXPECT_FALSE(choose_tgx_file());
    EXPECT_EQ(listed(), (std::vector<std::string>{"a", "B", "x.tgx"}));
    // A name whose stem carries the extension keeps it whole.
    host_.queue.clear();
    key(vkey::END);
    key(vkey::RETURN);
    ASSERT_TRUE(choose_tgx_file());
    EXPECT_STREQ(fp.chosen_path, "gfx\\x.tgx.tgx");
    // An empty folder, or none at all, lists nothing and chooses nothing.
    host_.queue.clear();
    key(vkey::DOWN);
    key(vkey::RETURN);
    key(vkey::ESCAPE);
    EXPECT_FALSE(choose_sound_file());
    EXPECT_EQ(g_file_chooser.count, 0);
}

// "folder\name.ext" holds at most 80 characters: a 71-character name saved
// in "help\" with ".hlp" makes exactly 80 and is taken; one more character
// is refused, the chooser stays open and the last choice stands.
TEST_F(FileChooserTest, TheChosenPathHoldsEightyCharactersAtMost) {
    const std::string name71(71, 'n');
    type(name71);
    key(vkey::RETURN);
    ASSERT_TRUE(choose_help_file_to_save());
    EXPECT_EQ(std::string(fp.chosen_path), "help\\" + name71 + ".hlp");
    EXPECT_EQ(std::strlen(fp.chosen_path), 80u);
    EXPECT_EQ(std::string(fp.chosen_name), name71 + ".hlp");

    host_.queue.clear();
    type(name71 + "n");
    key(vkey::RETURN);
    key(vkey::ESCAPE);
    EXPECT_FALSE(choose_help_file_to_save());
    EXPECT_EQ(g_file_chooser.refusal, CHOSEN_NAME_TOO_LONG);
    EXPECT_EQ(std::string(fp.chosen_path), "help\\" + name71 + ".hlp");

    // The name box itself takes 80 characters and no more.
    host_.queue.clear();
    type(std::string(85, 'm'));
    key(vkey::ESCAPE);
    choose_help_file_to_save();
    EXPECT_EQ(std::strlen(g_file_chooser.typed), 80u);
}

// A chosen name is a plain file name of the start folder: separators,
// drives, dot names, hidden names, control and wildcard characters are
// refused and leave path and name untouched; the default extension is
// added unless the name ends with it.
TEST_F(FileChooserTest, NamesThatWouldLeaveTheFolderAreRefused) {
    const FileChooserSpec help{CHOOSER_SAVE, "t", "hlp", "*.hlp", FOLDER_HELP};
    struct Case {
        const char* typed;
        ChosenNameCheck result;
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"", CHOSEN_NAME_EMPTY, nullptr, nullptr},
        {nullptr, CHOSEN_NAME_EMPTY, nullptr, nullptr},
        {"..", CHOSEN_NAME_LEAVES_FOLDER, nullptr, nullptr},
        {".", CHOSEN_NAME_LEAVES_FOLDER, nullptr, nullptr},
        {"...", CHOSEN_NAME_LEAVES_FOLDER, nullptr, nullptr},
        {"../secret", CHOSEN_NAME_LEAVES_FOLDER, nullptr, nullptr},
        {"..\\secret", CHOSEN_NAME_LEAVES_FOLDER, nullptr, nullptr},
        {"sub/page", CHOSEN_NAME_LEAVES_FOLDER, nullptr, nullptr},
        {"sub\\page", CHOSEN_NAME_LEAVES_FOLDER, nullptr, nullptr},
        {"/etc/passwd", CHOSEN_NAME_LEAVES_FOLDER, nullptr, nullptr},
        {"\\page", CHOSEN_NAME_LEAVES_FOLDER, nullptr, nullptr},
        {"c:page", CHOSEN_NAME_LEAVES_FOLDER, nullptr, nullptr},
        {".hidden", CHOSEN_NAME_BAD_CHARACTER, nullptr, nullptr},
        {"page.", CHOSEN_NAME_BAD_CHARACTER, nullptr, nullptr},
        {" page", CHOSEN_NAME_BAD_CHARACTER, nullptr, nullptr},
        {"page ", CHOSEN_NAME_BAD_CHARACTER, nullptr, nullptr},
        {"pa*ge", CHOSEN_NAME_BAD_CHARACTER, nullptr, nullptr},
        {"pa?ge", CHOSEN_NAME_BAD_CHARACTER, nullptr, nullptr},
        {"pa|ge", CHOSEN_NAME_BAD_CHARACTER, nullptr, nullptr},
        {"pa\"ge", CHOSEN_NAME_BAD_CHARACTER, nullptr, nullptr},
        {"a\tb", CHOSEN_NAME_BAD_CHARACTER, nullptr, nullptr},
        {"page", CHOSEN_NAME_OK, "help\\page.hlp", "page.hlp"},
        {"Page.HLP", CHOSEN_NAME_OK, "help\\Page.HLP", "Page.HLP"},
        {"notes.txt", CHOSEN_NAME_OK, "help\\notes.txt.hlp", "notes.txt.hlp"},
        {"my page", CHOSEN_NAME_OK, "help\\my page.hlp", "my page.hlp"},
        {"..page", CHOSEN_NAME_BAD_CHARACTER, nullptr, nullptr},
        {"page..2", CHOSEN_NAME_OK, "help\\page..2.hlp", "page..2.hlp"},
    };
    for (const Case& c : cases) {
        char path[FILE_PATH_SIZE] = "untouched", name[FILE_PATH_SIZE] = "untouched";
        const std::string what = c.typed != nullptr ? c.typed : "(none)";
        EXPECT_EQ(check_chosen_name(help, c.typed, path, name), c.result) << what;
        EXPECT_STREQ(path, c.path != nullptr ? c.path : "untouched") << what;
        EXPECT_STREQ(name, c.name != nullptr ? c.name : "untouched") << what;
    }

    // Typed into a running chooser, ".." is refused with its reason and
    // nothing is chosen; a separator cannot even be typed.
    type("..");
    key(vkey::RETURN);
    key(vkey::ESCAPE);
    EXPECT_FALSE(choose_help_file_to_save());
    EXPECT_EQ(g_file_chooser.refusal, CHOSEN_NAME_LEAVES_FOLDER);
    EXPECT_STREQ(fp.chosen_path, "unchanged path");
    host_.queue.clear();
    type("a/b\\c:d");
    key(vkey::ESCAPE);
    choose_help_file_to_save();
    EXPECT_STREQ(g_file_chooser.typed, "abcd");
}

// A save chooser takes a new name and adds the default extension; a name
// of a listed file is taken as the folder spells it.
TEST_F(FileChooserTest, SaveTakesANewNameWithTheDefaultExtension) {
    put("help/Page.hlp", "h");
    struct Case {
        const char* typed;
        const char* path;
        const char* name;
    };
    for (const Case& c :
         {Case{"notes", "help\\notes.hlp", "notes.hlp"}, Case{"Notes.HLP", "help\\Notes.HLP", "Notes.HLP"},
          Case{"PAGE", "help\\Page.hlp", "Page.hlp"}, Case{"page.hlp", "help\\Page.hlp", "Page.hlp"}}) {
        host_.queue.clear();
        type(c.typed);
        key(vkey::RETURN);
        ASSERT_TRUE(choose_help_file_to_save()) << c.typed;
        EXPECT_STREQ(fp.chosen_path, c.path) << c.typed;
        EXPECT_STREQ(fp.chosen_name, c.name) << c.typed;
    }
}

// An open chooser takes only a listed file, typed with or without its
// extension in any case; another name is refused and the chooser stays.
TEST_F(FileChooserTest, OpenTakesOnlyAListedFile) {
    put("gfx/pic.tgx", "p");
    type("missing");
    key(vkey::RETURN);
    key(vkey::ESCAPE);
    EXPECT_FALSE(choose_tgx_file());
    EXPECT_EQ(g_file_chooser.refusal, CHOSEN_NAME_NOT_LISTED);
    EXPECT_STREQ(fp.chosen_path, "unchanged path");
    for (const char* typed : {"pic", "PIC.TGX"}) {
        host_.queue.clear();
        type(typed);
        key(vkey::RETURN);
        ASSERT_TRUE(choose_tgx_file()) << typed;
        EXPECT_STREQ(fp.chosen_path, "gfx\\pic.tgx") << typed;
        EXPECT_STREQ(fp.chosen_name, "pic.tgx") << typed;
    }
}

// Escape, the Cancel button, the window's close and the quit message all
// end the chooser with false and the last choice kept; the close and the
// quit still reach the game.
TEST_F(FileChooserTest, CancellingReturnsFalseAndKeepsTheLastChoice) {
    put("gfx/pic.tgx", "p");
    const FileChooserLayout l = g_file_chooser.layout();
    struct Case {
        const char* what;
        void (*script)(FileChooserTest&, const FileChooserLayout&);
    };
    const Case cases[] = {
        {"escape", [](FileChooserTest& t, const FileChooserLayout&) { t.key(vkey::ESCAPE); }},
        {"cancel button",
         [](FileChooserTest& t, const FileChooserLayout& l) {
             const auto [x, y] = middle(l.cancel);
             t.click(x, y);
         }},
        {"no more messages", [](FileChooserTest&, const FileChooserLayout&) {}},
    };
    for (const Case& c : cases) {
        host_.queue.clear();
        key(vkey::DOWN);  // a name picked, but not taken
        c.script(*this, l);
        EXPECT_FALSE(choose_tgx_file()) << c.what;
        EXPECT_STREQ(fp.chosen_path, "unchanged path") << c.what;
        EXPECT_STREQ(fp.chosen_name, "unchanged name") << c.what;
        EXPECT_EQ(g_file_chooser.state, CHOOSER_CLOSED) << c.what;
    }

    // The quit message is put back for the game's loop.
    host_.queue.clear();
    key(vkey::DOWN);
    post(Msg::Quit);
    key(vkey::RETURN);
    EXPECT_FALSE(choose_tgx_file());
    ASSERT_FALSE(host_.queue.empty());
    EXPECT_EQ(host_.queue.back().kind, Msg::Quit);
    EXPECT_STREQ(fp.chosen_path, "unchanged path");

    // Closing the window closes the game as well.
    host_.queue.clear();
    post(Msg::Close);
    key(vkey::RETURN);
    EXPECT_FALSE(choose_tgx_file());
    EXPECT_EQ(d.quit_state, 3);
    EXPECT_STREQ(fp.chosen_path, "unchanged path");
    // With no screen to show it on, no chooser opens.
    host_.queue.clear();
    key(vkey::DOWN);
    key(vkey::RETURN);
    EXPECT_FALSE(choose_tgx_file());
}

// The click that opened a chooser is reset before it opens, so it does not
// act again; nor does anything the chooser's own clicks leave behind.
TEST_F(FileChooserTest, TheOpeningClickIsResetBeforeTheChooserOpens) {
    CursorSet& cs = g_cursor_set;
    auto press = [&cs] {
        cs.left_pressed = cs.left_held = cs.left_down = 1;
        cs.raw_buttons = 1;
        cs.raw_changes[0] = 1;
    };
    press();
    g_file_chooser.open({CHOOSER_OPEN, "t", "tgx", "*.tgx", FOLDER_GFX});
    EXPECT_EQ(cs.left_pressed, 0);
    EXPECT_EQ(cs.left_held, 0);
    EXPECT_EQ(cs.raw_buttons, 0);
    EXPECT_EQ(cs.raw_changes[0], 0);
    g_file_chooser.state = CHOOSER_CLOSED;

    // Through a whole run, the press that opened it and the chooser's
    // own click leave no press for the game's next frame.
    put("gfx/pic.tgx", "p");
    press();
    const auto [x, y] = middle(g_file_chooser.layout().accept);
    key(vkey::DOWN);
    post(Msg::LButtonDown, 0, x, y);
    ASSERT_TRUE(choose_tgx_file());
    update_mouse_state();
    EXPECT_EQ(cs.left_pressed, 0);
    EXPECT_EQ(cs.left_held, 0);
    EXPECT_EQ(cs.mouse_x, x);  // the pointer is where it was left
}

// The pointer and the keys: a row picked by a click and taken by the
// accept button, a second press on the picked row, the scroll bar and the
// wheel, and the keys that move the pick.
TEST_F(FileChooserTest, PointerAndKeysPickTheName) {
    for (int32_t i = 0; i < 15; ++i) put("gfx/f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".tgx", "x");
    const FileChooserLayout l = g_file_chooser.layout();
    const int32_t row_x = (l.list.left + l.list.right) / 2;
    auto row_y = [&l](int32_t row) { return l.list.top + row * l.row_height + l.row_height / 2; };

    click(row_x, row_y(2), 1000);
    const auto [ax, ay] = middle(l.accept);
    click(ax, ay, 3000);
    ASSERT_TRUE(choose_tgx_file());
    EXPECT_STREQ(fp.chosen_name, "f02.tgx");

    // A second press within half a second takes the name; later it only picks.
    host_.queue.clear();
    click(row_x, row_y(4), 1000);
    click(row_x, row_y(4), 1600);
    key(vkey::ESCAPE);
    EXPECT_FALSE(choose_tgx_file());
    host_.queue.clear();
    click(row_x, row_y(4), 1000);
    click(row_x, row_y(4), 1500);
    ASSERT_TRUE(choose_tgx_file());
    EXPECT_STREQ(fp.chosen_name, "f04.tgx");

    // The lower half of the scroll bar pages down: the top row shows the
    // sixth name (the last ten of fifteen).
    host_.queue.clear();
    const auto [sx, sy] = middle(l.scroll);
    click(sx, sy + 20);
    click(row_x, row_y(0), 1000);
    click(ax, ay, 3000);
    ASSERT_TRUE(choose_tgx_file());
    EXPECT_STREQ(fp.chosen_name, "f05.tgx");

    // The wheel scrolls three rows; End picks the last name, Up the one before.
    host_.queue.clear();
    WindowMessage w;
    w.kind = Msg::MouseWheel;
    w.wheel = -120;
    host_.queue.push_back(w);
    click(row_x, row_y(0), 1000);
    click(ax, ay, 3000);
    ASSERT_TRUE(choose_tgx_file());
    EXPECT_STREQ(fp.chosen_name, "f03.tgx");
    host_.queue.clear();
    key(vkey::END);
    key(vkey::UP);
    key(vkey::RETURN);
    ASSERT_TRUE(choose_tgx_file());
    EXPECT_STREQ(fp.chosen_name, "f13.tgx");
    // Typing after a pick edits the picked name.
    host_.queue.clear();
    key(vkey::HOME);
    for (int32_t i = 0; i < 5; ++i) key(vkey::BACK);  // "f00.tgx" to "f0"
    type("1");
    key(vkey::RETURN);
    ASSERT_TRUE(choose_tgx_file());
    EXPECT_STREQ(fp.chosen_name, "f01.tgx");
}

// The chooser shows itself over the screen and gives the back surface back
// as it found it; the game's next frame redraws everything.
TEST_F(FileChooserTest, TheScreenUnderTheChooserIsGivenBack) {
    put("gfx/pic.tgx", "p");
    for (int32_t i = 0; i < d.width * d.height; ++i) d.back_pixels[i] = static_cast<uint16_t>(i * 7);
    const std::vector<uint16_t> before(d.back_pixels, d.back_pixels + d.width * d.height);
    d.present_request = 1;
    d.present_frame(0);  // the screen as the game last showed it
    const int32_t shows = host_.shows;
    key(vkey::DOWN);
    key(vkey::ESCAPE);
    EXPECT_FALSE(choose_tgx_file());
    EXPECT_GT(host_.shows, shows);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), d.back_pixels));
    EXPECT_EQ(redraw_all, 1);
    // What was shown is the screen darkened (the window's frame pieces are
    // not loaded here): a pixel of the corner, halved.
    const uint16_t corner = before[5];
    EXPECT_EQ(host_.shown[5], static_cast<uint16_t>((corner >> 1) & 0x7BEF));
    // A second chooser opened before the game draws again darkens what the
    // game showed, not the first chooser's picture once more.
    host_.queue.clear();
    key(vkey::ESCAPE);
    EXPECT_FALSE(choose_sound_file());
    EXPECT_EQ(host_.shown[5], static_cast<uint16_t>((corner >> 1) & 0x7BEF));
}

}  // namespace
}  // namespace vk
