/*
 * Defines the single hook table through which the sound code asks the game.
 */
#include "platform/sound/sound_game_hooks.h"

namespace vk {

SoundGameHooks g_sound_game_hooks;

}  // namespace vk
