#pragma once

#include "UObject/Object.h"

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

DECLARE_LOG_CATEGORY_EXTERN(LogUObject, Log, All)

// Access to the private parts of objects and classes for the object system itself.
struct FObjectInternals
{
    static void SetName(UObject* Object, FName Name) { Object->NamePrivate = Name; }
    static void SetOuter(UObject* Object, UObject* Outer) { Object->OuterPrivate = Outer; }
    static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
    static void SetPendingKill(UObject* Object, bool bValue) { Object->bPendingKill = bValue; }
    static bool IsReachable(const UObject* Object) { return Object->bReachable; }
    static void SetReachable(UObject* Object, bool bValue) { Object->bReachable = bValue; }
    static UObject*& ClassDefaultObject(const UClass* Class) { return Class->ClassDefaultObject; }
};

// The global object array: one slot per object ever made (indices are never reused), the
// live objects in creation order, and the (outer, name) hash.
class FUObjectArray
{
public:
    static FUObjectArray& Get();

    int32 Add(UObject* Object);
    // Frees the slot; the index stays taken.
    void Remove(int32 Index);
    UObject* GetObject(int32 Index) const
    {
        return Index >= 0 && Index < static_cast<int32>(Slots.size()) ? Slots[static_cast<size_t>(Index)].Object : nullptr;
    }
    int32 GetSerialNumber(int32 Index) const
    {
        return Index >= 0 && Index < static_cast<int32>(Slots.size()) ? Slots[static_cast<size_t>(Index)].SerialNumber : 0;
    }

    // Positions of live objects; freed entries are null until Compact.
    int32 NumLivePositions() const { return static_cast<int32>(Live.size()); }
    UObject* GetLiveAt(int32 Position) const { return GetObject(Live[static_cast<size_t>(Position)]); }
    void Compact();
    int32 NumLive() const { return LiveCount; }

    void HashAdd(UObject* Object);
    void HashRemove(UObject* Object);
    UObject* HashFind(const UObject* Outer, FName Name) const;

private:
    struct FSlot
    {
        UObject* Object;
        int32 SerialNumber;
    };
    struct FKey
    {
        const UObject* Outer;
        FName Name;
        bool operator==(const FKey& Other) const { return Outer == Other.Outer && Name == Other.Name; }
    };
    struct FKeyHash
    {
        size_t operator()(const FKey& Key) const { return std::hash<const void*>()(Key.Outer) ^ (GetTypeHash(Key.Name) * 31u); }
    };
    std::vector<FSlot> Slots;
    std::vector<int32> Live;
    int32 LiveCount = 0;
    int32 NextSerial = 1;
    std::unordered_map<FKey, UObject*, FKeyHash> NameHash;
};

namespace TessaronObjects
{
// Frees an object that the collector (or a failed construction) gave up: listeners, hash,
// slot, destructor, memory.
void DestroyObject(UObject* Object);
// Copies class defaults into a new object: every property for classes made at run time
// (with their default subobjects' values), config properties for native ones.
void InitPropertiesFromDefaults(UObject* Object);
// Copies every property of Source into Target (same class), then points references to objects
// inside SourceRoot at their counterparts inside TargetRoot, made when missing.
void CopyPropertiesWithInnerObjects(UObject* Target, const UObject* Source, bool bSkipTransient);
// Runs Visitor over every strong reference held in Object's reflected properties.
void VisitObjectReferences(UObject* Object, FReferenceVisitor& Visitor);
// The registry of reflected types by C++ pointer type (for forward-declared references).
void RegisterCppType(const std::type_info& PointerType, UClass* Class);
UClass* FindClassForCppType(const std::type_info& PointerType);
// Builds every type listed by FAutoRegister that was not built yet.
void FlushPendingRegistrations();
void RegisterFieldName(UField* Field);
void UnregisterFieldName(UField* Field);
UField* FindFieldByShortName(const UClass* FieldClass, FName ShortName);
UPackage* FindOrCreateScriptPackage(const char* Module);
void NotifyDestroyed(UObject* Object);
// Keeps the count of objects per name for ObjectIdNames; the (outer, name) hash calls it.
void CountObjectName(FName Name, int32 Delta);
// Constructs an object in fresh zeroed memory without applying class defaults.
UObject* ConstructIntrinsic(size_t Size, size_t Alignment, FClassConstructor Constructor, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);
// Bumped whenever a type gains a property, so cached property lists are rebuilt.
int32& RegistrationGeneration();
} // namespace TessaronObjects
