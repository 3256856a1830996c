// What an unattended run reports of a networked game: the sync marks as the
// world reaches them, the players, and the lag notice.
#pragma once

namespace vk {

// Called after each frame of an unattended run.
void autotest_report_network();

}  // namespace vk
