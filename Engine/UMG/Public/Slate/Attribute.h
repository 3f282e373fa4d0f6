#pragma once

#include "CoreMinimal.h"

#include <functional>
#include <utility>

// A widget property that holds a value or is bound to a function read at every use
// (a text bound to a getter follows the getter's value).
template <typename T> class TAttribute
{
public:
    using FGetter = std::function<T()>;

    TAttribute() = default;
    TAttribute(const T& InValue) : Value(InValue) {}
    TAttribute(T&& InValue) : Value(std::move(InValue)) {}
    template <typename U>
        requires std::is_constructible_v<T, const U&> && (!std::is_invocable_v<const U&>)
    TAttribute(const U& InValue) : Value(T(InValue))
    {
    }
    static TAttribute Create(FGetter InGetter)
    {
        TAttribute Result;
        Result.Getter = std::move(InGetter);
        return Result;
    }

    T Get() const { return Getter ? Getter() : Value; }
    void Set(const T& InValue)
    {
        Getter = nullptr;
        Value = InValue;
    }
    void Bind(FGetter InGetter) { Getter = std::move(InGetter); }
    bool IsBound() const { return static_cast<bool>(Getter); }
    // The value held when unbound.
    const T& GetUnboundValue() const { return Value; }

private:
    T Value{};
    FGetter Getter;
};
