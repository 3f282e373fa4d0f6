/*
 * Loads the bundled campaign assets for real and compares them with the native classes and values
 * that the game code works with. Each test starts the content startup on a scratch project
 * directory and the source tree's Content folder, resolves assets by soft object path under
 * /Game/, and shuts everything down at its end. The mount point and loaded objects belong to the
 * whole process, so a test also clears them before it starts and does not depend on what ran
 * before it.
 */
#include "Characters/CampaignCharacter.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/OverseerEffectData.h"
#include "Characters/PortraitSettings.h"
#include "Characters/PregnancyRelation.h"
#include "Families/FamilyData.h"
#include "PIL_PortraitPiece.h"
#include "EENM_Event.h"
#include "EENM_EventCollection.h"
#include "Scripts/CharacterScripts.h"
#include "Strategy/Tessaron_GameState.h"
#include "ContentStartup.h"
#include "Families/FamilyBase.h"
#include "PackageName.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

// The bundled family class generates campaign characters, whose monthly death chance grows with age.
TEST(CampaignCharacter, TheFamilyClassMakesMembersWhoseDeathChanceGrowsWithAge)
{
    // The same teardown stands at both ends of the test. A failed ASSERT returns from the body at
    // once and skips the closing one, so the next test has to drop a startup and mount point that
    // may still be up.
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    // Only the content comes from the source tree. The project directory is a scratch one with its
    // own name for each test, so the tests do not share project files.
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignCharacter_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    // The _C suffix names the class generated from the blueprint rather than the blueprint asset.
    // Its default object holds the values set in the blueprint, so no family has to be created to
    // read them.
    const auto* FamilyClass = Cast<UClass>(FSoftObjectPath("/Game/Classes/BP_Family.BP_Family_C").TryLoad());
    ASSERT_TRUE(FamilyClass);
    const auto* Defaults = Cast<UFamilyBase>(FamilyClass->GetDefaultObject());
    ASSERT_TRUE(Defaults);
    UClass* MemberClass = Defaults->GenerateFamilyMembersClass.LoadSynchronous();
    // Exact equality: a class derived from UCampaignCharacter would fail here too.
    ASSERT_EQ(MemberClass, UCampaignCharacter::StaticClass());

    const auto* Member = GetDefault<UCampaignCharacter>();
    // The chance is zero up to 49, starts at 1 at 50 and gains 1 for each ten years in the cases
    // up to 80: 60 gives 2 and 80 gives 4. Going on like that, 500 would give 46, so the expected
    // 25 pins an upper limit. The pair 49 and 50 pins the jump at the threshold.
    const struct
    {
        int32 Age;
        float Chance;
    } Cases[] = {{20, 0.f}, {49, 0.f}, {50, 1.f}, {60, 2.f}, {80, 4.f}, {500, 25.f}};
    for (const auto& Case : Cases)
    {
        EXPECT_FLOAT_EQ(Member->GetDeathChanceAtAge(Case.Age), Case.Chance) << Case.Age;
    }

    // Members are given the bundled overseer tables: 21 entries a table, each read by a skill.
    const UOverseerEffectData* Tables = Member->OverseerTables.LoadSynchronous();
    ASSERT_TRUE(Tables);
    // The loop goes over pointers, so the tables are read in place and not copied.
    for (const TArray<float>* Table : {&Tables->ProductionMultipliers, &Tables->HappinessMultipliers, &Tables->AusterityMultipliers, &Tables->SafetyMultipliers})
    {
        EXPECT_EQ(Table->Num(), 21);
    }
    EXPECT_TRUE(Tables->OverseerProductionSkill && Tables->OverseerHappinessSkill && Tables->OverseerAusteritySkill && Tables->OverseerSafetySkill);

    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    // Collected last, once the startup and the mount are gone, so that objects loaded here do not
    // linger into the next test. The raw pointers taken above must not be used after this.
    CollectGarbage();
}

// The bundled life: relations of every personal kind, a pregnancy that makes a child, life events
// whose character scripts make friends, rivals, lovers, matches, weddings, heirs and experience,
// and an event for every age group.
TEST(CampaignCharacter, TheLifeEventsCarryTheirCharacterScriptsAndRelations)
{
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignLife_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    // Pregnancy is the odd one out: it is not shared and has a gameplay class of its own, while
    // the other three share the plain relation class.
    const struct
    {
        const char* Name;
        ERelationType Type;
        bool Shared;
        UClass* Class;
    } Relations[] = {{"DA_Relation_Friend", ERelationType::MyFriend, true, URelationBase::StaticClass()},
                     {"DA_Relation_Enemy", ERelationType::MyEnemy, true, URelationBase::StaticClass()},
                     {"DA_Relation_Lover", ERelationType::MyLover, true, URelationBase::StaticClass()},
                     {"DA_Relation_Pregnant", ERelationType::Pregnant, false, UPregnancyRelation::StaticClass()}};
    for (const auto& Case : Relations)
    {
        // The name goes in twice, once for the package and once for the object inside it, as in
        // /Game/Data/Relations/DA_Relation_Friend.DA_Relation_Friend.
        const auto* Data = Cast<URelationData>(FSoftObjectPath(FString::Printf("/Game/Data/Relations/%s.%s", Case.Name, Case.Name)).TryLoad());
        ASSERT_TRUE(Data) << Case.Name;
        EXPECT_EQ(Data->Type, Case.Type) << Case.Name;
        EXPECT_EQ(Data->Shared, Case.Shared) << Case.Name;
        EXPECT_EQ(Data->GameplayClass.LoadSynchronous(), Case.Class) << Case.Name;
    }

    // Relation is null for scripts that do not relate two characters; for those only the script's
    // class is checked.
    const struct
    {
        const char* Event;
        UClass* Script;
        const char* Relation;
    } Events[] = {{"E_Life_Friendship", URelateWithStrangerScript::StaticClass(), "DA_Relation_Friend"},
                  {"E_Life_Rivalry", URelateWithStrangerScript::StaticClass(), "DA_Relation_Enemy"},
                  {"E_Life_Courtship", URelateWithStrangerScript::StaticClass(), "DA_Relation_Lover"},
                  {"E_Life_Betrothal", UArrangeBetrothalScript::StaticClass(), nullptr},
                  {"E_Life_Wedding", UCelebrateWeddingScript::StaticClass(), nullptr},
                  {"E_Life_Heir", UConceiveChildScript::StaticClass(), nullptr},
                  {"E_Life_Studies", UGainExperienceScript::StaticClass(), nullptr},
                  {"E_Age_Child", UGainExperienceScript::StaticClass(), nullptr},
                  {"E_Age_Elderly", UGainExperienceScript::StaticClass(), nullptr}};
    for (const auto& Case : Events)
    {
        const auto* Event = Cast<UEENM_Event>(FSoftObjectPath(FString::Printf("/Game/Events/%s.%s", Case.Event, Case.Event)).TryLoad());
        ASSERT_TRUE(Event) << Case.Event;
        // Both counts are asserted because the next lines index element 0. An event given a second
        // outcome or script fails here even if its first one is still right.
        ASSERT_EQ(Event->Outcomes.Num(), 1) << Case.Event;
        ASSERT_EQ(Event->Outcomes[0].Scripts.Num(), 1) << Case.Event;
        const UObject* Script = Event->Outcomes[0].Scripts[0].ScriptInstance;
        // IsA also accepts a derived script class, unlike the exact comparison of the relations'
        // gameplay classes above.
        ASSERT_TRUE(Script && Script->IsA(Case.Script)) << Case.Event;
        // A row may name a relation only if its script is a URelateWithStrangerScript. The IsA
        // check then guarantees that the cast below succeeds. The asset name is read from the soft
        // path, so the relation itself is not loaded here.
        if (Case.Relation)
        {
            const auto* Relate = Cast<URelateWithStrangerScript>(Script);
            EXPECT_EQ(Relate->Relation.ToSoftObjectPath().GetAssetName(), FString(Case.Relation)) << Case.Event;
        }
    }
    // No null checks are needed here: the loop has already asserted that this event loads and that
    // its single script is of this class. Dropping the courtship row above would take that
    // guarantee away.
    const auto* Courtship = Cast<UEENM_Event>(FSoftObjectPath("/Game/Events/E_Life_Courtship.E_Life_Courtship").TryLoad());
    const auto* Courting = Cast<URelateWithStrangerScript>(Courtship->Outcomes[0].Scripts[0].ScriptInstance);
    EXPECT_TRUE(Courting->Courtship);
    EXPECT_GT(Courting->Length, 0) << "a courtship is timed";

    // Each age group's selector of the game state names a subcategory of the age-group collection.
    const auto* StateClass = Cast<UClass>(FSoftObjectPath("/Game/Classes/BP_CampaignGameState.BP_CampaignGameState_C").TryLoad());
    ASSERT_TRUE(StateClass);
    const auto* State = Cast<ATessaron_GameState>(StateClass->GetDefaultObject());
    const auto* Ages = Cast<UEENM_EventCollection>(FSoftObjectPath("/Game/Events/EC_AgeGroups.EC_AgeGroups").TryLoad());
    ASSERT_TRUE(State && Ages);
    for (const FEENM_CollectionSelector* Selector : {&State->CharacterBecameChild, &State->CharacterBecameYoung, &State->CharacterBecameAdult,
                                                     &State->CharacterBecameMiddleAged, &State->CharacterBecameElderly})
    {
        // The path is compared with that of the loaded collection, so a selector pointing at
        // another collection fails even if that one has the same subcategories.
        EXPECT_EQ(Selector->EventCollection.ToSoftObjectPath(), FSoftObjectPath(Ages));
        // One matching entry is enough. A subcategory renamed on one side only, in the selector or
        // in the collection, is caught here.
        EXPECT_TRUE(Ages->Events.ContainsByPredicate([Selector](const auto& Entry) { return Entry.SubCategory == Selector->SubCategory; }))
            << *Selector->SubCategory.ToString();
    }

    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    CollectGarbage();
}

// The bundled portraits: every layer of every age group and gender names a library whose pieces
// load, each with an image whose texture loads and which lies inside the portrait; the houses
// whose members are drawn name these settings.
TEST(CampaignCharacter, EveryPortraitLayerHasPiecesWithArtInsideThePortrait)
{
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignPortraits_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    const auto* Settings = Cast<UPortraitSettings>(FSoftObjectPath("/Game/UI/Portraits/DA_PortraitSettings.DA_PortraitSettings").TryLoad());
    ASSERT_TRUE(Settings);
    const FIntPoint Size = Settings->GetPortraitSize();
    // The background has a single library, while each of the nine layers below adds a female and a
    // male one, which makes 19 libraries to check.
    std::vector<TSoftObjectPtr<UPIL_PortraitPieceLibrary>> Libraries = {Settings->BackgroundLibrary};
    for (const FIL_GenderedLibrarySelector* Layer :
         {&Settings->BodyLibraries, &Settings->HeadLibraries, &Settings->HatHairLibraries, &Settings->YoungBodyLibraries, &Settings->YoungHeadLibraries,
          &Settings->YoungHatHairLibraries, &Settings->BabyBodyLibraries, &Settings->BabyHeadLibraries, &Settings->BabyHatHairLibraries})
    {
        Libraries.push_back(Layer->FemaleLibrary);
        Libraries.push_back(Layer->MaleLibrary);
    }
    for (const TSoftObjectPtr<UPIL_PortraitPieceLibrary>& Library : Libraries)
    {
        const UPIL_PortraitPieceLibrary* Loaded = Library.LoadSynchronous();
        ASSERT_TRUE(Loaded) << *Library.ToSoftObjectPath().ToString();
        // Asserted because an empty library would otherwise pass: the loop below would have
        // nothing to look at.
        ASSERT_FALSE(Loaded->PortraitPieces.IsEmpty()) << *Loaded->GetName();
        for (const FCachedPortraitPiece& Entry : Loaded->PortraitPieces)
        {
            const UPIL_PortraitPiece* Piece = Entry.Portrait.LoadSynchronous();
            ASSERT_TRUE(Piece) << *Loaded->GetName();
            // The library entry keeps its own copy of the piece's tags beside the soft pointer.
            // Changing the tags on the piece alone makes the two disagree.
            EXPECT_EQ(Piece->DescriptiveTags, Entry.DescriptiveTags) << *Piece->GetName();
            ASSERT_EQ(Piece->Images.Num(), 1) << *Piece->GetName();
            const FPIL_Image& Image = Piece->Images[0];
            const UTexture2D* Texture = Image.Texture.LoadSynchronous();
            ASSERT_TRUE(Texture) << *Piece->GetName();
            // The bounds check below trusts the recorded size, so that size is first tied to the
            // real dimensions of the texture.
            EXPECT_EQ(FIntPoint(Texture->GetSizeX(), Texture->GetSizeY()), Image.Size) << *Piece->GetName();
            // Position is the top left corner, and touching the border is allowed. In a portrait
            // 100 wide, an image 60 wide fits at X 40, since 40 + 60 is not more than 100, but not
            // at X 41.
            EXPECT_TRUE(Image.Position.X >= 0 && Image.Position.Y >= 0 && Image.Position.X + Image.Size.X <= Size.X && Image.Position.Y + Image.Size.Y <= Size.Y)
                << *Piece->GetName();
        }
    }
    for (const char* House : {"Ashcombe", "Player", "Emperor"})
    {
        const auto* Data = Cast<UFamilyData>(FSoftObjectPath(FString::Printf("/Game/Families/DA_Family_%s.DA_Family_%s", House, House)).TryLoad());
        ASSERT_TRUE(Data) << House;
        // Compares object pointers: the house must refer to the very settings object loaded above,
        // not to one with equal contents.
        EXPECT_EQ(Data->PortraitSettings, Settings) << House;
    }

    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    CollectGarbage();
}
