// The campaign map's owner labels (group 97, item owner + 1): nobody's land,
// the player's, and the four enemy lords by their beasts.
#pragma once

#include "text_sources.h"

namespace vk::datakit {

inline constexpr TextItem CAMPAIGN_OWNER_TEXTS[] = {
    {1, "Unclaimed lands"},         {2, "Your lands"},
    {3, "Lord Brannock, the Pig"},  {4, "Lady Mordwen, the Rat"},
    {5, "Baron Sallow, the Snake"}, {6, "Duke Grimholt, the Wolf"},
};

}  // namespace vk::datakit
