/*
 * Derives from std::shared_ptr and std::weak_ptr, adding methods but no data, so engine pointers
 * and standard ones can be built from each other and share one reference count. An object made by
 * MakeShared can be passed on as TSharedRef or TSharedPtr and watched through TWeakPtr, whose Pin
 * gives a strong pointer back. TSharedFromThis lets an object hand out such pointers to itself
 * once one already owns it.
 */
#pragma once

#include "CoreMinimal.h"

#include <memory>
#include <type_traits>
#include <utility>

// Reference-counted pointers with the engine's vocabulary over std::shared_ptr. A TSharedRef
// is never null by contract (ToSharedRef checks); a TSharedPtr may be; a TWeakPtr does not
// keep its object alive. Layout widgets, runs and marshallers are held this way.
template <typename T> class TSharedRef;
template <typename T> class TWeakPtr;

template <typename T> class TSharedPtr : public std::shared_ptr<T>
{
    using Base = std::shared_ptr<T>;

public:
    TSharedPtr() = default;
    TSharedPtr(std::nullptr_t) {}
    TSharedPtr(const Base& Other) : Base(Other) {}
    TSharedPtr(Base&& Other) : Base(std::move(Other)) {}
    // The constraint takes this overload out where U* does not convert to T*, so type traits and
    // overload resolution see no conversion that would then fail to compile.
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    TSharedPtr(const std::shared_ptr<U>& Other) : Base(Other)
    {
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    TSharedPtr(std::shared_ptr<U>&& Other) : Base(std::move(Other))
    {
    }

    bool IsValid() const { return static_cast<bool>(*this); }
    T* Get() const { return Base::get(); }
    void Reset() { Base::reset(); }
    TSharedRef<T> ToSharedRef() const;
};

template <typename T> class TSharedRef : public std::shared_ptr<T>
{
    using Base = std::shared_ptr<T>;

public:
    // Takes the pointer unchecked, so the caller must know it is not null; ToSharedRef is the path
    // that checks.
    TSharedRef(const Base& Other) : Base(Other) {}
    TSharedRef(Base&& Other) : Base(std::move(Other)) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    TSharedRef(const std::shared_ptr<U>& Other) : Base(Other)
    {
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    TSharedRef(std::shared_ptr<U>&& Other) : Base(std::move(Other))
    {
    }

    T* Get() const { return Base::get(); }
    T& operator*() const { return *Base::get(); }
    T* operator->() const { return Base::get(); }
    TSharedPtr<T> ToSharedPtr() const { return TSharedPtr<T>(static_cast<const Base&>(*this)); }
    bool IsValid() const { return static_cast<bool>(*this); }
};

template <typename T> TSharedRef<T> TSharedPtr<T>::ToSharedRef() const
{
    check(IsValid());
    return TSharedRef<T>(static_cast<const std::shared_ptr<T>&>(*this));
}

template <typename T> class TWeakPtr : public std::weak_ptr<T>
{
    using Base = std::weak_ptr<T>;

public:
    TWeakPtr() = default;
    TWeakPtr(std::nullptr_t) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    TWeakPtr(const std::shared_ptr<U>& Other) : Base(Other)
    {
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    TWeakPtr(const std::weak_ptr<U>& Other) : Base(Other)
    {
    }

    // Yields null once the object is gone. Test the result instead of calling IsValid first, as
    // the last owner may let go between the two calls.
    TSharedPtr<T> Pin() const { return TSharedPtr<T>(Base::lock()); }
    bool IsValid() const { return !Base::expired(); }
    void Reset() { Base::reset(); }
    // Compares owners, not addresses, so two weak pointers to the same object stay equal after it
    // is destroyed, and two empty ones are equal.
    bool operator==(const TWeakPtr& Other) const { return !Base::owner_before(Other) && !Other.owner_before(*this); }
};

template <typename T> class TSharedFromThis : public std::enable_shared_from_this<T>
{
public:
    // A shared pointer must already own the object, otherwise shared_from_this throws
    // std::bad_weak_ptr; this rules out calls from a constructor.
    TSharedRef<T> AsShared() { return TSharedRef<T>(this->shared_from_this()); }
    TSharedRef<const T> AsShared() const { return TSharedRef<const T>(this->shared_from_this()); }
    TWeakPtr<T> AsWeak() { return TWeakPtr<T>(this->weak_from_this()); }

protected:
    // The widget itself as its own type, for binding handlers from inside a widget.
    template <typename Derived> static TSharedRef<Derived> SharedThis(Derived* This)
    {
        return TSharedRef<Derived>(std::static_pointer_cast<Derived>(This->shared_from_this()));
    }
};

template <typename T, typename... Args> TSharedRef<T> MakeShared(Args&&... InArgs)
{
    return TSharedRef<T>(std::make_shared<T>(std::forward<Args>(InArgs)...));
}

template <typename T> TSharedPtr<T> MakeShareable(T* Object)
{
    // Takes over a raw pointer from new. Wrap each object once: a second call would start a
    // separate count and delete the object twice.
    return TSharedPtr<T>(std::shared_ptr<T>(Object));
}

template <typename To, typename From> TSharedRef<To> StaticCastSharedRef(const std::shared_ptr<From>& Source)
{
    return TSharedRef<To>(std::static_pointer_cast<To>(Source));
}

template <typename To, typename From> TSharedPtr<To> StaticCastSharedPtr(const std::shared_ptr<From>& Source)
{
    // The downcast is not checked at run time, so Source must really hold a To; null stays null.
    return TSharedPtr<To>(std::static_pointer_cast<To>(Source));
}
