#include "LevelPyramid.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

static_assert(sizeof(TLevelSpan) == 2 && TLevelPyramid::Fanout == 8);

// Each group of Fanout spans of Below as one span of Upper. The rule is a template
// argument so that the loop over a level has no branch in it. A group is 16 bytes, Low
// and High by turns: on x86-64 one register, folded onto itself three times.
template <bool LowIsMinimum>
void CombineGroupsBy(const TLevelSpan* Below, TLevelSpan* Upper, size_t Parents) {
    for (size_t Parent = 0; Parent < Parents; ++Parent) {
        const TLevelSpan* Group = Below + (Parent << TLevelPyramid::FanoutShift);
#if defined(__SSE2__)
        __m128i Lows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Group));
        __m128i Highs = Lows;
        const auto Fold = [&](auto Shifted) {
            Lows = LowIsMinimum ? _mm_min_epu8(Lows, Shifted(Lows)) : _mm_max_epu8(Lows, Shifted(Lows));
            Highs = _mm_max_epu8(Highs, Shifted(Highs));
        };
        Fold([](__m128i Value) { return _mm_srli_si128(Value, 2); });
        Fold([](__m128i Value) { return _mm_srli_si128(Value, 4); });
        Fold([](__m128i Value) { return _mm_srli_si128(Value, 8); });
        // Byte 0 of Lows is the combined Low, byte 1 of Highs the combined High.
        const int Both = _mm_cvtsi128_si32(_mm_unpacklo_epi8(Lows, Highs));
        Upper[Parent] = {static_cast<uint8_t>(Both), static_cast<uint8_t>(Both >> 24)};
#else
        uint8_t Low = Group[0].Low;
        uint8_t High = Group[0].High;
        for (int64_t Index = 1; Index < TLevelPyramid::Fanout; ++Index) {
            Low = LowIsMinimum ? std::min(Low, Group[Index].Low) : std::max(Low, Group[Index].Low);
            High = std::max(High, Group[Index].High);
        }
        Upper[Parent] = {Low, High};
#endif
    }
}

} // namespace

void TLevelPyramid::CombineGroups(const TLevelSpan* Below, TLevelSpan* Upper, size_t Parents) const {
    if (LowRule == TLowRule::Minimum)
        CombineGroupsBy<true>(Below, Upper, Parents);
    else
        CombineGroupsBy<false>(Below, Upper, Parents);
}

void TLevelPyramid::SizeLevels(int64_t NewCapacity) {
    Capacity = NewCapacity;
    size_t Level = 0;
    for (int64_t Entries = NewCapacity; Entries > 0; Entries >>= FanoutShift, ++Level) {
        if (Levels.size() <= Level) Levels.emplace_back();
        Levels[Level].resize(static_cast<size_t>(Entries));
    }
    Levels.resize(std::max<size_t>(Level, 1));
}

void TLevelPyramid::Reset(int64_t NewCapacity, bool NewGrows) {
    Levels.clear();
    Pushed = 0;
    Published.store(0, std::memory_order_release);
    Grows = NewGrows;
    SizeLevels(std::max<int64_t>(NewCapacity, 0));
}

bool TLevelPyramid::Grow() {
    if (!Grows) return false;
    SizeLevels(std::max<int64_t>(2 * Capacity, 1024));
    // A level that has just appeared holds nothing yet for the groups completed before.
    int64_t Complete = Pushed;
    for (size_t Level = 0; Level + 1 < Levels.size(); ++Level) {
        Complete >>= FanoutShift;
        CombineGroups(Levels[Level].data(), Levels[Level + 1].data(), static_cast<size_t>(Complete));
    }
    return true;
}

void TLevelPyramid::ShrinkToFit() {
    if (!Grows) return;
    SizeLevels(Pushed);
    for (std::vector<TLevelSpan>& Level : Levels)
        Level.shrink_to_fit();
}

void TLevelPyramid::FillParents() {
    // Pushed is a multiple of Fanout: the group just completed gets its parent, and so
    // on up while each parent completes a group of its own.
    int64_t Complete = Pushed;
    for (size_t Level = 0; Level + 1 < Levels.size() && (Complete & (Fanout - 1)) == 0; ++Level) {
        const int64_t Parent = (Complete >> FanoutShift) - 1;
        CombineGroups(&Levels[Level][static_cast<size_t>(Parent << FanoutShift)],
                      &Levels[Level + 1][static_cast<size_t>(Parent)], 1);
        Complete >>= FanoutShift;
    }
}

bool TLevelPyramid::Over(int64_t First, int64_t End, int64_t Available, TLevelSpan& Span) const {
    First = std::max<int64_t>(First, 0);
    End = std::min(End, Available);
    if (First >= End) return false;
    bool Found = false;
    const auto Take = [&](TLevelSpan Item) {
        Span = Found ? Combine(Span, Item) : Item;
        Found = true;
    };
    // Climb while whole groups lie inside: the ragged ends are taken at each level, the
    // middle from the level above. An entry above level 0 exists only for a complete group.
    int64_t Complete = Available;
    for (size_t Level = 0; First < End; ++Level) {
        const std::vector<TLevelSpan>& Entries = Levels[Level];
        const bool Last = Level + 1 >= Levels.size();
        const int64_t ParentFirst = (First + Fanout - 1) >> FanoutShift;
        const int64_t ParentEnd = std::min(End >> FanoutShift, Complete >> FanoutShift);
        if (Last || ParentFirst >= ParentEnd) {
            for (int64_t Index = First; Index < End; ++Index)
                Take(Entries[static_cast<size_t>(Index)]);
            break;
        }
        for (int64_t Index = First; Index < ParentFirst << FanoutShift; ++Index)
            Take(Entries[static_cast<size_t>(Index)]);
        for (int64_t Index = ParentEnd << FanoutShift; Index < End; ++Index)
            Take(Entries[static_cast<size_t>(Index)]);
        First = ParentFirst;
        End = ParentEnd;
        Complete >>= FanoutShift;
    }
    return Found;
}

size_t TLevelPyramid::Bytes() const {
    size_t Total = 0;
    for (const std::vector<TLevelSpan>& Level : Levels)
        Total += Level.capacity() * sizeof(TLevelSpan);
    return Total;
}

void TLevelPyramid::Clear() {
    for (std::vector<TLevelSpan>& Level : Levels)
        Level.clear();
    Capacity = 0;
    Grows = false;
    Pushed = 0;
    Published.store(0, std::memory_order_release);
}

void TLevelPyramid::BuildLevels() {
    const int64_t Items = static_cast<int64_t>(Levels[0].size());
    // Each level from the one below, whole groups only.
    size_t Level = 0;
    for (int64_t Above = Items >> FanoutShift; Above > 0; Above >>= FanoutShift, ++Level) {
        if (Levels.size() <= Level + 1) Levels.emplace_back();
        const std::vector<TLevelSpan>& Below = Levels[Level];
        std::vector<TLevelSpan>& Upper = Levels[Level + 1];
        Upper.resize(static_cast<size_t>(Above));
        CombineGroups(Below.data(), Upper.data(), Upper.size());
    }
    // Levels above those in use stay empty (and keep their room).
    for (size_t Unused = Level + 1; Unused < Levels.size(); ++Unused)
        Levels[Unused].clear();
    Capacity = Items;
    Pushed = Items;
    Published.store(Pushed, std::memory_order_release);
}
