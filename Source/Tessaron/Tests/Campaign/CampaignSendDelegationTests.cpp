/*
 * Plays the sending of a delegation on the campaign's map screen by clicking widgets where they
 * are drawn, so the layout and the panel's own steps are tested together. The fixture starts the
 * bundled campaign, waits for the map state's widget and keeps pointers to the map state, the
 * screen and the delegation panel. From there clicks choose a member, a seat, a kind of delegation
 * and a button of the confirmation, and the tests read the outcome from the panel, the map state
 * and the member. A widget must have been laid out before it can be clicked, so frames pass
 * between a change and the next click.
 */
#include "Blueprint/InterfaceTestDriver.h"
#include "CampaignInProcess.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Components/ContentWidgets.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Widgets/LocationWidget.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/CampaignDelegationPanel.h"
#include "Widgets/CampaignMapStateWidget.h"
#include "World.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// The bundled campaign's map screen, played with the mouse: the member's button, the panel's
// choices and the confirmation's buttons are clicked where they are drawn.
class CampaignSendDelegation : public FBundledCampaignTest
{
protected:
    CampaignSendDelegation() : FBundledCampaignTest("Tessaron_CampaignSendDelegation", 5) {}

    void SetUp() override
    {
        FBundledCampaignTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the engine's objects are used.
        ASSERT_FALSE(HasFatalFailure());
        Driver.emplace(&Loop, GEngine->GameInstance->GetDaysRunFrameSeconds());
        auto* Campaign = GEngine->World->GetGameState<ATessaron_GameState>();
        ASSERT_NE(Campaign, nullptr);
        Map = Cast<ATessaron_StateBase>(Campaign->GetCurrentState());
        ASSERT_NE(Map, nullptr);
        // The map state may get its widget some frames after the campaign starts. The wait is
        // limited to ten frames, so a widget that never comes fails the check below instead of
        // hanging the test.
        for (int32 Frame = 0; Frame < 10 && !Map->Widget; ++Frame)
        {
            Driver->AdvanceFrames(1);
        }
        Screen = Cast<UCampaignMapStateWidget>(Map->Widget);
        ASSERT_NE(Screen, nullptr);
        Panel = Cast<UCampaignDelegationPanel>(Screen->GetWidgetFromName("DelegationPanel"));
        ASSERT_NE(Panel, nullptr) << "the map screen has its delegation panel";
        // Gives the widgets found above one more frame to be laid out, since ClickOn relies on
        // their cached geometry.
        Driver->AdvanceFrames(1);
    }

    // Clicks the middle of the widget: drawn at (100, 40) with a size of (200, 60), it is clicked
    // at (200, 70). The null check leaves only this helper, which is why the tests wrap their
    // calls in ASSERT_NO_FATAL_FAILURE.
    void ClickOn(const UWidget* Widget)
    {
        ASSERT_NE(Widget, nullptr);
        const FGeometry& Where = Widget->GetCachedGeometry();
        Driver->Click(Where.GetAbsolutePosition() + Where.GetAbsoluteSize() * 0.5f);
        // New buttons are laid out on the next frame.
        Driver->AdvanceFrames(1);
    }

    // Looks the button up afresh on each call, because the panel's choices change with each step.
    // An index past the last button gives null, which ClickOn reports as a failure.
    const UWidget* Choice(int32 Index) const
    {
        const auto* Box = Cast<UPanelWidget>(Panel->GetWidgetFromName("Choices"));
        return Box && Index < Box->GetChildrenCount() ? Box->GetChildAt(Index) : nullptr;
    }

    // A panel without a Choices box counts as having no choices.
    int32 ChoiceCount() const
    {
        const auto* Box = Cast<UPanelWidget>(Panel->GetWidgetFromName("Choices"));
        return Box ? Box->GetChildrenCount() : 0;
    }

    // The panel must have a text block of this name, as the result of the lookup is used directly.
    FString Title() const { return Cast<UTextBlock>(Panel->GetWidgetFromName("PanelTitle"))->GetText().ToString(); }

    // Empty until SetUp, because the driver takes the running loop and the frame time of a game
    // instance that has to exist first.
    std::optional<FInterfaceTestDriver> Driver;
    ATessaron_StateBase* Map = nullptr;
    UCampaignMapStateWidget* Screen = nullptr;
    UCampaignDelegationPanel* Panel = nullptr;
};
} // namespace

// A member selected, a seat picked, the visit chosen and confirmed: the member leads a visit to the
// seat's head and rides off. Cancel and Back step back without sending anyone.
TEST_F(CampaignSendDelegation, AMemberIsSentOnAVisitThroughThePanel)
{
    EXPECT_FALSE(Panel->IsVisible()) << "nobody selected, nothing to send";
    const auto* Members = Cast<UPanelWidget>(Screen->GetWidgetFromName("FamilyMembers"));
    ASSERT_NE(Members, nullptr);
    // The test uses the button at index 1, so there must be at least two.
    ASSERT_GE(Members->GetChildrenCount(), 2);
    ASSERT_NO_FATAL_FAILURE(ClickOn(Members->GetChildAt(1)));
    UCharacterBase* Envoy = Map->Character.Get();
    ASSERT_NE(Envoy, nullptr);
    // The buttons stand in the order of ShownMembers, so an index into one is an index into the
    // other.
    ASSERT_EQ(Envoy, Screen->ShownMembers[1].Get());
    EXPECT_TRUE(Panel->IsVisible());
    EXPECT_EQ(Title(), "Send " + Envoy->GetTitle().ToString() + " to:");
    // Asks for the seats by the panel's own rule. The list's order matters as well: the first
    // button is expected to pick Seats[0].
    const TArray<AFiefdom*> Seats = UCampaignDelegationPanel::FindTargets(*Envoy);
    ASSERT_FALSE(Seats.IsEmpty());
    ASSERT_EQ(ChoiceCount(), Seats.Num()) << "one button per other house's seat";
    EXPECT_FALSE(Seats.Contains(Envoy->GetFamily()->Fiefdom.Get())) << "not his own seat";

    ASSERT_NO_FATAL_FAILURE(ClickOn(Choice(0)));
    AFiefdom* Seat = Seats[0];
    EXPECT_EQ(Panel->Target.Get(), Seat);
    EXPECT_EQ(Map->GetLocation(), nullptr) << "the camera is not pinned on the seat";
    // With a seat picked, the same box lists the kinds of delegation instead of the seats, and
    // here only one is on offer.
    ASSERT_EQ(ChoiceCount(), 1) << Title();
    EXPECT_EQ(Title(), "Send " + Envoy->GetTitle().ToString() + " to " + Seat->GetTitle().ToString() + " as:");
    // Back gives up one step at a time: here the seat is dropped and the seats are listed again,
    // while the member stays selected.
    ASSERT_NO_FATAL_FAILURE(ClickOn(Panel->GetWidgetFromName("BackButton")));
    EXPECT_FALSE(Panel->Target.IsValid()) << "Back returns to the seats";
    ASSERT_EQ(ChoiceCount(), Seats.Num());
    ASSERT_NO_FATAL_FAILURE(ClickOn(Choice(0)));

    // The same index now means another thing: the click before picked the seat, this one picks the
    // kind.
    ASSERT_NO_FATAL_FAILURE(ClickOn(Choice(0)));
    // This pointer is for the checks up to the Cancel click; after that the test reads
    // Panel->Confirm again, since each confirmation is opened anew.
    UDelegationConfirmWidget* Confirm = Panel->Confirm;
    ASSERT_NE(Confirm, nullptr) << "the visit asks for a confirmation";
    EXPECT_EQ(Confirm->GetParent(), Panel->GetWidgetFromName("ConfirmSlot"));
    UCharacterBase* Host = UCampaignDelegationPanel::HostAt(*Seat);
    ASSERT_NE(Host, nullptr);
    const FString Shown = Cast<UTextBlock>(Confirm->GetWidgetFromName("ConfirmText"))->GetText().ToString();
    EXPECT_NE(Shown.Find("Visit: " + Envoy->GetTitle().ToString() + " to " + Host->GetTitle().ToString() + " at " + Seat->GetTitle().ToString()),
              INDEX_NONE)
        << *Shown;
    EXPECT_NE(Shown.Find("Costs: nothing"), INDEX_NONE) << *Shown;
    EXPECT_NE(Shown.Find("on the road"), INDEX_NONE) << *Shown;
    // While the confirmation is open, the map state holds the same delegation data; closing it by
    // Cancel or Back must clear that again.
    EXPECT_EQ(Map->Delegation, Confirm->DelegationData);
    ASSERT_NO_FATAL_FAILURE(ClickOn(Confirm->GetWidgetFromName("CancelButton")));
    EXPECT_EQ(Panel->Confirm, nullptr);
    EXPECT_FALSE(Envoy->Delegation.IsValid()) << "Cancel sends nobody";
    EXPECT_EQ(Map->Delegation, nullptr);
    ASSERT_EQ(ChoiceCount(), 1) << "back to the kinds";
    ASSERT_NO_FATAL_FAILURE(ClickOn(Choice(0)));
    ASSERT_NE(Panel->Confirm, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickOn(Panel->GetWidgetFromName("BackButton")));
    EXPECT_EQ(Panel->Confirm, nullptr) << "Back closes the confirmation as Cancel does";
    EXPECT_EQ(Map->Delegation, nullptr);
    // Back closed the confirmation only: the seat is still picked and its one kind is offered
    // again.
    EXPECT_EQ(Panel->Target.Get(), Seat);
    ASSERT_EQ(ChoiceCount(), 1);

    ASSERT_NO_FATAL_FAILURE(ClickOn(Choice(0)));
    ASSERT_NE(Panel->Confirm, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickOn(Panel->Confirm->GetWidgetFromName("SendButton")));
    // The delegation is read from the member, because a sent visit must be known to him as well as
    // to the panel.
    UDelegationBase* Visit = Envoy->Delegation.Get();
    ASSERT_NE(Visit, nullptr) << "Send sends him";
    EXPECT_EQ(Panel->Sent.Get(), Visit);
    EXPECT_EQ(Visit->OtherCharacter.Get(), Host);
    EXPECT_EQ(Visit->DelegationData->GetName(), "DA_Delegation_Visit");
    EXPECT_EQ(Panel->Confirm, nullptr);
    EXPECT_EQ(ChoiceCount(), 0);
    EXPECT_EQ(Title(), Envoy->GetTitle().ToString() + " is away: Visit");
    EXPECT_TRUE(Visit->IsTravelling()) << "the visit takes the road at once";
    // Taking the road and being away from home are two things: the visit travels at once, but the
    // member may need some frames to leave. The limit of 2000 frames turns a member who never
    // leaves into a failure.
    for (int32 Frame = 0; Frame < 2000 && Envoy->IsAtHome(); ++Frame)
    {
        Driver->AdvanceFrames(1);
    }
    EXPECT_FALSE(Envoy->IsAtHome()) << "he left his seat";
}

// A member the rules keep at home is offered no kind at a seat, and the panel says so.
TEST_F(CampaignSendDelegation, AMemberWhoMayNotGoIsOfferedNothing)
{
    UCharacterBase* Kept = nullptr;
    int32 Index = 0;
    // Index is raised once more before the loop sees that Kept is set, so it ends one past the
    // member: found at 3, it stops at 4, and the click below uses 3.
    for (; Index < Screen->ShownMembers.Num() && !Kept; ++Index)
    {
        UCharacterBase* Member = Screen->ShownMembers[Index].Get();
        const TArray<AFiefdom*> Seats = UCampaignDelegationPanel::FindTargets(*Member);
        ASSERT_FALSE(Seats.IsEmpty());
        // Only the first kind and the first seat are tried, the same seat that Choice(0) picks
        // further down.
        UDelegationData* Visit = Panel->SendableDelegations[0].LoadSynchronous();
        ASSERT_NE(Visit, nullptr);
        if (UCampaignDelegationPanel::CanSend(*Member, *Seats[0], *Visit) != ECanSendToDelegation::CanSend)
        {
            Kept = Member;
        }
    }
    ASSERT_NE(Kept, nullptr) << "the bundled house has a member too young to go";
    const auto* Members = Cast<UPanelWidget>(Screen->GetWidgetFromName("FamilyMembers"));
    ASSERT_NO_FATAL_FAILURE(ClickOn(Members->GetChildAt(Index - 1)));
    ASSERT_EQ(Map->Character.Get(), Kept);
    ASSERT_NO_FATAL_FAILURE(ClickOn(Choice(0)));
    EXPECT_EQ(ChoiceCount(), 0);
    EXPECT_EQ(Title(), Kept->GetTitle().ToString() + " cannot be sent to " + Panel->Target->GetTitle().ToString() + " now.");
    // With no choices on offer, even a direct call for the first one must be turned down and leave
    // no confirmation behind.
    EXPECT_FALSE(Panel->Choose(0));
    EXPECT_EQ(Panel->Confirm, nullptr);
    EXPECT_FALSE(Kept->Delegation.IsValid());

    // Two steps back are needed: the first lets go of the seat, the second of the member, which
    // also hides the panel.
    ASSERT_NO_FATAL_FAILURE(ClickOn(Panel->GetWidgetFromName("BackButton")));
    EXPECT_FALSE(Panel->Target.IsValid());
    ASSERT_NO_FATAL_FAILURE(ClickOn(Panel->GetWidgetFromName("BackButton")));
    EXPECT_EQ(Map->Character.Get(), nullptr) << "Back from the seats lets the member go";
    EXPECT_FALSE(Panel->IsVisible());
}

// A seat's widget on the map picks that seat while the panel asks for one; the house's own seat
// is no target.
TEST_F(CampaignSendDelegation, AClickOnASeatOnTheMapPicksIt)
{
    // Tells whether a seat's widget can be clicked: it must exist, be visible, not be fully
    // transparent and have been drawn with some width. A null seat or widget gives false.
    const auto OnScreen = [](const AFiefdom* Seat)
    {
        const ULocationWidget* Shown = Seat ? Seat->LocationWidget : nullptr;
        return Shown && Shown->IsVisible() && Shown->GetRenderOpacity() > 0.f && Shown->GetCachedGeometry().GetAbsoluteSize().X > 0.f;
    };
    const auto* Members = Cast<UPanelWidget>(Screen->GetWidgetFromName("FamilyMembers"));
    ASSERT_NE(Members, nullptr);
    UCharacterBase* Envoy = Screen->ShownMembers[1].Get();
    ASSERT_NE(Envoy, nullptr);
    AFiefdom* Home = Envoy->GetFamily()->Fiefdom.Get();
    ASSERT_TRUE(OnScreen(Home)) << "the house's seat is in view at the start";
    AFiefdom* Seat = nullptr;
    for (AFiefdom* Each : UCampaignDelegationPanel::FindTargets(*Envoy))
    {
        // Keeps the first target that is on screen; once Seat is set, later targets leave it
        // alone.
        Seat = Seat ? Seat : (OnScreen(Each) ? Each : nullptr);
    }
    ASSERT_NE(Seat, nullptr) << "another house's seat is in view at the start";

    // The same widget is clicked twice in this test, first with no member selected and later with
    // one, so only the selection can explain the different outcome.
    ASSERT_NO_FATAL_FAILURE(ClickOn(Seat->LocationWidget));
    EXPECT_FALSE(Panel->Target.IsValid()) << "nobody selected, nothing picked";
    ASSERT_NO_FATAL_FAILURE(ClickOn(Members->GetChildAt(1)));
    ASSERT_NO_FATAL_FAILURE(ClickOn(Home->LocationWidget));
    EXPECT_FALSE(Panel->Target.IsValid()) << "his own seat is no target";
    ASSERT_NO_FATAL_FAILURE(ClickOn(Seat->LocationWidget));
    EXPECT_EQ(Panel->Target.Get(), Seat);
    EXPECT_EQ(Title(), "Send " + Envoy->GetTitle().ToString() + " to " + Seat->GetTitle().ToString() + " as:");
}
