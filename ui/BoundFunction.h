// BoundFunction.h: the window's way to the binding helpers, which the core shares.
#pragma once
#include "../core/BoundFunction.h"
