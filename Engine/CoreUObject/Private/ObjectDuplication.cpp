/*
 * Copies property values between objects together with the objects nested inside them. A work list
 * holds target and source pairs: each pair has its values copied, then its references into the
 * source tree are redirected to matching objects in the target tree, which may queue more pairs.
 * New objects use this to take on class defaults, and StaticDuplicateObject uses it to copy a
 * whole tree.
 */
#include "ObjectInternals.h"

#include <utility>
#include <vector>

namespace
{
// Points references to objects inside SourceRoot at their counterparts inside TargetRoot,
// making the counterparts that do not exist yet (and queueing their values to be copied).
class FRemapVisitor final : public FReferenceVisitor
{
public:
    FRemapVisitor(const UObject* InSourceRoot, UObject* InTargetRoot) : SourceRoot(InSourceRoot), TargetRoot(InTargetRoot)
    {
        // Seeding the roots ends the recursion in Counterpart, which climbs the outers until it
        // meets a known pair.
        Counterparts.Add(SourceRoot, TargetRoot);
    }

    void Visit(UObject*& Reference) override
    {
        // References to objects outside the source tree stay as they are, so both copies share
        // those objects.
        if (Reference && (Reference == SourceRoot || Reference->IsIn(SourceRoot)))
        {
            Reference = Counterpart(Reference);
        }
    }

    UObject* Counterpart(const UObject* Source)
    {
        if (UObject** Found = Counterparts.Find(Source))
        {
            return *Found;
        }
        // Outers come first. For C inside B inside the source root, this call handles B, whose own
        // call finds the target root; B's counterpart is made there, then C's inside it.
        UObject* Outer = Counterpart(Source->GetOuter());
        UObject* Existing = FindObjectFast(Outer, Source->GetFName());
        // An object of the same name and class, such as a default subobject made by the
        // constructor, is reused. One of another class is renamed out of the way.
        if (!Existing || Existing->GetClass() != Source->GetClass())
        {
            if (Existing)
            {
                Existing->Rename(*MakeUniqueObjectName(Outer, Existing->GetClass()).ToString());
            }
            const EObjectFlags Kept = Source->GetFlags() & (RF_Public | RF_Transient | RF_DefaultSubObject);
            Existing = StaticConstructObject(Source->GetClass(), Outer, Source->GetFName(), Kept);
        }
        // Remembering the pair means each source object is queued once, so objects that refer to
        // each other do not loop forever.
        Counterparts.Add(Source, Existing);
        Work.emplace_back(Existing, Source);
        return Existing;
    }

    std::vector<std::pair<UObject*, const UObject*>> Work;

private:
    const UObject* SourceRoot;
    UObject* TargetRoot;
    TMap<const UObject*, UObject*> Counterparts;
};

// The property list comes from Source's class, so Target must have the same layout. Skipped
// transient properties keep what Target already holds.
void CopyValues(UObject* Target, const UObject* Source, bool bSkipTransient)
{
    for (const FProperty* Property : Source->GetClass()->GetPropertiesInSaveOrder())
    {
        if (bSkipTransient && Property->HasAnyPropertyFlags(CPF_Transient | CPF_DuplicateTransient))
        {
            continue;
        }
        Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(Target), Property->ContainerPtrToValuePtr(Source));
    }
}
} // namespace

namespace TessaronObjects
{
void VisitObjectReferences(UObject* Object, FReferenceVisitor& Visitor)
{
    for (const FProperty* Property : Object->GetClass()->GetReferenceProperties())
    {
        for (int32 i = 0; i < Property->ArrayDim; ++i)
        {
            Property->VisitReferences(Property->ContainerPtrToValuePtr(Object, i), Visitor);
        }
    }
}

void CopyPropertiesWithInnerObjects(UObject* Target, const UObject* Source, bool bSkipTransient)
{
    FRemapVisitor Remap(Source, Target);
    Remap.Work.emplace_back(Target, Source);
    while (!Remap.Work.empty())
    {
        // The pair is copied out before the pop, because visiting references below can add to Work
        // and move its storage.
        const auto [To, From] = Remap.Work.back();
        Remap.Work.pop_back();
        CopyValues(To, From, bSkipTransient);
        // Must follow the copy, which has just put pointers into the source tree in the target;
        // this replaces them.
        VisitObjectReferences(To, Remap);
    }
}

void InitPropertiesFromDefaults(UObject* Object)
{
    UClass* Class = Object->GetClass();
    // Classes made at run time take every value from their default object. Native constructors set
    // their own values, so below only config properties are copied over them.
    if (!Class->IsNative())
    {
        if (const UObject* Defaults = Class->GetDefaultObject(); Defaults && Defaults != Object)
        {
            CopyPropertiesWithInnerObjects(Object, Defaults, false);
        }
        return;
    }
    const TArray<FProperty*>& Properties = Class->GetPropertiesInSaveOrder();
    // Leaves early, before asking for the default object, when there is no config property to
    // copy.
    if (!Properties.ContainsByPredicate([](const FProperty* Property) { return Property->HasAnyPropertyFlags(CPF_Config); }))
    {
        return;
    }
    const UObject* Defaults = Class->GetDefaultObject();
    if (!Defaults || Defaults == Object)
    {
        return;
    }
    for (const FProperty* Property : Properties)
    {
        if (Property->HasAnyPropertyFlags(CPF_Config))
        {
            Property->CopyCompleteValue(Property->ContainerPtrToValuePtr(Object), Property->ContainerPtrToValuePtr(Defaults));
        }
    }
}
} // namespace TessaronObjects

UObject* StaticDuplicateObject(const UObject* Source, UObject* NewOuter, FName NewName)
{
    if (!Source)
    {
        return nullptr;
    }
    if (!NewOuter)
    {
        NewOuter = GetTransientPackage();
    }
    FName Name = NewName;
    if (Name.IsNone())
    {
        // The lookup also counts objects pending kill, so a dying holder leads to a generated
        // name. An explicit NewName held by a live object is fatal in StaticConstructObject.
        Name = FindObjectFast(NewOuter, Source->GetFName(), true) ? MakeUniqueObjectName(NewOuter, Source->GetClass()) : Source->GetFName();
    }
    UObject* Duplicate = StaticConstructObject(Source->GetClass(), NewOuter, Name, Source->GetFlags() & (RF_Public | RF_Transient));
    // Transient properties are skipped, so the duplicate keeps the values its construction gave
    // them.
    TessaronObjects::CopyPropertiesWithInnerObjects(Duplicate, Source, true);
    return Duplicate;
}
