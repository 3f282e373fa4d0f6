/*
 * Checks how a character's portrait pieces are chosen, set by hand and turned into an icon. The
 * fixture gives one family its own portrait settings and a row of skin colours; the tests then
 * fill the settings' libraries with tagged pieces, call SelectPortraitPieces and read the pieces,
 * tags and colour index left on the character. Later tests go through SetPortraitPieces, the edit
 * screen and RequestIcon. Where a choice may vary, it is repeated in a loop, so that one lucky
 * pick does not pass for a rule.
 */
#include "CharacterTestFixture.h"
#include "Characters/PortraitSettings.h"
#include "Characters/SkillData.h"
#include "Events/Tessaron_EventManager.h"
#include "PIL_PortraitPieceLibrary.h"
#include "Strategy/EditCharacter.h"
#include "TextureRenderTarget2D.h"

class FPortraitTest : public FCharacterTest
{
protected:
    // The base SetUp has to run first, because the lines after it already use GameInstance and
    // State.
    void SetUp() override
    {
        FCharacterTest::SetUp();
        UDaySettings* Days = UDaySettings::GetInstance(GameInstance);
        // With these two ages a character of 4 is a baby, one of 5 to 17 is young and one of 18 is
        // an adult; the library cases further down test exactly these edges.
        Days->Portrait_BabyAge = 5;
        Days->Portrait_AdultAge = 18;
        Family = MakeFamily("Harlow");
        Settings = NewObject<UPortraitSettings>(GameInstance);
        Family->FamilyData->PortraitSettings = Settings;
        // The order matters: the tests compare SkinColorIndex with positions in this list, Pale 0,
        // Fair 1, Olive 2 and Dark 3.
        for (const char* Color : {"Pale", "Fair", "Olive", "Dark"})
        {
            State->SkinColors.Add(FIL_TagSelector{{FName(Color)}});
        }
        Father = MakeRelationData("DA_Father", ERelationType::MyFather);
        Mother = MakeRelationData("DA_Mother", ERelationType::MyMother);
        // Ages follow from this day: a character born on DaysInYears(30) is 10 years old.
        SetToday(DaysInYears(40));
    }

    // Turns each inner list of tags into one piece, in the given order, so PortraitPieces[0]
    // belongs to the first list. The tags go into both the piece and its cached entry, and the two
    // must agree, since the tests read them back from the piece.
    UPIL_PortraitPieceLibrary* MakeLibrary(const TArray<TArray<FName>>& Pieces)
    {
        auto* Library = NewObject<UPIL_PortraitPieceLibrary>(GameInstance);
        for (const TArray<FName>& Tags : Pieces)
        {
            auto* Piece = NewObject<UPIL_PortraitPiece>(Library);
            Piece->DescriptiveTags = Tags;
            FCachedPortraitPiece Entry;
            Entry.Portrait = Piece;
            Entry.DescriptiveTags = Tags;
            Library->PortraitPieces.Add(Entry);
        }
        return Library;
    }

    // The colour is given as a tag alone; SkinColorIndex is left untouched, so a child's colour
    // has to be worked out from the parent's tags.
    UCharacterBase* Parent(const char* Name, const char* Color)
    {
        UCharacterBase* Character = MakeCharacter(Name, Family);
        Character->PortraitTags = {FName(Color)};
        return Character;
    }

    // Either parent may be null, which leaves that relation out. The child is the first
    // participant of both relations and is 10 years old, so its head comes from the young
    // libraries.
    UCharacterBase* ChildOf(UCharacterBase* Mum, UCharacterBase* Dad)
    {
        UCharacterBase* Child = MakeCharacter("Child", Family, DaysInYears(30));
        if (Mum)
        {
            Relate(Mother, Child, Mum);
        }
        if (Dad)
        {
            Relate(Father, Child, Dad);
        }
        return Child;
    }

    UFamilyBase* Family = nullptr;
    UPortraitSettings* Settings = nullptr;
    URelationData* Father = nullptr;
    URelationData* Mother = nullptr;
};

// Fair is index 1 and Dark is index 3, so a child of both must land on 1, 2 or 3 and never on
// Pale.
TEST_F(FPortraitTest, AChildsSkinColourLiesBetweenItsParentsOrComesFromItsHead)
{
    UCharacterBase* Mum = Parent("Mum", "Dark");
    UCharacterBase* Dad = Parent("Dad", "Fair");
    for (int32 Round = 0; Round < 30; ++Round)
    {
        UCharacterBase* Child = ChildOf(Mum, Dad);
        Child->SelectPortraitPieces();
        EXPECT_GE(Child->SkinColorIndex, 1);
        EXPECT_LE(Child->SkinColorIndex, 3);
        // The index and the tags are two records of the same colour and must not drift apart.
        EXPECT_TRUE(Child->PortraitTags.Contains(State->SkinColors[Child->SkinColorIndex].Tags[0]));
    }
    UCharacterBase* Orphan = ChildOf(Mum, nullptr);
    Orphan->SelectPortraitPieces();
    EXPECT_EQ(Orphan->SkinColorIndex, 3) << "one known parent gives its colour";

    // The head carries a colour tag and one that is no colour; Olive has to be picked out of them,
    // which gives index 2.
    Settings->YoungHeadLibraries.MaleLibrary = MakeLibrary({{"Olive", "Beard"}});
    UCharacterBase* Foundling = ChildOf(nullptr, nullptr);
    Foundling->SelectPortraitPieces();
    EXPECT_EQ(Foundling->SkinColorIndex, 2) << "without parents the head decides";
    EXPECT_TRUE(Foundling->PortraitTags.Contains("Olive"));
    EXPECT_FALSE(Foundling->HeadPiece.IsNull());
}

// A weakest skill well below the others matters in two ways. Craft at 3 against 10 has mapped
// tags, so its own tag and the fallback are both excluded; Letters at 3 has no mapping, so the
// fallback is added instead. A gap of one, 9 against 10, does neither.
TEST_F(FPortraitTest, OnlyAWeakestSkillThatStandsOutAddsItsTags)
{
    auto* Letters = NewObject<USkillData>(GameInstance, FName("Letters"));
    auto* Arms = NewObject<USkillData>(GameInstance, FName("Arms"));
    auto* Craft = NewObject<USkillData>(GameInstance, FName("Craft"));
    State->SmallestSkillToTagsMap.Add(Craft, FIL_TagSelector{{"Clumsy"}});
    State->SkillFallbackTags.Tags = {"Plain"};
    UCharacterBase* Anna = MakeCharacter("Anna", Family);
    struct FCase
    {
        int32 Letters, Arms, Craft;
        TArray<FName> Exclude;
        TArray<FName> Added;
    } Cases[] = {
        {10, 10, 3, {"Clumsy", "Plain"}, {}},
        {10, 10, 9, {}, {}},
        {3, 10, 10, {}, {"Plain"}},
        {0, 10, 10, {}, {"Plain"}},
    };
    for (const FCase& Case : Cases)
    {
        Anna->Skills = {{Letters, Case.Letters}, {Arms, Case.Arms}, {Craft, Case.Craft}};
        TArray<FName> Tags;
        TArray<FName> Exclude;
        State->GetPortraitSkillTags(Anna, 1, Tags, Exclude);
        EXPECT_EQ(Exclude, Case.Exclude) << Case.Letters << " " << Case.Arms << " " << Case.Craft;
        EXPECT_EQ(Tags, Case.Added) << Case.Letters << " " << Case.Arms << " " << Case.Craft;
    }

    // The excluded tags keep such a piece off the head.
    Settings->HeadLibraries.MaleLibrary = MakeLibrary({{"Clumsy"}, {"Deft"}});
    Anna->Skills = {{Letters, 10}, {Arms, 10}, {Craft, 3}};
    // With "Clumsy" excluded just the "Deft" piece is left, so twenty picks must all give it.
    for (int32 Round = 0; Round < 20; ++Round)
    {
        Anna->SelectPortraitPieces();
        ASSERT_FALSE(Anna->HeadPiece.IsNull());
        EXPECT_EQ(Anna->HeadPiece.Get()->DescriptiveTags, TArray<FName>{"Deft"});
    }
}

// The head passes on just those of its tags that the filter names: "Noble" goes through,
// "Freckles" does not, so the second body may never be picked.
TEST_F(FPortraitTest, PiecesFollowTheLayersTagsAndAPieceWithoutChoiceIsCleared)
{
    State->HeadToBodyFilterTags.Tags = {"Noble"};
    State->ExcludedIfNotIncludedHatHairTags.Tags = {"Crown"};
    Settings->HeadLibraries.FemaleLibrary = MakeLibrary({{"Noble", "Freckles"}});
    Settings->BodyLibraries.FemaleLibrary = MakeLibrary({{"Noble"}, {"Freckles"}});
    Settings->HatHairLibraries.FemaleLibrary = MakeLibrary({{"Crown"}});
    Settings->BackgroundLibrary = MakeLibrary({{"Hall"}});
    UCharacterBase* Anna = MakeCharacter("Anna", Family, 0, ETextGender::Feminine);
    // A piece is put in beforehand, so that finding null later proves the selection cleared it and
    // did not merely leave it unset.
    Anna->HatHairPiece = Settings->BackgroundLibrary.Get()->PortraitPieces[0].Portrait;
    for (int32 Round = 0; Round < 20; ++Round)
    {
        Anna->SelectPortraitPieces();
        ASSERT_FALSE(Anna->BodyPiece.IsNull());
        EXPECT_EQ(Anna->BodyPiece.Get()->DescriptiveTags, TArray<FName>{"Noble"}) << "the head's filtered tags lead to the body";
        EXPECT_TRUE(Anna->HatHairPiece.IsNull()) << "a crown needs a body that shows one";
        EXPECT_FALSE(Anna->BackgroundPiece.IsNull());
    }

    // The libraries by age group and gender.
    Settings->BabyHeadLibraries.FemaleLibrary = MakeLibrary({{"Baby"}});
    Settings->YoungHeadLibraries.MaleLibrary = MakeLibrary({{"Boy"}});
    // The last case expects null because no adult male head library is set in this test.
    struct FCase
    {
        int32 Age;
        ETextGender Gender;
        UPIL_PortraitPieceLibrary* Expected;
    } Cases[] = {{4, ETextGender::Feminine, Settings->BabyHeadLibraries.FemaleLibrary.Get()},
                 {5, ETextGender::Masculine, Settings->YoungHeadLibraries.MaleLibrary.Get()},
                 {17, ETextGender::Masculine, Settings->YoungHeadLibraries.MaleLibrary.Get()},
                 {18, ETextGender::Feminine, Settings->HeadLibraries.FemaleLibrary.Get()},
                 {18, ETextGender::Masculine, nullptr}};
    for (const FCase& Case : Cases)
    {
        // The birthday is counted back from year 40: age 4 means born in year 36.
        UCharacterBase* Someone = MakeCharacter("Someone", Family, DaysInYears(40 - Case.Age), Case.Gender);
        EXPECT_EQ(Settings->GetLibrary(EPortraitLayer::Head, Someone).Get(), Case.Expected) << Case.Age;
    }
}

TEST_F(FPortraitTest, SettingPiecesKeepsThoseNotGivenAndAsksForANewIcon)
{
    UPIL_PortraitPieceLibrary* Pieces = MakeLibrary({{"A"}, {"B"}});
    const TSoftObjectPtr<UPIL_PortraitPiece> First = Pieces->PortraitPieces[0].Portrait;
    const TSoftObjectPtr<UPIL_PortraitPiece> Second = Pieces->PortraitPieces[1].Portrait;
    UCharacterBase* Anna = MakeCharacter("Anna", Family);
    // The order is head, body, hat and hair, background. Null means "not given", and the last path
    // names an asset that cannot be loaded.
    Anna->SetPortraitPieces(First, nullptr, Second, TSoftObjectPtr<UPIL_PortraitPiece>(FSoftObjectPath("/Game/Missing.Missing")));
    EXPECT_EQ(Anna->HeadPiece, First);
    EXPECT_TRUE(Anna->BodyPiece.IsNull());
    EXPECT_EQ(Anna->HatHairPiece, Second);
    EXPECT_TRUE(Anna->BackgroundPiece.IsNull()) << "a piece that does not load changes nothing";
    EXPECT_TRUE(Anna->ForceIconUpdate);
    // Null for the head must leave the first piece there, while the hat and hair change from the
    // second piece to the first.
    Anna->SetPortraitPieces(nullptr, nullptr, First, nullptr);
    EXPECT_EQ(Anna->HeadPiece, First);
    EXPECT_EQ(Anna->HatHairPiece, First);
}

TEST_F(FPortraitTest, TheEditScreenListsTheCharactersLibrariesAndKeepsPiecesNotGiven)
{
    UPIL_PortraitPieceLibrary* Heads = MakeLibrary({{"A"}, {"B"}});
    Settings->HeadLibraries.MaleLibrary = Heads;
    Settings->BackgroundLibrary = MakeLibrary({{"Hall"}});
    Settings->FullPortraitWide = 32;
    Settings->FullPortraitTall = 64;
    UCharacterBase* Anna = MakeCharacter("Anna", Family);
    EXPECT_EQ(AEditCharacter::GetHeadPortraits(Anna), (TArray<TSoftObjectPtr<UPIL_PortraitPiece>>{Heads->PortraitPieces[0].Portrait,
                                                                                                 Heads->PortraitPieces[1].Portrait}));
    // No body library was set, so the list is empty.
    EXPECT_TRUE(AEditCharacter::GetBodyPortraits(Anna).IsEmpty());
    EXPECT_EQ(AEditCharacter::GetBackgroundPortraits(Anna).Num(), 1);
    EXPECT_TRUE(AEditCharacter::GetHeadPortraits(nullptr).IsEmpty());

    auto* Screen = World->SpawnActor<AEditCharacter>();
    // The character has to be set before SetPortraits.
    Screen->Character = Anna;
    Screen->SetPortraits(Heads->PortraitPieces[0].Portrait, nullptr, nullptr, nullptr);
    Screen->SetPortraits(nullptr, Heads->PortraitPieces[1].Portrait, nullptr, nullptr);
    EXPECT_EQ(Screen->HeadPiece, Heads->PortraitPieces[0].Portrait) << "an unset reference keeps the previous piece";
    EXPECT_EQ(Screen->BodyPiece, Heads->PortraitPieces[1].Portrait);
    ASSERT_NE(Screen->SavedIcon, nullptr);
    EXPECT_EQ(Screen->SavedIcon->SizeX, 32);
    EXPECT_EQ(Screen->SavedIcon->SizeY, 64);
    EXPECT_EQ(Screen->SavedIcon->GetPixels().Pixels[0], FColor(0, 0, 0, 255)) << "pieces without images draw nothing";
}

TEST_F(FPortraitTest, AnIconIsMadeOnRequestOfTheFamilysSizeButNeverInAHeadlessRun)
{
    Settings->FullPortraitWide = 32;
    Settings->HeadLibraries.MaleLibrary = MakeLibrary({{"A"}});
    UCharacterBase* Anna = MakeCharacter("Anna", Family);
    // The switch is static and outlives this character, so it is turned off again before the icon
    // is requested.
    ATessaron_EventManager::SetAnswerPlayerEvents(true);
    EXPECT_EQ(Anna->GetIcon(), nullptr);
    EXPECT_EQ(Anna->SavedIcon, nullptr) << "nobody sits at the screen";
    ATessaron_EventManager::SetAnswerPlayerEvents(false);

    Anna->RequestIcon();
    EXPECT_FALSE(Anna->HeadPiece.IsNull()) << "a character without a head chooses its pieces first";
    ASSERT_NE(Anna->SavedIcon, nullptr);
    EXPECT_EQ(Anna->SavedIcon->SizeX, 32);
    // The test sets the width alone, so the height is the settings' own default.
    EXPECT_EQ(Anna->SavedIcon->SizeY, 1024);
    // Drawing the icon settles the request, so the flag must be down again.
    EXPECT_FALSE(Anna->ForceIconUpdate);
    EXPECT_TRUE(GameInstance->IconQueue.IsEmpty()) << "pieces in memory are drawn at once";
}
