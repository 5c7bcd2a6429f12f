#pragma once
// Where a mark's marker image stands above the position bar.

#include <cstdint>

// The marker's left edge for bar position Position: BarLeft + 8 + q, q being
// (BarWidth - 26) * Position / BarMax rounded to the nearest whole number, a half
// to the even neighbour. Exact for every position a 32-bit bar can hold.
int MarkerLeft(int BarLeft, int BarWidth, int32_t Position, int32_t BarMax);
