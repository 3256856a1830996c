// The invasion warnings (group 198), three months before an enemy lord's
// attack: item lord x 4 + 1 + size, the lords 0 the Rat, 1 the Snake, 2 the
// Pig, 3 the Wolf, the sizes by the invasion's troops 0 below 25, 1 below
// 75, 2 below 150, 3 more.
#pragma once

#include "text_sources.h"

namespace vk::datakit {

inline constexpr TextItem INVASION_WARNING_TEXTS[] = {
    {1, "The Rat sends a small band against you. It will be here in three months."},
    {2, "The Rat is raising a company to raid your lands. It will come in three months."},
    {3, "The Rat is marching on you with a great army. Three months, my lord."},
    {4, "The Rat is gathering all her strength against you. In three months it falls upon us."},
    {5, "The Snake sends a small band against you. It will be here in three months."},
    {6, "The Snake is raising a company to raid your lands. It will come in three months."},
    {7, "The Snake is marching on you with a great army. Three months, my lord."},
    {8, "The Snake is gathering all his strength against you. In three months it falls upon us."},
    {9, "The Pig sends a small band against you. It will be here in three months."},
    {10, "The Pig is raising a company to raid your lands. It will come in three months."},
    {11, "The Pig is marching on you with a great army. Three months, my lord."},
    {12, "The Pig is gathering all his strength against you. In three months it falls upon us."},
    {13, "The Wolf sends a small band against you. It will be here in three months."},
    {14, "The Wolf is raising a company to raid your lands. It will come in three months."},
    {15, "The Wolf is marching on you with a great army. Three months, my lord."},
    {16, "The Wolf is gathering all his strength against you. In three months it falls upon us."},
};

}  // namespace vk::datakit
