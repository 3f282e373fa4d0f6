/*
 * Tests the player agreement, the map mode panel, the event widget, the family widget and the drag
 * cursor against a live test world. The fixture empties the shared log and can build map modes
 * whose panels are the logging test classes, so the map mode test can tell a new panel from a kept
 * one by its log lines. The other tests look at stored settings, delegate bindings, the manager's
 * tick and the controller's state. Several tests carry state from one step to the next, so the
 * order of their calls matters.
 */
#include "DetailWidgetTestTypes.h"
#include "EENM_ActiveEvent.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Strategy/MapModeBase.h"
#include "Strategy/MapModeData.h"
#include "TooltipWorldFixture.h"
#include "VerdanholmUserSettings.h"
#include "Widgets/EventWidget.h"
#include "Widgets/GameWidgets.h"

#include <vector>

class FGameWidgets : public FTooltipWorldTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, as GameState and Controller are used right after it.
        FTooltipWorldTest::SetUp();
        GameState->StrategyPlayerController = Controller;
        // The log is static, so lines from an earlier test would otherwise show up in the exact
        // comparisons below.
        DetailTestLog().Empty();
    }
    // Builds a mode with a different panel class for each case: UDetailTestFiefdomPanel with a
    // fiefdom, UDetailTestMapModePanel without. Name becomes the object name, which is what the
    // log lines end with.
    UMapModeBase* MakeMapMode(const char* Name)
    {
        auto* Mode = NewObject<UMapModeBase>(GameInstance, UMapModeBase::StaticClass(), FName(Name));
        Mode->Data = NewObject<UMapModeData>(GameInstance);
        Mode->Data->FiefdomWidget = TSoftClassPtr<UMapModeWidget>(UDetailTestFiefdomPanel::StaticClass());
        Mode->Data->InfoWidget = TSoftClassPtr<UMapModeWidget>(UDetailTestMapModePanel::StaticClass());
        Mode->GameState = GameState;
        return Mode;
    }
};

TEST_F(FGameWidgets, PlayerAgreementAsksAgainOnlyForANewerVersion)
{
    auto* Agreement = CreateWidget<UPlayerAgreement>(Controller, UPlayerAgreement::StaticClass());
    auto* Settings = Cast<UVerdanholmUserSettings>(UGameUserSettings::GetGameUserSettings());
    ASSERT_TRUE(Settings);
    struct FCase
    {
        int32 Stored;
        int32 Asked;
        bool Agreed;
        bool Show;
    };
    // A stored 2 against an asked 3 shows the agreement again, while 3 and 4 do not. A stored 0
    // means not agreed, and ShowPlayerAgreement returns false for it as well, so the two answers
    // have to be read together.
    const std::vector<FCase> Cases = {{2, 3, true, true}, {3, 3, true, false}, {4, 3, true, false}, {0, 3, false, false}};
    for (const FCase& Case : Cases)
    {
        Settings->AgreementVersion = Case.Stored;
        EXPECT_EQ(Agreement->HasAgreed(), Case.Agreed) << Case.Stored;
        EXPECT_EQ(Agreement->ShowPlayerAgreement(Case.Asked), Case.Show) << Case.Stored;
    }
    Agreement->AgreePlayerAgreement(true, 5);
    EXPECT_EQ(Settings->AgreementVersion, 5);
    // Declining stores 0 whatever version is passed, and HasAgreed reads that as no.
    Agreement->AgreePlayerAgreement(false, 5);
    EXPECT_EQ(Settings->AgreementVersion, 0);
    EXPECT_FALSE(Agreement->HasAgreed());
    // The answer reaches the user's ini: a fresh settings object reads it back.
    Agreement->AgreePlayerAgreement(true, 7);
    // Releasing the settings forces the next call to build them anew, so the 7 cannot come from
    // the old object. It also differs from the 5 and 0 stored above. Settings is not to be used
    // past this point.
    UGameUserSettings::ReleaseGameUserSettings();
    auto* Reloaded = Cast<UVerdanholmUserSettings>(UGameUserSettings::GetGameUserSettings());
    ASSERT_TRUE(Reloaded);
    EXPECT_EQ(Reloaded->AgreementVersion, 7);
}

TEST_F(FGameWidgets, MapModePanelIsKeptWhileItsModeIsUnchanged)
{
    UMapModeBase* Wealth = MakeMapMode("Wealth");
    UMapModeBase* Safety = MakeMapMode("Safety");
    auto* Host = CreateWidget<UWidgetTestOwner>(Controller, UWidgetTestOwner::StaticClass());
    UDetailTestPanel* Panel = Host->WidgetTree->ConstructWidget<UDetailTestPanel>(UDetailTestPanel::StaticClass());
    AFiefdom* Fiefdom = World->SpawnActor<AFiefdom>();

    UMapModeWidget* First = UMapModeWidget::CreateMapModeWidget(Wealth, nullptr, Panel, nullptr);
    ASSERT_TRUE(First);
    // The classes are compared exactly because the fiefdom panel derives from this one, so a cast
    // would accept both.
    EXPECT_EQ(First->GetClass(), UDetailTestMapModePanel::StaticClass()) << "the information panel without a fiefdom";
    EXPECT_EQ(First->GetOuter(), Panel);
    EXPECT_EQ(First->PlayerController.Get(), Controller);
    EXPECT_EQ(DetailTestLog(), TArray<FString>({"MapSetup Wealth", "MapUpdate Wealth"}));
    DetailTestLog().Empty();
    // The same mode returns the same widget and only updates it; a rebuilt panel would have logged
    // "MapSetup Wealth" as well.
    EXPECT_EQ(UMapModeWidget::CreateMapModeWidget(Wealth, First, Panel, nullptr), First);
    EXPECT_EQ(DetailTestLog(), TArray<FString>({"MapUpdate Wealth"}));
    EXPECT_EQ(UMapModeWidget::CreateMapModeWidget(Safety, First, nullptr, nullptr), First) << "no panel: the previous one";

    // The mode changes from Wealth to Safety, so First is replaced. The child count of 1 shows
    // that it left the panel rather than staying beside Second.
    UMapModeWidget* Second = UMapModeWidget::CreateMapModeWidget(Safety, First, Panel, Fiefdom);
    ASSERT_TRUE(Second);
    EXPECT_EQ(Second->GetClass(), UDetailTestFiefdomPanel::StaticClass());
    EXPECT_EQ(Panel->GetChildrenCount(), 1);
    EXPECT_EQ(Panel->GetChildAt(0), Second);
    // No mode means no panel: the previous widget is taken out and null comes back.
    EXPECT_EQ(UMapModeWidget::CreateMapModeWidget(nullptr, Second, Panel, nullptr), nullptr);
    EXPECT_EQ(Panel->GetChildrenCount(), 0);

    // A panel left over from a mode that is gone is not kept for no mode.
    UMapModeWidget* Stale = UMapModeWidget::CreateMapModeWidget(Wealth, nullptr, Panel, nullptr);
    ASSERT_TRUE(Stale);
    // Now the widget's mode and the requested mode are both null, so comparing the two alone would
    // count as unchanged and keep the widget.
    Stale->MapMode = nullptr;
    EXPECT_EQ(UMapModeWidget::CreateMapModeWidget(nullptr, Stale, Panel, nullptr), nullptr);
    EXPECT_EQ(Panel->GetChildrenCount(), 0);
}

TEST_F(FGameWidgets, EventWidgetAsksForARefreshOnlyForPlayerEventsOrTheFlag)
{
    ATessaron_EventManager* Manager = World->SpawnActor<ATessaron_EventManager>();
    Manager->GameState = GameState;
    Manager->StrategyPlayerController = Controller;
    // With the tick off, finding it on later shows that the widget asked for a refresh.
    Manager->SetActorTickEnabled(false);
    UEventWidget* Widget = UEventWidget::CreateEventWidget(Controller, TSoftClassPtr<UEventWidget>(UEventWidget::StaticClass()), Manager);
    ASSERT_TRUE(Widget);
    EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Widget));
    EXPECT_FALSE(Manager->IsActorTickEnabled()) << "nothing to show yet";

    struct FCase
    {
        const char* What;
        bool PlayerEvent;
        bool Flag;
        bool Refresh;
    };
    const std::vector<FCase> Cases = {
        {"an AI event", false, false, false}, {"a player event", true, false, true}, {"the manager's flag", false, true, true}};
    for (const FCase& Case : Cases)
    {
        // Reset for each case, or the tick switched on by the player event would still be on when
        // the flag is tested.
        Manager->SetActorTickEnabled(false);
        Manager->ActiveEvents.Empty();
        FEENM_ActiveEvent Active;
        Active.IsPlayerEvent = Case.PlayerEvent;
        Manager->ActiveEvents.Add(Active);
        Manager->WidgetRefreshPending = Case.Flag;
        Manager->OnNewActiveEvent.Broadcast(0);
        EXPECT_EQ(Manager->IsActorTickEnabled(), Case.Refresh) << Case.What;
    }
    // Without a host widget here the test shows it itself.
    Widget->AddToViewport(99);
    // Taking the shown widget off the viewport destructs it, and that has to unbind it from both
    // the manager and the game state, checked here by function name.
    Widget->RemoveFromParent();
    EXPECT_FALSE(Manager->OnNewActiveEvent.Contains(Widget, "OnNewActiveEvent")) << "a destructed widget leaves the manager";
    EXPECT_FALSE(GameState->OnStateChanged.Contains(Widget, "MarkDirtyForUpdate"));
}

TEST_F(FGameWidgets, FamilyWidgetsAndTheDragCursor)
{
    UFamilyBase* Family = NewObject<UFamilyBase>(GameInstance);
    // The family's controller is needed to create the widget, so a family without one yields null.
    EXPECT_FALSE(UFamilyWidget::CreateFamilyWidget(Family)) << "no controller";
    Family->Controller = Controller;
    UFamilyWidget* Widget = UFamilyWidget::CreateFamilyWidget(Family);
    ASSERT_TRUE(Widget);
    EXPECT_EQ(Widget->Family.Get(), Family);
    // The widget comes back without a parent, so placing it is left to the caller.
    EXPECT_EQ(Widget->GetParent(), nullptr);
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Widget));

    // Starts from a visible cursor so that both changes can be seen: hidden while the drag widget
    // is shown, back once it is removed.
    Controller->bShowMouseCursor = true;
    auto* Drag = CreateWidget<UDragAndDropWidget>(Controller, UDragAndDropWidget::StaticClass());
    Drag->AddToViewport(50);
    EXPECT_FALSE(Controller->bShowMouseCursor);
    Drag->RemoveFromParent();
    EXPECT_TRUE(Controller->bShowMouseCursor);
}
