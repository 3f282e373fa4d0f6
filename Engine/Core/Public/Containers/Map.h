/*
 * Keeps key-value pairs in a vector that sets the iteration order, and beside it a hash index from
 * each key to its position there. Lookups go through the index and ordered walks through the
 * vector. The two must agree after every change: adding appends to both, a single removal lowers
 * the later positions, and bulk removal or sorting rebuilds the index. Keys must not be altered
 * through iterators or GetPairAt, since the index would keep the old ones. Pointers to values last
 * only until pairs are added, removed or reordered.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Templates/TypeHash.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename K, typename V> struct TPair
{
    K Key;
    V Value;
    TPair() = default;
    TPair(const K& InKey, const V& InValue) : Key(InKey), Value(InValue) {}
    TPair(K&& InKey, V&& InValue) : Key(std::move(InKey)), Value(std::move(InValue)) {}
    bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
};

// A hash map that iterates in insertion order; removing a key keeps the order of the rest.
// Save records and event selection depend on that order.
template <typename K, typename V> class TMap
{
public:
    using KeyType = K;
    using ValueType = V;
    using ElementType = TPair<K, V>;

private:
    std::vector<ElementType> Pairs;
    // Holds its own copy of each key, with the position of its pair in Pairs.
    std::unordered_map<K, int32, TKeyHasher<K>, TKeyEqual<K>> Index;

    void RebuildIndex()
    {
        Index.clear();
        for (int32 i = 0; i < static_cast<int32>(Pairs.size()); ++i)
        {
            Index.emplace(Pairs[static_cast<size_t>(i)].Key, i);
        }
    }

public:
    using iterator = typename std::vector<ElementType>::iterator;
    using const_iterator = typename std::vector<ElementType>::const_iterator;

    TMap() = default;
    // Going through Add lets a repeated key keep its first position and take its last value:
    // {A,1}, {B,2}, {A,3} iterates as A=3, B=2.
    TMap(std::initializer_list<ElementType> Init)
    {
        for (const ElementType& P : Init)
        {
            Add(P.Key, P.Value);
        }
    }

    int32 Num() const { return static_cast<int32>(Pairs.size()); }
    bool IsEmpty() const { return Pairs.empty(); }

    // Overwriting an existing value leaves the key and its place in the order as they were.
    V& Add(const K& Key, const V& Value)
    {
        if (V* Existing = Find(Key))
        {
            *Existing = Value;
            return *Existing;
        }
        Pairs.emplace_back(Key, Value);
        // The pair is already in the vector, so Num() - 1 is its position.
        Index.emplace(Key, Num() - 1);
        return Pairs.back().Value;
    }
    // Resets the value to its default if the key exists; FindOrAdd is the call that keeps it.
    V& Add(const K& Key) { return Add(Key, V()); }
    V& Emplace(const K& Key, V&& Value)
    {
        if (V* Existing = Find(Key))
        {
            *Existing = std::move(Value);
            return *Existing;
        }
        // The key is copied explicitly because the moving constructor of TPair takes both parts as
        // rvalues.
        Pairs.emplace_back(K(Key), std::move(Value));
        Index.emplace(Key, Num() - 1);
        return Pairs.back().Value;
    }
    V& FindOrAdd(const K& Key)
    {
        if (V* Existing = Find(Key))
        {
            return *Existing;
        }
        return Add(Key, V());
    }
    V* Find(const K& Key)
    {
        const auto It = Index.find(Key);
        return It == Index.end() ? nullptr : &Pairs[static_cast<size_t>(It->second)].Value;
    }
    const V* Find(const K& Key) const
    {
        const auto It = Index.find(Key);
        return It == Index.end() ? nullptr : &Pairs[static_cast<size_t>(It->second)].Value;
    }
    // Returns a copy, and a default value when the key is absent, so the two cases can look alike.
    V FindRef(const K& Key) const
    {
        const V* Found = Find(Key);
        return Found ? *Found : V();
    }
    // The key must be present, because the result of Find is dereferenced without a null test.
    V& FindChecked(const K& Key) { return *Find(Key); }
    const V& FindChecked(const K& Key) const { return *Find(Key); }
    bool Contains(const K& Key) const { return Index.find(Key) != Index.end(); }
    // Does not insert a missing key as the standard maps' operator[] does; FindChecked's
    // precondition applies.
    V& operator[](const K& Key) { return FindChecked(Key); }
    const V& operator[](const K& Key) const { return FindChecked(Key); }

    // A linear search by value; if several keys share it, the first in iteration order is
    // returned.
    const K* FindKey(const V& Value) const
    {
        for (const ElementType& P : Pairs)
        {
            if (P.Value == Value)
            {
                return &P.Key;
            }
        }
        return nullptr;
    }

    int32 Remove(const K& Key)
    {
        const auto It = Index.find(Key);
        if (It == Index.end())
        {
            return 0;
        }
        const int32 At = It->second;
        Pairs.erase(Pairs.begin() + At);
        // Erased by iterator, so Key is not read again; it may refer to the pair that has just
        // gone.
        Index.erase(It);
        for (auto& Entry : Index)
        {
            // Pairs after the gap have moved down one place, so their positions follow: removing
            // position 1 of 4 turns 2 and 3 into 1 and 2. This walk makes a removal linear in the
            // size of the map.
            if (Entry.second > At)
            {
                --Entry.second;
            }
        }
        return 1;
    }
    bool RemoveAndCopyValue(const K& Key, V& OutValue)
    {
        if (const V* Found = Find(Key))
        {
            // Copied before Remove, which destroys the value Found points to. OutValue is
            // untouched when the key is absent.
            OutValue = *Found;
            Remove(Key);
            return true;
        }
        return false;
    }
    template <typename Pred> int32 RemoveAll(Pred P)
    {
        const size_t Before = Pairs.size();
        Pairs.erase(std::remove_if(Pairs.begin(), Pairs.end(), [&](const ElementType& E) { return P(E); }), Pairs.end());
        // If nothing was removed the positions still hold, and the rebuild is skipped.
        if (Pairs.size() != Before)
        {
            RebuildIndex();
        }
        return static_cast<int32>(Before - Pairs.size());
    }

    void Empty(int32 Slack = 0)
    {
        Pairs.clear();
        Index.clear();
        if (Slack > 0)
        {
            // Only the vector is given room; the hash index still grows as keys are added.
            Pairs.reserve(static_cast<size_t>(Slack));
        }
    }
    void Reset() { Empty(); }
    void Reserve(int32 Count) { Pairs.reserve(static_cast<size_t>(Count)); }

    int32 GetKeys(TArray<K>& OutKeys) const
    {
        // Earlier contents of the output array are discarded, not appended to.
        OutKeys.Reset();
        for (const ElementType& P : Pairs)
        {
            OutKeys.Add(P.Key);
        }
        return OutKeys.Num();
    }
    void GenerateKeyArray(TArray<K>& OutKeys) const { GetKeys(OutKeys); }
    void GenerateValueArray(TArray<V>& OutValues) const
    {
        OutValues.Reset();
        for (const ElementType& P : Pairs)
        {
            OutValues.Add(P.Value);
        }
    }

    // Stable sorts, as the engine's map sorts keep equal elements in order.
    template <typename Pred> void KeySort(Pred P)
    {
        std::stable_sort(Pairs.begin(), Pairs.end(), [&](const ElementType& A, const ElementType& B) { return P(A.Key, B.Key); });
        // Sorting moved the pairs, so the stored positions are stale until this rebuild. The
        // sorted order becomes the iteration order, and keys added later still go to the end.
        RebuildIndex();
    }
    template <typename Pred> void ValueSort(Pred P)
    {
        std::stable_sort(Pairs.begin(), Pairs.end(), [&](const ElementType& A, const ElementType& B) { return P(A.Value, B.Value); });
        RebuildIndex();
    }

    // Element access by position, for reflection and ordered walks.
    ElementType& GetPairAt(int32 i) { return Pairs[static_cast<size_t>(i)]; }
    const ElementType& GetPairAt(int32 i) const { return Pairs[static_cast<size_t>(i)]; }

    // Order counts: maps with the same pairs added in a different order are unequal.
    bool operator==(const TMap& Other) const { return Pairs == Other.Pairs; }
    bool operator!=(const TMap& Other) const { return !(*this == Other); }

    iterator begin() { return Pairs.begin(); }
    iterator end() { return Pairs.end(); }
    const_iterator begin() const { return Pairs.begin(); }
    const_iterator end() const { return Pairs.end(); }
};
