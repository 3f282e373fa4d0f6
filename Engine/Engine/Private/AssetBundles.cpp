/*
 * Walks the reflected properties of an asset and loads the soft references that belong to the
 * requested bundles. WalkObject enters an object once, WalkStruct decides for each property
 * whether it is in a bundle, and WalkValue acts on the kind of value, calling back into the other
 * two for nested data. Bundle membership passes down through structs and containers but starts
 * afresh at each subobject.
 */
#include "AssetBundles.h"

#include "UObject/Object.h"
#include "UObject/PropertyTypes.h"

namespace
{
// Instanced subobjects may nest; nothing sensible nests deeper.
constexpr int32 MaxDepth = 32;

class FBundleWalker
{
public:
    FBundleWalker(UObject* InAsset, const TArray<FName>& InBundles) : Asset(InAsset), Bundles(InBundles) {}

    int32 Loaded = 0;

    void WalkObject(UObject* Object, int32 Depth)
    {
        // Visited ends reference cycles and keeps a subobject shared by two properties from being
        // counted twice. Depth 32 is still walked, 33 is not.
        if (!Object || Depth > MaxDepth || Visited.Contains(Object))
        {
            return;
        }
        Visited.Add(Object);
        WalkStruct(Object->GetClass(), Object, false, Depth);
    }

private:
    UObject* Asset;
    const TArray<FName>& Bundles;
    TSet<UObject*> Visited;

    bool NamesBundle(const FProperty* Property) const
    {
        if (!Property->HasMetaData("AssetBundles"))
        {
            return false;
        }
        TArray<FString> Names;
        Property->GetMetaData("AssetBundles").ParseIntoArray(Names, ",");
        for (const FString& Name : Names)
        {
            // The trim lets a list such as "HUD, Gameplay" match Gameplay despite the space after
            // the comma.
            if (Bundles.Contains(FName(Name.TrimStartAndEnd())))
            {
                return true;
            }
        }
        return false;
    }

    void WalkStruct(const UStruct* Struct, void* Container, bool bInBundle, int32 Depth)
    {
        for (TFieldIterator<FProperty> It(Struct); It; ++It)
        {
            FProperty* Property = *It;
            const bool bBundle = bInBundle || NamesBundle(Property);
            // ArrayDim is above 1 for fixed-size C arrays, whose elements each need their own
            // address.
            for (int32 i = 0; i < Property->ArrayDim; ++i)
            {
                WalkValue(Property, Property->ContainerPtrToValuePtr(Container, i), bBundle, Depth);
            }
        }
    }

    void WalkValue(const FProperty* Property, void* Value, bool bBundle, int32 Depth)
    {
        if (Property->IsA<FSoftObjectProperty>())
        {
            const FSoftObjectPtr& Reference = *static_cast<const FSoftObjectPtr*>(Value);
            // The bundle test comes first, so references outside the bundles are never loaded. A
            // failed load is not counted.
            if (bBundle && !Reference.IsNull() && Reference.LoadSynchronous())
            {
                ++Loaded;
            }
        }
        else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
        {
            WalkStruct(Struct->Struct, Value, bBundle, Depth + 1);
        }
        else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
        {
            for (int32 i = 0; i < Array->ArrayOps.Num(Value); ++i)
            {
                // Containers use up depth too: an object in an array of the asset is reached at
                // depth 2, one step for the element and one for the object.
                WalkValue(Array->Inner, Array->ArrayOps.GetElement(Value, i), bBundle, Depth + 1);
            }
        }
        else if (const FMapProperty* Map = CastField<FMapProperty>(Property))
        {
            for (int32 i = 0; i < Map->MapOps.Num(Value); ++i)
            {
                uint8* Pair = static_cast<uint8*>(Map->MapOps.GetPair(Value, i));
                // Only the value half of each pair is walked, so soft references used as map keys
                // are not loaded.
                WalkValue(Map->ValueProp, Pair + Map->MapOps.ValueOffset, bBundle, Depth + 1);
            }
        }
        else if (const FObjectProperty* Object = CastField<FObjectProperty>(Property))
        {
            // Subobjects of the asset (instanced nodes) are part of it; other assets are not.
            UObject* Referenced = Object->GetObjectPropertyValue(Value);
            if (Referenced && Referenced->IsIn(Asset))
            {
                WalkObject(Referenced, Depth + 1);
            }
        }
    }
};
} // namespace

int32 AssetBundles::LoadBundleReferences(UObject* Asset, const TArray<FName>& Bundles)
{
    if (!Asset || Bundles.IsEmpty())
    {
        return 0;
    }
    FBundleWalker Walker(Asset, Bundles);
    Walker.WalkObject(Asset, 0);
    return Walker.Loaded;
}
