/*
 * Stores and looks up named material parameters: scalars, vectors, textures and fonts. A UMaterial
 * answers from its own tables, while a UMaterialInstance tries its own overrides and then follows
 * Parent until an entry is found or a material that is not an instance gives the answer.
 * UMaterialInstanceDynamic writes overrides into its own arrays and leaves its parent's alone.
 * Table searches return false on a miss and leave the output as it was, which lets callers set a
 * default first. The two default materials are made on first use and then shared.
 */
#include "MaterialInterface.h"

#include "Fonts/OfflineFontBuilder.h"
#include "Texture.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
template <typename TEntry, typename TValue>
bool FindValue(const TArray<TEntry>& Entries, FName Name, TValue& OutValue)
{
    if (const TEntry* Entry = Entries.FindByPredicate([&](const TEntry& E) { return E.ParameterName == Name; }))
    {
        OutValue = Entry->ParameterValue;
        return true;
    }
    return false;
}

// Replaces an existing entry or adds one, so a name set twice through here still has one entry:
// 0.2 and then 0.5 leaves just 0.5.
template <typename TEntry, typename TValue> void SetValue(TArray<TEntry>& Entries, FName Name, const TValue& Value)
{
    if (TEntry* Entry = Entries.FindByPredicate([&](const TEntry& E) { return E.ParameterName == Name; }))
    {
        Entry->ParameterValue = Value;
        return;
    }
    TEntry& Added = Entries.AddDefaulted_GetRef();
    Added.ParameterName = Name;
    Added.ParameterValue = Value;
}

// Parent chains come from content and may loop; a bounded walk ends them.
constexpr int32 MaxParentDepth = 64;

// Fonts need their own search because a font entry holds two values, the font and its page,
// instead of one ParameterValue.
bool FindFont(const TArray<FFontParameterValue>& Entries, FName Name, UFont*& OutFont, int32& OutPage)
{
    if (const FFontParameterValue* Entry = Entries.FindByPredicate([&](const FFontParameterValue& E) { return E.ParameterName == Name; }))
    {
        OutFont = Entry->FontValue;
        OutPage = Entry->FontPage;
        return true;
    }
    return false;
}

// An engine material in a package of its own, so soft references to its path find it.
UMaterial* MakeEngineMaterial(const char* Name)
{
    UPackage* Package = CreatePackage(*(FString("/Engine/EngineMaterials/") + Name));
    UMaterial* Material = NewObject<UMaterial>(Package, Name);
    // Rooting keeps garbage collection from destroying the material while nothing else refers to
    // it; the callers below hold it only by weak pointer.
    Material->AddToRoot();
    return Material;
}
} // namespace

void UMaterialInterface::GetAllFontParameterNames(TArray<FName>& OutNames) const
{
    // OutNames is cleared even when no base material is found. The names come from the base
    // material alone, so a font override under a name the base lacks is not listed.
    OutNames.Reset();
    if (const UMaterial* Base = GetMaterial())
    {
        for (const FFontParameterValue& Entry : Base->FontParameters)
        {
            OutNames.AddUnique(Entry.ParameterName);
        }
    }
}

bool UMaterial::GetFontParameterValue(FName ParameterName, UFont*& OutFontValue, int32& OutFontPage) const
{
    return FindFont(FontParameters, ParameterName, OutFontValue, OutFontPage);
}

UMaterial* UMaterial::GetDefaultMaterial(EMaterialDomain Domain)
{
    // The weak pointer does not keep the object alive, but it shows when the object is gone, and
    // then a new one is made. Every domain gets this one material.
    static TWeakObjectPtr<UMaterial> Made;
    if (!Made.IsValid())
    {
        Made = MakeEngineMaterial("DefaultMaterial");
    }
    return Made.Get();
}

UMaterial* UMaterial::GetDefaultTextMaterial()
{
    static TWeakObjectPtr<UMaterial> Made;
    if (!Made.IsValid())
    {
        UMaterial* Material = MakeEngineMaterial("DefaultTextMaterialOpaque");
        Material->BlendMode = BLEND_Masked;
        FFontParameterValue& Font = Material->FontParameters.AddDefaulted_GetRef();
        Font.ParameterName = "Font";
        Font.FontValue = FOfflineFontBuilder::GetDefaultTextFont();
        Made = Material;
    }
    return Made.Get();
}

bool UMaterial::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    return FindValue(ScalarParameters, ParameterName, OutValue);
}

bool UMaterial::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    return FindValue(VectorParameters, ParameterName, OutValue);
}

bool UMaterial::GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const
{
    return FindValue(TextureParameters, ParameterName, OutValue);
}

const UMaterial* UMaterialInstance::GetMaterial() const
{
    const UMaterialInterface* Current = Parent;
    // Looks at no more than 64 parents. In a loop such as A to B to A no material turns up, and
    // the walk ends with null instead of running on.
    for (int32 Depth = 0; IsValid(Current) && Depth < MaxParentDepth; ++Depth)
    {
        if (const UMaterial* Material = Cast<UMaterial>(Current))
        {
            return Material;
        }
        const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current);
        Current = Instance ? Instance->Parent : nullptr;
    }
    return nullptr;
}

UMaterial* UMaterialInstance::GetMaterial()
{
    // The cast to const picks the const overload; without it this function would call itself
    // without end.
    return const_cast<UMaterial*>(static_cast<const UMaterialInstance*>(this)->GetMaterial());
}

namespace
{
// The nearest entry wins. If the start has no "Glow", its parent has 0.5 and the base material
// 0.2, the result is 0.5. TLookup supplies what differs by value type: Member, which picks the
// array to search in an instance, and the call that asks the base material.
template <typename TValue, typename TLookup>
bool FindInChain(const UMaterialInstance* Start, FName Name, TValue& OutValue, TLookup Lookup)
{
    const UMaterialInterface* Current = Start;
    for (int32 Depth = 0; IsValid(Current) && Depth < MaxParentDepth; ++Depth)
    {
        const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current);
        if (!Instance)
        {
            return Lookup(Current, Name, OutValue);
        }
        if (FindValue(Instance->*TLookup::Member, Name, OutValue))
        {
            return true;
        }
        Current = Instance->Parent;
    }
    return false;
}

struct FScalarLookup
{
    static constexpr TArray<FScalarParameterValue> UMaterialInstance::*Member = &UMaterialInstance::ScalarParameterValues;
    bool operator()(const UMaterialInterface* M, FName N, float& V) const { return M->GetScalarParameterValue(N, V); }
};
struct FVectorLookup
{
    static constexpr TArray<FVectorParameterValue> UMaterialInstance::*Member = &UMaterialInstance::VectorParameterValues;
    bool operator()(const UMaterialInterface* M, FName N, FLinearColor& V) const { return M->GetVectorParameterValue(N, V); }
};
struct FTextureLookup
{
    static constexpr TArray<FTextureParameterValue> UMaterialInstance::*Member = &UMaterialInstance::TextureParameterValues;
    bool operator()(const UMaterialInterface* M, FName N, UTexture*& V) const { return M->GetTextureParameterValue(N, V); }
};
} // namespace

bool UMaterialInstance::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    return FindInChain(this, ParameterName, OutValue, FScalarLookup());
}

bool UMaterialInstance::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    return FindInChain(this, ParameterName, OutValue, FVectorLookup());
}

bool UMaterialInstance::GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const
{
    return FindInChain(this, ParameterName, OutValue, FTextureLookup());
}

// Follows the chain as FindInChain does, written out because two outputs, font and page, have to
// be filled together from the same entry.
bool UMaterialInstance::GetFontParameterValue(FName ParameterName, UFont*& OutFontValue, int32& OutFontPage) const
{
    const UMaterialInterface* Current = this;
    for (int32 Depth = 0; IsValid(Current) && Depth < MaxParentDepth; ++Depth)
    {
        const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current);
        if (!Instance)
        {
            return Current->GetFontParameterValue(ParameterName, OutFontValue, OutFontPage);
        }
        if (FindFont(Instance->FontParameterValues, ParameterName, OutFontValue, OutFontPage))
        {
            return true;
        }
        Current = Instance->Parent;
    }
    return false;
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name)
{
    if (!IsValid(ParentMaterial))
    {
        return nullptr;
    }
    // Without an outer the instance goes into the transient package, which is not saved. It starts
    // with no overrides of its own making, so at first its lookups give the parent's values.
    UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(InOuter ? InOuter : GetTransientPackage(), Name);
    Instance->Parent = ParentMaterial;
    return Instance;
}

void UMaterialInstanceDynamic::SetScalarParameterValue(FName ParameterName, float Value)
{
    SetValue(ScalarParameterValues, ParameterName, Value);
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
    SetValue(VectorParameterValues, ParameterName, Value);
}

void UMaterialInstanceDynamic::SetTextureParameterValue(FName ParameterName, UTexture* Value)
{
    SetValue(TextureParameterValues, ParameterName, Value);
}

void UMaterialInstanceDynamic::SetFontParameterValue(FName ParameterName, UFont* FontValue, int32 FontPage)
{
    FFontParameterValue* Entry =
        FontParameterValues.FindByPredicate([&](const FFontParameterValue& E) { return E.ParameterName == ParameterName; });
    if (!Entry)
    {
        Entry = &FontParameterValues.AddDefaulted_GetRef();
        Entry->ParameterName = ParameterName;
    }
    Entry->FontValue = FontValue;
    Entry->FontPage = FontPage;
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(FName ParameterName) const
{
    // A missing parameter gives 0, which looks the same as a stored 0; call
    // GetScalarParameterValue to tell them apart.
    float Value = 0.f;
    GetScalarParameterValue(ParameterName, Value);
    return Value;
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName) const
{
    // The default is zero in alpha too, so a missing parameter gives transparent black.
    FLinearColor Value(0.f, 0.f, 0.f, 0.f);
    GetVectorParameterValue(ParameterName, Value);
    return Value;
}

UTexture* UMaterialInstanceDynamic::K2_GetTextureParameterValue(FName ParameterName) const
{
    UTexture* Value = nullptr;
    GetTextureParameterValue(ParameterName, Value);
    return Value;
}

void UMaterialInstanceDynamic::CopyParameterOverrides(UMaterialInstance* Source)
{
    if (!IsValid(Source))
    {
        return;
    }
    // Replaces the overrides instead of merging them: one that Source lacks is gone afterwards.
    // Parent stays the same, so such a value is then looked up in this instance's own chain.
    ScalarParameterValues = Source->ScalarParameterValues;
    VectorParameterValues = Source->VectorParameterValues;
    TextureParameterValues = Source->TextureParameterValues;
    FontParameterValues = Source->FontParameterValues;
}

void UMaterialInstanceDynamic::ClearParameterValues()
{
    // Only the overrides go; Parent remains, so lookups give inherited values again.
    ScalarParameterValues.Empty();
    VectorParameterValues.Empty();
    TextureParameterValues.Empty();
    FontParameterValues.Empty();
}
