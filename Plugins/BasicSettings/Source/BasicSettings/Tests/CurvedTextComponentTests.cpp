/*
 * Spawns curved text actors in a world and reads back what their render proxies received: the
 * snapshot of the settings, the sampled spline, the mesh and the render matrix. Setters and moves
 * rebuild the render state and so give a new snapshot, while an edit of the spline waits for the
 * next rebuild. A second group of cases covers the shared cache of material instances, one for
 * each font page: how texts share an entry, how long an unused one lives and what happens when a
 * material dies. Expected sizes rest on the small test font, whose characters are 10 high.
 */
#include "Containers/Ticker.h"
#include "CurvedTextFixture.h"
#include "CurvedTextRenderComponentMIDCache.h"
#include "Fonts/OfflineFontBuilder.h"
#include "Internationalization/Internationalization.h"
#include "MaterialInterface.h"
#include "MeshPainter.h"

#include <functional>

namespace
{
class CurvedText : public FCurvedTextWorldTest
{
protected:
    UFont* TestFont = nullptr;

    void SetUp() override
    {
        FCurvedTextWorldTest::SetUp();
        TestFont = TessaronTest::MakeTestFont();
        // Some tests collect garbage while only this plain pointer refers to the font, so it is
        // rooted until TearDown.
        TestFont->AddToRoot();
    }
    void TearDown() override
    {
        TestFont->RemoveFromRoot();
        FCurvedTextWorldTest::TearDown();
    }

    // A text in the test font at one texel per unit.
    ACurvedTextRenderActor* SpawnTestText(const FString& Text, const TArray<FVector>& Points = {})
    {
        ACurvedTextRenderActor* Actor = SpawnText(Text, Points);
        Actor->TextRender->SetFont(TestFont);
        // The size equals the height of the test font's characters, so the scale is 10 * 0.1 = 1
        // and positions can be read as texels.
        Actor->TextRender->SetWorldSize(10.f);
        return Actor;
    }

    // A material with a font parameter, so the cache makes instances of it.
    static UMaterial* MakeFontMaterial()
    {
        UMaterial* Material = NewObject<UMaterial>();
        // The parameter starts without a font; the cache fills in font and page on the instances
        // it makes.
        Material->FontParameters.Add(FFontParameterValue{"Font", nullptr, 0});
        return Material;
    }
};
} // namespace

TEST_F(CurvedText, TheActorCarriesTheTextAsItsRootAndTheSplineUnderIt)
{
    ACurvedTextRenderActor* Actor = SpawnText("Hello");
    UCurvedTextRenderComponent* Text = Actor->TextRender;
    ASSERT_NE(Text, nullptr);
    EXPECT_EQ(Actor->GetRootComponent(), Text);
    EXPECT_EQ(Text->GetName(), "NewTextRenderComponent");
    ASSERT_NE(Cast<UTextSplineComponent>(Text->SplineComponent), nullptr);
    EXPECT_EQ(Text->SplineComponent->GetName(), "Spline");
    EXPECT_EQ(Text->SplineComponent->GetAttachParent(), Text);
    EXPECT_EQ(Text->GetCollisionProfileName(), FName("NoCollision"));
    EXPECT_FALSE(Text->bGenerateOverlapEvents);
    // The component never ticks, so its render state changes through setters, moves and culture
    // changes, not from frame to frame.
    EXPECT_FALSE(Text->PrimaryComponentTick.bCanEverTick);
}

TEST_F(CurvedText, DefaultsComeFromTheEngineFontAndTextMaterial)
{
    UCurvedTextRenderComponent* Text = NewObject<UCurvedTextRenderComponent>();
    UFont* Font = FOfflineFontBuilder::GetDefaultTextFont();
    ASSERT_NE(Font, nullptr);
    EXPECT_EQ(Text->Font, Font);
    EXPECT_EQ(Text->TextMaterial, UMaterial::GetDefaultTextMaterial());
    // By default the world size is the font's own height, which makes WorldSize * InvDefaultSize
    // equal to 1: the font is drawn unscaled.
    EXPECT_FLOAT_EQ(Text->WorldSize, static_cast<float>(Font->GetMaxCharHeight()));
    EXPECT_FLOAT_EQ(Text->InvDefaultSize, 1.f / Text->WorldSize);
    EXPECT_EQ(Text->Text.ToString(), "Text");
    EXPECT_EQ(Text->HorizontalAlignment, EHTA_Left);
    EXPECT_EQ(Text->VerticalAlignment, EVRTA_TextBottom);
    EXPECT_EQ(Text->GetNumMaterials(), 1);
    EXPECT_EQ(Text->GetMaterial(0), Text->TextMaterial);
    // There is one material slot; a higher index gives null.
    EXPECT_EQ(Text->GetMaterial(1), nullptr);
    TArray<UMaterialInterface*> Used;
    Text->GetUsedMaterials(Used);
    EXPECT_EQ(Used, (TArray<UMaterialInterface*>{Text->TextMaterial}));
}

// Each setter must rebuild exactly once, and the new value is read from the proxy's snapshot
// rather than from the component, which shows that it reached the rendering side.
TEST_F(CurvedText, EverySetterRebuildsTheRenderStateWithTheNewValue)
{
    UCurvedTextRenderComponent* Text = SpawnTestText("AB")->TextRender;
    UMaterial* Other = NewObject<UMaterial>();
    struct FCase
    {
        const char* Name;
        std::function<void()> Set;
        std::function<bool(const FCurvedTextSnapshot&)> Shows;
    };
    // The order of the cases matters, since they act on one component and their values add up.
    // SetWorldSize expects X 2 * 20 * 0.1 = 4 and Y 3 * 20 * 0.1 = 6, from the scales 2 and 3 set
    // by the two cases before it.
    const FCase Cases[] = {
        {"SetText", [&] { Text->SetText("BA"); }, [](const FCurvedTextSnapshot& S) { return S.Text == TArray<uint32>{'B', 'A'}; }},
        {"K2_SetText", [&] { Text->K2_SetText(FText::FromString("A")); }, [](const FCurvedTextSnapshot& S) { return S.Text.Num() == 1; }},
        {"SetTextMaterial", [&] { Text->SetTextMaterial(Other); }, [&](const FCurvedTextSnapshot& S) { return S.TextMaterial == Other; }},
        {"SetMaterial slot 0", [&] { Text->SetMaterial(0, nullptr); },
         [](const FCurvedTextSnapshot& S) { return S.TextMaterial == UMaterial::GetDefaultMaterial(MD_Surface); }},
        {"SetTextRenderColor", [&] { Text->SetTextRenderColor(FColor(1, 2, 3, 4)); },
         [](const FCurvedTextSnapshot& S) { return S.TextColor == FColor(1, 2, 3, 4); }},
        {"SetHorizontalAlignment", [&] { Text->SetHorizontalAlignment(EHTA_Right); },
         [](const FCurvedTextSnapshot& S) { return S.HorizontalAlignment == EHTA_Right; }},
        {"SetVerticalAlignment", [&] { Text->SetVerticalAlignment(EVRTA_QuadTop); },
         [](const FCurvedTextSnapshot& S) { return S.VerticalAlignment == EVRTA_QuadTop; }},
        {"SetHorizSpacingAdjust", [&] { Text->SetHorizSpacingAdjust(2.f); }, [](const FCurvedTextSnapshot& S) { return S.HorizSpacingAdjust == 2.f; }},
        {"SetVertSpacingAdjust", [&] { Text->SetVertSpacingAdjust(3.f); }, [](const FCurvedTextSnapshot& S) { return S.VertSpacingAdjust == 3.f; }},
        {"SetXScale", [&] { Text->SetXScale(2.f); }, [](const FCurvedTextSnapshot& S) { return S.XScale == 2.f; }},
        {"SetYScale", [&] { Text->SetYScale(3.f); }, [](const FCurvedTextSnapshot& S) { return S.YScale == 3.f; }},
        {"SetWorldSize", [&] { Text->SetWorldSize(20.f); }, [](const FCurvedTextSnapshot& S) { return S.XScale == 4.f && S.YScale == 6.f; }},
        {"SetFont", [&] { Text->SetFont(nullptr); }, [](const FCurvedTextSnapshot& S) { return S.Font == nullptr; }},
    };
    for (const FCase& Case : Cases)
    {
        const int32 Before = Text->GetRenderStateBuildCount();
        Case.Set();
        EXPECT_EQ(Text->GetRenderStateBuildCount(), Before + 1) << Case.Name;
        // The proxy is fetched anew for each case because the rebuild replaces it.
        ASSERT_NE(ProxyOf(Text), nullptr) << Case.Name;
        EXPECT_TRUE(Case.Shows(ProxyOf(Text)->GetSnapshot())) << Case.Name;
    }
    // Other slots take nothing.
    const int32 Before = Text->GetRenderStateBuildCount();
    Text->SetMaterial(1, Other);
    EXPECT_EQ(Text->GetRenderStateBuildCount(), Before);
    EXPECT_EQ(Text->GetMaterial(1), nullptr);
}

TEST_F(CurvedText, AMoveRebuildsTheRenderStateButTheSplinesPointsWaitForTheNextRebuild)
{
    ACurvedTextRenderActor* Actor = SpawnTestText("AB", {FVector(0, 0, 0), FVector(0, 40, 0)});
    UCurvedTextRenderComponent* Text = Actor->TextRender;
    // A copy, because the move below rebuilds the state from which this value comes.
    const FVector EndBefore = ProxyOf(Text)->GetSnapshot().Positions.Last();
    EXPECT_TRUE(EndBefore.Equals(FVector(0, 40, 0), 1e-3f));

    // Editing the spline tells the text nothing, so the snapshot keeps the end at Y 40 until
    // something else rebuilds it.
    Text->SplineComponent->SetLocationAtSplinePoint(1, FVector(0, 80, 0), ESplineCoordinateSpace::Local);
    EXPECT_TRUE(ProxyOf(Text)->GetSnapshot().Positions.Last().Equals(EndBefore, 1e-3f));

    const int32 Before = Text->GetRenderStateBuildCount();
    Actor->SetActorLocation(FVector(100, 0, 0));
    EXPECT_EQ(Text->GetRenderStateBuildCount(), Before + 1);
    // Spline positions are kept in the component's space: the actor stands at X 100, yet the end
    // is at (0, 80, 0). The move itself shows in the render matrix.
    EXPECT_TRUE(ProxyOf(Text)->GetSnapshot().Positions.Last().Equals(FVector(0, 80, 0), 1e-3f));
    // Bottom-aligned: the render matrix lifts the 10-high text by its height.
    EXPECT_TRUE(ProxyOf(Text)->GetRenderMatrix().GetLocation().Equals(FVector(100, 0, 10), 1e-3f));
}

// The number of samples is the larger of characters and spline points, plus one. ABBA on two
// points gives 4 + 1 = 5, and A on three points gives 3 + 1 = 4.
TEST_F(CurvedText, TheSplineIsSampledOverItsWholeDurationAtLeastOncePerCharacter)
{
    struct FCase
    {
        const char* Name;
        FString Text;
        TArray<FVector> Points;
        float Duration;
        int32 Samples;
    };
    const FCase Cases[] = {
        {"more characters than points", "ABBA", {FVector(0, 0, 0), FVector(0, 30, 0)}, 1.f, 5},
        {"more points than characters", "A", {FVector(0, 0, 0), FVector(0, 10, 0), FVector(0, 20, 0)}, 1.f, 4},
        {"a longer duration", "AB", {FVector(0, 0, 0), FVector(0, 30, 0)}, 4.f, 3},
        {"no points: samples at the origin", "AB", {}, 1.f, 3},
    };
    for (const FCase& Case : Cases)
    {
        // Starts with an empty text because changes to the spline do not rebuild; the SetText
        // after SetDuration is what samples the spline with the new duration.
        UCurvedTextRenderComponent* Text = SpawnTestText("", Case.Points)->TextRender;
        Text->SplineComponent->SetDuration(Case.Duration);
        Text->SetText(Case.Text);
        const FCurvedTextSnapshot& Snapshot = ProxyOf(Text)->GetSnapshot();
        ASSERT_EQ(Snapshot.Positions.Num(), Case.Samples) << Case.Name;
        ASSERT_EQ(Snapshot.UpVectors.Num(), Case.Samples) << Case.Name;
        // A segment lies between two neighbouring samples, so there is one fewer of them.
        ASSERT_EQ(Snapshot.SegmentLengths.Num(), Case.Samples - 1) << Case.Name;
        const FVector End = Case.Points.IsEmpty() ? FVector::ZeroVector : Case.Points.Last();
        // With a duration of 4 the samples must run up to time 4; stopping at 1 would leave the
        // last one short of the end.
        EXPECT_TRUE(Snapshot.Positions.Last().Equals(End, 1e-3f)) << Case.Name << ": " << *Snapshot.Positions.Last().ToString();
        // The splines run straight along Y from the origin, so the Y of the last point is the
        // whole length.
        EXPECT_NEAR(Snapshot.TotalLength, Case.Points.IsEmpty() ? 0.f : Case.Points.Last().Y, 1e-2f) << Case.Name;
    }
    // Without a spline nothing is sampled and the text lies flat.
    UCurvedTextRenderComponent* Loose = NewObject<UCurvedTextRenderComponent>(World->GetActors()[0]);
    Loose->SetFont(TestFont);
    Loose->SetText("AB");
    EXPECT_TRUE(Loose->MakeSnapshot().Positions.IsEmpty());
}

TEST_F(CurvedText, AZeroLengthSplineDrawsTheTextFlat)
{
    // Both points coincide, so there is no length along which characters could be spread.
    UCurvedTextRenderComponent* Text = SpawnTestText("AB", {FVector(0, 5, 0), FVector(0, 5, 0)})->TextRender;
    const FDynamicMeshData& Mesh = ProxyOf(Text)->GetMeshData();
    // Two characters of four vertices each. The corner checked next is at Y -4, as in a flat text
    // that starts at the origin; nothing of the spline's Y 5 enters it.
    ASSERT_EQ(Mesh.Vertices.Num(), 8);
    EXPECT_TRUE(Mesh.Vertices[1].Position.Equals(FVector(0, -4, 0)));
}

TEST_F(CurvedText, BoundsCoverTheAlignedTextAndTheSpline)
{
    UCurvedTextRenderComponent* Text = SpawnTestText("AB\nA")->TextRender;
    // Two lines, 11 wide, 20 high, bottom-aligned: Y from -11 to 0, Z from 0 to 20.
    EXPECT_TRUE(Text->GetTextLocalSize().Equals(FVector(0, 11, 20), 1e-3f)) << *Text->GetTextLocalSize().ToString();
    // Centring splits the width of 11 into 5.5 on either side; the height is unaffected.
    Text->SetHorizontalAlignment(EHTA_Center);
    EXPECT_TRUE(Text->CalcLocalBounds().Max.Equals(FVector(0, 5.5f, 20), 1e-3f));

    // The spline widens the box across and raises its top by its own.
    Text->SplineComponent->SetSplinePoints({FVector(-5, -30, 0), FVector(5, 30, 15)}, ESplineCoordinateSpace::Local);
    // Across, the box is stretched to hold the spline, so Y ends at 30. Upwards the spline's top
    // is added to that of the text, 20 + 15 = 35, because characters stand on the spline.
    const FBox Box = Text->CalcLocalBounds();
    EXPECT_NEAR(Box.Min.X, -5.f, 1e-3f);
    EXPECT_NEAR(Box.Max.Y, 30.f, 1e-3f);
    EXPECT_NEAR(Box.Max.Z, 35.f, 1e-3f);
    EXPECT_NEAR(Box.Min.Z, 0.f, 1e-3f);

    // The world size follows the component's scale.
    Text->GetOwner()->SetActorScale3D(FVector(1, 2, 2));
    EXPECT_NEAR(Text->GetTextWorldSize().Z, 2.f * Text->GetTextLocalSize().Z, 1e-3f);

    // An empty text has an empty box at the component's location.
    Text->GetOwner()->SetActorLocation(FVector(7, 8, 9));
    // Nothing is left to align, so the render matrix is the plain component transform and the
    // bounds shrink to the actor's location.
    Text->SetText("");
    EXPECT_TRUE(Text->GetTextLocalSize().IsNearlyZero());
    EXPECT_TRUE(Text->Bounds.Origin.Equals(FVector(7, 8, 9)));
    EXPECT_TRUE(Text->Bounds.BoxExtent.IsNearlyZero());
    EXPECT_TRUE(ProxyOf(Text)->GetMeshData().Sections.IsEmpty());
    EXPECT_TRUE(ProxyOf(Text)->GetRenderMatrix().Equals(Text->GetComponentTransform()));
}

TEST_F(CurvedText, AFontWithoutHeightCountsAsNoFont)
{
    UCurvedTextRenderComponent* Text = SpawnTestText("AB")->TextRender;
    UFont* Flat = TessaronTest::MakeTestFont();
    // The tallest character now has height 0. Its inverse would be a division by zero, so
    // InvDefaultSize falls back to 1 and no mesh is built.
    for (FFontCharacter& Character : Flat->Characters)
    {
        Character.VSize = 0;
    }
    Text->SetFont(Flat);
    EXPECT_FLOAT_EQ(Text->InvDefaultSize, 1.f);
    EXPECT_TRUE(ProxyOf(Text)->GetMeshData().Vertices.IsEmpty());
    EXPECT_TRUE(Text->GetTextLocalSize().IsNearlyZero());
    Text->SetFont(nullptr);
    EXPECT_FLOAT_EQ(Text->InvDefaultSize, 1.f);
    // Taking the font away keeps the world size, so a font set later is drawn at the same size: 1
    // / 10 gives the 0.1 below.
    EXPECT_FLOAT_EQ(Text->WorldSize, 10.f);
    Text->SetFont(TestFont);
    EXPECT_FLOAT_EQ(Text->InvDefaultSize, 0.1f);
}

TEST_F(CurvedText, OnlySurfaceMaterialsDrawTheText)
{
    UCurvedTextRenderComponent* Text = SpawnTestText("AB")->TextRender;
    UMaterial* Interface = NewObject<UMaterial>();
    // A material of another domain is replaced by the default surface material when drawing.
    Interface->MaterialDomain = MD_UI;
    Text->SetTextMaterial(Interface);
    EXPECT_EQ(Text->GetEffectiveMaterial(), UMaterial::GetDefaultMaterial(MD_Surface));
    UMaterialInstanceConstant* OnSurface = NewObject<UMaterialInstanceConstant>();
    // An instance has its domain from its parent, here a plain surface material, and is therefore
    // accepted as it is.
    OnSurface->Parent = NewObject<UMaterial>();
    Text->SetTextMaterial(OnSurface);
    EXPECT_EQ(Text->GetEffectiveMaterial(), OnSurface);
    // Without font parameters there are no page instances: every section draws the material.
    for (const FDynamicMeshSection& Section : ProxyOf(Text)->GetMeshData().Sections)
    {
        EXPECT_EQ(Section.Material, OnSurface);
    }
}

// The cache hands out one entry for a pair of material and font, so two texts with the same pair
// hold the same data and the same instances.
TEST_F(CurvedText, ThePageInstancesAreSharedAndPointedAtTheirPages)
{
    UMaterial* Material = MakeFontMaterial();
    UCurvedTextRenderComponent* First = SpawnTestText("AW")->TextRender;
    UCurvedTextRenderComponent* Second = SpawnTestText("WA")->TextRender;
    First->SetTextMaterial(Material);
    Second->SetTextMaterial(Material);
    const TSharedPtr<FCurvedTextMIDData> Data = ProxyOf(First)->GetSnapshot().MIDData;
    ASSERT_TRUE(Data);
    EXPECT_EQ(Data, ProxyOf(Second)->GetSnapshot().MIDData);
    // Instances are made for all pages of the font, though the text AW uses just two of them.
    ASSERT_EQ(Data->MaterialInstances.Num(), 3) << "one per page of the test font";
    for (int32 Page = 0; Page < 3; ++Page)
    {
        UFont* Font = nullptr;
        int32 FontPage = -1;
        ASSERT_TRUE(Data->MaterialInstances[Page]->GetFontParameterValue("Font", Font, FontPage));
        EXPECT_EQ(Font, TestFont);
        EXPECT_EQ(FontPage, Page);
    }
    const FDynamicMeshData& Mesh = ProxyOf(First)->GetMeshData();
    // The mesh has a section for each page in use: A is on page 0 and W on page 1, and each
    // section draws with the instance of its page.
    ASSERT_EQ(Mesh.Sections.Num(), 2);
    EXPECT_EQ(Mesh.Sections[0].Material, Data->MaterialInstances[0]);
    EXPECT_EQ(Mesh.Sections[1].Material, Data->MaterialInstances[1]);

    // The collector keeps them while the cache holds them.
    CollectGarbage();
    EXPECT_TRUE(IsValid(Data->MaterialInstances[2]));

    // A dynamic instance as the material is the only entry, pointed at page 0.
    UMaterialInstanceDynamic* Dynamic = UMaterialInstanceDynamic::Create(MakeFontMaterial(), nullptr);
    // A dynamic instance is used directly instead of being instanced again, so the cache writes
    // the font and page 0 into the caller's own object.
    First->SetTextMaterial(Dynamic);
    const TSharedPtr<FCurvedTextMIDData> Own = ProxyOf(First)->GetSnapshot().MIDData;
    ASSERT_TRUE(Own);
    EXPECT_EQ(Own->MaterialInstances, (TArray<UMaterialInstanceDynamic*>{Dynamic}));
    UFont* Font = nullptr;
    int32 FontPage = -1;
    ASSERT_TRUE(Dynamic->GetFontParameterValue("Font", Font, FontPage));
    EXPECT_EQ(Font, TestFont);
    EXPECT_EQ(FontPage, 0);
}

TEST_F(CurvedText, AnUnusedCacheEntryLivesTenToTwentySecondsOfRealTime)
{
    FCurvedTextRenderComponentMIDCache& Cache = FCurvedTextRenderComponentMIDCache::Get();
    UMaterial* Material = MakeFontMaterial();
    UCurvedTextRenderComponent* Text = SpawnTestText("AB")->TextRender;
    Text->SetTextMaterial(Material);
    // Weak, so that the test itself does not keep the entry alive; the proxy's snapshot does.
    TWeakPtr<FCurvedTextMIDData> Entry = ProxyOf(Text)->GetSnapshot().MIDData;
    ASSERT_FALSE(Entry.expired());

    // In use, it stays however long the ticker runs.
    for (int32 Second = 0; Second < 60; ++Second)
    {
        FTicker::GetCoreTicker().Tick(1.f);
    }
    ASSERT_FALSE(Entry.expired());

    // Let go: gone after at least one full purge interval and at most two.
    Text->SetTextMaterial(nullptr);
    // Counts simulated seconds, one per tick. The limit of 60 ends the loop if the entry never
    // goes, and the expectations then fail.
    int32 Seconds = 0;
    while (!Entry.expired() && Seconds < 60)
    {
        FTicker::GetCoreTicker().Tick(1.f);
        ++Seconds;
    }
    EXPECT_TRUE(Entry.expired());
    // An entry is not dropped by the first purge that may find it unused, so it outlives at least
    // one interval of 10 seconds; the second purge takes it at the latest.
    EXPECT_GE(Seconds, 10);
    EXPECT_LE(Seconds, 20);

    // Asked for again in time, it is kept.
    Text->SetTextMaterial(Material);
    // The first entry is gone by now, so this is a new one, again watched through a weak pointer.
    TWeakPtr<FCurvedTextMIDData> Again = ProxyOf(Text)->GetSnapshot().MIDData;
    const int32 Entries = Cache.Num();
    // The material is let go and asked for again between purges. The two purges that follow find
    // the entry in use once more and must not count the short gap against it.
    Cache.Purge();
    Text->SetTextMaterial(nullptr);
    Text->SetTextMaterial(Material);
    Cache.Purge();
    Cache.Purge();
    // The weak pointer shows that the very same entry survived; an equal count alone could also
    // come from a replacement.
    EXPECT_FALSE(Again.expired());
    EXPECT_EQ(Cache.Num(), Entries);
}

TEST_F(CurvedText, ACultureChangeRebuildsEveryCurvedText)
{
    UCurvedTextRenderComponent* First = SpawnTestText("")->TextRender;
    UCurvedTextRenderComponent* Second = SpawnTestText("")->TextRender;
    // Looked up by namespace and key, so what it shows can change without the component being
    // given a new text.
    const FText Localized = FText::AsLocalizable("CurvedTextRenderComponent", "DefaultText", "Text");
    First->K2_SetText(Localized);
    Second->K2_SetText(Localized);
    EXPECT_TRUE(ProxyOf(First)->GetMeshData().Vertices.IsEmpty()) << "the test font has none of \"Text\"";
    const int32 Before = Second->GetRenderStateBuildCount();

    FInternationalization& I18n = FInternationalization::Get();
    // Kept to switch back at the end, which brings the untranslated text back.
    const FString Culture = I18n.GetCurrentCulture();
    // Adding the translation is enough to rebuild the texts, once each; no setter is called on
    // them.
    I18n.AddTranslation("CurvedTextRenderComponent", "DefaultText", "BAB", "Text");
    EXPECT_EQ(Second->GetRenderStateBuildCount(), Before + 1);
    // BAB has three characters of four vertices each, 12 in all, where the source text had none in
    // this font.
    EXPECT_EQ(ProxyOf(First)->GetMeshData().Vertices.Num(), 12);
    EXPECT_EQ(ProxyOf(Second)->GetMeshData().Vertices.Num(), 12);
    I18n.SetCurrentCulture(Culture);
    EXPECT_TRUE(ProxyOf(First)->GetMeshData().Vertices.IsEmpty());
}

TEST_F(CurvedText, ACacheEntryWithADestroyedPartIsDroppedNotHandedOut)
{
    FCurvedTextRenderComponentMIDCache& Cache = FCurvedTextRenderComponentMIDCache::Get();
    // A material destroyed under the cache: its successor gets instances of its own.
    UMaterial* Material = MakeFontMaterial();
    // Asks the cache directly, so no text holds the entry and only the cache and this pointer do.
    TSharedPtr<FCurvedTextMIDData> Old = Cache.GetMIDData(Material, TestFont);
    ASSERT_TRUE(Old);
    TWeakObjectPtr<UMaterialInstanceDynamic> OldInstance = Old->MaterialInstances[0];
    // Gives up the test's own share, so that from here on the cache alone holds the entry.
    Old.reset();
    Material->MarkPendingKill();
    CollectGarbage();
    // Made after the collection, when the memory of the old material may be used again; the
    // instances handed out must still have the new material as their parent.
    UMaterial* Successor = MakeFontMaterial();
    const TSharedPtr<FCurvedTextMIDData> Fresh = Cache.GetMIDData(Successor, TestFont);
    ASSERT_TRUE(Fresh);
    EXPECT_EQ(Fresh->MaterialInstances[0]->Parent, Successor);
    // The purge drops the dead entry; its instances are collected after it.
    Cache.Purge();
    // The instances can be collected only after the purge, because the cache keeps those of its
    // entries alive.
    CollectGarbage();
    EXPECT_FALSE(OldInstance.IsValid());

    // The game's own instance as the material, destroyed while a text still draws with it.
    UCurvedTextRenderComponent* Text = SpawnTestText("AB")->TextRender;
    UMaterialInstanceDynamic* Own = UMaterialInstanceDynamic::Create(MakeFontMaterial(), nullptr);
    Text->SetTextMaterial(Own);
    // The text still refers to this instance and the cache entry consists of it, so its death
    // reaches the component, the cache and the proxy at once.
    Own->MarkPendingKill();
    CollectGarbage();
    // The collection clears the component's reference to the destroyed instance; no setter was
    // called, so the proxy is still the one built with it.
    EXPECT_EQ(Text->TextMaterial, nullptr);
    Cache.Purge();
    // The old proxy still draws, with the default material.
    EXPECT_FALSE(ProxyOf(Text)->GetMeshData().Sections[0].Material.IsValid());
    FMinimalViewInfo View;
    // Looks along negative X from 100 units away, close to the middle of the flat text, which
    // spans Y -11 to 0 and Z 0 to 10.
    View.Location = FVector(100, -5, 5);
    View.Rotation = FRotator(0, 180, 0);
    FMeshPainter Painter(FViewProjection(View, FIntPoint(32, 32)));
    Painter.DrawPrimitive(Text);
    // Any written pixel shows that the section was drawn although its own material is gone.
    EXPECT_GT(Painter.GetPixelsWritten(), 0);
}
