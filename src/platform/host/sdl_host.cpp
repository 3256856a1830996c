// SDL2 host layer.
namespace vk {}
