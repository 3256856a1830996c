// The speaker's words and the hint line at 800 x 600: the words stand
// right-aligned on the panel's edge (foot at row 447, 20 rows higher on the
// building pages), the hint line at (20, 452) on the game view and at
// (20, 415) on the building pages, 400 wide. Where both would take the same
// rows and columns, the speaker's words stand two rows above the hint's
// (the words as the kit's font draws them: tests/tools).
#include "ui/hint_line.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// At 800 x 600 (screen and layout coincide), with lines of font 18, 23
// rows apart.
TEST(SpeakerWordsAndHintLine, TheWordsKeepAboveTheHintLinesWords) {
    struct Case {
        const char* what;
        HintLineBand band;
        int32_t left, bottom, height;
        int32_t expected;
    };
    const Case cases[] = {
        // A building page: the hint line at 415 and a message 400 wide,
        // whose foot (427) would stand on the hint's words.
        {"a long message over a page's hint", {true, 20, 415, 420, 438}, 325, 427, 23, 413},
        // A short message ends right of the hint line's 400 columns.
        {"a short message beside a page's hint", {true, 20, 415, 420, 438}, 525, 427, 23, 427},
        // The game view: a hint of one line at 452 stands below the foot.
        {"a message over the game view's hint", {true, 20, 452, 420, 475}, 145, 447, 46, 447},
        // A refusal of two lines rises from 476 to 430, over the foot.
        {"a message over a wrapped refusal", {true, 20, 430, 500, 476}, 145, 447, 46, 428},
        // Nothing on the hint line.
        {"no hint", {false, 20, 415, 420, 438}, 325, 427, 23, 427},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bottom_clear_of_hint(c.left, 725, c.bottom, c.height, c.band), c.expected) << c.what;
}

}  // namespace
}  // namespace vk
