/*
 * Writes known pixels into textures and render targets and reads them back as FColor, whichever
 * byte order the texture stores. Canvas drawing goes through a begin and end pair around the
 * target, and later draws cover earlier ones. The material test builds chains of instances in
 * which a lookup starts at the instance asked and walks up through Parent until a value is found.
 * Refused input gives null, false or a zero value.
 */
#include "Canvas.h"
#include "MaterialInterface.h"
#include "MediaTestPaths.h"
#include "Texture.h"
#include "TextureRenderTarget2D.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(MediaTexture, TransientTexturesHoldTheirPixels)
{
    // Zero or negative sides, a side of 20000 and an unknown format are each refused with null.
    EXPECT_EQ(UTexture2D::CreateTransient(0, 4), nullptr);
    EXPECT_EQ(UTexture2D::CreateTransient(4, -1), nullptr);
    EXPECT_EQ(UTexture2D::CreateTransient(20000, 1), nullptr);
    EXPECT_EQ(UTexture2D::CreateTransient(2, 2, PF_Unknown), nullptr);

    UTexture2D* Texture = UTexture2D::CreateTransient(2, 1, PF_B8G8R8A8);
    ASSERT_NE(Texture, nullptr);
    EXPECT_EQ(Texture->GetSizeX(), 2);
    EXPECT_EQ(Texture->GetSizeY(), 1);
    const uint8 Bgra[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    void* Data = Texture->PlatformData->Mips[0].BulkData.Lock(LOCK_READ_WRITE);
    std::memcpy(Data, Bgra, sizeof(Bgra));
    Texture->PlatformData->Mips[0].BulkData.Unlock();
    Texture->UpdateResource();
    FPixelImage Pixels;
    ASSERT_TRUE(Texture->ReadPixels(Pixels));
    // The bytes lie in memory as B, G, R, A, so 1, 2, 3, 4 reads back as R 3, G 2, B 1, A 4; the
    // RGBA texture below gives the same bytes back in order.
    EXPECT_EQ(Pixels.Pixels[0], FColor(3, 2, 1, 4));
    EXPECT_EQ(Pixels.Pixels[1], FColor(7, 6, 5, 8));

    UTexture2D* Rgba = UTexture2D::CreateTransient(1, 1, PF_R8G8B8A8);
    std::memcpy(Rgba->PlatformData->Mips[0].BulkData.Lock(LOCK_READ_WRITE), Bgra, 4);
    ASSERT_TRUE(Rgba->ReadPixels(Pixels));
    EXPECT_EQ(Pixels.Pixels[0], FColor(1, 2, 3, 4));

    UTexture2D* Empty = NewObject<UTexture2D>();
    EXPECT_EQ(Empty->GetSizeX(), 0);
    EXPECT_FALSE(Empty->ReadPixels(Pixels));
}

TEST(MediaTexture, LoadsPngFilesAndRefusesBadOnes)
{
    UTexture2D* Texture = NewObject<UTexture2D>();
    FString Error;
    ASSERT_TRUE(Texture->LoadFromPngFile(MediaTest::ReferencePath("Rgba8_3x2.png").c_str(), Error)) << *Error;
    EXPECT_EQ(Texture->GetSizeX(), 3);
    EXPECT_EQ(Texture->GetPixelFormat(), PF_B8G8R8A8);
    FPixelImage Pixels;
    ASSERT_TRUE(Texture->ReadPixels(Pixels));
    // Index 5 is the last pixel of the 3 x 2 image; its alpha of 0 must not wipe its colour.
    EXPECT_EQ(Pixels.Pixels[5], FColor(10, 20, 30, 0));

    EXPECT_FALSE(Texture->LoadFromPngFile(MediaTest::ReferencePath("Missing.png").c_str(), Error));
    EXPECT_TRUE(Error.Contains("cannot read")) << *Error;
    EXPECT_FALSE(Texture->LoadFromPngFile(MediaTest::ReferencePath("Truncated.png").c_str(), Error));
    EXPECT_TRUE(Error.Contains("refused")) << *Error;
    EXPECT_EQ(Texture->GetSizeX(), 3); // the old pixels stay
}

TEST(MediaTexture, RenderTargetsClearAndCanvasesDrawLayersInOrder)
{
    UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
    Target->RenderTargetFormat = RTF_RGBA8;
    Target->ClearColor = FLinearColor(0.f, 0.f, 0.f, 1.f);
    Target->InitAutoFormat(4, 2);
    ASSERT_TRUE(Target->GetPixels().IsValid());
    EXPECT_EQ(Target->GetPixels().Pixels[7], FColor(0, 0, 0, 255));

    UTexture2D* Red = UTexture2D::CreateTransient(1, 1);
    // Blue, green, red, alpha: one opaque red texel, stretched over 2 x 2 pixels below.
    std::memcpy(Red->PlatformData->Mips[0].BulkData.Lock(LOCK_READ_WRITE), "\x00\x00\xff\xff", 4);

    UCanvas* Canvas = nullptr;
    FVector2D Size;
    FDrawToRenderTargetContext Context;
    ASSERT_TRUE(UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(Target, Target, Canvas, Size, Context));
    ASSERT_NE(Canvas, nullptr);
    EXPECT_EQ(Size, FVector2D(4.f, 2.f));
    Canvas->K2_DrawTexture(Red, FVector2D(0, 0), FVector2D(2, 2), FVector2D(0, 0));
    Canvas->K2_DrawTexture(nullptr, FVector2D(1, 0), FVector2D(2, 1), FVector2D(0, 0)); // no texture: white
    UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(Target, Context);

    const TArray<FColor>& Pixels = Target->GetPixels().Pixels;
    EXPECT_EQ(Pixels[0], FColor(255, 0, 0, 255));
    // Row 0 holds indexes 0 to 3. Red covers columns 0 and 1 of both rows, white covers columns 1
    // and 2 of row 0, so the shared pixel 1 shows the later white while pixel 5, column 1 of row
    // 1, stays red.
    EXPECT_EQ(Pixels[1], FColor(255, 255, 255, 255));
    EXPECT_EQ(Pixels[2], FColor(255, 255, 255, 255));
    EXPECT_EQ(Pixels[3], FColor(0, 0, 0, 255));
    EXPECT_EQ(Pixels[5], FColor(255, 0, 0, 255));

    UKismetRenderingLibrary::ClearRenderTarget2D(Target, Target, FLinearColor(0.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(Target->GetPixels().Pixels[0], FColor(0, 0, 255, 255));

    UTextureRenderTarget2D* Empty = NewObject<UTextureRenderTarget2D>();
    EXPECT_FALSE(UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(Empty, Empty, Canvas, Size, Context));
    // Canvas still pointed at the first draw's canvas, so null here shows that the failed begin,
    // on a target never given a size, cleared it.
    EXPECT_EQ(Canvas, nullptr);
}

TEST(MediaMaterial, DynamicInstancesOverrideTheirParentChain)
{
    EXPECT_EQ(UMaterialInstanceDynamic::Create(nullptr, nullptr), nullptr);

    UMaterial* Base = NewObject<UMaterial>();
    Base->ScalarParameters.Add({FName("FlipScale"), 0.5f});
    Base->VectorParameters.Add({FName("ColorDark"), FLinearColor(1.f, 0.f, 0.f, 1.f)});
    UMaterialInstanceDynamic* Middle = UMaterialInstanceDynamic::Create(Base, nullptr);
    Middle->SetScalarParameterValue(FName("FlipScale"), 2.f);
    UMaterialInstanceDynamic* Top = UMaterialInstanceDynamic::Create(Middle, nullptr);
    EXPECT_EQ(Top->GetMaterial(), Base);

    // Top has no value of its own yet: FlipScale comes from Middle, whose 2 hides Base's 0.5,
    // ColorDark comes from Base, and an unknown name gives 0.
    EXPECT_EQ(Top->K2_GetScalarParameterValue(FName("FlipScale")), 2.f);
    EXPECT_EQ(Top->K2_GetVectorParameterValue(FName("ColorDark")), FLinearColor(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(Top->K2_GetScalarParameterValue(FName("Unknown")), 0.f);

    Top->SetScalarParameterValue(FName("FlipScale"), 1.f);
    Top->SetScalarParameterValue(FName("FlipScale"), 3.f);
    // Setting the same name twice replaces the entry, and Top's 3 does not reach up into Middle.
    EXPECT_EQ(Top->ScalarParameterValues.Num(), 1);
    EXPECT_EQ(Top->K2_GetScalarParameterValue(FName("FlipScale")), 3.f);
    EXPECT_EQ(Middle->K2_GetScalarParameterValue(FName("FlipScale")), 2.f);

    UTexture2D* Texture = UTexture2D::CreateTransient(1, 1);
    Top->SetTextureParameterValue(FName("BaseTexture"), Texture);
    EXPECT_EQ(Top->K2_GetTextureParameterValue(FName("BaseTexture")), Texture);
    EXPECT_EQ(Middle->K2_GetTextureParameterValue(FName("BaseTexture")), nullptr);

    // A parent chain that loops (bad content) ends.
    UMaterialInstanceDynamic* Loop = UMaterialInstanceDynamic::Create(Base, nullptr);
    UMaterialInstanceDynamic* Other = UMaterialInstanceDynamic::Create(Loop, nullptr);
    // Loop and Other are now each other's parent, so no walk reaches Base: the material is null
    // and FlipScale gives 0, not 0.5.
    Loop->Parent = Other;
    EXPECT_EQ(Loop->GetMaterial(), nullptr);
    EXPECT_EQ(Loop->K2_GetScalarParameterValue(FName("FlipScale")), 0.f);
}
