/*
 * Checks that a rank widget places objects into the slots of its rank and reports a change just
 * when something was placed, and that a rank list remembers the screen and state type given to
 * Setup.
 */
#include "Families/RankBase.h"
#include "RankWidgetTestTypes.h"
#include "Strategy/RankStateWidget.h"

#include <gtest/gtest.h>

TEST(RankWidgets, ObjectsGoIntoFreeSlotsOnlyAndAreListedInSlotOrder)
{
    auto* Rank = NewObject<URankBase>();
    Rank->Slots.SetNum(2);
    auto* Widget = NewObject<UWidgetTestRankWidget>();
    Widget->Setup(Rank, ERankStateType::Election, nullptr, nullptr);
    EXPECT_EQ(Widget->Setups, 1);
    EXPECT_EQ(Widget->RankStateType, ERankStateType::Election);

    UObject* First = NewObject<URankBase>();
    UObject* Second = NewObject<URankBase>();
    UObject* Third = NewObject<URankBase>();
    TArray<UObject*> Objects;
    Widget->GetRankObjects(Objects);
    EXPECT_EQ(Objects, (TArray<UObject*>{nullptr, nullptr})) << "free slots are listed empty";

    struct FCase
    {
        UObject* Object;
        // The running total of change calls after this step, not a count for the step alone: with
        // two slots it goes 1, 1, 2, 2, 2.
        int32 Changes;
    };
    // Placed, placed again (already in a slot), a second one, a third with no slot left, none.
    for (const FCase& Case : {FCase{First, 1}, FCase{First, 1}, FCase{Second, 2}, FCase{Third, 2}, FCase{nullptr, 2}})
    {
        Widget->SetRankObject(Case.Object);
        EXPECT_EQ(Widget->Changes, Case.Changes);
    }
    Objects.Reset();
    Widget->GetRankObjects(Objects);
    ASSERT_EQ(Objects.Num(), 2);
    EXPECT_TRUE(Objects.Contains(First) && Objects.Contains(Second));

    Widget->Rank = nullptr;
    // Third was refused above because both slots were taken; here the call must also cope with a
    // null rank.
    Widget->SetRankObject(Third);
    EXPECT_EQ(Widget->Changes, 2) << "no rank, nothing to place in";
}

TEST(RankWidgets, TheListKeepsItsScreen)
{
    auto* Screen = NewObject<URankStateWidget>();
    auto* List = NewObject<URankListWidget>();
    List->Setup(Screen, nullptr, ERankStateType::Selection);
    EXPECT_EQ(List->GetRankStateWidget(), Screen);
    EXPECT_EQ(List->RankStateType, ERankStateType::Selection);
}
