/*
 * Loads the bundled delegation assets and checks that the campaign can use them. The fixture
 * mounts the project's real content for each test and unmounts it afterwards. One test walks the
 * refusal enum and scans its texts for placeholders. The other starts at the asset manager's list
 * of delegation kinds and follows each one from its asset to the gameplay class, the class
 * defaults, the event selectors and finally the events. Nothing is spawned, as the class default
 * objects already hold the values under test.
 */
#include "AssetManager.h"
#include "Characters/CampaignSpyRecruitDelegation.h"
#include "Characters/DelegationData.h"
#include "Characters/DelegationTypes.h"
#include "EENM_Event.h"
#include "EENM_EventCollection.h"
#include "Families/FamilyBase.h"
#include "ContentStartup.h"
#include "Families/EnumsToText.h"
#include "PackageName.h"
#include "TessaronTestDirs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
class FCampaignDelegationContent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Content startup and mount points are shared by the whole process, so whatever an earlier
        // test left mounted is dropped before this test mounts its own.
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignDelegationContent_Project").string());
        Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
        FString Error;
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on mounted content. TearDown still runs.
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
    }
    void TearDown() override
    {
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
    }
};

// Every refusal has a text of its own, and a text names only the arguments the refusals fill in.
TEST_F(FCampaignDelegationContent, EveryRefusalHasATextWithOnlyTheArgumentsItCanBeGiven)
{
    const auto* Texts = Cast<UEnumsToText>(FSoftObjectPath("/Game/Data/Wars/DA_EnumsToText.DA_EnumsToText").TryLoad());
    ASSERT_TRUE(Texts);
    const UEnum* Reasons = StaticEnum<ECanSendToDelegation>();
    ASSERT_TRUE(Reasons);
    const std::set<std::string> Arguments = {"Skill", "Value", "Tradition", "Building", "Resource", "Delegation"};
    // The loop goes by the enum and not by the asset, so a reason added to the enum fails here
    // until the asset has a text for it.
    for (int32 Index = 0; Index < Reasons->NumEnums(); ++Index)
    {
        const auto Reason = static_cast<ECanSendToDelegation>(Reasons->GetValueByIndex(Index));
        const FString Name = Reasons->GetNameStringByIndex(Index);
        const FAutoText* Text = Texts->CantSendReasons.Find(Reason);
        ASSERT_TRUE(Text) << *Name;
        const std::string Shown = *Text->Text.ToString();
        EXPECT_FALSE(Shown.empty()) << *Name;
        // Takes each name between braces. In "Needs {Value}" the opening brace is at 6 and the
        // closing one at 12, so five characters from 7 give "Value", and the next search starts at
        // 7.
        for (size_t Open = Shown.find('{'); Open != std::string::npos; Open = Shown.find('{', Open + 1))
        {
            const size_t Close = Shown.find('}', Open);
            // An unclosed brace ends the test here, before the length below is worked out from a
            // position that was not found.
            ASSERT_NE(Close, std::string::npos) << Shown;
            EXPECT_TRUE(Arguments.count(Shown.substr(Open + 1, Close - Open - 1))) << Shown;
        }
    }
    // Each reason was found above and map keys are unique, so equal counts mean that no further
    // keys are left over.
    EXPECT_EQ(Texts->CantSendReasons.Num(), Reasons->NumEnums()) << "no text for a reason that does not exist";
}

// Every bundled delegation kind is a campaign delegation whose selectors find an event of their
// sub-category, with the five targets a delegation's event is given.
TEST_F(FCampaignDelegationContent, EveryBundledKindTravelsAndFindsItsEvents)
{
    TArray<FSoftObjectPath> Paths;
    UAssetManager::Get().GetPrimaryAssetPathList(UDelegationData::DelegationAssetType, Paths);
    std::set<std::string> Kinds;
    for (const FSoftObjectPath& Path : Paths)
    {
        const auto* Kind = Cast<UDelegationData>(Path.TryLoad());
        ASSERT_TRUE(Kind) << *Path.ToString();
        Kinds.insert(*Kind->GetName());
        EXPECT_FALSE(Kind->Name.Text.IsEmpty()) << *Kind->GetName();
        UClass* Class = Kind->GameplayClass.LoadSynchronous();
        // The null check comes first because a soft class that fails to load gives null. The
        // defaults are read as a campaign delegation just below, which needs this parentage.
        ASSERT_TRUE(Class && Class->IsChildOf(UCampaignDelegation::StaticClass())) << *Kind->GetName();
        const auto* Defaults = Cast<UCampaignDelegation>(Class->GetDefaultObject());
        // The pointers lead into the class defaults, so nothing is copied. A spy recruit
        // delegation adds a third selector, and all of them then go through the same checks.
        std::vector<const FEENM_CollectionSelector*> Selectors = {&Defaults->PlayerEvents, &Defaults->AIEvents};
        if (const auto* Recruit = Cast<UCampaignSpyRecruitDelegation>(Defaults))
        {
            Selectors.push_back(&Recruit->DisguisedEvents);
        }
        for (const FEENM_CollectionSelector* Selector : Selectors)
        {
            const UEENM_EventCollection* Collection = Selector->EventCollection.LoadSynchronous();
            ASSERT_TRUE(Collection) << *Kind->GetName();
            // Gives the first entry of the selector's sub-category, or null when the collection
            // has none.
            const auto* Entry = Collection->Events.FindByPredicate([Selector](const auto& Each) { return Each.SubCategory == Selector->SubCategory; });
            ASSERT_TRUE(Entry) << *Kind->GetName() << " " << *Selector->SubCategory.ToString();
            const UEENM_Event* Event = Entry->Event.LoadSynchronous();
            ASSERT_TRUE(Event) << *Selector->SubCategory.ToString();
            EXPECT_EQ(Event->Targets.Num(), 5) << *Selector->SubCategory.ToString();
        }
        // The comparison is strict: with a stay of 3 days and a day limit of 10, giving up must
        // take at least 14 days.
        EXPECT_LT(Defaults->StayAfterEventDays + Kind->DayLimit, Defaults->GiveUpAfterDays) << *Kind->GetName() << " comes home before it gives up";
    }
    // Comparing whole sets catches a missing kind as well as an extra one, and the order in which
    // the asset manager lists them does not matter. A new kind has to be added here too.
    EXPECT_EQ(Kinds, std::set<std::string>({"DA_Delegation_Accuse", "DA_Delegation_CourtMember", "DA_Delegation_CourtSummons", "DA_Delegation_Journey", "DA_Delegation_MarriageProposal",
                                            "DA_Delegation_RankElection", "DA_Delegation_SpyRecruit", "DA_Delegation_Trade", "DA_Delegation_Visit"}));
    const auto* Family = Cast<UClass>(FSoftObjectPath("/Game/Classes/BP_Family.BP_Family_C").TryLoad());
    ASSERT_TRUE(Family);
    const auto* FamilyDefaults = Cast<UFamilyBase>(Family->GetDefaultObject());
    ASSERT_TRUE(FamilyDefaults && FamilyDefaults->CourtMemberDelegation);
    EXPECT_EQ(FamilyDefaults->CourtMemberDelegation->GetName(), "DA_Delegation_CourtMember");
}
} // namespace
