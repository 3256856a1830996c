// The speaker messages of the missions: a text (8-bit from the text table or
// UTF-16 from the message library), an optional portrait video in the
// control panel and an optional speech. One message plays at a time in the
// speaker box (popup 19); up to ten more wait. The box closes itself once
// the message was shown long enough and its speech and video ended, and
// closing it starts the next waiting message.
//
// This machine's presentation only: nothing synchronised reads the queue
// except the outcome countdown, which runs in single player only.
#pragma once

#include <cstdint>

namespace vk {

constexpr int32_t MESSAGE_QUEUE_PENDING = 10;
constexpr int32_t MESSAGE_NAME_SIZE = 100;
// The speaker box's video channel (the portrait in the control panel).
constexpr int32_t MESSAGE_VIDEO_CHANNEL = 1;
// The speech stream whose end the box waits for.
constexpr int32_t MESSAGE_SPEECH_STREAM = 3;
// The shortest time a message with a text is shown.
constexpr int32_t MESSAGE_MIN_SHOW_MS = 10000;
// The video of a message whose speaker has no video of its own.
constexpr const char* MESSAGE_DEFAULT_VIDEO = "message_default.bik";

struct MessageQueue {
    int32_t playing = 0;      // a message is shown
    int32_t narrow_text = 1;  // the current text is 8-bit (else UTF-16)
    const void* text = nullptr;
    char video[MESSAGE_NAME_SIZE] = {};
    char speech[MESSAGE_NAME_SIZE] = {};
    int32_t start_ms = 0;
    const void* pending_text[MESSAGE_QUEUE_PENDING] = {};
    int32_t pending_narrow[MESSAGE_QUEUE_PENDING] = {};
    char pending_video[MESSAGE_QUEUE_PENDING][MESSAGE_NAME_SIZE] = {};
    char pending_speech[MESSAGE_QUEUE_PENDING][MESSAGE_NAME_SIZE] = {};
    int32_t pending_count = 0;
    int32_t speech_done = 0;  // the speech stream was seen silent while the text was drawn
    // Dropped because ten were waiting (counted for the tests and the log).
    int32_t dropped = 0;
};

extern MessageQueue g_message_queue;

// Shows the message at once or, while one plays, queues it (dropped while
// ten wait). A null text is ignored; a null video or speech is none.
void message_queue_push(const char* text, const char* video, const char* speech);
void message_queue_push_wide(const char16_t* text, const char* video, const char* speech);
// The announcement of message n: an empty text with the speech of its
// speaker's class (nothing when the speaker has no class).
void message_announce(int32_t n);
// Message n of the library with its speech (when the file exists) and its
// speaker's video (or the default video).
void message_play(int32_t n);
// The current text and its width flag are set: the names are copied, the
// box is asked for, the video and the speech start.
void message_queue_start(const char* video, const char* speech);
// The box closed: the video stops and the message is over; the first
// waiting message starts (1) or nothing waits (0).
int32_t message_queue_next();
// Ends the playing message (so the first waiting one starts) and drops the
// rest.
void message_queue_clear();
// Drops the waiting messages and leaves the playing one.
void message_queue_drop_pending();

// The announcement speech of a speaker class 0..6 (nullptr outside).
const char* message_announcement_speech(int32_t speaker_class);
// The portrait video of message n into out ("<speaker><number>.bik", or the
// default video when the message has no video number).
void message_video_name(int32_t n, char (&out)[MESSAGE_NAME_SIZE]);

// One frame of the box with the current text drawn `text_width` wide:
// notes the speech's end and says whether the box must close now.
// `video_playing`: the portrait video plays; `speech_playing`: the speech
// stream plays; `speech_on`: speech is switched on and the sound system
// exists.
bool message_box_should_close(int32_t now_ms, int32_t text_width, bool video_playing, bool speech_playing,
                              bool speech_on);

}  // namespace vk
