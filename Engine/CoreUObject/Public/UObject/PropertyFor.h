/*
 * Turns a C++ type into the reflection property that describes it, choosing the property class at
 * compile time. AddParam and AddReturn work out parameter flags and pass on to AddProperty, which
 * takes element type, array length and offset from a data member pointer, has CreateProperty build
 * the property and hands it to the owning struct or function. CreateProperty walks a chain of type
 * tests and comes back to itself for the inner types of containers and the integer behind an enum.
 * The container operation tables are static, and container properties refer to them to work on a
 * concrete TArray, TMap or TSet through void pointers.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"

#include <bit>
#include <cstddef>
#include <type_traits>

// Reflection of types defined outside reflected headers (the Core math types): a
// specialisation gives `static UScriptStruct* Get();`.
template <typename T> struct TBaseStructure
{
};
#include "UObject/CoreStructs.h"

// Builds the property of a C++ type: the compiler, not the generator, decides every kind.
namespace TessaronReflection
{
// Kind is the number CreateProperty branches on: 0 no container, 1 TArray, 2 TMap, 3 TSet. A new
// container needs a specialisation here and a branch there that uses the same number.
template <typename T> struct TContainerTraits
{
    static constexpr int Kind = 0;
};
template <typename E> struct TContainerTraits<TArray<E>>
{
    static constexpr int Kind = 1;
    using FElement = E;
};
template <typename K, typename V> struct TContainerTraits<TMap<K, V>>
{
    static constexpr int Kind = 2;
    using FKey = K;
    using FValue = V;
};
template <typename E> struct TContainerTraits<TSet<E>>
{
    static constexpr int Kind = 3;
    using FElement = E;
};

// Tells the reference wrappers apart in the same way: 1 gives FObjectProperty, 2 FClassProperty, 3
// FWeakObjectProperty, 4 FSoftObjectProperty, 5 FSoftClassProperty. Raw pointers stay at 0 because
// CreateProperty tests for them separately.
template <typename T> struct TReferenceTraits
{
    static constexpr int Kind = 0;
};
template <typename U> struct TReferenceTraits<TObjectPtr<U>>
{
    static constexpr int Kind = 1;
    using FClass = U;
};
template <typename U> struct TReferenceTraits<TSubclassOf<U>>
{
    static constexpr int Kind = 2;
    using FClass = U;
};
template <typename U> struct TReferenceTraits<TWeakObjectPtr<U>>
{
    static constexpr int Kind = 3;
    using FClass = U;
};
template <typename U> struct TReferenceTraits<TSoftObjectPtr<U>>
{
    static constexpr int Kind = 4;
    using FClass = U;
};
template <typename U> struct TReferenceTraits<TSoftClassPtr<U>>
{
    static constexpr int Kind = 5;
    using FClass = U;
};

template <typename T> struct TEnumAsByteTraits
{
    static constexpr bool bIsEnumAsByte = false;
};
template <typename E> struct TEnumAsByteTraits<TEnumAsByte<E>>
{
    static constexpr bool bIsEnumAsByte = true;
    using FEnum = E;
};

template <typename T> concept CHasStaticStruct = requires {
    {
        T::StaticStruct()
    } -> std::convertible_to<UScriptStruct*>;
};
// The primary TBaseStructure is empty, so this holds just for types that have a specialisation
// with Get().
template <typename T> concept CHasBaseStructure = requires {
    {
        TBaseStructure<T>::Get()
    } -> std::convertible_to<UScriptStruct*>;
};
// GetSignatureFunction is called without an object, so it has to be static; its result becomes the
// signature of the property.
template <typename T> concept CMulticastDelegateType = std::is_base_of_v<FMulticastScriptDelegate, T> && requires { T::GetSignatureFunction(); };
template <typename T> concept CDelegateType = std::is_base_of_v<FScriptDelegate, T> && requires { T::GetSignatureFunction(); };

// Depends on T so that the static_assert in CreateProperty's last branch fires when an unsupported
// type reaches it, not as soon as the template is parsed.
template <typename T> inline constexpr bool TAlwaysFalse = false;

// The byte offset a data member pointer stands for (the Itanium ABI stores exactly that).
template <typename C, typename M> int32 OffsetOf(M C::*Member)
{
    // std::bit_cast needs equal sizes, so an ABI with another representation of data member
    // pointers stops the build here.
    static_assert(sizeof(Member) == sizeof(std::ptrdiff_t));
    return static_cast<int32>(std::bit_cast<std::ptrdiff_t>(Member));
}

// Gives FArrayProperty typed access to a TArray<E> it knows only as an address. The void pointer
// must really point to a TArray<E>, as the casts check nothing.
template <typename E> struct TArrayOps
{
    static TArray<E>& Get(void* A) { return *static_cast<TArray<E>*>(A); }
    static int32 Num(const void* A) { return static_cast<const TArray<E>*>(A)->Num(); }
    static void* GetElement(void* A, int32 Index) { return &Get(A)[Index]; }
    static void Resize(void* A, int32 NewNum) { Get(A).SetNum(NewNum); }
    static void RemoveAt(void* A, int32 Index, int32 Count) { Get(A).RemoveAt(Index, Count); }
    static constexpr FScriptArrayOps Ops{&Num, &GetElement, &Resize, &RemoveAt};
};

template <typename K, typename V> struct TMapOps
{
    using FMap = TMap<K, V>;
    using FPair = typename FMap::ElementType;
    static FMap& Get(void* M) { return *static_cast<FMap*>(M); }
    static int32 Num(const void* M) { return static_cast<const FMap*>(M)->Num(); }
    static void* GetPair(void* M, int32 Index) { return &Get(M).GetPairAt(Index); }
    static int32 Find(const void* M, const void* Key)
    {
        const FMap& Map = *static_cast<const FMap*>(M);
        const V* Found = Map.Find(*static_cast<const K*>(Key));
        if (!Found)
        {
            return INDEX_NONE;
        }
        // Map.Find yields the address of the value, so stepping back by the offset of Value
        // reaches the pair, and its distance from the first pair is the index. With 16-byte pairs
        // from address 1000 and Value at offset 8, a value found at 1072 belongs to the pair at
        // 1064, index 4. GetPairAt(0) is reached just after a hit, so an empty map is no problem.
        const auto* Pair = reinterpret_cast<const FPair*>(reinterpret_cast<const uint8*>(Found) - OffsetOf(&FPair::Value));
        return static_cast<int32>(Pair - &Map.GetPairAt(0));
    }
    static int32 Add(void* M, const void* Key, const void* Value)
    {
        Get(M).Add(*static_cast<const K*>(Key), *static_cast<const V*>(Value));
        // A second lookup gets the index, which is right both for a new pair and for an existing
        // key whose value was replaced.
        return Find(M, Key);
    }
    static void RemoveAt(void* M, int32 Index)
    {
        // The key is copied first: a reference into the pair would point at storage that Remove is
        // destroying while it still needs the key.
        const K Key = Get(M).GetPairAt(Index).Key;
        Get(M).Remove(Key);
    }
    static void Empty(void* M) { Get(M).Empty(); }
    // OffsetOf is not constexpr, so this table cannot be constexpr like those of arrays and sets.
    // It must stay static, because FMapProperty keeps a reference to it.
    static inline const FScriptMapOps Ops{&Num, &GetPair, &Add, &Find, &RemoveAt, &Empty, OffsetOf(&FPair::Key), OffsetOf(&FPair::Value)};
};

template <typename E> struct TSetOps
{
    static TSet<E>& Get(void* S) { return *static_cast<TSet<E>*>(S); }
    static int32 Num(const void* S) { return static_cast<const TSet<E>*>(S)->Num(); }
    // Returns const because an element changed in place might no longer be found under its new
    // value.
    static const void* GetElement(const void* S, int32 Index) { return &static_cast<const TSet<E>*>(S)->GetElementAt(Index); }
    static int32 Find(const void* S, const void* Element)
    {
        const TSet<E>& Set = *static_cast<const TSet<E>*>(S);
        const E* Found = Set.Find(*static_cast<const E*>(Element));
        // Found points into the set's element storage, so subtracting the address of element 0
        // gives the index; this relies on the elements lying side by side.
        return Found ? static_cast<int32>(Found - &Set.GetElementAt(0)) : INDEX_NONE;
    }
    static int32 Add(void* S, const void* Element)
    {
        Get(S).Add(*static_cast<const E*>(Element));
        return Find(S, Element);
    }
    static void RemoveAt(void* S, int32 Index)
    {
        // Copied for the same reason as the key in TMapOps::RemoveAt: the element must outlive its
        // own removal.
        const E Element = Get(S).GetElementAt(Index);
        Get(S).Remove(Element);
    }
    static void Empty(void* S) { Get(S).Empty(); }
    static constexpr FScriptSetOps Ops{&Num, &GetElement, &Add, &Find, &RemoveAt, &Empty};
};

// Inner properties of containers take the instancing flags of their container.
inline FPropertyParams InnerParams(const FPropertyParams& Outer, const char* Suffix)
{
    // Flags that describe the member itself, such as CPF_Parm or CPF_OutParm, are dropped, as they
    // mean nothing for a single element.
    const EPropertyFlags Kept = Outer.Flags & (CPF_InstancedReference | CPF_ExportObject | CPF_PersistentInstance);
    // Offset 0 and dimension 1 let the inner property work directly on the address of an element,
    // key or value. A map named Scores gets inner properties Scores_Key and Scores_Value; a null
    // Suffix keeps the container's name.
    return FPropertyParams{Suffix ? FName(*(Outer.Name.ToString() + Suffix)) : Outer.Name, Kept, 0, 1};
}

// Declared ahead because CreateEnumProperty calls it while CreateProperty in turn calls
// CreateEnumProperty.
template <typename T> FProperty* CreateProperty(const FPropertyParams& Params);

template <typename E> FProperty* CreateEnumProperty(const FPropertyParams& Params)
{
    static_assert(TIsReflectedEnum<E>::value, "an enum property needs a UENUM");
    using FUnderlying = std::underlying_type_t<E>;
    // An enum over uint8 gets an FByteProperty without an enum here, one over int32 an
    // FIntProperty. The cast relies on the integer branches of CreateProperty returning subclasses
    // of FNumericProperty. Offset 0 lets the enum property and this one share a value address.
    FNumericProperty* Underlying = static_cast<FNumericProperty*>(CreateProperty<FUnderlying>(FPropertyParams{Params.Name, CPF_None, 0, 1}));
    return new FEnumProperty(Params, TValueOps<E>::Ops, StaticEnum<E>(), Underlying);
}

// The first matching branch wins, so narrower tests must stay ahead of wider ones. The result
// comes from plain new and is handed to the caller. T must be unqualified, since the is_same tests
// and trait specialisations do not match a const type.
template <typename T> FProperty* CreateProperty(const FPropertyParams& Params)
{
    using FRef = TReferenceTraits<T>;
    using FContainer = TContainerTraits<T>;
    if constexpr (std::is_same_v<T, bool>)
    {
        return new FBoolProperty(Params);
    }
    else if constexpr (std::is_same_v<T, int8>)
    {
        return new FInt8Property(Params);
    }
    else if constexpr (std::is_same_v<T, int16>)
    {
        return new FInt16Property(Params);
    }
    else if constexpr (std::is_same_v<T, int32>)
    {
        return new FIntProperty(Params);
    }
    else if constexpr (std::is_same_v<T, int64>)
    {
        return new FInt64Property(Params);
    }
    else if constexpr (std::is_same_v<T, uint8>)
    {
        return new FByteProperty(Params, nullptr);
    }
    else if constexpr (std::is_same_v<T, uint16>)
    {
        return new FUInt16Property(Params);
    }
    else if constexpr (std::is_same_v<T, uint32>)
    {
        return new FUInt32Property(Params);
    }
    else if constexpr (std::is_same_v<T, uint64>)
    {
        return new FUInt64Property(Params);
    }
    else if constexpr (std::is_same_v<T, float>)
    {
        return new FFloatProperty(Params);
    }
    else if constexpr (std::is_same_v<T, double>)
    {
        return new FDoubleProperty(Params);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        return CreateEnumProperty<T>(Params);
    }
    else if constexpr (TEnumAsByteTraits<T>::bIsEnumAsByte)
    {
        using FEnum = typename TEnumAsByteTraits<T>::FEnum;
        static_assert(TIsReflectedEnum<FEnum>::value, "TEnumAsByte<E> needs a UENUM E");
        // FByteProperty reads and writes the value as a uint8 in place, which requires the wrapper
        // to be exactly one byte.
        static_assert(sizeof(T) == 1 && std::is_standard_layout_v<T>, "TEnumAsByte is kept as a byte");
        return new FByteProperty(Params, StaticEnum<FEnum>());
    }
    else if constexpr (std::is_same_v<T, FName>)
    {
        return new FNameProperty(Params);
    }
    else if constexpr (std::is_same_v<T, FString>)
    {
        return new FStrProperty(Params);
    }
    else if constexpr (std::is_same_v<T, FText>)
    {
        return new FTextProperty(Params);
    }
    else if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, UClass> && std::is_pointer_v<T>)
    {
        // Must come before the general pointer branch, which would otherwise make UClass* an
        // ordinary object reference. A bare UClass* names no narrower class, so the meta class is
        // UObject.
        return new FClassProperty(Params, TValueOps<T>::Ops, typeid(UObject*));
    }
    else if constexpr (std::is_pointer_v<T>)
    {
        using FPointee = std::remove_cv_t<std::remove_pointer_t<T>>;
        static_assert(std::is_class_v<FPointee>, "a pointer property must point to a UObject class");
        // typeid is taken of the pointer type because that also works for a class that is merely
        // forward-declared, whereas typeid of the class itself needs its definition.
        return new FObjectProperty(Params, TValueOps<T>::Ops, typeid(FPointee*));
    }
    else if constexpr (FRef::Kind == 1)
    {
        // FObjectProperty accesses the value as a raw UObject*, so a TObjectPtr must hold nothing
        // but that pointer.
        return new FObjectProperty(Params, TValueOps<T>::Ops, typeid(typename FRef::FClass*));
    }
    else if constexpr (FRef::Kind == 2)
    {
        return new FClassProperty(Params, TValueOps<T>::Ops, typeid(typename FRef::FClass*));
    }
    else if constexpr (FRef::Kind == 3)
    {
        return new FWeakObjectProperty(Params, TValueOps<T>::Ops, typeid(typename FRef::FClass*));
    }
    else if constexpr (FRef::Kind == 4)
    {
        return new FSoftObjectProperty(Params, TValueOps<T>::Ops, typeid(typename FRef::FClass*));
    }
    else if constexpr (FRef::Kind == 5)
    {
        return new FSoftClassProperty(Params, TValueOps<T>::Ops, typeid(typename FRef::FClass*));
    }
    else if constexpr (CMulticastDelegateType<T>)
    {
        return new FMulticastDelegateProperty(Params, TValueOps<T>::Ops, T::GetSignatureFunction());
    }
    else if constexpr (CDelegateType<T>)
    {
        return new FDelegateProperty(Params, TValueOps<T>::Ops, T::GetSignatureFunction());
    }
    else if constexpr (FContainer::Kind == 1)
    {
        FProperty* Inner = CreateProperty<typename FContainer::FElement>(InnerParams(Params, nullptr));
        // The inner property is built first and passed to the constructor. For
        // TArray<TArray<FName>> the call above recurses until it reaches FNameProperty.
        return new FArrayProperty(Params, TValueOps<T, false>::Ops, TArrayOps<typename FContainer::FElement>::Ops, Inner);
    }
    else if constexpr (FContainer::Kind == 2)
    {
        using K = typename FContainer::FKey;
        using V = typename FContainer::FValue;
        FProperty* Key = CreateProperty<K>(InnerParams(Params, "_Key"));
        FProperty* Value = CreateProperty<V>(InnerParams(Params, "_Value"));
        return new FMapProperty(Params, TValueOps<T, false>::Ops, TMapOps<K, V>::Ops, Key, Value);
    }
    else if constexpr (FContainer::Kind == 3)
    {
        FProperty* Element = CreateProperty<typename FContainer::FElement>(InnerParams(Params, nullptr));
        return new FSetProperty(Params, TValueOps<T, false>::Ops, TSetOps<typename FContainer::FElement>::Ops, Element);
    }
    else if constexpr (CHasStaticStruct<T>)
    {
        // Tested ahead of TBaseStructure, so a type that offers both uses its own StaticStruct.
        return new FStructProperty(Params, TValueOps<T>::Ops, T::StaticStruct());
    }
    else if constexpr (CHasBaseStructure<T>)
    {
        return new FStructProperty(Params, TValueOps<T>::Ops, TBaseStructure<T>::Get());
    }
    else
    {
        static_assert(TAlwaysFalse<T>, "this C++ type cannot be a reflected property");
        return nullptr;
    }
}

// Adds a data member of a struct or class: &T::Member gives both the C++ type and the offset.
template <typename C, typename M> FProperty* AddProperty(UStruct* Owner, const char* Name, M C::*Member, EPropertyFlags Flags, FMetaDataList Meta = {})
{
    static_assert(std::rank_v<M> <= 1, "multi-dimensional arrays cannot be reflected");
    using FElement = std::remove_all_extents_t<M>;
    // For a member int32 Slots[4], M is int32[4], so FElement is int32 and Dim is 4; a plain int32
    // has rank 0 and gets Dim 1.
    constexpr int32 Dim = std::rank_v<M> == 1 ? static_cast<int32>(std::extent_v<M>) : 1;
    FProperty* Property = CreateProperty<FElement>(FPropertyParams{FName(Name), Flags, OffsetOf(Member), Dim, Name});
    for (const auto& [Key, Value] : Meta)
    {
        Property->SetMetaData(Key, Value);
    }
    Owner->AddOwnedProperty(Property);
    return Property;
}

// A parameter as declared (int32&, const FString&, FName): out and const flags come from it.
template <typename Declared, typename C, typename M> FProperty* AddParam(UFunction* Function, const char* Name, M C::*Member)
{
    // The member that stores the parameter must have the plain value type: const FString& goes
    // with an FString member.
    static_assert(std::is_same_v<M, std::remove_cvref_t<Declared>>);
    EPropertyFlags Flags = CPF_Parm;
    if constexpr (std::is_lvalue_reference_v<Declared>)
    {
        // Constness is tested behind the reference. int32& gets CPF_Parm and CPF_OutParm; const
        // FString& gets CPF_Parm, CPF_ConstParm and CPF_ReferenceParm; a plain FName keeps
        // CPF_Parm alone.
        Flags |= std::is_const_v<std::remove_reference_t<Declared>> ? (CPF_ConstParm | CPF_ReferenceParm) : CPF_OutParm;
    }
    else if constexpr (std::is_const_v<Declared>)
    {
        Flags |= CPF_ConstParm;
    }
    return AddProperty(Function, Name, Member, Flags);
}

// Stores the return value as one more out parameter under the fixed name ReturnValue;
// CPF_ReturnParm tells it from the others.
template <typename C, typename M> FProperty* AddReturn(UFunction* Function, M C::*Member)
{
    return AddProperty(Function, "ReturnValue", Member, CPF_Parm | CPF_OutParm | CPF_ReturnParm);
}
} // namespace TessaronReflection
