/*
 * Keeps unique elements in a vector that sets the iteration order, with a hash index from each
 * element to its position. Adding appends to both, and removing closes the gap in the vector and
 * lowers the later positions in the index, so that the two agree. Iteration is read-only, because
 * changing an element in place would leave the index holding the old one.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Templates/TypeHash.h"

#include <unordered_map>
#include <vector>

// A hash set that iterates in insertion order; removal keeps the order of the rest.
template <typename T> class TSet
{
    std::vector<T> Elements;
    std::unordered_map<T, int32, TKeyHasher<T>, TKeyEqual<T>> Index;

public:
    using ElementType = T;
    using iterator = typename std::vector<T>::const_iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    TSet() = default;
    TSet(std::initializer_list<T> Init)
    {
        for (const T& E : Init)
        {
            Add(E);
        }
    }
    // Repeats collapse onto the first occurrence: [3, 1, 3] becomes 3, 1.
    explicit TSet(const TArray<T>& Init)
    {
        for (const T& E : Init)
        {
            Add(E);
        }
    }

    int32 Num() const { return static_cast<int32>(Elements.size()); }
    bool IsEmpty() const { return Elements.empty(); }

    // Returns true when the element was added, false when already present.
    bool Add(const T& Element)
    {
        // This check keeps duplicates out of the vector, which could not detect them by itself.
        if (Contains(Element))
        {
            return false;
        }
        Elements.push_back(Element);
        Index.emplace(Element, Num() - 1);
        return true;
    }
    bool Contains(const T& Element) const { return Index.find(Element) != Index.end(); }
    // Points to the stored element, or is null if absent; good only until the set next changes.
    const T* Find(const T& Element) const
    {
        const auto It = Index.find(Element);
        return It == Index.end() ? nullptr : &Elements[static_cast<size_t>(It->second)];
    }
    int32 Remove(const T& Element)
    {
        const auto It = Index.find(Element);
        if (It == Index.end())
        {
            return 0;
        }
        const int32 At = It->second;
        Elements.erase(Elements.begin() + At);
        Index.erase(It);
        // Closes the gap in the positions: after removing B from A, B, C, the index must give 1
        // for C, not 2. The cost is linear in the size of the set.
        for (auto& Entry : Index)
        {
            if (Entry.second > At)
            {
                --Entry.second;
            }
        }
        return 1;
    }
    void Empty()
    {
        Elements.clear();
        Index.clear();
    }
    void Reset() { Empty(); }
    void Append(const TArray<T>& Other)
    {
        for (const T& E : Other)
        {
            Add(E);
        }
    }
    void Append(const TSet& Other)
    {
        for (const T& E : Other)
        {
            Add(E);
        }
    }
    TArray<T> Array() const { return TArray<T>(Elements.begin(), Elements.end()); }
    // The result follows this set's order, not Other's: {1, 2, 3} intersected with {3, 1} gives 1,
    // 3.
    TSet Intersect(const TSet& Other) const
    {
        TSet Result;
        for (const T& E : Elements)
        {
            if (Other.Contains(E))
            {
                Result.Add(E);
            }
        }
        return Result;
    }

    // The position must be below Num(), and a removal shifts the positions after it.
    const T& GetElementAt(int32 i) const { return Elements[static_cast<size_t>(i)]; }

    // Compares in iteration order, so {1, 2} and {2, 1} are unequal although they hold the same
    // elements.
    bool operator==(const TSet& Other) const { return Elements == Other.Elements; }

    const_iterator begin() const { return Elements.begin(); }
    const_iterator end() const { return Elements.end(); }
};
