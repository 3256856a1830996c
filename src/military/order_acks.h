// The troops' answers to the local player's orders: a voice line chosen by
// the most common person type among his selected persons, and for heavy
// troops their marching sounds. Only this machine hears them; nothing here
// reads or writes anything but the local selection and the sound director.
// The first selected person of the local player (the lowest index) stands
// for the group: sound effects are played at its tile.
#pragma once

#include <cstdint>

namespace vk {

// Where the answers go: the sound director by default; tests put a
// recorder in its place.
class AckVoice {
public:
    virtual ~AckVoice() = default;
    // Situation row `line` of the person type's voice column.
    virtual void unit_line(int32_t type, int32_t line);
    virtual void engineer_line(int32_t line);
    virtual void advisor_line(int32_t line);
    // A sound effect panned toward the tile.
    virtual void effect_at(int32_t tile_x, int32_t tile_y, int32_t effect);
    // A speech line is still playing.
    virtual bool speech_playing();
};

// nullptr puts the sound director back.
void set_ack_voice(AckVoice* voice);

// The voice lines of the answers (situation rows of a type's column).
constexpr int32_t ACK_LINE_SELECTED = 0;
constexpr int32_t ACK_LINE_SHORT_MARCH = 6;
constexpr int32_t ACK_LINE_UNREACHABLE = 9;
constexpr int32_t ACK_LINE_LONG_MARCH = 10;

// Over the local player's active, not dying, selected persons of types
// below 64: the type with the most of them (ties to the lower type; 1 with a
// count of 0 when nobody is selected). The count comes back in `count`.
int32_t most_common_selected_type(int32_t& count);

// The local answer to a move order of the group to (x, y) with these
// flags: the unreachable line, or the order's answer and then the short or
// long march line.
void speak_move_reply(int32_t group, int32_t x, int32_t y, int32_t flags);

// The answer to a selection the local player's group was just formed
// from: the engines say what they lack, the others their selection line.
void speak_selection_reply(int32_t group);

// A selection was made.
void speak_select_ack(int32_t group);
// A move, or the second half of a move's answer.
void speak_order_ack(int32_t group);
// An attack on the person `target`.
void speak_attack_ack(int32_t group, int32_t target);
// Fire and wall-attack orders, and the engines' moves.
void speak_engine_ack(int32_t group);
void speak_move_ack(int32_t group);
// The archers' answer to fire at a pitch ditch.
void speak_archer_line31();
// Ladders ordered against a wall.
void speak_line36(int32_t group);
// The group disbanded.
void speak_line41(int32_t group);
// A tunnel site placed.
void speak_tunneller_line39();

}  // namespace vk
