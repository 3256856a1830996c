// Services of later parts that the walker calls, each under its own name with
// the least the walker needs. The killing pit's trap is buildings/gates.h;
// each stand-in goes when its owner is built.
#pragma once

#include "buildings/gates.h"
