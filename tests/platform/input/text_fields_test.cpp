#include "platform/input/text_fields.h"
#include "../text/text_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace vk {
namespace {

class TextFields : public ::testing::Test {
protected:
    void TearDown() override { text_insert_mode = 1; }
    void type(const std::string& s) {
        for (char c : s) f->text_field_type_char(static_cast<uint8_t>(c));
    }
    void edit(int32_t n, const char* text) {
        f->set_text_field(n, text);
        f->begin_text_field_edit(n);
    }
    std::unique_ptr<EditFieldSet> f = std::make_unique<EditFieldSet>();
};

TEST_F(TextFields, StartingValues) {
    EXPECT_EQ(f->current_field, 9);
    EXPECT_EQ(f->editing, 0);
    EXPECT_STREQ(f->text_field_text(1), "Campaign name string");
    EXPECT_STREQ(f->text_field_text(4), "   ");
    EXPECT_STREQ(f->text_field_text(10), "1066");
    EXPECT_EQ(f->lengths[10], 4);
    EXPECT_EQ(f->max_lengths[0], 256);
    EXPECT_EQ(f->fonts[8], 0);
    EXPECT_EQ(f->current_text_field_text(), nullptr);  // nothing edited yet
    EXPECT_STREQ(f->text_field_text(16), "");
}

// The sixteen fields as the game sets them up: font, maximum length, pixel
// width and starting text.
TEST_F(TextFields, TheFieldTableAsSetUp) {
    struct Row {
        int32_t font, max_length, width;
        const char* text;
    };
    const Row rows[16] = {
        {17, 256, 315, ""},  {18, 32, 200, "Campaign name string"}, {18, 32, 180, ""}, {18, 32, 180, "Game load string"},
        {19, 249, 400, "   "}, {17, 15, 200, ""}, {17, 5, 200, ""},  {17, 15, 200, ""},
        {0, 0, 0, ""},       {17, 2, 20, ""},   {18, 4, 60, "1066"}, {18, 4, 60, "1066"},
        {18, 4, 60, ""},     {18, 4, 60, ""},   {18, 99, 385, ""},   {18, 32, 180, ""},
    };
    for (int32_t n = 0; n < 16; ++n) {
        EXPECT_EQ(f->fonts[n], rows[n].font) << "field " << n;
        EXPECT_EQ(f->max_lengths[n], rows[n].max_length) << "field " << n;
        EXPECT_EQ(f->pixel_widths[n], rows[n].width) << "field " << n;
        EXPECT_STREQ(f->text_field_text(n), rows[n].text) << "field " << n;
    }
}

// Each field takes its own characters: digits only in 6 and 7, digits and
// "." in 5, file-name characters in 2 and 3, the default set elsewhere.
TEST_F(TextFields, Filters) {
    struct Case {
        int32_t field;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {6, "8a0.8x012", "80801"},  // and the sixth digit is refused: at most 5
        {6, "123456", "12345"},
        {5, "192.168.a0.1", "192.168.0.1"},
        {7, "-12+3", "123"},
        {2, "my.save\\/:*?\"<>|#", "mysave#"},
        {15, "Ab[]^`{}~_\\", "Ab`_\\"},
    };
    for (const Case& c : cases) {
        edit(c.field, "");
        type(c.typed);
        EXPECT_STREQ(f->text_field_text(c.field), c.kept) << c.field << " " << c.typed;
    }
    edit(15, "");
    for (int32_t ch : {0x80, 0x9A, 0x9B, 0xA7, 0xA8, 0xE1, 0xE9, 0x10}) f->text_field_type_char(ch);
    EXPECT_STREQ(f->text_field_text(15), "\x80\x9A\xA7\xE1");
    // Nothing is typed while no field is being edited.
    f->editing = 0;
    type("x");
    EXPECT_STREQ(f->text_field_text(15), "\x80\x9A\xA7\xE1");
}

TEST_F(TextFields, InsertAndOverwrite) {
    edit(15, "abcd");  // the caret starts at 0
    type("X");
    EXPECT_STREQ(f->text_field_text(15), "Xabcd");
    EXPECT_EQ(f->carets[15], 1);
    EXPECT_EQ(f->lengths[15], 5);
    text_insert_mode = 0;
    type("YZ");
    EXPECT_STREQ(f->text_field_text(15), "XYZcd");  // replaced, length kept
    EXPECT_EQ(f->lengths[15], 5);
    f->text_field_caret_to_end();
    type("!");
    EXPECT_STREQ(f->text_field_text(15), "XYZcd!");  // at the end it appends
    // At the maximum length insert mode changes nothing.
    text_insert_mode = 1;
    edit(10, "1066");
    f->text_field_caret_right();
    type("9");
    EXPECT_STREQ(f->text_field_text(10), "1066");
}

TEST_F(TextFields, EditingKeys) {
    edit(15, "abc");
    f->text_field_backspace();  // caret 0: nothing
    EXPECT_STREQ(f->text_field_text(15), "abc");
    f->text_field_caret_to_end();
    f->text_field_delete();  // at the end: nothing
    EXPECT_STREQ(f->text_field_text(15), "abc");
    f->text_field_caret_left();
    f->text_field_backspace();
    EXPECT_STREQ(f->text_field_text(15), "ac");
    EXPECT_EQ(f->carets[15], 1);
    f->text_field_delete();
    EXPECT_STREQ(f->text_field_text(15), "a");
    f->text_field_caret_home();
    f->text_field_caret_left();
    EXPECT_EQ(f->carets[15], 0);
    f->text_field_caret_right();
    f->text_field_caret_right();
    EXPECT_EQ(f->carets[15], 1);  // not past the text
    f->text_field_enter();
    EXPECT_EQ(f->enter_pressed, 1);
    f->begin_text_field_edit(15);
    EXPECT_EQ(f->enter_pressed, 0);
}

TEST_F(TextFields, BeginEditOutsideTheFieldsAndLocked) {
    f->begin_text_field_edit(3);
    f->carets[3] = 2;
    f->begin_text_field_edit(16);
    f->begin_text_field_edit(-1);
    EXPECT_EQ(f->current_field, 3);
    EXPECT_EQ(f->carets[3], 2);
    f->field_locked = 1;
    f->begin_text_field_edit(4);
    EXPECT_EQ(f->current_field, 3);
}

// Field 0 may be 256 long, but its slot holds 249 characters: the 250th is
// refused instead of written past the slot.
TEST_F(TextFields, NoFieldGrowsPastItsSlot) {
    const std::string long_name(300, 'n');
    edit(0, long_name.c_str());
    EXPECT_EQ(f->lengths[0], TEXT_FIELD_MAX_CHARS);
    f->text_field_caret_to_end();
    type("Q");
    f->text_field_caret_home();
    type("Q");
    EXPECT_EQ(std::string(f->text_field_text(0)), std::string(TEXT_FIELD_MAX_CHARS, 'n'));
    f->set_current_text_field(long_name.c_str());
    EXPECT_EQ(f->lengths[0], TEXT_FIELD_MAX_CHARS);
    EXPECT_EQ(f->texts[0][TEXT_FIELD_BYTES - 1], '\0');
}

// A text as wide as the field refuses more characters below its maximum
// length (field 9: 20 pixels, font 17 letters 5 pixels apart).
TEST_F(TextFields, WideTextFillsTheField) {
    test::TextFixture tf;
    TextSystem& t = g_text_system;
    SpriteStore* held = t.sprites;
    FontRecord held_fonts[FONT_COUNT];
    std::copy(std::begin(t.fonts), std::end(t.fonts), held_fonts);
    const int32_t held_glyphs = t.glyphs_per_size;
    t.sprites = &tf.store;
    g_text_system.set_up_fonts();
    f->max_lengths[9] = 10;
    edit(9, "");
    type("abcdefgh");
    EXPECT_STREQ(f->text_field_text(9), "abcd");  // 4 x 5 = 20 pixels: full
    f->text_field_caret_left();
    f->text_field_delete();  // a full field refuses Delete as well
    EXPECT_STREQ(f->text_field_text(9), "abcd");
    EXPECT_EQ(f->text_field_caret_x(), 15);
    t.sprites = held;
    std::copy(std::begin(held_fonts), std::end(held_fonts), t.fonts);
    t.glyphs_per_size = held_glyphs;
}

TEST_F(TextFields, KeyQueueKeepsTheLastThirty) {
    EXPECT_EQ(f->pop_key(), -1);
    for (int32_t i = 0; i < 31; ++i) f->push_key('A' + i % 26);
    EXPECT_EQ(f->key_count, 30);
    EXPECT_EQ(f->pop_key(), 'B');  // the first was dropped
    f->push_key('[');              // outside the default set
    f->push_key(0x10);
    f->push_key(KEY_CODE_ENTER);  // the editing keys pass
    f->push_key(300);
    EXPECT_EQ(f->key_count, 30);
    int32_t last = -1;
    for (int32_t code; (code = f->pop_key()) != -1;) last = code;
    EXPECT_EQ(last, KEY_CODE_ENTER);
}

}  // namespace
}  // namespace vk
