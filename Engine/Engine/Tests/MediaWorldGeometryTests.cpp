/*
 * Cuts font files into texture pages, resolves font parameters through material chains, and paints
 * world components into images whose pixels are then checked. Components hand their geometry to a
 * scene proxy, which is built on registration and rebuilt on moves or dirty marks; FMeshPainter
 * draws it for one view and lets the nearer surface win. The WorldGeometry tests start an engine
 * first because they spawn actors, while the font and material tests run on bare objects. In the
 * painter tests a pixel is addressed as row * 64 + column, with row 32, column 32 as the centre.
 */
#include "CameraTypes.h"
#include "Fonts/DefaultFontFiles.h"
#include "Fonts/OfflineFontBuilder.h"
#include "FrameworkTestEngine.h"
#include "MaterialInterface.h"
#include "MeshPainter.h"
#include "ProceduralMeshComponent.h"
#include "RenderStateTestTypes.h"
#include "SplineComponent.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"
#include "TessaronTestFont.h"
#include "Texture.h"

namespace
{
// Fixture that starts the engine before each test, so World() is there for spawning, and offers a
// square facing the camera and the camera itself.
class WorldGeometry : public FrameworkEngineTest
{
protected:
    void SetUp() override { StartEngine("Other"); }

    URenderStateTestComponent* SpawnSquare(const FVector& Location)
    {
        AActor* Actor = World()->SpawnActor<AActor>(AActor::StaticClass(), &Location, nullptr);
        URenderStateTestComponent* Square = NewObject<URenderStateTestComponent>(Actor);
        Actor->SetRootComponent(Square);
        Square->RegisterComponent();
        // The component became the root only after SpawnActor had taken its location, so the
        // location is set again on the finished actor. Both registration and this move can build
        // render state, so a test that counts builds takes its starting count after this call.
        Actor->SetActorLocation(Location);
        return Square;
    }

    // A camera at the origin looking along X with a 90-degree field of view.
    static FViewProjection Camera(int32 Size = 64)
    {
        FMinimalViewInfo View;
        // At 90 degrees the view is twice as wide as the distance: 200 units across at distance
        // 100, 400 at 200.
        View.FOV = 90.f;
        return FViewProjection(View, FIntPoint(Size, Size));
    }
};

FString DefaultFontFile()
{
    FString Error;
    const FString File = FDefaultFontFiles::Find(NAME_None, &Error);
    EXPECT_FALSE(File.IsEmpty()) << *Error;
    return File;
}
} // namespace

TEST(OfflineFonts, CutFromAFontFileTheSameWayEveryTime)
{
    FOfflineFontSettings Settings;
    Settings.FontFile = DefaultFontFile();
    Settings.PixelSize = 20.f;
    Settings.Characters = "Tessaron ÄW";
    Settings.PageSize = 64;
    UFont* First = NewObject<UFont>();
    UFont* Second = NewObject<UFont>();
    FString Error;
    ASSERT_TRUE(FOfflineFontBuilder::Build(First, Settings, Error)) << *Error;
    ASSERT_TRUE(FOfflineFontBuilder::Build(Second, Settings, Error)) << *Error;

    EXPECT_EQ(First->FontCacheType, EFontCacheType::Offline);
    // Repeated characters are cut once: T e s a r o n space Ä W.
    ASSERT_EQ(First->Characters.Num(), 10);
    EXPECT_GT(First->Textures.Num(), 1) << "a 64-texel page cannot hold ten cells of a 20-pixel font";
    const FFontCharacter* W = First->FindCharacter('W');
    const FFontCharacter* Space = First->FindCharacter(' ');
    ASSERT_TRUE(W && Space);
    EXPECT_EQ(W->VSize, First->GetMaxCharHeight());
    EXPECT_EQ(Space->VSize, First->GetMaxCharHeight());
    EXPECT_GT(W->USize, Space->USize);
    EXPECT_EQ(First->FindCharacter('x'), nullptr);
    // 0xC4 is the code point of Ä, so the text must have been cut as characters and not as single
    // UTF-8 bytes.
    EXPECT_NE(First->FindCharacter(0xC4), nullptr);

    for (int32 i = 0; i < First->Characters.Num(); ++i)
    {
        EXPECT_EQ(First->Characters[i].StartU, Second->Characters[i].StartU);
        EXPECT_EQ(First->Characters[i].StartV, Second->Characters[i].StartV);
        EXPECT_EQ(First->Characters[i].TextureIndex, Second->Characters[i].TextureIndex);
    }
    for (int32 Page = 0; Page < First->Textures.Num(); ++Page)
    {
        EXPECT_EQ(First->Textures[Page]->PlatformData->Mips[0].BulkData.GetBytes(),
                  Second->Textures[Page]->PlatformData->Mips[0].BulkData.GetBytes());
    }
    // Cells hold the glyphs: the W's cell has covered texels, the space's none.
    FPixelImage Pixels;
    ASSERT_TRUE(First->Textures[W->TextureIndex]->ReadPixels(Pixels));
    int32 Covered = 0;
    for (int32 Y = W->StartV; Y < W->StartV + W->VSize; ++Y)
    {
        for (int32 X = W->StartU; X < W->StartU + W->USize; ++X)
        {
            // Texel rows follow each other in one array, so a cell's texel is row * page width +
            // column; alpha above 128 counts as covered, which leaves out faint edge texels.
            Covered += Pixels.Pixels[Y * Pixels.SizeX + X].A > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(Covered, 20);
}

TEST(OfflineFonts, RefuseWhatCannotBeCutAndLeaveTheFontAsItWas)
{
    struct FCase
    {
        const char* Name;
        FString File;
        float PixelSize;
        int32 PageSize;
    };
    const FString Real = DefaultFontFile();
    // The last three cases use a font file that exists, so the size or page settings alone cause
    // the refusal: a 64-pixel cell, for instance, cannot fit a 16-texel page.
    for (const FCase& Case : {FCase{"missing file", "/nonexistent/font.ttf", 20.f, 256}, FCase{"zero size", Real, 0.f, 256},
                              FCase{"page too small for a cell", Real, 64.f, 16}, FCase{"page too large", Real, 20.f, 100000}})
    {
        UFont* Font = TessaronTest::MakeTestFont();
        FOfflineFontSettings Settings;
        Settings.FontFile = Case.File;
        Settings.PixelSize = Case.PixelSize;
        Settings.PageSize = Case.PageSize;
        FString Error;
        EXPECT_FALSE(FOfflineFontBuilder::Build(Font, Settings, Error)) << Case.Name;
        EXPECT_FALSE(Error.IsEmpty()) << Case.Name;
        EXPECT_EQ(Font->Characters.Num(), 7) << Case.Name;
    }
}

TEST(OfflineFonts, LookUpCharactersThroughTheRemappingAndSkipMissingPages)
{
    UFont* Font = TessaronTest::MakeTestFont();
    EXPECT_EQ(Font->GetMaxCharHeight(), 10);
    // Both cases of the letter map to one entry, and codes without a mapping, even one beyond 16
    // bits such as 0x1F600, give INDEX_NONE instead of a wrong index.
    EXPECT_EQ(Font->RemapChar('a'), Font->RemapChar('A'));
    EXPECT_EQ(Font->RemapChar('x'), INDEX_NONE);
    EXPECT_EQ(Font->RemapChar(0x1F600), INDEX_NONE);
    UTexture2D* Page = nullptr;
    ASSERT_NE(Font->FindCharacter('W', &Page), nullptr);
    EXPECT_EQ(Page, Font->Textures[1]);
    EXPECT_EQ(Font->FindCharacter('Z'), nullptr);
    EXPECT_EQ(Font->FindCharacter('Q'), nullptr);
    // Without remapping the code is the index.
    Font->IsRemapped = false;
    EXPECT_EQ(Font->RemapChar(3), 3);
    // The code of 'A' is 65, past the font's 7 entries, so used as a plain index it is out of
    // range.
    EXPECT_EQ(Font->RemapChar('A'), INDEX_NONE);
    EXPECT_EQ(NewObject<UFont>()->GetMaxCharHeight(), 0);
}

TEST(OfflineFonts, TheDefaultTextFontIsMadeOnceUnderItsEnginePath)
{
    UFont* Font = FOfflineFontBuilder::GetDefaultTextFont();
    ASSERT_NE(Font, nullptr);
    EXPECT_EQ(Font, FOfflineFontBuilder::GetDefaultTextFont());
    EXPECT_EQ(Font->GetPathName(), "/Engine/EngineFonts/RobotoDistanceField.RobotoDistanceField");
    EXPECT_EQ(Font->FontCacheType, EFontCacheType::Offline);
    EXPECT_GT(Font->GetMaxCharHeight(), 30);
    EXPECT_NE(Font->FindCharacter('g'), nullptr);
}

TEST(MaterialFonts, FontParametersComeThroughTheInstanceChain)
{
    UFont* FontA = TessaronTest::MakeTestFont();
    UFont* FontB = TessaronTest::MakeTestFont();
    UMaterial* Base = NewObject<UMaterial>();
    EXPECT_EQ(Base->MaterialDomain, MD_Surface);
    Base->FontParameters.Add(FFontParameterValue{"Font", FontA, 0});
    Base->FontParameters.Add(FFontParameterValue{"Outline", FontA, 1});
    UMaterialInstanceConstant* Middle = NewObject<UMaterialInstanceConstant>();
    Middle->Parent = Base;
    Middle->FontParameterValues.Add(FFontParameterValue{"Outline", FontB, 0});
    UMaterialInstanceDynamic* Top = UMaterialInstanceDynamic::Create(Middle, nullptr);
    // Three levels now hold values: Top overrides Font with FontB page 1, Middle overrides Outline
    // with FontB page 0, and Base supplies FontA for both. A lookup takes the font and its page
    // together from the nearest level that names the parameter.
    Top->SetFontParameterValue("Font", FontB, 1);

    UFont* Font = nullptr;
    int32 Page = -1;
    ASSERT_TRUE(Top->GetFontParameterValue("Font", Font, Page));
    EXPECT_EQ(Font, FontB);
    EXPECT_EQ(Page, 1);
    ASSERT_TRUE(Top->GetFontParameterValue("Outline", Font, Page));
    EXPECT_EQ(Font, FontB);
    EXPECT_EQ(Page, 0);
    ASSERT_TRUE(Middle->GetFontParameterValue("Font", Font, Page));
    EXPECT_EQ(Font, FontA);
    EXPECT_FALSE(Top->GetFontParameterValue("Missing", Font, Page));

    TArray<FName> Names;
    Top->GetAllFontParameterNames(Names);
    // Names from all levels are merged, so each appears once although both are set on two levels.
    EXPECT_EQ(Names, (TArray<FName>{"Font", "Outline"}));
    Top->ClearParameterValues();
    ASSERT_TRUE(Top->GetFontParameterValue("Font", Font, Page));
    EXPECT_EQ(Font, FontA);
}

TEST(MaterialFonts, TheEngineMaterialsAreSurfaceMaterialsUnderTheirPaths)
{
    UMaterial* Surface = UMaterial::GetDefaultMaterial(MD_Surface);
    ASSERT_NE(Surface, nullptr);
    EXPECT_EQ(Surface, UMaterial::GetDefaultMaterial(MD_UI));
    EXPECT_EQ(Surface->MaterialDomain, MD_Surface);
    UMaterial* Text = UMaterial::GetDefaultTextMaterial();
    ASSERT_NE(Text, nullptr);
    EXPECT_EQ(Text->GetPathName(), "/Engine/EngineMaterials/DefaultTextMaterialOpaque.DefaultTextMaterialOpaque");
    EXPECT_EQ(Text->MaterialDomain, MD_Surface);
    UFont* Font = nullptr;
    int32 Page = -1;
    ASSERT_TRUE(Text->GetFontParameterValue("Font", Font, Page));
    EXPECT_EQ(Font, FOfflineFontBuilder::GetDefaultTextFont());
    EXPECT_EQ(Page, 0);
    // Only local raw pointers are held here, which the collector does not see, so the engine
    // itself has to keep both objects alive.
    CollectGarbage();
    EXPECT_TRUE(IsValid(Text));
    EXPECT_TRUE(IsValid(Font));
}

TEST_F(WorldGeometry, TheRenderStateIsBuiltOnRegistrationTransformChangesAndDirtyMarks)
{
    URenderStateTestComponent* Square = SpawnSquare(FVector(100, 0, 0));
    ASSERT_NE(Square->GetSceneProxy(), nullptr);
    // SpawnSquare may build more than once, so the counts below are relative to this one.
    const int32 AfterSpawn = Square->GetRenderStateBuildCount();
    EXPECT_TRUE(Square->GetSceneProxy()->GetRenderMatrix().GetLocation().Equals(FVector(100, 0, 0)));

    Square->GetOwner()->SetActorLocation(FVector(300, 20, 0));
    EXPECT_EQ(Square->GetRenderStateBuildCount(), AfterSpawn + 1);
    EXPECT_TRUE(Square->GetSceneProxy()->GetRenderMatrix().GetLocation().Equals(FVector(300, 20, 0)));

    Square->Colour = FColor(10, 20, 30, 255);
    // Colour is a plain field, so the mark is what carries the new value into the proxy; the move
    // above and this mark add one build each.
    Square->MarkRenderStateDirty();
    EXPECT_EQ(Square->GetRenderStateBuildCount(), AfterSpawn + 2);
    EXPECT_EQ(Square->GetSceneProxy()->GetMeshData().Vertices[0].Color, FColor(10, 20, 30, 255));

    Square->UnregisterComponent();
    EXPECT_EQ(Square->GetSceneProxy(), nullptr);
    // Unregistered: nothing is built until it registers again.
    Square->MarkRenderStateDirty();
    EXPECT_EQ(Square->GetRenderStateBuildCount(), AfterSpawn + 2);
    Square->RegisterComponent();
    EXPECT_NE(Square->GetSceneProxy(), nullptr);
}

TEST_F(WorldGeometry, ThePainterDrawsTexturedSquaresThroughTheCameraWithDepth)
{
    // A red square in front, a larger textured square behind it.
    URenderStateTestComponent* Front = SpawnSquare(FVector(100, 0, 0));
    Front->Colour = FColor(255, 0, 0, 255);
    Front->Size = 60.f;
    URenderStateTestComponent* Back = SpawnSquare(FVector(200, 0, 0));
    Back->Size = 300.f;
    UMaterial* Textured = NewObject<UMaterial>();
    Textured->TextureParameters.Add(FTextureParameterValue{"Texture", TessaronTest::MakeSolidPage(4, 4, FColor(0, 0, 255, 255))});
    Back->Material = Textured;
    Front->MarkRenderStateDirty();
    Back->MarkRenderStateDirty();

    FMeshPainter Painter(Camera());
    Painter.DrawWorld(World());
    const FPixelImage& Image = Painter.GetImage();
    ASSERT_EQ(Image.SizeX, 64);
    // The front square covers 60/200 of the view's width around the centre: pixels 22 to 41.
    EXPECT_EQ(Image.Pixels[32 * 64 + 32], FColor(255, 0, 0, 255));
    EXPECT_EQ(Image.Pixels[32 * 64 + 25], FColor(255, 0, 0, 255));
    // The back square is 300 of the 400 units seen at distance 200, or 48 of 64 pixels, columns 8
    // to 55. Column 18 lies outside the front square but inside this one, and column 2 lies
    // outside both.
    EXPECT_EQ(Image.Pixels[32 * 64 + 18], FColor(0, 0, 255, 255));
    EXPECT_EQ(Image.Pixels[32 * 64 + 10], FColor(0, 0, 255, 255));
    EXPECT_EQ(Image.Pixels[32 * 64 + 2], FColor(0, 0, 0, 255));

    // Hidden now, it is not drawn, though its render state was built while it showed.
    Front->SetVisibility(false);
    FMeshPainter Hidden(Camera());
    Hidden.DrawWorld(World());
    EXPECT_EQ(Hidden.GetImage().Pixels[32 * 64 + 32], FColor(0, 0, 255, 255));
    Front->SetVisibility(true);
    Back->GetOwner()->SetActorHiddenInGame(true);
    FMeshPainter OwnerHidden(Camera());
    OwnerHidden.DrawWorld(World());
    // Only the back square reaches column 10, so hiding its owner leaves the background there.
    EXPECT_EQ(OwnerHidden.GetImage().Pixels[32 * 64 + 10], FColor(0, 0, 0, 255));
    Back->GetOwner()->SetActorHiddenInGame(false);

    // Drawn the other way round the depth test keeps the front square in front.
    FMeshPainter Reversed(Camera());
    Reversed.DrawPrimitive(Front);
    Reversed.DrawPrimitive(Back);
    // Every pixel is compared, so both squares must be showing again by now; Painter is still
    // alive, which keeps the Image reference valid.
    EXPECT_EQ(Reversed.GetImage().Pixels, Image.Pixels);
}

TEST_F(WorldGeometry, ThePainterClipsAtTheNearPlaneAndBlendsByMaterial)
{
    // A floor reaching from behind the camera to in front of it: the part before the near
    // plane fills the lower half of the view.
    URenderStateTestComponent* Floor = SpawnSquare(FVector(50, 0, -50));
    Floor->GetOwner()->SetActorRotation(FRotator(90, 0, 0));
    Floor->Size = 400.f;
    FMeshPainter Clipped(Camera());
    Clipped.DrawPrimitive(Floor);
    // Row 60 looks down by about 0.89 per unit forward, so it meets the floor 50 units below at
    // about 56 units ahead; row 20 looks above the horizon and sees only the background.
    EXPECT_EQ(Clipped.GetImage().Pixels[60 * 64 + 32], FColor(255, 255, 255, 255));
    EXPECT_EQ(Clipped.GetImage().Pixels[20 * 64 + 32], FColor(0, 0, 0, 255));
    Floor->GetOwner()->Destroy();

    struct FCase
    {
        EBlendMode Mode;
        uint8 Alpha;
        FColor Expected;
    };
    // Opaque ignores alpha; masked drops the pixel at 64 and draws it in full at 200; translucent
    // mixes with the black background, 200 * 128 / 255 = 100.4, so 100.
    for (const FCase& Case : {FCase{BLEND_Opaque, 64, FColor(200, 200, 200, 255)}, FCase{BLEND_Masked, 64, FColor(0, 0, 0, 255)},
                              FCase{BLEND_Masked, 200, FColor(200, 200, 200, 255)},
                              FCase{BLEND_Translucent, 128, FColor(100, 100, 100, 255)}})
    {
        URenderStateTestComponent* Square = SpawnSquare(FVector(100, 0, 0));
        Square->Colour = FColor(200, 200, 200, Case.Alpha);
        UMaterial* Material = NewObject<UMaterial>();
        Material->BlendMode = Case.Mode;
        Square->Material = Material;
        Square->MarkRenderStateDirty();
        FMeshPainter Painter(Camera());
        Painter.DrawPrimitive(Square);
        const FColor Centre = Painter.GetImage().Pixels[32 * 64 + 32];
        EXPECT_NEAR(Centre.R, Case.Expected.R, 1) << int32(Case.Mode) << " " << int32(Case.Alpha);
        Square->GetOwner()->Destroy();
    }
}

TEST(OfflineFonts, AnOfflineFontAssetWithoutCharactersIsCutWhenLoaded)
{
    struct FCase
    {
        const char* Name;
        EFontCacheType CacheType;
        float PixelSize;
        int32 Characters;
    };
    for (const FCase& Case : {FCase{"offline, from the default file", EFontCacheType::Offline, 16.f, 4},
                              FCase{"a runtime font stays as it is", EFontCacheType::Runtime, 16.f, 0},
                              FCase{"a bad size cuts nothing", EFontCacheType::Offline, -1.f, 0}})
    {
        UFont* Font = NewObject<UFont>();
        Font->FontCacheType = Case.CacheType;
        Font->OfflinePixelSize = Case.PixelSize;
        Font->OfflineCharacters = "Ab c";
        // Called by hand here in place of a load. "Ab c" has four different characters, the space
        // among them, so the offline case gets 4; the runtime font and the size of -1 stay at 0.
        Font->PostLoad();
        EXPECT_EQ(Font->Characters.Num(), Case.Characters) << Case.Name;
    }
    // Characters already listed are kept as they are.
    UFont* Listed = TessaronTest::MakeTestFont();
    Listed->PostLoad();
    EXPECT_EQ(Listed->Characters.Num(), 7);
}

// The engine's mesh components draw what they hold, seen from a camera above looking down: a
// procedural section in its vertex colour (not when hidden), a static mesh, a spline as a line
// of its width (none at width 0), each following later changes.
TEST_F(WorldGeometry, ProceduralStaticAndSplineComponentsDrawWhatTheyHold)
{
    FMinimalViewInfo Above;
    Above.FOV = 90.f;
    Above.Location = FVector(0.f, 0.f, 1000.f);
    Above.Rotation = FRotator(-90.f, 0.f, 0.f);
    const FViewProjection View(Above, FIntPoint(64, 64));
    // Each call uses a fresh painter, so a picture shows the components as they are at that
    // moment.
    const auto Paint = [&] {
        FMeshPainter Painter(View);
        Painter.DrawWorld(World());
        return Painter.GetImage();
    };
    const auto Centre = [](const FPixelImage& Image) { return Image.Pixels[32 * 64 + 32]; };
    // The argument only carries a type and is passed as null; decltype turns it back into the
    // component class. The component is registered before it holds anything, so later changes have
    // to bring its render state up to date.
    const auto Spawn = [this](auto* Type) {
        using T = std::remove_pointer_t<decltype(Type)>;
        AActor* Actor = World()->SpawnActor<AActor>(AActor::StaticClass());
        T* Component = NewObject<T>(Actor);
        Actor->SetRootComponent(Component);
        Component->RegisterComponent();
        return Component;
    };
    const TArray<FVector> Quad = {FVector(-300, -300, 0), FVector(300, -300, 0), FVector(300, 300, 0), FVector(-300, 300, 0)};
    const TArray<int32> Triangles = {0, 1, 2, 0, 2, 3};

    UProceduralMeshComponent* Field = Spawn(static_cast<UProceduralMeshComponent*>(nullptr));
    EXPECT_EQ(Centre(Paint()), FColor(0, 0, 0, 255)) << "no section yet";
    const FColor Green(40, 160, 60, 255);
    // Vertex colours that differ are blended across the face; one colour is that colour exactly.
    const FColor Red(250, 0, 0, 255);
    const FColor Blue(0, 0, 250, 255);
    Field->CreateMeshSection(0, Quad, Triangles, {}, {}, {Red, Red, Blue, Blue}, {}, false);
    // Corners 0 and 1 are red, 2 and 3 blue, so the centre mixes about half of each, near 125 and
    // well above 60.
    const FColor Blended = Centre(Paint());
    EXPECT_GT(Blended.R, 60);
    EXPECT_GT(Blended.B, 60);
    // Index 0 again replaces the first section. No dirty mark follows here or after the visibility
    // calls, so these methods must refresh the drawing themselves.
    Field->CreateMeshSection(0, Quad, Triangles, {}, {}, {Green, Green, Green, Green}, {}, false);
    EXPECT_EQ(Centre(Paint()), Green);
    Field->SetMeshSectionVisible(0, false);
    EXPECT_EQ(Centre(Paint()), FColor(0, 0, 0, 255));
    Field->SetMeshSectionVisible(0, true);

    USplineComponent* Road = Spawn(static_cast<USplineComponent*>(nullptr));
    // The road lies at Z 100, above the field at Z 0 and so nearer the camera, and will cover it
    // once it has a width.
    Road->SetSplinePoints({FVector(-500, 0, 100), FVector(500, 0, 100)}, ESplineCoordinateSpace::Local, true);
    EXPECT_EQ(Centre(Paint()), Green) << "a spline of no width is not drawn";
    Road->LineWidth = 100.f;
    Road->LineColor = FColor(200, 180, 20, 255);
    Road->MarkRenderStateDirty();
    EXPECT_EQ(Centre(Paint()), Road->LineColor);
    // At 900 units from the camera a pixel spans about 28 units, so a width of 100 covers under 4
    // columns around the middle; column 26 falls on the field instead.
    EXPECT_EQ(Paint().Pixels[32 * 64 + 26], Green) << "beside the line";

    UStaticMesh* Marker = NewObject<UStaticMesh>();
    FStaticMeshSection& Section = Marker->Sections.AddDefaulted_GetRef();
    for (const FVector& Corner : Quad)
    {
        // Scaled to 60 x 60 units and raised to Z 200, the marker is nearer the camera than the
        // road and still covers the centre, where a pixel spans 25 units.
        Section.Vertices.Add(Corner * 0.1f + FVector(0.f, 0.f, 200.f));
    }
    Section.Triangles = Triangles;
    UStaticMeshComponent* Location = Spawn(static_cast<UStaticMeshComponent*>(nullptr));
    // A component without a mesh draws nothing, so the road still shows.
    EXPECT_EQ(Centre(Paint()), Road->LineColor);
    Location->SetStaticMesh(Marker);
    EXPECT_EQ(Centre(Paint()), FColor(255, 255, 255, 255)) << "the default material is white";
}
