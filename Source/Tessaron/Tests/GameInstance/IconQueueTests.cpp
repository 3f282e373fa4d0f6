#include "AssetManager.h"
#include "Characters/CharacterBase.h"
#include "ContentStartup.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameThreadTasks.h"
#include "PackageName.h"
#include "TessaronTestProject.h"
#include "TessaronGoldenImage.h"
#include "TextureRenderTarget2D.h"
#include "UObject/GarbageCollection.h"

namespace
{
// Colours as the fixture textures and the empty portrait hold them.
const FString Blue = "0000FFFF";
const FString Green = "00FF00FF";
const FString Red = "FF0000FF";
const FString Yellow = "FFFF00FF";
const FString White = "FFFFFFFF";
const FString Black = "000000FF";

// Points inside the fixture layers: the background alone, the head, the body alone, the overlap
// of body and hat or hair, the hat or hair alone, the layer whose texture is gone.
constexpr int32 BackgroundX = 20, BackgroundY = 20;
constexpr int32 HeadX = 150, HeadY = 150;
constexpr int32 BodyX = 150, BodyY = 450;
constexpr int32 OverlapX = 250, OverlapY = 550;
constexpr int32 HatX = 350, HatY = 650;
constexpr int32 GoneTextureX = 350, GoneTextureY = 150;

TSoftObjectPtr<UPIL_PortraitPiece> Piece(const char* Name)
{
    return TSoftObjectPtr<UPIL_PortraitPiece>(FSoftObjectPath(FString::Printf("/Game/Portraits/%s.%s", Name, Name)));
}

struct IconQueueTest : testing::Test
{
    FTessaronTestProject Project;
    UTessaron_GameInstance* GameInstance = nullptr;
    TArray<UObject*> Rooted;

    void SetUp() override
    {
        FGameThreadTasks::DiscardAll();
        FContentStartup::Shutdown();
        CollectGarbage();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir("Tessaron_IconQueue_Project").string());
        Options.ContentDir = TessaronTestContentDir();
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << Error;
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
    }
    void TearDown() override
    {
        for (UObject* Object : Rooted)
        {
            Object->RemoveFromRoot();
        }
        GameInstance->RemoveFromRoot();
        FGameThreadTasks::DiscardAll();
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        CollectGarbage();
    }

    UCharacterBase* MakeCharacter(const char* Head, const char* Body, const char* HatHair, const char* Background)
    {
        UCharacterBase* Character = NewObject<UCharacterBase>(GameInstance);
        Character->HeadPiece = Head ? Piece(Head) : nullptr;
        Character->BodyPiece = Body ? Piece(Body) : nullptr;
        Character->HatHairPiece = HatHair ? Piece(HatHair) : nullptr;
        Character->BackgroundPiece = Background ? Piece(Background) : nullptr;
        Keep(Character);
        return Character;
    }

    void Keep(UObject* Object)
    {
        Object->AddToRoot();
        Rooted.Add(Object);
    }

    // Runs frames until the queue is empty, checking that at most one load is ever in flight, with
    // a collection after each frame: what an entry loaded stays with it. Returns the frames it
    // took, or -1 when the queue is still waiting after many.
    int32 RunUntilDrawn()
    {
        for (int32 Frames = 0; Frames < 50; ++Frames)
        {
            EXPECT_LE(UAssetManager::GetStreamableManager().NumPendingRequests(), 1);
            if (GameInstance->IconQueue.IsEmpty())
            {
                return Frames;
            }
            FGameThreadTasks::RunPending();
            CollectGarbage();
        }
        return -1;
    }

    static FString Pixel(const UCharacterBase* Character, int32 X, int32 Y)
    {
        const FPixelImage& Image = Character->SavedIcon->GetPixels();
        return Image.Pixels[Y * Image.SizeX + X].ToHex();
    }
};
} // namespace

TEST(TessaronIconAgeGroup, AgesFallIntoTheGroupsOfTheDaySettings)
{
    FTessaronTestProject Project;
    const struct
    {
        int32 Age;
        const char* Group;
    } Cases[] = {{0, "Young"}, {17, "Young"}, {18, "Adult"}, {35, "Adult"}, {36, "MiddleAged"}, {49, "MiddleAged"}, {50, "Old"}, {90, "Old"}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(TessaronPortrait::GetAgeGroup(nullptr, Case.Age), FName(Case.Group)) << Case.Age;
    }
}

TEST(TessaronIconAgeGroup, APieceGivesItsOnlyImageOrTheOneKeyedForTheGroupOrItsFirst)
{
    auto Image = [](const char* Key, int32 Z) {
        FPIL_Image Result;
        Result.Key = Key;
        Result.ZPosition = Z;
        return Result;
    };
    UPIL_PortraitPiece* Single = NewObject<UPIL_PortraitPiece>();
    Single->Images = {Image("Old", 1)};
    UPIL_PortraitPiece* Several = NewObject<UPIL_PortraitPiece>();
    Several->Images = {Image("Young", 1), Image("Adult", 2), Image("Adult", 3)};
    UPIL_PortraitPiece* Empty = NewObject<UPIL_PortraitPiece>();

    const struct
    {
        const UPIL_PortraitPiece* Piece;
        const char* Group;
        int32 Z; // of the image found; 0 for none
    } Cases[] = {{Single, "Young", 1}, {Several, "Adult", 2}, {Several, "Young", 1}, {Several, "Old", 1}, {Empty, "Young", 0}, {nullptr, "Young", 0}};
    for (const auto& Case : Cases)
    {
        const FPIL_Image* Found = TessaronPortrait::FindImageForAgeGroup(Case.Piece, Case.Group);
        EXPECT_EQ(Found ? Found->ZPosition : 0, Case.Z) << Case.Group;
    }
}

TEST_F(IconQueueTest, EntriesAreDrawnInOrderOneLoadAtATimeWithTheLayersInTheirOrder)
{
    UCharacterBase* Old = MakeCharacter("PP_Head", "PP_Body", "PP_HatBelowBody", "PP_Background");
    Old->Dead = true;
    Old->DeathDay = 60 * 90;
    UCharacterBase* Young = MakeCharacter("PP_Head", "PP_Body", "PP_HatOverBody", "PP_Background");

    GameInstance->AddToIconQueue(Old);
    // The first load is asked for at once; the render target exists before anything is drawn.
    EXPECT_EQ(UAssetManager::GetStreamableManager().NumPendingRequests(), 1);
    ASSERT_NE(Old->SavedIcon, nullptr);
    EXPECT_EQ(Old->SavedIcon->SizeX, 512);
    EXPECT_EQ(Old->SavedIcon->SizeY, 1024);
    EXPECT_EQ(Pixel(Old, BackgroundX, BackgroundY), Black);

    // Added while the front entry waits: no second step starts.
    GameInstance->AddToIconQueue(Young);
    EXPECT_EQ(UAssetManager::GetStreamableManager().NumPendingRequests(), 1);
    EXPECT_EQ(Young->SavedIcon, nullptr);

    // The old character's four pieces and three textures (its head and hat share one). The young
    // one is taken up in the same step and finds the head and body still in memory; it holds them
    // while it waits for its hat or hair, its background and its three textures, which the
    // collections took with the old entry.
    EXPECT_EQ(RunUntilDrawn(), 12);
    const struct
    {
        UCharacterBase* Character;
        FString Head, Overlap, Hat;
    } Expected[] = {{Old, Red, Green, Red}, {Young, Green, Yellow, Yellow}};
    for (const auto& Case : Expected)
    {
        ASSERT_NE(Case.Character->SavedIcon, nullptr);
        EXPECT_EQ(Pixel(Case.Character, BackgroundX, BackgroundY), Blue);
        EXPECT_EQ(Pixel(Case.Character, HeadX, HeadY), Case.Head);
        EXPECT_EQ(Pixel(Case.Character, BodyX, BodyY), Green);
        // Hat or hair under the body when its z-position is lower, over it when equal.
        EXPECT_EQ(Pixel(Case.Character, OverlapX, OverlapY), Case.Overlap);
        EXPECT_EQ(Pixel(Case.Character, HatX, HatY), Case.Hat);
    }
}

TEST_F(IconQueueTest, AnEntryWhoseAssetsAreInMemoryIsDrawnAtOnce)
{
    for (const char* Name : {"PP_Head", "PP_Background", "T_Green", "T_Blue"})
    {
        UObject* Loaded = UAssetManager::GetStreamableManager().LoadSynchronous(
            FSoftObjectPath(FString::Printf("/Game/Portraits/%s.%s", Name, Name)));
        ASSERT_NE(Loaded, nullptr) << Name;
        Keep(Loaded);
    }
    UCharacterBase* Character = MakeCharacter("PP_Head", nullptr, nullptr, "PP_Background");
    GameInstance->AddToIconQueue(Character);
    EXPECT_TRUE(GameInstance->IconQueue.IsEmpty());
    EXPECT_EQ(UAssetManager::GetStreamableManager().NumPendingRequests(), 0);
    EXPECT_EQ(Pixel(Character, HeadX, HeadY), Green);
    EXPECT_EQ(Pixel(Character, BackgroundX, BackgroundY), Blue);
}

TEST_F(IconQueueTest, AbsentOrWrongAssetsAreAskedForOnceAndTheIconIsDrawnWithoutThem)
{
    // A head that does not exist, a body whose texture does not exist, a hat or hair that is a
    // texture, a background without images; a second character needs the same absent assets.
    UCharacterBase* Character = MakeCharacter("PP_Gone", "PP_TextureGone", "T_Red", "PP_NoImages");
    UCharacterBase* Next = MakeCharacter("PP_Gone", "PP_TextureGone", "PP_HatOverBody", nullptr);
    GameInstance->AddToIconQueue(Character);
    GameInstance->AddToIconQueue(Next);

    // The first's four pieces and its one texture, each once; then the second's hat or hair and
    // its texture.
    EXPECT_EQ(RunUntilDrawn(), 7);
    for (UCharacterBase* Drawn : {Character, Next})
    {
        // The missing texture leaves a white rectangle; the missing head and the empty
        // background draw nothing.
        EXPECT_EQ(Pixel(Drawn, GoneTextureX, GoneTextureY), White);
        EXPECT_EQ(Pixel(Drawn, HeadX, HeadY), Black);
        EXPECT_EQ(Pixel(Drawn, BackgroundX, BackgroundY), Black);
    }
    EXPECT_EQ(Pixel(Next, HatX, HatY), Yellow);
    EXPECT_EQ(Pixel(Character, HatX, HatY), Black);

    // A later icon tries the absent assets again.
    GameInstance->AddToIconQueue(MakeCharacter("PP_Gone", nullptr, nullptr, nullptr));
    EXPECT_EQ(RunUntilDrawn(), 1);
}

TEST_F(IconQueueTest, AnEntryWhoseCharacterIsDestroyedWhileItWaitsIsDroppedAndTheNextIsDrawn)
{
    UCharacterBase* Destroyed = MakeCharacter("PP_Head", nullptr, nullptr, nullptr);
    UCharacterBase* Next = MakeCharacter(nullptr, nullptr, nullptr, "PP_Background");
    GameInstance->AddToIconQueue(Destroyed);
    GameInstance->AddToIconQueue(Next);
    UTextureRenderTarget2D* DestroyedIcon = Destroyed->SavedIcon;
    Keep(DestroyedIcon);
    Destroyed->RemoveFromRoot();
    Rooted.Remove(Destroyed);
    Destroyed->MarkPendingKill();

    EXPECT_EQ(RunUntilDrawn(), 3);
    EXPECT_EQ(DestroyedIcon->GetPixels().Pixels[HeadY * 512 + HeadX].ToHex(), Black);
    EXPECT_EQ(Pixel(Next, BackgroundX, BackgroundY), Blue);
}

TEST_F(IconQueueTest, ACharactersPortraitIsDrawnAsItsPicture)
{
    UCharacterBase* Character = MakeCharacter("PP_Head", "PP_Body", "PP_HatOverBody", "PP_Background");
    GameInstance->AddToIconQueue(Character);
    ASSERT_GE(RunUntilDrawn(), 0);
    const FPixelImage& Drawn = Character->SavedIcon->GetPixels();
    FSlateImagePixels Picture;
    Picture.Init(Drawn.SizeX, Drawn.SizeY, FColor());
    Picture.Pixels = Drawn.Pixels;
    TessaronTest::ExpectMatchesGolden(Picture, "Source/Tessaron/Tests/GameInstance/Golden/Portrait.png", "Tessaron_IconQueue_Golden");
}
