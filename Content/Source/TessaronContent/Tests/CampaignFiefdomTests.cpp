/*
 * Reads the defaults of the bundled fiefdom and game state classes and checks the data they refer
 * to. The first half follows the fiefdom to its safety tiers, its incident table and its bandit
 * armies. The second follows the game state's two population selectors to their events and the
 * choices in them. Defaults does the loading for both halves and gives null for a class that is
 * missing or of the wrong kind.
 */
#include "ContentStartup.h"
#include "DataTable.h"
#include "EENM_Event.h"
#include "EENM_EventCollection.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/IncidentBase.h"
#include "Locations/CampaignFiefdom.h"
#include "Locations/SafetyData.h"
#include "PackageName.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

namespace
{
// Loads the class and returns its default object as T. A path that does not load, or a class that
// does not derive from T, gives null, so the caller needs just one check.
template <typename T> const T* Defaults(const char* ClassPath)
{
    UClass* Class = TSoftClassPtr<UObject>(FSoftObjectPath(ClassPath)).LoadSynchronous();
    return Class && Class->IsChildOf(T::StaticClass()) ? Cast<T>(Class->GetDefaultObject()) : nullptr;
}
} // namespace

// What the seats need for their safety and incidents, and the growth and shrink events, as the
// bundled content gives them: a missing piece shows here rather than as a quiet campaign.
TEST(CampaignFiefdom, SeatsHaveSafetyIncidentsAndOutlawsAndTheirPeopleRaiseEvents)
{
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir("CampaignFiefdom_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;

    const auto* Seat = Defaults<ACampaignFiefdom>("/Game/Classes/BP_Fiefdom.BP_Fiefdom_C");
    ASSERT_TRUE(Seat);
    ASSERT_TRUE(Seat->SafetyData);
    const TArray<FSafetyTier>& Tiers = Seat->SafetyData->SafetyTiers;
    // With fewer than two tiers the loop below would compare nothing and pass.
    ASSERT_GE(Tiers.Num(), 2);
    // Each tier is compared with the one before it, and equal amounts fail: 10, 20, 20 would stop
    // being a rise at index 2.
    for (int32 Index = 1; Index < Tiers.Num(); ++Index)
    {
        EXPECT_GT(Tiers[Index].SafetyAmount, Tiers[Index - 1].SafetyAmount) << "tiers rise";
    }
    ASSERT_TRUE(Seat->IncidentProgressDataTable);
    // The row type is checked before the lookup below, which reads the table's rows as incident
    // progress.
    EXPECT_EQ(Seat->IncidentProgressDataTable->GetRowStruct(), FIncidentProgress::StaticStruct());
    EXPECT_GT(UFamilyBase::GetIncidentProgressFromDataTable(Seat->IncidentProgressDataTable, 7, 0), 0.f) << "an unguarded seat moves towards incidents";

    TArray<UMilitaryUnitData*> Units;
    UMaterialInterface* Icon = nullptr;
    // Units and Icon are filled by the call, and its result says whether a composition was found
    // for this bandit type.
    ASSERT_TRUE(UFamilyBase::GetBanditArmyComposition(Seat->BanditArmies, Seat->IncidentBanditsSize, EBanditsType::Default, Units, Icon));
    EXPECT_FALSE(Units.IsEmpty());
    // A unit reference that leads nowhere would sit in the list as null, which a check for an
    // empty list would not notice.
    EXPECT_FALSE(Units.Contains(nullptr));
    const auto* Bandits = Cast<UFamilyData>(FSoftObjectPath("/Game/Families/DA_Family_Bandits.DA_Family_Bandits").TryLoad());
    ASSERT_TRUE(Bandits);
    // Asks whether a class is named at all. It is not loaded here.
    EXPECT_FALSE(Bandits->GenerateFamilyMembersClass.IsNull()) << "a band's leader is made from it";

    const auto* State = Defaults<ATessaron_GameState>("/Game/Classes/BP_CampaignGameState.BP_CampaignGameState_C");
    ASSERT_TRUE(State);
    // Both selectors go through the same steps: load the collection, find the entry of the
    // selector's sub-category, then load that entry's event.
    for (const FEENM_CollectionSelector* Selector : {&State->PopulationGrowthEvents, &State->PopulationShrinkEvents})
    {
        const UEENM_EventCollection* Collection = Selector->EventCollection.LoadSynchronous();
        ASSERT_TRUE(Collection) << *Selector->SubCategory.ToString();
        const auto* Entry = Collection->Events.FindByPredicate([Selector](const auto& Each) { return Each.SubCategory == Selector->SubCategory; });
        ASSERT_TRUE(Entry) << *Selector->SubCategory.ToString();
        const UEENM_Event* Event = Entry->Event.LoadSynchronous();
        ASSERT_TRUE(Event) << *Selector->SubCategory.ToString();
        // The head and the seat, as the centre raises it.
        EXPECT_GE(Event->FindTargetSlot("Head"), 0);
        // A slot found at the very front has index 0, so anything from 0 up counts as present.
        EXPECT_GE(Event->FindTargetSlot("Seat"), 0);
        ASSERT_GE(Event->Choices.Num(), 2);
        for (const auto& Choice : Event->Choices)
        {
            EXPECT_TRUE(Choice.WeightForAI) << "the houses weigh every choice";
        }
    }

    // A plain test has no TearDown, so it unmounts the content itself. Garbage is collected last,
    // when the content has been shut down.
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    CollectGarbage();
}
