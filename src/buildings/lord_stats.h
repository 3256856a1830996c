// Lord statistics; built with their issue.
#pragma once

namespace vk {

// The world update's statistics pass.
void record_lord_stats();

}  // namespace vk
