/*
 * Gives integers, enums, floating-point values and pointers 32-bit hashes, and wraps hashing and
 * equality in two functors for hashed containers.
 */
#pragma once

#include "CoreTypes.h"

#include <bit>
#include <cstring>
#include <type_traits>

template <typename T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
inline uint32 GetTypeHash(T Value)
{
    const uint64 Wide = static_cast<uint64>(Value);
    return static_cast<uint32>(Wide ^ (Wide >> 32));
}

inline uint32 GetTypeHash(float Value)
{
    // 0.0 and -0.0 compare equal but differ in the sign bit, so both must hash as 0.0.
    return std::bit_cast<uint32>(Value == 0.f ? 0.f : Value);
}

inline uint32 GetTypeHash(double Value)
{
    const uint64 Bits = std::bit_cast<uint64>(Value == 0.0 ? 0.0 : Value);
    return static_cast<uint32>(Bits ^ (Bits >> 32));
}

template <typename T> inline uint32 GetTypeHash(T* Pointer)
{
    const auto Bits = reinterpret_cast<uintptr_t>(Pointer);
    // The lowest address bits are often zero through alignment, so they are shifted out.
    return static_cast<uint32>((Bits >> 4) ^ (Bits >> 36));
}

// Hash and equality used by TMap and TSet: the key type's GetTypeHash (found by ADL) and operator==.
template <typename K> struct TKeyHasher
{
    size_t operator()(const K& Key) const { return GetTypeHash(Key); }
};
template <typename K> struct TKeyEqual
{
    bool operator()(const K& A, const K& B) const { return A == B; }
};
