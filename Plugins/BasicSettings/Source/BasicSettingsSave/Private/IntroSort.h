/*
 * Sorts an array in place, ascending by Less, with a list of pending ranges in place of recursion.
 * Each range taken from the list is either finished on the spot or partitioned, with both sides
 * put back at one less depth. The ranges never overlap, so the order in which they are handled
 * does not affect correctness.
 */
#pragma once

#include "CoreMinimal.h"

#include <cmath>
#include <utility>
#include <vector>

// Quick sort with the middle element as pivot, heap sort once the partition depth passes
// twice the natural logarithm of the count, and selection of the largest element for
// ranges of fewer than 9. Not stable. Less may be inconsistent (a script comparison): the
// scans stay inside their range whatever it answers.
template <typename T, typename PredicateType> void IntroSort(T* Items, int32 Num, PredicateType Less)
{
    if (Num < 2)
    {
        return;
    }
    struct FRange
    {
        int32 Min;
        int32 Max; // inclusive
        int32 DepthLeft;
    };

    auto HeapSort = [&Items, &Less](int32 Min, int32 Count) {
        // Indexing from the start of the range keeps the child formula 2 * Root + 1 valid for
        // ranges that do not begin at 0.
        T* Base = Items + Min;
        auto SiftDown = [&Base, &Less](int32 Root, int32 End) {
            for (;;)
            {
                int32 Child = Root * 2 + 1;
                if (Child >= End)
                {
                    return;
                }
                if (Child + 1 < End && Less(Base[Child], Base[Child + 1]))
                {
                    ++Child;
                }
                if (!Less(Base[Root], Base[Child]))
                {
                    return;
                }
                std::swap(Base[Root], Base[Child]);
                Root = Child;
            }
        };
        // Starts at the last node that has a child: for 10 items that is 4, whose child is 9.
        for (int32 Root = Count / 2 - 1; Root >= 0; --Root)
        {
            SiftDown(Root, Count);
        }
        for (int32 End = Count - 1; End > 0; --End)
        {
            std::swap(Base[0], Base[End]);
            SiftDown(0, End);
        }
    };

    std::vector<FRange> Pending;
    // For 1000 items the logarithm is 6.9, cut to 6, which allows a depth of 12.
    Pending.push_back({0, Num - 1, 2 * static_cast<int32>(std::log(static_cast<float>(Num)))});
    while (!Pending.empty())
    {
        FRange Range = Pending.back();
        Pending.pop_back();
        const int32 Count = Range.Max - Range.Min + 1;
        // A pivot that lands at either end of its range leaves an empty side, with Max one below
        // Min.
        if (Count < 2)
        {
            continue;
        }
        if (Range.DepthLeft <= 0)
        {
            HeapSort(Range.Min, Count);
            continue;
        }
        if (Count < 9)
        {
            for (int32 Last = Range.Max; Last > Range.Min; --Last)
            {
                int32 Largest = Range.Min;
                for (int32 Item = Range.Min + 1; Item <= Last; ++Item)
                {
                    if (Less(Items[Largest], Items[Item]))
                    {
                        Largest = Item;
                    }
                }
                std::swap(Items[Largest], Items[Last]);
            }
            continue;
        }
        // Parks the pivot at Min, outside both scans, so swaps do not move it.
        std::swap(Items[Range.Min + Count / 2], Items[Range.Min]);
        int32 Low = Range.Min;
        int32 High = Range.Max + 1;
        for (;;)
        {
            // Both scans pass over items equal to the pivot, so a range of equal items splits into
            // nothing and all the rest; the depth limit bounds such splits.
            while (++Low <= Range.Max && !Less(Items[Range.Min], Items[Low]))
            {
            }
            while (--High > Range.Min && !Less(Items[High], Items[Range.Min]))
            {
            }
            if (Low > High)
            {
                break;
            }
            std::swap(Items[Low], Items[High]);
        }
        std::swap(Items[Range.Min], Items[High]);
        // The pivot at High is in neither side, so both are smaller than the range and the loop
        // ends whatever Less answers.
        Pending.push_back({Range.Min, High - 1, Range.DepthLeft - 1});
        Pending.push_back({High + 1, Range.Max, Range.DepthLeft - 1});
    }
}
