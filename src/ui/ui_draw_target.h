// Where an interface drawer draws: the back surface, or the view surface
// (the world's buffer, which the game views present with the screen's
// top-left at the view's origin). The scope points sprites, shapes and text
// at the target and restores what it found; every drawer leaves the sprite
// draw target at 1 (the view), as the sprite services expect.
#pragma once

#include "platform/display/display.h"
#include "platform/gfx/shapes.h"
#include "platform/sprites/sprite_store.h"
#include "platform/text/fonts.h"
#include "world/world_view.h"

#include <cstdint>

namespace vk {

class UiDrawTarget {
public:
    // view: 1 the view surface, 0 the back surface.
    explicit UiDrawTarget(int32_t view)
        : held_text_(g_text_system.text_target),
          held_shapes_(g_shape_painter.draw_to_view),
          held_half_(g_sprite_store.half_scale) {
        g_sprite_store.half_scale = 0;
        set(view);
    }
    ~UiDrawTarget() {
        g_text_system.text_target = held_text_;
        g_shape_painter.draw_to_view = held_shapes_;
        g_sprite_store.half_scale = held_half_;
        g_sprite_store.draw_target = 1;
    }
    UiDrawTarget(const UiDrawTarget&) = delete;
    UiDrawTarget& operator=(const UiDrawTarget&) = delete;

    void set(int32_t view) {
        view_ = view ? 1 : 0;
        g_text_system.text_target = view_;
        g_shape_painter.draw_to_view = view_;
        g_sprite_store.draw_target = view_;
    }
    // The offset from screen to target coordinates.
    int32_t dx() const { return view_ ? g_display.view_origin_x : 0; }
    int32_t dy() const { return view_ ? g_display.view_origin_y : 0; }
    int32_t view() const { return view_; }

private:
    int32_t view_ = 0;
    int32_t held_text_;
    int32_t held_shapes_;
    int32_t held_half_;
};

}  // namespace vk
