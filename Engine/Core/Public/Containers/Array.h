/*
 * Wraps std::vector with signed 32-bit counts and indices, and INDEX_NONE as the result of a
 * failed search. Elements are stored as T itself, except for bool, which is boxed in a struct and
 * seen as a plain bool through the accessors. Searches use the element type's own operator==, and
 * the unique-adding and value-removing methods share that notion of equality. Callers must pass
 * valid indices, and must not hold pointers, references or iterators across calls that can move
 * the storage.
 */
#pragma once

#include "CoreTypes.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace TessaronDetail
{
// std::vector<bool> packs bits; reflection needs addressable elements, so bools are boxed.
struct FBoolElement
{
    bool Value = false;
    FBoolElement() = default;
    // Implicit, so that a plain bool given to push_back, insert or assign is boxed without a cast;
    // TArray relies on this.
    FBoolElement(bool InValue) : Value(InValue) {}
    // Returning a reference lets callers assign through a boxed element as if it were a bool.
    operator bool&() { return Value; }
    operator bool() const { return Value; }
    bool operator==(const FBoolElement& Other) const = default;
};
template <typename T> struct TArrayStorage
{
    using Type = T;
};
template <> struct TArrayStorage<bool>
{
    using Type = FBoolElement;
};
} // namespace TessaronDetail

// A dynamic array with the engine's vocabulary over std::vector.
template <typename T> class TArray
{
    using StorageType = typename TessaronDetail::TArrayStorage<T>::Type;
    std::vector<StorageType> Items;

public:
    using ElementType = T;
    using iterator = typename std::vector<StorageType>::iterator;
    using const_iterator = typename std::vector<StorageType>::const_iterator;

    TArray() = default;
    TArray(std::initializer_list<T> Init) : Items(Init.begin(), Init.end()) {}
    TArray(const T* Ptr, int32 Count) : Items(Ptr, Ptr + Count) {}
    template <typename It> TArray(It First, It Last) : Items(First, Last) {}

    int32 Num() const { return static_cast<int32>(Items.size()); }
    bool IsEmpty() const { return Items.empty(); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
    int32 Max() const { return static_cast<int32>(Items.capacity()); }

    // For bool this views the boxes as plain bools, which needs FBoolElement to have the size and
    // layout of a single bool. Another field in that struct would break this cast and those in
    // operator[].
    T* GetData() { return reinterpret_cast<T*>(Items.data()); }
    const T* GetData() const { return reinterpret_cast<const T*>(Items.data()); }

    T& operator[](int32 Index) { return reinterpret_cast<T&>(Items[static_cast<size_t>(Index)]); }
    const T& operator[](int32 Index) const { return reinterpret_cast<const T&>(Items[static_cast<size_t>(Index)]); }

    // Counts back from the end: Last(0) is the final element and Last(1) the one before it. The
    // array must not be empty, or the index would be negative.
    T& Last(int32 IndexFromEnd = 0) { return (*this)[Num() - 1 - IndexFromEnd]; }
    const T& Last(int32 IndexFromEnd = 0) const { return (*this)[Num() - 1 - IndexFromEnd]; }
    T& Top() { return Last(); }

    int32 Add(const T& Item)
    {
        Items.push_back(Item);
        return Num() - 1;
    }
    int32 Add(T&& Item)
    {
        Items.push_back(std::move(Item));
        return Num() - 1;
    }
    template <typename... Args> int32 Emplace(Args&&... InArgs)
    {
        Items.emplace_back(std::forward<Args>(InArgs)...);
        return Num() - 1;
    }
    // The returned reference is good only until the storage next moves.
    template <typename... Args> T& Emplace_GetRef(Args&&... InArgs)
    {
        Items.emplace_back(std::forward<Args>(InArgs)...);
        return Last();
    }
    // Returns the index of the first new element: with 3 elements present, AddDefaulted(2) returns
    // 3 and leaves 5.
    int32 AddDefaulted(int32 Count = 1)
    {
        const int32 First = Num();
        Items.resize(Items.size() + static_cast<size_t>(Count));
        return First;
    }
    T& AddDefaulted_GetRef()
    {
        Items.emplace_back();
        return Last();
    }
    // Can share AddDefaulted because vector growth value-initialises: numbers and pointers become
    // zero, while class types get what their default constructor sets.
    int32 AddZeroed(int32 Count = 1) { return AddDefaulted(Count); }
    // Searches linearly and returns the index of an equal element if there is one, so the result
    // alone does not tell whether anything was added.
    int32 AddUnique(const T& Item)
    {
        const int32 Found = Find(Item);
        return Found != INDEX_NONE ? Found : Add(Item);
    }
    // Other must not be this same array, since a vector may not insert a range taken from itself.
    void Append(const TArray& Other) { Items.insert(Items.end(), Other.Items.begin(), Other.Items.end()); }
    void Append(std::initializer_list<T> Other) { Items.insert(Items.end(), Other.begin(), Other.end()); }
    // Index may run from 0 to Num(), where Num() appends; elements from Index on move up by one.
    void Insert(const T& Item, int32 Index) { Items.insert(Items.begin() + Index, Item); }
    void Push(const T& Item) { Add(Item); }
    // The element is moved out before the array shrinks. The array must not be empty.
    T Pop()
    {
        T Result = std::move(Last());
        Items.pop_back();
        return Result;
    }

    // Returns the first match. Equality is the element type's: in an array of FString, "abc" finds
    // "ABC".
    int32 Find(const T& Item) const
    {
        for (int32 i = 0; i < Num(); ++i)
        {
            if ((*this)[i] == Item)
            {
                return i;
            }
        }
        return INDEX_NONE;
    }
    // OutIndex is written on failure too, and then holds INDEX_NONE.
    bool Find(const T& Item, int32& OutIndex) const
    {
        OutIndex = Find(Item);
        return OutIndex != INDEX_NONE;
    }
    int32 FindLast(const T& Item) const
    {
        for (int32 i = Num() - 1; i >= 0; --i)
        {
            if ((*this)[i] == Item)
            {
                return i;
            }
        }
        return INDEX_NONE;
    }
    template <typename Pred> int32 IndexOfByPredicate(Pred P) const
    {
        for (int32 i = 0; i < Num(); ++i)
        {
            if (P((*this)[i]))
            {
                return i;
            }
        }
        return INDEX_NONE;
    }
    // The pointer leads into the array's storage, so it must not be kept past a change of size;
    // null means no match.
    template <typename Pred> const T* FindByPredicate(Pred P) const
    {
        const int32 i = IndexOfByPredicate(P);
        return i == INDEX_NONE ? nullptr : &(*this)[i];
    }
    template <typename Pred> T* FindByPredicate(Pred P)
    {
        const int32 i = IndexOfByPredicate(P);
        return i == INDEX_NONE ? nullptr : &(*this)[i];
    }
    template <typename Pred> TArray FilterByPredicate(Pred P) const
    {
        TArray Result;
        for (const T& Item : *this)
        {
            if (P(Item))
            {
                Result.Add(Item);
            }
        }
        return Result;
    }
    bool Contains(const T& Item) const { return Find(Item) != INDEX_NONE; }
    template <typename Pred> bool ContainsByPredicate(Pred P) const { return IndexOfByPredicate(P) != INDEX_NONE; }

    // Removes every equal element; returns how many went.
    int32 Remove(const T& Item)
    {
        const int32 Before = Num();
        // Item must not refer to an element of this array, because remove_if moves elements while
        // it is still comparing against Item.
        Items.erase(std::remove_if(Items.begin(), Items.end(), [&](const StorageType& E) { return static_cast<const T&>(E) == Item; }), Items.end());
        return Before - Num();
    }
    int32 RemoveSingle(const T& Item)
    {
        const int32 i = Find(Item);
        if (i == INDEX_NONE)
        {
            return 0;
        }
        RemoveAt(i);
        return 1;
    }
    template <typename Pred> int32 RemoveAll(Pred P)
    {
        const int32 Before = Num();
        // One pass compacts the survivors in their original order. The predicate gets a mutable
        // reference but should only judge the element, since the elements are being shifted as it
        // runs.
        Items.erase(std::remove_if(Items.begin(), Items.end(), [&](StorageType& E) { return P(reinterpret_cast<T&>(E)); }), Items.end());
        return Before - Num();
    }
    // Index + Count must not exceed Num(). Later elements move down, so a caller removing inside a
    // loop should walk backwards or leave the index where it is.
    void RemoveAt(int32 Index, int32 Count = 1)
    {
        Items.erase(Items.begin() + Index, Items.begin() + Index + Count);
    }
    // Moves the last element into the hole: order is not kept.
    void RemoveAtSwap(int32 Index)
    {
        if (Index != Num() - 1)
        {
            Items[static_cast<size_t>(Index)] = std::move(Items.back());
        }
        Items.pop_back();
    }
    int32 RemoveSwap(const T& Item)
    {
        int32 Removed = 0;
        // Walking from the back means the element moved into a hole has already been checked.
        // Removing A from [A, B, A] first pops the last A, passes B, then moves B to the front,
        // leaving [B] and returning 2.
        for (int32 i = Num() - 1; i >= 0; --i)
        {
            if ((*this)[i] == Item)
            {
                RemoveAtSwap(i);
                ++Removed;
            }
        }
        return Removed;
    }

    // Clearing keeps the capacity, so memory is not given back even when Slack is 0; Shrink is the
    // call that asks for that. Slack can only raise the capacity.
    void Empty(int32 Slack = 0)
    {
        Items.clear();
        if (Slack > 0)
        {
            Items.reserve(static_cast<size_t>(Slack));
        }
    }
    void Reset() { Items.clear(); }
    void Reserve(int32 Count) { Items.reserve(static_cast<size_t>(Count)); }
    // Shrinking destroys elements from the end; growing value-initialises the new ones, which is
    // why SetNumZeroed has the same body.
    void SetNum(int32 Count) { Items.resize(static_cast<size_t>(Count)); }
    void SetNumZeroed(int32 Count) { Items.resize(static_cast<size_t>(Count)); }
    void Init(const T& Value, int32 Count) { Items.assign(static_cast<size_t>(Count), Value); }
    void Shrink() { Items.shrink_to_fit(); }
    void Swap(int32 A, int32 B) { std::swap(Items[static_cast<size_t>(A)], Items[static_cast<size_t>(B)]); }

    // Stable sorts by operator< or a predicate.
    void StableSort() { std::stable_sort(begin(), end(), [](const T& A, const T& B) { return A < B; }); }
    template <typename Pred> void StableSort(Pred P)
    {
        std::stable_sort(begin(), end(), [&](const StorageType& A, const StorageType& B) { return P(static_cast<const T&>(A), static_cast<const T&>(B)); });
    }
    // The engine's unstable sort; equal elements may come out in any order.
    void Sort() { std::sort(begin(), end(), [](const T& A, const T& B) { return A < B; }); }
    // The predicate must be a strict ordering that returns false for equal elements; one built on
    // <= gives std::sort undefined behaviour. The lambda hands it T, so it does not see the boxed
    // form of bool.
    template <typename Pred> void Sort(Pred P)
    {
        std::sort(begin(), end(), [&](const StorageType& A, const StorageType& B) { return P(static_cast<const T&>(A), static_cast<const T&>(B)); });
    }

    // Compares length, then elements in order, so the same elements in another order are unequal.
    bool operator==(const TArray& Other) const { return Items == Other.Items; }
    bool operator!=(const TArray& Other) const { return !(*this == Other); }

    iterator begin() { return Items.begin(); }
    iterator end() { return Items.end(); }
    const_iterator begin() const { return Items.begin(); }
    const_iterator end() const { return Items.end(); }

    // Gives direct access to the storage; for TArray<bool> that is a vector of boxes, not
    // std::vector<bool>.
    std::vector<StorageType>& GetStdVector() { return Items; }
    const std::vector<StorageType>& GetStdVector() const { return Items; }
};

