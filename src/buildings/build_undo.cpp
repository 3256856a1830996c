#include "buildings/build_undo.h"

namespace vk {

BuildUndo g_build_undo;

}  // namespace vk
