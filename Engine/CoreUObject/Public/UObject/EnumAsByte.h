#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <type_traits>

// An enum value kept in one byte, for enums whose underlying type is wider (or plain enums)
// where a field must stay a byte. As a property it is a byte holding the UENUM E: its text is
// the enumerator's name.
template <typename E> class TEnumAsByte
{
    static_assert(std::is_enum_v<E>, "TEnumAsByte holds an enum");

public:
    using EnumType = E;

    constexpr TEnumAsByte() = default;
    constexpr TEnumAsByte(E InValue) : Value(static_cast<uint8>(InValue)) {}
    explicit constexpr TEnumAsByte(uint8 InValue) : Value(InValue) {}

    constexpr operator E() const { return static_cast<E>(Value); }
    constexpr E GetValue() const { return static_cast<E>(Value); }
    constexpr uint8 GetIntValue() const { return Value; }

    constexpr bool operator==(const TEnumAsByte& Other) const = default;
    constexpr bool operator==(E Other) const { return Value == static_cast<uint8>(Other); }
    friend uint32 GetTypeHash(const TEnumAsByte& Byte) { return GetTypeHash(Byte.Value); }

private:
    uint8 Value = 0;
};
