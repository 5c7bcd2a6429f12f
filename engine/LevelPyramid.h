#pragma once
// Loudness codes of a long run of items (frames, or blocks of decoded samples) kept so
// that "the quietest and the loudest over items [First, End)" costs a few dozen steps at
// any zoom: level 0 holds each item, every level above one entry per Fanout entries of
// the level below. The levels above add a seventh to the memory of level 0.
//
// One thread appends while others may read: the arrays are sized once (Reset), an item
// is written before the count that publishes it, and a reader asks only about the items
// a count it was given covers. Items past the capacity are dropped, unless the pyramid
// grows (single-threaded use only).

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "LevelCode.h"

struct TLevelSpan {
    uint8_t Low = SilentLevelCode;  // combined by LowRule
    uint8_t High = SilentLevelCode; // combined by maximum
};

class TLevelPyramid {
public:
    static constexpr int FanoutShift = 3;
    static constexpr int64_t Fanout = int64_t{1} << FanoutShift;

    // How Low combines: the quietest (a frame's quietest granule) or the loudest (a
    // block's RMS, where a quiet moment must not hide a loud one beside it).
    enum class TLowRule { Minimum, Maximum };

    explicit TLevelPyramid(TLowRule LowRule = TLowRule::Minimum) : LowRule(LowRule), Levels(1) {}
    TLevelPyramid(const TLevelPyramid&) = delete;
    TLevelPyramid& operator=(const TLevelPyramid&) = delete;

    // Empties the pyramid and sizes it for Capacity items. A growing pyramid takes more.
    void Reset(int64_t Capacity, bool Grows);

    // Appends the next item; the entries above it are filled as their groups complete.
    // False (and nothing kept) when the pyramid is full and does not grow.
    bool Push(TLevelSpan Item) {
        if (Pushed >= Capacity && !Grow()) return false;
        Levels[0][static_cast<size_t>(Pushed)] = Item;
        ++Pushed;
        if ((Pushed & (Fanout - 1)) == 0) FillParents();
        Published.store(Pushed, std::memory_order_release);
        return true;
    }

    // Building by one thread before anyone reads (the frames' loudness during the walk):
    // Clear keeps the room of earlier use, so that file after file reuses the same memory;
    // Append adds items to level 0 alone; BuildLevels fills the levels above and
    // publishes the items.
    void Clear();
    void ReserveItems(int64_t Items) { Levels[0].reserve(static_cast<size_t>(std::max<int64_t>(Items, 0))); }
    void Append(const TLevelSpan* Items, size_t Count) {
        Levels[0].insert(Levels[0].end(), Items, Items + Count);
    }
    void BuildLevels();

    // Items pushed so far, as another thread may read them.
    int64_t Count() const { return Published.load(std::memory_order_acquire); }
    // The item at Index (below a count the caller read).
    TLevelSpan At(int64_t Index) const { return Levels[0][static_cast<size_t>(Index)]; }

    // The items [First, End) combined, of the first Available items; false when that
    // range holds none.
    bool Over(int64_t First, int64_t End, int64_t Available, TLevelSpan& Span) const;
    bool Over(int64_t First, int64_t End, TLevelSpan& Span) const { return Over(First, End, Count(), Span); }

    // Bytes held, for the memory figures.
    size_t Bytes() const;
    // Gives back the room a growing pyramid has left over.
    void ShrinkToFit();

private:
    TLevelSpan Combine(TLevelSpan A, TLevelSpan B) const {
        const uint8_t Low =
            LowRule == TLowRule::Minimum ? (A.Low < B.Low ? A.Low : B.Low) : (A.Low > B.Low ? A.Low : B.Low);
        return {Low, A.High > B.High ? A.High : B.High};
    }
    void FillParents();
    // Parents spans of Upper, each combining its group of Fanout spans of Below.
    void CombineGroups(const TLevelSpan* Below, TLevelSpan* Upper, size_t Parents) const;
    bool Grow();
    void SizeLevels(int64_t NewCapacity);

    TLowRule LowRule;
    std::vector<std::vector<TLevelSpan>> Levels;
    int64_t Capacity = 0;
    bool Grows = false;
    int64_t Pushed = 0; // the writer's own count
    std::atomic<int64_t> Published{0};
};
