// The speaker message queue: one message plays, ten wait, the eleventh is
// lost; clearing starts the first waiting one; the box's closing rule; the
// portrait video's and the announcements' names.
#include "missions/message_queue.h"

#include "missions/message_library.h"
#include "net/game_facts.h"
#include "net/game_notices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vk {
namespace {

class MessageQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_message_queue = MessageQueue{};
        g_game_notices.clear();
    }
    void TearDown() override {
        g_message_queue = MessageQueue{};
        g_game_notices.clear();
    }
    static const char* text_of(int32_t i) {
        static const char* const TEXTS[] = {"t0", "t1", "t2", "t3",  "t4",  "t5", "t6",
                                            "t7", "t8", "t9", "t10", "t11", "t12"};
        return TEXTS[i];
    }
};

// Eleven pushes while a message plays: ten wait in order, the eleventh is lost.
TEST_F(MessageQueueTest, TheEleventhWaitingMessageIsLost) {
    message_queue_push(text_of(0), "", "");
    ASSERT_EQ(g_message_queue.playing, 1);
    for (int32_t i = 1; i <= 11; ++i) message_queue_push(text_of(i), "", "");
    EXPECT_EQ(g_message_queue.pending_count, 10);
    EXPECT_EQ(g_message_queue.dropped, 1);
    for (int32_t i = 1; i <= 10; ++i) {
        ASSERT_EQ(message_queue_next(), 1);
        EXPECT_EQ(g_message_queue.text, static_cast<const void*>(text_of(i)));
        EXPECT_EQ(g_message_queue.pending_count, 10 - i);
    }
    EXPECT_EQ(message_queue_next(), 0);
    EXPECT_EQ(g_message_queue.playing, 0);
    EXPECT_EQ(g_message_queue.text, nullptr);
}

// A null text is ignored; the names of a waiting message travel with it.
TEST_F(MessageQueueTest, NullTextsAreIgnoredAndNamesTravel) {
    message_queue_push(nullptr, "a.bik", "a.wav");
    EXPECT_EQ(g_message_queue.playing, 0);
    message_queue_push("one", "", "");
    message_queue_push("two", "", "speech2.wav");
    EXPECT_EQ(g_message_queue.pending_count, 1);
    EXPECT_STREQ(g_message_queue.pending_speech[0], "speech2.wav");
    ASSERT_EQ(message_queue_next(), 1);
    EXPECT_STREQ(g_message_queue.speech, "speech2.wav");
    EXPECT_EQ(g_message_queue.speech_done, 0);
    // The box is asked for at each start.
    GameNotice n;
    bool box = false;
    while (g_game_notices.take(n)) box |= n.kind == NOTICE_SPEAKER_BOX;
    EXPECT_TRUE(box);
}

// Clearing with three waiting: the first of them starts, the others go.
TEST_F(MessageQueueTest, ClearingStartsTheFirstWaitingAndDropsTheRest) {
    message_queue_push("playing", "", "");
    message_queue_push("w1", "", "");
    message_queue_push("w2", "", "");
    message_queue_push("w3", "", "");
    message_queue_clear();
    EXPECT_EQ(g_message_queue.playing, 1);
    EXPECT_STREQ(static_cast<const char*>(g_message_queue.text), "w1");
    EXPECT_EQ(g_message_queue.pending_count, 0);
    EXPECT_EQ(message_queue_next(), 0);
}

// The box stays 10 s for a text; an announcement (empty text, only speech)
// closes as soon as its speech has ended; a video keeps it while it plays.
TEST_F(MessageQueueTest, TheBoxClosesByTextTimeSpeechAndVideo) {
    message_queue_push("words", "", "");
    const int32_t t0 = g_message_queue.start_ms;
    EXPECT_FALSE(message_box_should_close(t0 + 10000, 100, false, false, true));
    EXPECT_TRUE(message_box_should_close(t0 + 10001, 100, false, false, true));
    g_message_queue = MessageQueue{};

    message_queue_push("", "", "general_message4.wav");
    const int32_t t1 = g_message_queue.start_ms;
    // Speech playing: stays, even with an empty text.
    EXPECT_FALSE(message_box_should_close(t1 + 1, 0, false, true, true));
    // Speech seen silent: closes at once.
    EXPECT_TRUE(message_box_should_close(t1 + 2, 0, false, false, true));
    g_message_queue = MessageQueue{};

    // Speech switched off: nothing to wait for.
    message_queue_push("", "", "general_message4.wav");
    EXPECT_TRUE(message_box_should_close(g_message_queue.start_ms, 0, false, true, false));
    g_message_queue = MessageQueue{};

    message_queue_push("", "portrait.bik", "");
    const int32_t t2 = g_message_queue.start_ms;
    EXPECT_FALSE(message_box_should_close(t2 + 20000, 0, true, false, true));
    EXPECT_TRUE(message_box_should_close(t2 + 20000, 0, false, false, true));
}

void put_i32(std::vector<uint8_t>& out, int32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
}
void put_entry(std::vector<uint8_t>& out, int32_t kind, int32_t speech, int32_t video) {
    put_i32(out, kind);
    put_i32(out, speech);
    put_i32(out, video);
    put_i32(out, 1);
    out.insert(out.end(), {'x', 0, 0, 0});
}

// A civil adviser's message with video 12 shows "ap_civil12.bik"; without a
// video number the default video; the enemy lords' messages are announced
// by class, the adviser's by mission.
TEST_F(MessageQueueTest, VideoNamesAndAnnouncements) {
    std::vector<uint8_t> f;
    put_i32(f, 3);
    put_entry(f, SPEAKER_CIVIL, 3, 12);
    put_entry(f, 9, 1, 0);  // lord 1's taunt
    put_entry(f, SPEAKER_TUTOR, 2, 0);
    MessageLibrary& lib = g_message_library;
    ASSERT_TRUE(lib.load_from(f.data(), f.size(), "test.mlb"));
    char name[MESSAGE_NAME_SIZE];
    message_video_name(0, name);
    EXPECT_STREQ(name, "ap_civil12.bik");
    message_video_name(1, name);
    EXPECT_STREQ(name, "message_default.bik");

    const int32_t held_mission = g_game_facts.mission;
    g_game_facts.mission = 16;
    message_announce(0);
    EXPECT_STREQ(g_message_queue.speech, "general_message8.wav");
    EXPECT_STREQ(static_cast<const char*>(g_message_queue.text), "");
    g_message_queue = MessageQueue{};
    message_announce(1);
    EXPECT_STREQ(g_message_queue.speech, "general_message5.wav");
    g_message_queue = MessageQueue{};
    message_announce(2);  // the tutor is not announced
    EXPECT_EQ(g_message_queue.playing, 0);
    // Played: the wide text, the speaker's video, no speech when its file
    // does not exist.
    message_play(0);
    EXPECT_EQ(g_message_queue.narrow_text, 0);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(g_message_queue.text)), u"x");
    EXPECT_STREQ(g_message_queue.video, "ap_civil12.bik");
    EXPECT_STREQ(g_message_queue.speech, "");
    g_game_facts.mission = held_mission;
    lib.clear();
    const char* const classes[] = {"general_message4.wav", "general_message5.wav", "general_message6.wav",
                                   "general_message7.wav", "general_message3.wav", "general_message8.wav",
                                   "general_message1.wav"};
    for (int32_t k = 0; k < 7; ++k) EXPECT_STREQ(message_announcement_speech(k), classes[k]);
    EXPECT_EQ(message_announcement_speech(7), nullptr);
    EXPECT_EQ(message_announcement_speech(-1), nullptr);
}

}  // namespace
}  // namespace vk
