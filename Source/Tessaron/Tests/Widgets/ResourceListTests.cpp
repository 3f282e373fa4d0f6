/*
 * Checks a resource list widget that fills panels with one child widget per resource, from a
 * location, given amounts, a building or the loaded resources. Amounts are kept in hundredths and
 * shown as whole numbers, with an exact float form beside them in some cases. Building again for
 * the same resources must reuse the widgets and move nothing, while a changed set is laid out
 * anew. The tests read the results from the panel's order, from the widgets stored in the list's
 * ResourceWidgets entries and from a shared log, which they empty before the step they measure.
 */
#include "Components/GridPanel.h"
#include "DetailWidgetTestTypes.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "TooltipWorldFixture.h"

#include <vector>

namespace
{
TArray<FString> Lines(std::initializer_list<const char*> List)
{
    TArray<FString> Out;
    for (const char* Line : List)
    {
        Out.Add(Line);
    }
    return Out;
}
} // namespace

// A location with four resources in two groups (Grain and Wood in group 1, Gold and Salt
// with fixed prices in group 0), its stock in hundredths, and the controller's pool.
class FResourceLists : public FTooltipWorldTest
{
protected:
    ALocationBase* Location = nullptr;
    UResourceData* Grain = nullptr;
    UResourceData* Wood = nullptr;
    UResourceData* Gold = nullptr;
    UResourceData* Salt = nullptr;
    UDetailTestResourceList* List = nullptr;
    // The two classes end up with different float forms: made with 250, a Plain widget holds 2.5
    // and an Owning one 2, as the amounts test shows.
    const TSoftClassPtr<UResourceWidget> Plain{UDetailTestResourceWidget::StaticClass()};
    const TSoftClassPtr<UResourceWidget> Owning{UDetailTestOwnValueWidget::StaticClass()};

    void SetUp() override
    {
        FTooltipWorldTest::SetUp();
        Location = World->SpawnActor<ALocationBase>();
        Location->StrategyController = Controller;
        Location->OwnerFamilyBase = NewObject<UFamilyBase>(GameInstance);
        Grain = MakeResource("Grain", 0, 1, 5, false);
        Wood = MakeResource("Wood", 1, 1, 3, false);
        Gold = MakeResource("Gold", 2, 0, 9, true);
        Salt = MakeResource("Salt", 3, 0, 1, true);
        Location->Resources = {{Grain, 250}, {Wood, -150}, {Gold, 1000}, {Salt, 0}};
        List = CreateWidget<UDetailTestResourceList>(Controller, UDetailTestResourceList::StaticClass());
        List->SeperatorWidgetClass = TSoftClassPtr<UUserWidget>(UDetailTestSeparator::StaticClass());
        // The log is shared between tests, so anything written during setup or by an earlier test
        // is dropped.
        DetailTestLog().Empty();
    }
    UResourceData* MakeResource(const char* Name, int32 Index, int32 Group, int32 Priority, bool FixedPrice)
    {
        auto* Resource = NewObject<UResourceData>(GameInstance, UResourceData::StaticClass(), FName(Name));
        Resource->Index = Index;
        Resource->ResourceGroup = Group;
        Resource->ResourcePriority = Priority;
        Resource->UseFixedPrice = FixedPrice;
        // Lets negative amounts through, so Wood's -150 shows as -1 instead of being raised to a
        // minimum.
        Resource->ClampMin = false;
        return Resource;
    }
    // A built panel inside a widget the controller owns, as content places lists.
    UDetailTestPanel* MakePanel()
    {
        auto* Host = CreateWidget<UWidgetTestOwner>(Controller, UWidgetTestOwner::StaticClass());
        auto* Panel = Host->WidgetTree->ConstructWidget<UDetailTestPanel>(UDetailTestPanel::StaticClass());
        Panel->TakeWidget();
        return Panel;
    }
    // Entry is used as an index without a check, so the list must already hold that entry. A
    // resource without a widget gives null.
    UResourceWidget* WidgetOf(const UResourceData* Resource, int32 Entry = 0) const
    {
        for (UResourceWidget* Widget : List->ResourceWidgets[Entry].Widgets)
        {
            if (Widget->Resource == Resource)
            {
                return Widget;
            }
        }
        return nullptr;
    }
};

TEST_F(FResourceLists, LocationListsReLayOutOnlyWhenTheirResourcesChange)
{
    UDetailTestPanel* Panel = MakePanel();
    // Group 1 comes before group 0 with one separator between them; inside the groups Grain (5)
    // precedes Wood (3) and Gold (9) precedes Salt (1). The stock of 250 shows as 2 and -150 as
    // -1, since the hundredths are cut off.
    ASSERT_TRUE(List->CreateList(Panel, Plain, Location, true, false, false, false, EResources::AllResources));
    EXPECT_EQ(Panel->Shown(), Lines({"Grain", "Wood", "|", "Gold", "Salt"})) << "group, then priority, both descending";
    EXPECT_EQ(WidgetOf(Grain)->Value, 2);
    EXPECT_EQ(WidgetOf(Wood)->Value, -1) << "toward zero";
    EXPECT_FLOAT_EQ(WidgetOf(Grain)->FloatValue, 2.5f) << "the first refresh stores the exact amount";
    // Discards the changes of the first layout, so the next check sees just what the repeated call
    // does.
    Panel->TakeChanges();

    EXPECT_TRUE(List->CreateList(Panel, Plain, Location, true, false, false, false, EResources::AllResources));
    EXPECT_TRUE(Panel->TakeChanges().IsEmpty()) << "the same resources again move nothing";

    UResourceData* Iron = MakeResource("Iron", 4, 1, 4, false);
    Location->Resources.Add({Iron, 700});
    UResourceWidget* KeptGrain = WidgetOf(Grain);
    ASSERT_TRUE(List->CreateList(Panel, Plain, Location, true, false, false, false, EResources::AllResources));
    // Iron has priority 4 and lands between Grain and Wood, which forces a new layout that must
    // still reuse Grain's widget.
    EXPECT_EQ(Panel->Shown(), Lines({"Grain", "Iron", "Wood", "|", "Gold", "Salt"}));
    EXPECT_EQ(WidgetOf(Grain), KeptGrain);
    TArray<UResourceWidget*> Distinct;
    for (UResourceWidget* Widget : List->ResourceWidgets[0].Widgets)
    {
        Distinct.AddUnique(Widget);
    }
    EXPECT_EQ(Distinct.Num(), 5) << "no kept widget is handed out again while the panel is laid out";
    EXPECT_EQ(List->ResourceWidgets[0].Separators.Num(), 1) << "separators do not pile up";

    // Another location clears every panel first; a panel that is gone is dropped on the next call.
    ALocationBase* Other = World->SpawnActor<ALocationBase>();
    Other->StrategyController = Controller;
    Other->Resources = {{Grain, 100}};
    UDetailTestPanel* Second = MakePanel();
    ASSERT_TRUE(List->CreateList(Second, Plain, Other, true, false, false, false, EResources::AllResources));
    EXPECT_EQ(Panel->GetChildrenCount(), 0);
    EXPECT_EQ(List->ResourceWidgets.Num(), 1);
    // The marked panel's entry is dropped and one for Panel is added in the same call, so the
    // count stays 1 and the Parent check has to tell which entry is left.
    Second->MarkPendingKill();
    List->CreateList(Panel, Plain, Other, true, false, false, false, EResources::AllResources);
    ASSERT_EQ(List->ResourceWidgets.Num(), 1);
    EXPECT_EQ(List->ResourceWidgets[0].Parent.Get(), Panel);
    List->DestroyList(Panel);
    EXPECT_EQ(Panel->GetChildrenCount(), 0);
    EXPECT_TRUE(List->ResourceWidgets.IsEmpty());
}

TEST_F(FResourceLists, TwoFilteredListsShareOnePanel)
{
    UDetailTestPanel* Panel = MakePanel();
    ASSERT_TRUE(List->CreateList(Panel, Plain, Location, true, false, false, false, EResources::NoResourcesWithFixedPrices));
    // The second call adds to the panel instead of replacing the first half, because its filter
    // covers the other resources. Each call lays out a single group, so no separator appears.
    ASSERT_TRUE(List->CreateList(Panel, Plain, Location, true, false, false, false, EResources::OnlyResourcesWithFixedPrices));
    EXPECT_EQ(Panel->Shown(), Lines({"Grain", "Wood", "Gold", "Salt"}));
    Panel->TakeChanges();
    EXPECT_TRUE(List->CreateList(Panel, Plain, Location, true, false, false, false, EResources::NoResourcesWithFixedPrices));
    EXPECT_TRUE(List->CreateList(Panel, Plain, Location, true, false, false, false, EResources::OnlyResourcesWithFixedPrices));
    EXPECT_TRUE(Panel->TakeChanges().IsEmpty());
    // The fixed-price half re-lays out alone when one of its resources leaves.
    Location->Resources[3].Resource = nullptr;
    EXPECT_TRUE(List->CreateList(Panel, Plain, Location, true, false, false, false, EResources::OnlyResourcesWithFixedPrices));
    EXPECT_EQ(Panel->Shown(), Lines({"Grain", "Wood", "Gold"}));
}

TEST_F(FResourceLists, AmountsTruncateAndTheFloatFormFollowsTheOperation)
{
    UDetailTestPanel* Panel = MakePanel();
    // Each row reaches its amount by another route. The routes to 250 all cut it to the whole
    // number 2, but the float is 2 when an Owning widget is made with the amount or given it by
    // UpdateFromValues, and 2.5 after a re-layout, a value step or a refresh.
    struct FCase
    {
        const char* What;
        TSoftClassPtr<UResourceWidget> Class;
        std::function<void()> Act;
        int32 Value;
        float FloatValue;
    };
    // Wood is always part of these values, so a list built before with Grain alone has a different
    // resource set and must be laid out again.
    auto Values = [this](int32 GrainAmount) { return TArray<FResourceValue>({{Grain, GrainAmount}, {Wood, 0}}); };
    auto FromValues = [&](TSoftClassPtr<UResourceWidget> Class, int32 Amount) { List->CreateListFromValues(Panel, Class, Values(Amount), nullptr, nullptr, nullptr); };
    const std::vector<FCase> Cases = {
        {"a widget made with 250", Owning, [&] { FromValues(Owning, 250); }, 2, 2.f},
        {"a re-layout", Owning, [&] { List->CreateListFromValues(Panel, Owning, {{Grain, 350}}, nullptr, nullptr, nullptr); FromValues(Owning, 250); }, 2, 2.5f},
        {"the value step", Owning, [&] { FromValues(Owning, 150); FromValues(Owning, 250); }, 2, 2.5f},
        {"a refresh", Plain, [&] { FromValues(Plain, 250); }, 2, 2.5f},
        {"given values", Owning, [&] { FromValues(Owning, 150); List->UpdateFromValues({{Grain, 250}}); }, 2, 2.f},
        {"a negative amount", Plain, [&] { FromValues(Plain, -150); }, -1, -1.5f},
    };
    for (const FCase& Case : Cases)
    {
        // Starts each row with new widgets; a widget left from the row before would turn a first
        // creation into an update.
        List->DestroyAllLists();
        Case.Act();
        const UResourceWidget* Widget = WidgetOf(Grain);
        ASSERT_TRUE(Widget) << Case.What;
        EXPECT_EQ(Widget->Value, Case.Value) << Case.What;
        EXPECT_FLOAT_EQ(Widget->FloatValue, Case.FloatValue) << Case.What;
    }
}

TEST_F(FResourceLists, ValueSettersRelayTheirChangesThroughTheList)
{
    UDetailTestPanel* Panel = MakePanel();
    List->CreateListFromValues(Panel, Owning, {{Grain, 0}, {Gold, 300}}, nullptr, nullptr, nullptr);
    // A re-layout keeps the widgets and their bindings to the list.
    List->CreateListFromValues(Panel, Owning, {{Grain, 0}, {Wood, 0}, {Gold, 300}}, nullptr, nullptr, nullptr);
    struct FStep
    {
        const char* What;
        std::function<void()> Act;
        TArray<FString> Relayed;
    };
    // The steps run in order and each starts from the value the last one left. Toggling 4 on a
    // value of 4 sets it to 0; without toggling the amount is set, not summed, so a second 7
    // changes nothing and relays nothing.
    const std::vector<FStep> Steps = {
        {"toggle on", [&] { List->AddResource(Grain, 4, true); }, Lines({"List Grain 4"})},
        {"toggle off", [&] { List->AddResource(Grain, 4, true); }, Lines({"List Grain 0"})},
        {"add", [&] { List->AddResource(Grain, 7, false); }, Lines({"List Grain 7"})},
        {"add the same", [&] { List->AddResource(Grain, 7, false); }, {}},
        {"set for a resource", [&] { List->SetInternalValuesForResource(Gold, 1); }, Lines({"List Gold 1"})},
        {"kept widget set", [&] { WidgetOf(Wood)->SetValue(2); }, Lines({"List Wood 2"})},
    };
    for (const FStep& Step : Steps)
    {
        DetailTestLog().Empty();
        Step.Act();
        // Widgets also write their own lines to the log, so only those beginning with List count
        // as relayed.
        EXPECT_EQ(DetailTestLog().FilterByPredicate([](const FString& Line) { return Line.StartsWith("List"); }), Step.Relayed) << Step.What;
    }

    // Selection is announced every time; widgets update only when their flag changes.
    int32 Updates = 0;
    for (bool Twice : {false, true})
    {
        DetailTestLog().Empty();
        List->EnableSelection(true);
        Updates = DetailTestLog().FilterByPredicate([](const FString& Line) { return Line.StartsWith("Update"); }).Num();
        // The first pass changes the flag of all 3 widgets and logs 3 updates; the second finds it
        // set and logs none.
        EXPECT_EQ(Updates, Twice ? 0 : 3);
    }

    // A widget leaving the list is no longer relayed, but stays in its panel.
    UResourceWidget* Leaving = WidgetOf(Gold);
    Leaving->RemoveFromList();
    EXPECT_EQ(List->ResourceWidgets[0].Widgets.Num(), 2);
    EXPECT_TRUE(Panel->HasChild(Leaving));
    DetailTestLog().Empty();
    Leaving->SetValue(9);
    EXPECT_FALSE(DetailTestLog().Contains("List Gold 9"));
}

TEST_F(FResourceLists, GetValuesDividesInSinglePrecisionThenClamps)
{
    UDetailTestPanel* Panel = MakePanel();
    Gold->ClampMax = true;
    Gold->Max = 1;
    List->CreateListFromValues(Panel, Owning, {{Grain, 300}, {Wood, 0}, {Gold, 500}}, nullptr, nullptr, nullptr);
    struct FCase
    {
        bool OnlyNonZero;
        int32 DivideBy;
        TArray<FResourceValue> Expected;
    };
    // Gold may reach 1, which is 100 in hundredths. Its 500 divided by 2 is 250 and is then
    // clamped to 100; clamping before dividing would have given 50. Wood with 0 is left out when
    // OnlyNonZero is set, and a divisor of 0 or below yields an empty result.
    const std::vector<FCase> Cases = {
        {false, 2, {{Grain, 150}, {Wood, 0}, {Gold, 100}}},
        {true, 1, {{Grain, 300}, {Gold, 100}}},
        {false, 3, {{Grain, 100}, {Wood, 0}, {Gold, 100}}},
        {false, 0, {}},
        {false, -2, {}},
    };
    for (const FCase& Case : Cases)
    {
        const TArray<FResourceValue> Values = List->GetValues(Case.OnlyNonZero, Case.DivideBy);
        ASSERT_EQ(Values.Num(), Case.Expected.Num()) << Case.DivideBy;
        for (int32 Index = 0; Index < Values.Num(); ++Index)
        {
            EXPECT_EQ(Values[Index].Resource, Case.Expected[Index].Resource) << Case.DivideBy;
            EXPECT_EQ(Values[Index].Value, Case.Expected[Index].Value) << Case.DivideBy;
        }
    }
}

TEST_F(FResourceLists, RefreshesIgnoreAPopulationChangeAndNeedTheOwner)
{
    UDetailTestPanel* Panel = MakePanel();
    List->CreateList(Panel, Plain, Location, true, false, false, false, EResources::AllResources);
    UResourceWidget* Widget = WidgetOf(Grain);
    DetailTestLog().Empty();
    // The amount matches the stored one and just the population differs, so nothing is updated. In
    // the next call one more value changes from 0 to 1, and the population of 40 is stored along
    // with it.
    Widget->ApplyDisplayedValues(250, 40, nullptr, 0.f, 0.f, 0.f, 0, 0.f, 0.f, false);
    EXPECT_TRUE(DetailTestLog().IsEmpty());
    EXPECT_EQ(Widget->Population, 0) << "a population change alone is not stored";
    Widget->ApplyDisplayedValues(250, 40, nullptr, 1.f, 0.f, 0.f, 0, 0.f, 0.f, false);
    EXPECT_EQ(DetailTestLog(), Lines({"Update Grain"}));
    EXPECT_EQ(Widget->Population, 40);

    // An amount of 900 would show as 9, so a value that stays 2 proves the refresh was skipped.
    Location->Resources[0].Value = 900;
    Location->OwnerFamilyBase = nullptr;
    List->UpdateList();
    EXPECT_EQ(Widget->Value, 2) << "without an owner the numbers stay";
}

TEST_F(FResourceLists, BuildingListsAreEmptyWhileUpgrading)
{
    UDetailTestPanel* Panel = MakePanel();
    // Fills the panel beforehand, so an empty panel after the building call shows that the old
    // widgets were removed. The population of 5 is stored although no list is made.
    List->CreateListFromValues(Panel, Plain, {{Grain, 100}}, nullptr, nullptr, nullptr);
    UProfessionData* Farm = NewObject<UProfessionData>(Location, UProfessionData::StaticClass(), FName("Farm"));
    Farm->CachedLocation = Location;
    Farm->IsUpdating = true;
    EXPECT_FALSE(List->CreateListFromBuilding(Panel, Plain, Farm, nullptr, 5, false, false));
    EXPECT_EQ(Panel->GetChildrenCount(), 0);
    EXPECT_EQ(List->Population, 5);
}

TEST_F(FResourceLists, GridsPlaceLoadedResourcesByRowsAndRefuseNoRows)
{
    TArray<UResourceData*> Loaded;
    for (const char* Name : {"Grain", "Iron"})
    {
        TSoftObjectPtr<UResourceData> Found;
        ASSERT_TRUE(UTessaron_AssetManager::GetResourceByName(Name, Found));
        Loaded.Add(Found.LoadSynchronous());
    }
    auto* Host = CreateWidget<UWidgetTestOwner>(Controller, UWidgetTestOwner::StaticClass());
    UHorizontalBox* NotAGrid = Host->WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
    struct FCase
    {
        int32 Rows;
        bool Made;
        TArray<FIntPoint> Cells; // column, row of each widget
    };
    // Cells fill downwards and then move to the next column: widget 1 lands at column 1 / Rows,
    // row 1 % Rows, which is (1, 0) for one row and (0, 1) for two or more. Zero rows are refused.
    const std::vector<FCase> Cases = {
        {0, false, {}}, {1, true, {{0, 0}, {1, 0}}}, {2, true, {{0, 0}, {0, 1}}}, {5, true, {{0, 0}, {0, 1}}},
    };
    for (const FCase& Case : Cases)
    {
        UGridPanel* Grid = Host->WidgetTree->ConstructWidget<UGridPanel>(UGridPanel::StaticClass());
        EXPECT_EQ(List->CreateGrid(Grid, Plain, Case.Rows, true), Case.Made) << Case.Rows;
        // Each case adds its own grid to the same list, so the entry is found by its parent panel
        // instead of being assumed to be the first.
        const int32 Entry = List->ResourceWidgets.IndexOfByPredicate([Grid](const FResourceWidgetsList& Each) { return Each.Parent.Get() == Grid; });
        if (!Case.Made)
        {
            continue;
        }
        ASSERT_NE(Entry, INDEX_NONE);
        const TArray<UResourceWidget*>& Widgets = List->ResourceWidgets[Entry].Widgets;
        ASSERT_EQ(Widgets.Num(), Case.Cells.Num());
        for (int32 Index = 0; Index < Widgets.Num(); ++Index)
        {
            const UGridSlot* Slot = Cast<UGridSlot>(Widgets[Index]->Slot);
            ASSERT_TRUE(Slot);
            EXPECT_EQ(FIntPoint(Slot->Column, Slot->Row), Case.Cells[Index]) << Case.Rows << " " << Index;
            EXPECT_TRUE(Widgets[Index]->UseOtherResource);
            EXPECT_EQ(Widgets[Index]->Population, -1);
        }
        EXPECT_TRUE(List->CreateGrid(Grid, Plain, Case.Rows, true)) << "again: nothing new";
        EXPECT_EQ(Grid->GetChildrenCount(), Case.Cells.Num());
    }
    EXPECT_TRUE(List->CreateGrid(NotAGrid, Plain, 1, false)) << "a panel without grid slots still takes the widgets";
}
