#include "Blueprint/InterfaceTestDriver.h"
#include "CampaignInProcess.h"
#include "Characters/CharacterBase.h"
#include "Components/ContentWidgets.h"
#include "Components/PanelWidget.h"
#include "Components/RichTextBlock.h"
#include "Components/TextBlock.h"
#include "EENM_EventBalancer.h"
#include "EENM_Event.h"
#include "Families/FamilyBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Widgets/CampaignEventWindow.h"
#include "World.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// The bundled campaign as a window run has it: the player's events wait in the event window and
// are answered with the mouse on its buttons.
class CampaignEventWindow : public FBundledCampaignTest
{
protected:
    CampaignEventWindow() : FBundledCampaignTest("Tessaron_CampaignEventWindow", 4, 0, true) {}

    void SetUp() override
    {
        FBundledCampaignTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        Driver.emplace(&Loop, Instance->GetDaysRunFrameSeconds());
        Controller = GEngine->World->GetFirstPlayerController<AStrategyPlayerController>();
        ASSERT_NE(Controller, nullptr);
        Manager = Cast<ATessaron_EventManager>(Controller->EventManager.Get());
        ASSERT_NE(Manager, nullptr);
        Window = Cast<UCampaignEventWindow>(Manager->EventWidget);
        ASSERT_NE(Window, nullptr) << "the controller puts the bundled event window on the screen";
        // The clock stands, so that no new event comes meanwhile; whatever waits from the campaign's
        // start is answered first, so each test starts with none.
        Cast<ATessaron_GameState>(GEngine->World->GetGameState())->SetTimeMode(ECastrelTimeMode::Paused);
        Driver->AdvanceFrames(2);
        for (int32 Answer = 0; Answer < 20 && Manager->HasActiveEvents(); ++Answer)
        {
            Driver->AdvanceFrames(2);
            if (Window->IsVisible())
            {
                ASSERT_NO_FATAL_FAILURE(ClickOn(Button(0)));
            }
            else
            {
                Manager->ClearAllActiveEvents();
            }
        }
        Driver->AdvanceFrames(2);
        ASSERT_FALSE(Manager->HasActiveEvents());
        ASSERT_FALSE(Window->IsVisible());
    }

    // The event at Path made active for Head, as the player's event or as its family's AI event.
    bool Trigger(const char* Name, UCharacterBase* Head, bool Player)
    {
        UEENM_Event* Event = UEENM_Event::LoadEvent(
            TSoftObjectPtr<UEENM_Event>(FSoftObjectPath(FString::Printf("/Game/Events/%s.%s", Name, Name))));
        if (!Event || !Head)
        {
            return false;
        }
        Manager->Balancer->SetCategoryObject(Head->GetFamily(), Player);
        const bool Made = Manager->TriggerSpecificEvent(Event, {Head});
        Manager->Balancer->SetCategoryObject(nullptr, false);
        return Made;
    }

    void ClickOn(const UWidget* Widget)
    {
        ASSERT_NE(Widget, nullptr);
        const FGeometry& Where = Widget->GetCachedGeometry();
        Driver->Click(Where.GetAbsolutePosition() + Where.GetAbsoluteSize() * 0.5f);
        Driver->AdvanceFrames(2);
    }

    const UWidget* Button(int32 Index) const
    {
        const auto* Box = Cast<UPanelWidget>(Window->GetWidgetFromName("Choices"));
        return Box && Index < Box->GetChildrenCount() ? Box->GetChildAt(Index) : nullptr;
    }

    TArray<FString> Labels() const
    {
        TArray<FString> Shown;
        const auto* Box = Cast<UPanelWidget>(Window->GetWidgetFromName("Choices"));
        for (int32 Index = 0; Box && Index < Box->GetChildrenCount(); ++Index)
        {
            const auto* Choice = Cast<UButton>(Box->GetChildAt(Index));
            const auto* Label = Choice ? Cast<UTextBlock>(Choice->GetChildAt(0)) : nullptr;
            Shown.Add(Label ? Label->GetText().ToString() : FString());
        }
        return Shown;
    }

    FString Title() const { return Cast<UTextBlock>(Window->GetWidgetFromName("EventTitle"))->GetText().ToString(); }
    FString Text() const { return Cast<URichTextBlock>(Window->GetWidgetFromName("EventText"))->GetText().ToString(); }

    // What the character has learnt: his skills and the experience towards them.
    static int64 Learnt(const UCharacterBase& Character)
    {
        int64 Sum = 0;
        for (const FSkillValue& Skill : Character.Skills)
        {
            Sum += int64(Skill.Value) * 100000;
        }
        for (const auto& [Skill, Experience] : Character.SkillXP)
        {
            Sum += Experience;
        }
        return Sum;
    }

    std::optional<FInterfaceTestDriver> Driver;
    AStrategyPlayerController* Controller = nullptr;
    ATessaron_EventManager* Manager = nullptr;
    UCampaignEventWindow* Window = nullptr;
};
} // namespace

// Two events of the player's family wait: the window shows the first with its title, its text and
// a button per choice; a click on "Read on" runs that choice's outcome (the head learns) and the
// event goes; the second event then shows, and once it is answered the window hides.
TEST_F(CampaignEventWindow, TheWindowShowsThePlayersEventsAndAClickAnswersThem)
{
    UCharacterBase* Head = Controller->GetHeadOfFamily();
    ASSERT_NE(Head, nullptr);
    const int64 LearntBefore = Learnt(*Head);
    ASSERT_TRUE(Trigger("E_Life_Studies", Head, true));
    ASSERT_TRUE(Trigger("E_Life_Pilgrim", Head, true));
    ASSERT_EQ(Manager->GetNumActiveEvents(), 2);
    Driver->AdvanceFrames(2);
    ASSERT_TRUE(Window->IsVisible());
    EXPECT_EQ(Title(), "Long evenings of study");
    EXPECT_NE(Text().Find(Head->GetTitle().ToString()), INDEX_NONE) << *Text();
    EXPECT_EQ(Labels(), (TArray<FString>{"Read on"}));

    ASSERT_NO_FATAL_FAILURE(ClickOn(Button(0)));
    EXPECT_EQ(Manager->GetNumActiveEvents(), 1) << "the answered event goes";
    EXPECT_NE(Learnt(*Head), LearntBefore) << "the head learnt something";
    ASSERT_TRUE(Window->IsVisible()) << "the next event waits";
    EXPECT_EQ(Title(), "A pilgrim at the gate");
    EXPECT_EQ(Labels(), (TArray<FString>{"Give alms", "Turn the pilgrim away"}));

    ASSERT_NO_FATAL_FAILURE(ClickOn(Button(1)));
    EXPECT_FALSE(Manager->HasActiveEvents());
    EXPECT_FALSE(Window->IsVisible()) << "nothing waits";
}

// The window refreshes for the player's events only: another family's event leaves it hidden;
// a refresh of a shown event keeps its buttons; the main menu hides it and its end shows it again.
TEST_F(CampaignEventWindow, TheWindowFollowsOnlyThePlayersEvents)
{
    UFamilyBase* Player = Controller->GetPlayerFamilyBase();
    UCharacterBase* Other = nullptr;
    for (UFamilyBase* Family : Instance->Families)
    {
        if (IsValid(Family) && Family != Player && Family->GetFamilyType() == EFamilyType::Normal && Family->HeadOfFamily.IsValid())
        {
            Other = Family->HeadOfFamily.Get();
            break;
        }
    }
    ASSERT_NE(Other, nullptr);
    ASSERT_TRUE(Trigger("E_Life_Pilgrim", Other, false));
    Driver->AdvanceFrames(2);
    EXPECT_FALSE(Window->IsVisible()) << "another family's event is not the player's to answer";
    Manager->ClearAllActiveEvents();
    Driver->AdvanceFrames(2);

    ASSERT_TRUE(Trigger("E_Life_Pilgrim", Controller->GetHeadOfFamily(), true));
    Driver->AdvanceFrames(2);
    ASSERT_TRUE(Window->IsVisible());
    const UWidget* First = Button(0);
    Cast<ATessaron_GameState>(GEngine->World->GetGameState())->OnStateChanged.Broadcast();
    Driver->AdvanceFrames(2);
    EXPECT_EQ(Button(0), First) << "a refresh of the same event keeps its buttons";

    Controller->SetMainMenu(true);
    Driver->AdvanceFrames(2);
    EXPECT_FALSE(Window->IsVisible()) << "the main menu hides the window";
    Controller->SetMainMenu(false);
    Driver->AdvanceFrames(2);
    EXPECT_TRUE(Window->IsVisible()) << "and its end shows it again";
    EXPECT_EQ(Manager->GetNumActiveEvents(), 1) << "nothing answered the event meanwhile";
}

namespace
{
class CampaignHeadlessEvents : public FBundledCampaignTest
{
protected:
    CampaignHeadlessEvents() : FBundledCampaignTest("Tessaron_CampaignHeadlessEvents", 4) {}
};
} // namespace

// A run without a player answers the player's events itself: it makes no event window, so nothing
// it refreshes can shift the run.
TEST_F(CampaignHeadlessEvents, AHeadlessRunMakesNoEventWindow)
{
    auto* Controller = GEngine->World->GetFirstPlayerController<AStrategyPlayerController>();
    ASSERT_NE(Controller, nullptr);
    auto* Manager = Cast<ATessaron_EventManager>(Controller->EventManager.Get());
    ASSERT_NE(Manager, nullptr);
    EXPECT_EQ(Manager->EventWidget, nullptr);
    EXPECT_FALSE(Controller->EventWidgetClass.IsNull()) << "the bundled controller names its window all the same";
}
