#include "MarkerPlace.h"

int MarkerLeft(int BarLeft, int BarWidth, int32_t Position, int32_t BarMax) {
    if (BarMax <= 0) return BarLeft + 8;
    // The product fits easily in 64 bits; the division is done exactly in integers.
    const int64_t Numerator = int64_t{BarWidth - 26} * Position;
    int64_t Quotient = Numerator / BarMax;
    int64_t Remainder = Numerator % BarMax;
    if (Remainder < 0) { // floor division for a negative product
        --Quotient;
        Remainder += BarMax;
    }
    const int64_t Twice = 2 * Remainder;
    if (Twice > BarMax || (Twice == BarMax && Quotient % 2 != 0)) ++Quotient;
    return BarLeft + 8 + static_cast<int>(Quotient);
}
