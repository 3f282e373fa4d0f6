/*
 * Holds the properties of a text drawn along a spline and turns them into a render proxy, bounds
 * and a transform. Each of these reads the properties through FillTextSnapshot, so mesh, bounds
 * and vertical offset agree on text, font and scale. The proxy copies a snapshot when it is made
 * and later builds its mesh from that copy, so a changed property shows only after
 * MarkRenderStateDirty has led to a new proxy. Setters that affect the measured size call
 * UpdateBounds as well.
 */
#include "CurvedTextRenderComponent.h"

#include "CurvedTextLayout.h"
#include "CurvedTextRenderComponentMIDCache.h"
#include "CurvedTextRenderSceneProxy.h"
#include "Fonts/FontAsset.h"
#include "Fonts/OfflineFontBuilder.h"
#include "Internationalization/Internationalization.h"
#include "MaterialInterface.h"
#include "Slate/Utf8.h"
#include "SplineComponent.h"
#include "UObject/UObjectIterator.h"

namespace
{
constexpr float DefaultWorldSize = 30.f;

// A font whose characters have no height measures nothing: it counts as none.
const UFont* UsableFont(const UFont* Font)
{
    return IsValid(Font) && Font->GetMaxCharHeight() > 0 ? Font : nullptr;
}

// Every curved text follows the language: registered once, with the first component.
void WatchCultureChanges()
{
    static bool bRegistered = false;
    if (bRegistered)
    {
        return;
    }
    bRegistered = true;
    // The callback holds no component: it looks up the existing ones when the language changes, so
    // components need not unregister when destroyed.
    FInternationalization::Get().AddCultureChangedCallback([] {
        for (TObjectIterator<UCurvedTextRenderComponent> It; It; ++It)
        {
            It->MarkRenderStateDirty();
        }
    });
}
} // namespace

FCurvedTextRenderSceneProxy::FCurvedTextRenderSceneProxy(const UCurvedTextRenderComponent* Component)
    : FPrimitiveSceneProxy(Component), Snapshot(Component->MakeSnapshot()), RenderMatrix(Component->GetRenderMatrix())
{
}

void FCurvedTextRenderSceneProxy::CreateRenderThreadResources()
{
    FCurvedTextLayout::BuildMesh(Snapshot, Mesh);
}

UCurvedTextRenderComponent::UCurvedTextRenderComponent()
{
    PrimaryComponentTick.bCanEverTick = false;
    SetCollisionProfileName(FName(TEXT("NoCollision")));
    bGenerateOverlapEvents = false;
    Text = FText::AsLocalizable("CurvedTextRenderComponent", "DefaultText", "Text");
    TextMaterial = UMaterial::GetDefaultTextMaterial();
    Font = FOfflineFontBuilder::GetDefaultTextFont();
    const UFont* Usable = UsableFont(Font);
    // Starting at the font's own height makes the scale 1: a height of 40 gives WorldSize 40 and
    // InvDefaultSize 1/40. Without a usable font, 30 and 1/30 do the same.
    WorldSize = Usable ? static_cast<float>(Usable->GetMaxCharHeight()) : DefaultWorldSize;
    InvDefaultSize = 1.f / WorldSize;
    WatchCultureChanges();
}

void UCurvedTextRenderComponent::SetText(const FString& Value)
{
    K2_SetText(FText::FromString(Value));
}

void UCurvedTextRenderComponent::K2_SetText(const FText& Value)
{
    Text = Value;
    UpdateBounds();
    MarkRenderStateDirty();
}

void UCurvedTextRenderComponent::SetFont(UFont* Value)
{
    Font = Value;
    const UFont* Usable = UsableFont(Value);
    // WorldSize is kept, so the new font is scaled to the same height: at WorldSize 40, a font of
    // height 20 is drawn at 40 / 20 = 2 times XScale and YScale.
    InvDefaultSize = Usable ? 1.f / static_cast<float>(Usable->GetMaxCharHeight()) : 1.f;
    UpdateBounds();
    MarkRenderStateDirty();
}

void UCurvedTextRenderComponent::SetTextMaterial(UMaterialInterface* Material)
{
    TextMaterial = Material;
    MarkRenderStateDirty();
}

void UCurvedTextRenderComponent::SetTextRenderColor(FColor Value)
{
    TextRenderColor = Value;
    MarkRenderStateDirty();
}

void UCurvedTextRenderComponent::SetHorizontalAlignment(uint8 Value)
{
    HorizontalAlignment = static_cast<EHorizTextAligment>(Value);
    UpdateBounds();
    MarkRenderStateDirty();
}

void UCurvedTextRenderComponent::SetVerticalAlignment(uint8 Value)
{
    VerticalAlignment = static_cast<EVerticalTextAligment>(Value);
    UpdateBounds();
    MarkRenderStateDirty();
}

void UCurvedTextRenderComponent::SetHorizSpacingAdjust(float Value)
{
    HorizSpacingAdjust = Value;
    UpdateBounds();
    MarkRenderStateDirty();
}

void UCurvedTextRenderComponent::SetVertSpacingAdjust(float Value)
{
    VertSpacingAdjust = Value;
    UpdateBounds();
    MarkRenderStateDirty();
}

void UCurvedTextRenderComponent::SetXScale(float Value)
{
    XScale = Value;
    UpdateBounds();
    MarkRenderStateDirty();
}

void UCurvedTextRenderComponent::SetYScale(float Value)
{
    YScale = Value;
    UpdateBounds();
    MarkRenderStateDirty();
}

void UCurvedTextRenderComponent::SetWorldSize(float Value)
{
    WorldSize = Value;
    UpdateBounds();
    MarkRenderStateDirty();
}

// Leaves out the material, its instances and the spline, so GetRenderMatrix and CalcLocalBounds
// can measure text without touching the instance cache. MakeSnapshot adds the rest.
void UCurvedTextRenderComponent::FillTextSnapshot(FCurvedTextSnapshot& Snapshot) const
{
    Snapshot.TextColor = TextRenderColor;
    Snapshot.Font = UsableFont(Font);
    const FString& Display = Text.ToString();
    FUtf8::Decode(Display, 0, Display.Len(), Snapshot.Text);
    Snapshot.XScale = WorldSize * XScale * InvDefaultSize;
    Snapshot.YScale = WorldSize * YScale * InvDefaultSize;
    Snapshot.HorizSpacingAdjust = HorizSpacingAdjust;
    Snapshot.VertSpacingAdjust = VertSpacingAdjust;
    Snapshot.HorizontalAlignment = HorizontalAlignment;
    Snapshot.VerticalAlignment = VerticalAlignment;
    Snapshot.bAlwaysRenderAsText = bAlwaysRenderAsText;
}

FCurvedTextSnapshot UCurvedTextRenderComponent::MakeSnapshot() const
{
    FCurvedTextSnapshot Snapshot;
    FillTextSnapshot(Snapshot);
    Snapshot.TextMaterial = GetEffectiveMaterial();
    // Only an offline font gets instances from the cache. The lookup uses the effective material,
    // so TextMaterial must be in the snapshot first.
    if (Snapshot.Font && Snapshot.Font->FontCacheType == EFontCacheType::Offline)
    {
        Snapshot.MIDData = FCurvedTextRenderComponentMIDCache::Get().GetMIDData(Snapshot.TextMaterial, const_cast<UFont*>(Snapshot.Font));
    }
    Snapshot.SampleSpline(SplineComponent);
    return Snapshot;
}

// The domain is read from the base material, but TextMaterial itself is returned, so the
// parameters of a material instance are kept. A null, destroyed or non-surface material gives way
// to the engine's default surface material.
UMaterialInterface* UCurvedTextRenderComponent::GetEffectiveMaterial() const
{
    const UMaterial* Base = IsValid(TextMaterial) ? TextMaterial->GetMaterial() : nullptr;
    if (Base && Base->MaterialDomain == MD_Surface)
    {
        return TextMaterial;
    }
    return UMaterial::GetDefaultMaterial(MD_Surface);
}

void UCurvedTextRenderComponent::GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials) const
{
    OutMaterials.Add(TextMaterial);
}

FTransform UCurvedTextRenderComponent::GetRenderMatrix() const
{
    FCurvedTextSnapshot Snapshot;
    FillTextSnapshot(Snapshot);
    if (!Snapshot.Font || Snapshot.Text.IsEmpty())
    {
        return GetComponentTransform();
    }
    const float V = FCurvedTextLayout::VerticalOffset(Snapshot, FCurvedTextLayout::SplitLines(Snapshot.Text));
    // The left factor applies first: the text is shifted by -V along local Z and then placed by
    // the component, so the shift turns and scales with it.
    return FTransform(FVector(0.f, 0.f, -V)) * GetComponentTransform();
}

FBox UCurvedTextRenderComponent::CalcLocalBounds() const
{
    FCurvedTextSnapshot Snapshot;
    FillTextSnapshot(Snapshot);
    // With nothing to draw the box is a point at the local origin, and the spline is not counted.
    if (!Snapshot.Font || Snapshot.Text.IsEmpty())
    {
        return FBox(FVector::ZeroVector, FVector::ZeroVector);
    }
    FBox Box = FCurvedTextLayout::LocalTextBox(Snapshot);
    if (IsValid(SplineComponent))
    {
        const FBox Spline = SplineComponent->CalcLocalBounds();
        Box.Min.X = FMath::Min(Box.Min.X, Spline.Min.X);
        Box.Min.Y = FMath::Min(Box.Min.Y, Spline.Min.Y);
        Box.Max.X = FMath::Max(Box.Max.X, Spline.Max.X);
        Box.Max.Y = FMath::Max(Box.Max.Y, Spline.Max.Y);
        // Height is added rather than merged, because the text has its own height on top of the
        // curve's. A text box from -10 to 10 with a spline from -5 to 50 gives -15 to 60. A spline
        // from 5 to 50 leaves the minimum at -10.
        if (Spline.Max.Z > 0.f)
        {
            Box.Max.Z += Spline.Max.Z;
        }
        if (Spline.Min.Z < 0.f)
        {
            Box.Min.Z += Spline.Min.Z;
        }
    }
    return Box;
}

FBoxSphereBounds UCurvedTextRenderComponent::CalcBounds(const FTransform& LocalToWorld) const
{
    FBoxSphereBounds Out = FBoxSphereBounds::FromLocalBox(CalcLocalBounds(), LocalToWorld);
    Out.BoxExtent = Out.BoxExtent * BoundsScale;
    Out.SphereRadius *= BoundsScale;
    return Out;
}

// BoxExtent is half the size, hence the doubling. The result comes from CalcBounds, so it includes
// the spline's reach and BoundsScale.
FVector UCurvedTextRenderComponent::GetTextLocalSize() const
{
    return CalcBounds(FTransform::Identity).BoxExtent * 2.f;
}

FVector UCurvedTextRenderComponent::GetTextWorldSize() const
{
    return CalcBounds(GetComponentTransform()).BoxExtent * 2.f;
}

UMaterialInterface* UCurvedTextRenderComponent::GetMaterial(int32 ElementIndex) const
{
    return ElementIndex == 0 ? TextMaterial : nullptr;
}

// The text has a single material slot, 0; other indexes are ignored, just as GetMaterial answers
// null for them.
void UCurvedTextRenderComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
    if (ElementIndex == 0)
    {
        SetTextMaterial(Material);
    }
}

FPrimitiveSceneProxy* UCurvedTextRenderComponent::CreateSceneProxy()
{
    return new FCurvedTextRenderSceneProxy(this);
}

void UCurvedTextRenderComponent::PostLoad()
{
    // The legacy fix-ups of old text content never apply: all content is newer.
    Super::PostLoad();
}
