/*
 * Checks the answers a location gives to the rest of the game: which effects it switches on, its
 * texts for events, its building lookups, its best stocked profession and its ambience. Each test
 * gets a player-owned Home and three table rows from the fixture class. Tests about buildings turn
 * those rows into slots by name and call Start before asking. The Yard row is left unbuilt, and
 * several expected counts rest on that.
 */
#include "Characters/MilitaryUnitBase.h"
#include "EconomyFixture.h"
#include "Map/LocationEffect.h"
#include "NiagaraComponent.h"
#include "Sound.h"

#include <gtest/gtest.h>

namespace
{
class LocationQueries : public FEconomyTest
{
protected:
    UFamilyBase* Player = nullptr;
    AEconomyTestCenter* Home = nullptr;

    void SetUp() override
    {
        FEconomyTest::SetUp();
        Player = MakeFamily("Player", true);
        Home = SpawnLocation("Home", Player);
        AddRow("Farm", {FResourceValue{Food, 100}});
        AddRow("Keep", {});
        AddRow("Yard", {FResourceValue{Wood, 100}}, {}, false);
    }

    FDataTableRowHandle Handle(const char* Name) const { return FDataTableRowHandle{Table, FName(Name)}; }

    // Type is written only when T is exactly ULocationEffectComponent. For other components the
    // argument is ignored, and if constexpr drops the assignment, so T needs no such member. The
    // Niagara component below reacts by the type of its owning effect actor instead.
    template <class T> T* AddComponent(AActor* Owner, ELocationEffectType Type)
    {
        T* Component = NewObject<T>(Owner);
        Owner->AddOwnedComponent(Component);
        Component->RegisterComponent();
        if constexpr (std::is_same_v<T, ULocationEffectComponent>)
        {
            Component->Type = Type;
        }
        return Component;
    }
};

TEST_F(LocationQueries, EffectsReactByTheirType)
{
    struct FCase
    {
        ELocationEffectType Type;
        bool OnActivation;
        bool OnHover;
    };
    const FCase Cases[] = {{ELocationEffectType::OnActivation, true, false},
                           {ELocationEffectType::OnHover, false, true},
                           {ELocationEffectType::Both, true, true}};
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(static_cast<int32>(Case.Type));
        // Each case gets a new world, so effects of the previous case cannot react. The calls stay
        // balanced, since the framework makes the first SetUp and the last TearDown. SetUp also
        // replaces Home, so no pointer to it may be kept across this step.
        TearDown();
        SetUp();
        auto* Effect = World->SpawnActor<ALocationEffect>();
        Effect->Type = Case.Type;
        UNiagaraComponent* Particles = AddComponent<UNiagaraComponent>(Effect, Case.Type);
        Home->LocationEffects = {Effect};
        ULocationEffectComponent* Own = AddComponent<ULocationEffectComponent>(Home, Case.Type);
        Start(Home);
        // Both are switched off first, so that activity seen later comes from the call being
        // checked and not from start-up.
        Particles->Deactivate();
        Own->Deactivate();

        Home->OnActivate();
        EXPECT_EQ(Particles->IsActive(), Case.OnActivation);
        EXPECT_EQ(Own->IsActive(), Case.OnActivation);
        Home->OnDeactivate();
        EXPECT_FALSE(Particles->IsActive());
        EXPECT_FALSE(Own->IsActive());
        Home->OnMouseEnter();
        EXPECT_EQ(Particles->IsActive(), Case.OnHover);
        EXPECT_EQ(Own->IsActive(), Case.OnHover);
        Home->OnMouseLeave();
        EXPECT_FALSE(Particles->IsActive());
        EXPECT_FALSE(Own->IsActive());
    }
}

TEST_F(LocationQueries, EventTextsShowPlainDigits)
{
    Start(Home);
    Home->Population = 12345;
    UCaravanBase* Standing = MakeArmy(Player, Home);
    UCaravanBase* Passing = MakeArmy(Player, Home);
    Passing->DistanceTravelled = 5.f;
    // Standing is listed twice to get two units, Passing gets one. Counting the passing army as
    // well would give 3 instead of 2.
    for (UCaravanBase* Army : {Standing, Standing, Passing})
    {
        Army->Units.Add(NewObject<UMilitaryUnitBase>(GameInstance));
    }
    TMap<FName, FText> Titles;
    Home->GetCustomTitles_Implementation(Titles);
    EXPECT_EQ(Titles["Population"].ToString(), "12345");
    EXPECT_EQ(Titles["ArmySize"].ToString(), "2") << "an army on its way out does not stand here";
    EXPECT_EQ(Titles["Family"].ToString(), Player->Surname.ToString());

    AEconomyTestCenter* Empty = SpawnLocation("Empty");
    Titles.Empty();
    Empty->GetCustomTitles_Implementation(Titles);
    EXPECT_TRUE(Titles["Family"].IsEmpty());
    EXPECT_EQ(Titles["ArmySize"].ToString(), "0");
}

TEST_F(LocationQueries, BuildingQueriesCountLookUpAndSkipTheCastle)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 3);
    auto* Castle = AddSlot<UEconomyTestCastle>(Home, "Castle", {Handle("Keep")}, 2);
    UEconomyTestWoodcutters* Woodcutters = AddSlot<UEconomyTestWoodcutters>(Home, "Woodcutters", {Handle("Yard")}, 0);
    Start(Home);
    EXPECT_EQ(Home->GetBuildingsCount(), 1) << "the castle stands but is not counted, the yard is not built";
    // The 3 farmers and the 2 in the castle make 5, so the castle's people count here even though
    // the castle is left out of the building count.
    EXPECT_EQ(Home->GetBuildingsTotalPopulation(), 5);
    EXPECT_EQ(Home->GetProfessionForBuildingID("Yard"), Woodcutters);
    EXPECT_EQ(Home->GetProfessionForBuildingID("Nowhere"), nullptr);
    EXPECT_FALSE(Home->IsBuilding());
    Castle->IsUpdating = true;
    EXPECT_TRUE(Home->IsBuilding());
    Castle->IsUpdating = false;

    TArray<UProfessionData*> Producers;
    TArray<UProfessionData*> Consumers;
    EXPECT_TRUE(Home->GetResourceBuildings(Food, Producers, Consumers, false, false, false));
    EXPECT_EQ(Producers, TArray<UProfessionData*>{Farmers});
    Farmers->IsUpdating = true;
    EXPECT_FALSE(Home->GetResourceBuildings(Food, Producers, Consumers, false, false, false)) << "a slot that builds is skipped";
    // Only the first of the three flags differs from the call before, and it lets in slots that
    // are building.
    EXPECT_TRUE(Home->GetResourceBuildings(Food, Producers, Consumers, true, false, false));
}

TEST_F(LocationQueries, TheProfessionWithMostResourcesNeedsAWholeUnit)
{
    UEconomyTestFarmers* Farmers = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {Handle("Farm")}, 3);
    AddSlot<UEconomyTestWoodcutters>(Home, "Woodcutters", {Handle("Yard")}, 0);
    Start(Home);
    Home->SetResource(Food, 99, 1.f, true);
    Home->SetResource(Wood, 50, 1.f, true);
    // Food at 99 is the larger stock but still short of a whole unit, so the answer is null and
    // not the better of two small ones.
    EXPECT_EQ(Home->GetProfessionWithMostResources(false, false), nullptr);
    Home->SetResource(Food, 300, 1.f, true);
    EXPECT_EQ(Home->GetProfessionWithMostResources(false, false), Farmers);
    // Wood at 500 now beats Food at 300. With the first flag set, slots without people drop out,
    // and the farmers win again with the smaller stock.
    Home->SetResource(Wood, 500, 1.f, true);
    EXPECT_NE(Home->GetProfessionWithMostResources(false, false), Farmers);
    EXPECT_EQ(Home->GetProfessionWithMostResources(true, false), Farmers) << "the woodcutters have nobody";
}

TEST_F(LocationQueries, TheAmbienceFollowsTheLevelWithinTheList)
{
    EXPECT_TRUE(Home->GetAmbience().IsNull());
    auto* Quiet = NewObject<USoundCue>(GameInstance, "Quiet");
    auto* Busy = NewObject<USoundCue>(GameInstance, "Busy");
    Home->LocationAmbience = {Quiet, Busy};
    EXPECT_EQ(Home->GetAmbience().Get(), Quiet) << "level 0 takes the first";
}
} // namespace
