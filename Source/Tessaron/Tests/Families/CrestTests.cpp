/*
 * Tests how a family gets its crest from a PNG file, from assembled parts or from its data, and
 * which of these wins when a saved family is restored. SetUp builds the two base materials with
 * the parameter names the crest code fills, and the helpers write image files into a scratch
 * directory. The tests then call LoadIcon, SetCustomCrest, ResetIcon and OnPostRestored and read
 * the result back through the parameters of the family's Icon.
 */
#include "FamilyWorldFixture.h"
#include "ImageWrapper.h"
#include "MaterialInterface.h"
#include "TessaronTestDirs.h"
#include "Texture.h"

#include <fstream>

namespace
{
// A family with both crest base materials and PNG files written by the test.
class CrestTest : public FFamilyWorldTest
{
protected:
    UFamilyBase* Family = nullptr;
    UMaterial* DataIcon = nullptr;
    std::filesystem::path Dir;

    void SetUp() override
    {
        FFamilyWorldTest::SetUp();
        Dir = TessaronTest::MakeScratchDir("Crest");
        Family = MakeFamily("Stone");
        DataIcon = NewObject<UMaterial>(GameInstance, "DataIcon");
        Family->FamilyData->Icon = DataIcon;
        auto* IconBase = NewObject<UMaterial>(GameInstance, "IconBase");
        // ShownTexture reads this same parameter, so the two names must stay equal.
        IconBase->TextureParameters.Add({"BaseTexture", nullptr});
        Family->CustomIconBase = IconBase;
        auto* CrestBase = NewObject<UMaterial>(GameInstance, "CrestBase");
        CrestBase->TextureParameters = {{"Background", nullptr}, {"IconTexture", nullptr}};
        // All three colours start as the same grey, so a colour that was really set can be told
        // from one left alone.
        CrestBase->VectorParameters = {{"ColorDark", FLinearColor(0.5f, 0.5f, 0.5f, 1.f)},
                                       {"ColorLight", FLinearColor(0.5f, 0.5f, 0.5f, 1.f)},
                                       {"ColorMedium", FLinearColor(0.5f, 0.5f, 0.5f, 1.f)}};
        Family->CustomCrestBase = CrestBase;
    }

    // Encodes an image whose pixels carry their own index: the low byte in blue, the next in
    // green, with red 200 and alpha 255. Pixel 513 is 2 * 256 + 1 and so becomes 1, 2, 200, 255.
    static TArray<uint8> Png(int32 Width, int32 Height)
    {
        TArray<uint8> Pixels;
        for (int32 Index = 0; Index < Width * Height; ++Index)
        {
            Pixels.Append({static_cast<uint8>(Index), static_cast<uint8>(Index >> 8), 200, 255});
        }
        std::shared_ptr<IImageWrapper> Codec = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
        EXPECT_TRUE(Codec->SetRaw(Pixels.GetData(), Pixels.Num(), Width, Height, ERGBFormat::BGRA, 8));
        return Codec->GetCompressed();
    }

    FString Write(const char* Name, const TArray<uint8>& Bytes) const
    {
        const std::filesystem::path Path = Dir / Name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned. Empty Bytes still create an empty file.
        std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
        return FString(Path.string().c_str());
    }

    // Null when there is no icon, when its material lacks the parameter or when the value is not a
    // UTexture2D.
    UTexture2D* ShownTexture() const
    {
        UTexture* Texture = nullptr;
        return Family->Icon && Family->Icon->GetTextureParameterValue("BaseTexture", Texture) ? Cast<UTexture2D>(Texture) : nullptr;
    }
};

// FormatError is for content that was read but not accepted; ReadError is for a path that gives no
// readable file within the size limit.
const FString FormatError = "Failed to load image! Make sure .png and max size 512x512.";
const FString ReadError = "Failed to load image";
} // namespace

TEST_F(CrestTest, APngUpToTheLimitBecomesTheCrestWithItsPixelsUnchanged)
{
    const FString Path = Write("Crest.png", Png(512, 512));
    FString Error;
    ASSERT_TRUE(Family->LoadIcon(Path, Error)) << *Error;
    EXPECT_TRUE(Error.IsEmpty());
    EXPECT_EQ(Family->IconFilename, Path);
    UTexture2D* Texture = ShownTexture();
    ASSERT_NE(Texture, nullptr);
    EXPECT_EQ(Texture->GetSizeX(), 512);
    EXPECT_EQ(Texture->GetPixelFormat(), PF_B8G8R8A8);
    const TArray<uint8>& Bytes = Texture->PlatformData->Mips[0].BulkData.GetBytes();
    ASSERT_EQ(Bytes.Num(), 512 * 512 * 4);
    // In an image 512 wide, pixel 513 is the second of the second row. Its four bytes show that
    // neither the rows nor the channels were reordered.
    EXPECT_EQ((TArray<uint8>{Bytes[4 * 513], Bytes[4 * 513 + 1], Bytes[4 * 513 + 2], Bytes[4 * 513 + 3]}), (TArray<uint8>{1, 2, 200, 255}));
}

TEST_F(CrestTest, BadFilesFailWithTheirTextAndKeepTheWorkingCrest)
{
    const FString Good = Write("Good.png", Png(4, 4));
    FString Error;
    // A crest that works comes first, so each failure below has something it could wrongly
    // replace.
    ASSERT_TRUE(Family->LoadIcon(Good, Error));
    UMaterialInterface* Working = Family->Icon;
    TArray<uint8> Truncated = Png(64, 64);
    Truncated.SetNum(Truncated.Num() / 2);
    TArray<uint8> Oversized;
    // One byte over the limit, the smallest size that must be refused.
    Oversized.SetNumZeroed(static_cast<int32>(UFamilyBase::MaxCrestFileBytes) + 1);
    struct Case
    {
        FString Path;
        FString Error;
        const char* Why;
    };
    // The first two cases pass the limit by one pixel in one direction only. /dev/zero has no end,
    // so a loader reading to the end of it would never return. The last case appends "x" to a
    // written file's path, which names a file that does not exist.
    for (const Case& Each : {Case{Write("Wide.png", Png(513, 1)), FormatError, "513 wide"}, Case{Write("Tall.png", Png(1, 513)), FormatError, "513 tall"},
                             Case{Write("Photo.png", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}), FormatError, "a JPEG by another name"},
                             Case{Write("Cut.png", Truncated), FormatError, "truncated"},
                             Case{Write("Huge.png", Oversized), ReadError, "larger than any crest file"},
                             Case{FString(Dir.string().c_str()), ReadError, "a directory"}, Case{"/dev/zero", ReadError, "a device"},
                             Case{Write("Gone.png", {}) + "x", ReadError, "missing"}})
    {
        // Emptied each time, or the text of the case before could satisfy the comparison.
        Error.Empty();
        EXPECT_FALSE(Family->LoadIcon(Each.Path, Error)) << Each.Why;
        EXPECT_EQ(Error, Each.Error) << Each.Why;
        EXPECT_EQ(Family->IconFilename, Good) << Each.Why << ": a failed attempt keeps the working file";
        EXPECT_EQ(Family->Icon, Working) << Each.Why;
    }
    // An empty path is refused without a message, so the marker text must survive.
    Error = "untouched";
    EXPECT_FALSE(Family->LoadIcon("", Error));
    EXPECT_EQ(Error, "untouched");
}

TEST_F(CrestTest, AfterALoadTheAssembledCrestThenThePngThenTheData)
{
    auto* Emblem = NewObject<UTexture2D>(GameInstance, "Emblem");
    auto* Field = NewObject<UTexture2D>(GameInstance, "Field");
    const FString Path = Write("Crest.png", Png(8, 8));
    FString Error;
    ASSERT_TRUE(Family->LoadIcon(Path, Error));
    // Stores the parts but leaves Icon null. The family now has both assembled parts and a PNG
    // path, the conflict the restore below has to settle.
    Family->SetCustomCrest(Emblem, Field, {FLinearColor(1.f, 0.f, 0.f, 1.f), FLinearColor(0.f, 1.f, 0.f, 1.f)}, nullptr);
    EXPECT_EQ(Family->Icon, nullptr) << "nothing is checked";
    EXPECT_EQ(Family->IconFilename, Path);

    Family->Icon = nullptr;
    Family->OnPostRestored(GameInstance, Controller);
    UTexture* Shown = nullptr;
    ASSERT_TRUE(Family->Icon && Family->Icon->GetTextureParameterValue("IconTexture", Shown));
    EXPECT_EQ(Shown, Emblem);
    FLinearColor Dark;
    ASSERT_TRUE(Family->Icon->GetVectorParameterValue("ColorDark", Dark));
    EXPECT_EQ(Dark, FLinearColor(0.5f, 0.5f, 0.5f, 1.f)) << "two colours set none";
    // The third colour completes the set, so rebuilding applies them and ColorDark takes the
    // first, red.
    Family->CustomColors.Add(FLinearColor(0.f, 0.f, 1.f, 1.f));
    ASSERT_TRUE(Family->BuildCustomCrest());
    Family->Icon->GetVectorParameterValue("ColorDark", Dark);
    EXPECT_EQ(Dark, FLinearColor(1.f, 0.f, 0.f, 1.f));

    // Without an emblem the assembled crest drops out, leaving the PNG path as the next choice for
    // a restore.
    Family->IconTexture.Reset();
    Family->ResetIcon(false);
    EXPECT_EQ(Family->Icon, DataIcon);
    EXPECT_EQ(Family->IconFilename, Path) << "kept";
    Family->Icon = nullptr;
    Family->OnPostRestored(GameInstance, Controller);
    EXPECT_NE(ShownTexture(), nullptr) << "the file's crest comes back";

    // Passing true also forgets the path, so only the icon from the family's data is left to
    // restore.
    Family->ResetIcon(true);
    EXPECT_TRUE(Family->IconFilename.IsEmpty());
    Family->Icon = nullptr;
    Family->OnPostRestored(GameInstance, Controller);
    EXPECT_EQ(Family->Icon, DataIcon);
}
