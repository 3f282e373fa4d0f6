/*
 * Checks the life of state widgets in a running test world: when they are built, at which depth,
 * when they show, and when they close. Changes to the stack or to a flag are mostly followed by a
 * frame, because states build and refresh their widgets in their tick, while closing happens at
 * once. Visibility is covered by a table of cases that combine the stack, the main menu and the
 * HUD. The remaining tests cover the back button, calls from a widget to the stack, and titles.
 */
#include "InputModes.h"
#include "MainMenuWidget.h"
#include "StatesWorldFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using StatesWidgets = FStatesWorldTest;

namespace
{
// Hidden works as a marker here: the tests expect either Collapsed or SelfHitTestInvisible, so a
// missing widget cannot pass for one that is merely not shown.
ESlateVisibility VisibilityOf(const AStatesTestState* State)
{
    const UStatesTestWidget* Widget = State ? State->TestWidget() : nullptr;
    return Widget ? Widget->GetVisibility() : ESlateVisibility::Hidden; // Hidden: no widget
}
} // namespace

TEST_F(StatesWidgets, AStateBuildsItsWidgetInItsNextTickAtItsDepth)
{
    AStatesTestState* Default = Find<AStatesTestDefault>();
    ASSERT_TRUE(Default->TestWidget()); // built by the frames of the start-up
    ASSERT_TRUE(States->SetCurrentState(AStatesTestScreen::StaticClass(), false));
    AStatesTestState* Screen = Find<AStatesTestScreen>();
    // Pushing a state only marks it for an update; the widget comes with the next frame.
    EXPECT_EQ(Screen->Widget, nullptr);
    EXPECT_TRUE(Screen->ShouldUpdateWidget);
    // Drops the lines of the start-up and the push, so the check below sees those of one frame.
    TakeLog();

    Frame();
    UStatesTestWidget* Widget = Screen->TestWidget();
    ASSERT_TRUE(Widget);
    EXPECT_THAT(TakeLog(), ::testing::Contains("Screen.OnWidgetCreated"));
    EXPECT_EQ(Widget->Setups, 1);
    EXPECT_EQ(Widget->StateBase.Get(), Screen);
    EXPECT_EQ(Widget->StatesController.Get(), Controller);
    EXPECT_EQ(Widget->GameState.Get(), States);
    EXPECT_EQ(Widget->GameInstance.Get(), GameInstance);
    // The default state is the first on the stack and Screen the second, hence 2. The host
    // receives the same number as z-order.
    EXPECT_EQ(Widget->Depth, 2);
    EXPECT_EQ(Widget->GetOwningPlayerController(), Controller);
    ASSERT_TRUE(Host());
    ASSERT_FALSE(Host()->Added.IsEmpty());
    EXPECT_EQ(Host()->Added.Last().Key, Widget);
    EXPECT_EQ(Host()->Added.Last().Value, 2);
    EXPECT_EQ(Widget->GetParent(), Host()->Canvas);
    EXPECT_EQ(Widget->IsCurrent, true);
    EXPECT_THAT(Widget->BecameCurrent, ElementsAre(true));
    EXPECT_EQ(Widget->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    EXPECT_EQ(VisibilityOf(Default), ESlateVisibility::Collapsed); // a child state lies above it
    // The default widget heard true when it was built on top of the stack, then false once Screen
    // covered it.
    EXPECT_THAT(Default->TestWidget()->BecameCurrent, ElementsAre(true, false));

    // The current state takes the input with the interface.
    const FInputModeDataBase& Mode = Controller->GetInputMode();
    EXPECT_EQ(Mode.Kind, EInputModeKind::GameAndUI);
    EXPECT_EQ(Mode.MouseLockMode, EMouseLockMode::LockInFullscreen);
    EXPECT_FALSE(Mode.bHideCursorDuringCapture);

    // Popped: the widget is closed and leaves the screen at once.
    EXPECT_TRUE(States->DeactivateCurrentState());
    // Checked before the next frame, since closing must not wait for a tick.
    EXPECT_EQ(Widget->Closes, 1);
    EXPECT_EQ(Widget->GetParent(), nullptr);
    // The default state needs a tick to notice that nothing covers it any more.
    Frame();
    EXPECT_EQ(VisibilityOf(Default), ESlateVisibility::SelfHitTestInvisible);
    EXPECT_THAT(Default->TestWidget()->BecameCurrent, ElementsAre(true, false, true));
}

TEST_F(StatesWidgets, RemovingAStateRebuildsTheWidgetsAboveAtTheirNewDepth)
{
    States->SetCurrentState(AStatesTestScreen::StaticClass(), false);
    States->SetCurrentState(AStatesTestOther::StaticClass(), false);
    Frame();
    AStatesTestState* Other = Find<AStatesTestOther>();
    UStatesTestWidget* Before = Other->TestWidget();
    ASSERT_TRUE(Before);

    // Other stood third, above Default and Screen. Taking Screen out moves it from depth 3 to
    // depth 2, so its widget is closed at once and built anew in the next frame.
    ASSERT_TRUE(Find<AStatesTestScreen>()->RemoveState());
    EXPECT_EQ(Before->Closes, 1);
    EXPECT_EQ(Other->Widget, nullptr);
    Frame();
    ASSERT_TRUE(Other->TestWidget());
    // A new object is expected, not the old widget with a changed depth.
    EXPECT_NE(Other->TestWidget(), Before);
    EXPECT_EQ(Other->TestWidget()->Depth, 2);
    EXPECT_EQ(Host()->Added.Last().Value, 2);
}

TEST_F(StatesWidgets, WithTheHudHiddenInTheGameStateNoWidgetIsBuilt)
{
    // Set before the push, so Screen never gets a tick in which it may build. The default widget
    // already exists from the start-up, which is why the count is compared with Added and not with
    // zero.
    States->HideHUD = true;
    States->SetCurrentState(AStatesTestScreen::StaticClass(), false);
    const int32 Added = Host()->Added.Num();
    // Several frames are run so that a widget built late would be caught too.
    for (int32 Index = 0; Index < 3; ++Index)
    {
        Frame();
    }
    EXPECT_EQ(Find<AStatesTestScreen>()->Widget, nullptr);
    EXPECT_EQ(Host()->Added.Num(), Added);
}

TEST_F(StatesWidgets, AStateWithoutAWidgetClassStaysWithoutOne)
{
    States->SetCurrentState(AStatesTestPlain::StaticClass(), false);
    States->SetCurrentState(AStatesTestTutorial::StaticClass(), false);
    Frame();
    AStateBase* Plain = States->GetState(AStatesTestPlain::StaticClass());
    EXPECT_EQ(Plain->Widget, nullptr);
    // Nothing keeps asking for updates when a widget cannot be had.
    Frame();
    // The flag must drop even though no widget came of it, or the state would try again in each
    // tick.
    EXPECT_FALSE(Plain->ShouldUpdateWidget);
    EXPECT_FALSE(Find<AStatesTestTutorial>()->ShouldUpdateWidget);
}

// The stack below the top, flags of its states, and which widgets show.
struct FVisibilityCase
{
    // Also becomes the test's name, so it must stay unique after the characters other than letters
    // and digits are replaced.
    const char* What;
    std::vector<UClass*> Above; // pushed over the default state, in order
    bool KeepWhenCovered;       // HideWidgetIfChildStates cleared on every state
    bool MainMenu;
    bool ShowDuringMenu;        // on every state
    bool HudShown;
    // One entry for each state on the stack, from the bottom up, so its length is that of Above
    // plus one.
    std::vector<ESlateVisibility> Expected; // default state first
};

class StatesWidgetVisibility : public FStatesWorldTest, public ::testing::WithParamInterface<FVisibilityCase>
{
};

TEST_P(StatesWidgetVisibility, FollowsTheStackTheMenuAndTheHud)
{
    const FVisibilityCase& Case = GetParam();
    for (UClass* Class : Case.Above)
    {
        ASSERT_TRUE(States->SetCurrentState(Class, false));
    }
    for (AStateBase* State : States->GetActiveStates())
    {
        // The flags are set before the first frame, so the new widgets are built with them.
        // KeepWhenCovered is the reverse of the state's own flag.
        State->HideWidgetIfChildStates = !Case.KeepWhenCovered;
        State->ShowDuringGameMenu = Case.ShowDuringMenu;
    }
    Frame();
    // The menu opens after the widgets are built, so the case tests that existing widgets react to
    // it.
    if (Case.MainMenu)
    {
        Controller->SetMainMenu(true);
        ASSERT_TRUE(Controller->IsInMainMenu());
    }
    if (!Case.HudShown)
    {
        // A toggle, not a setter: it hides the HUD because each world starts with the HUD shown.
        Controller->ToggleHud();
    }
    Frame(); // paused by the menu or not, the states follow
    std::vector<ESlateVisibility> Seen;
    for (AStateBase* State : States->GetActiveStates())
    {
        Seen.push_back(VisibilityOf(Cast<AStatesTestState>(State)));
    }
    EXPECT_EQ(Seen, Case.Expected) << Case.What;
}

// SelfHitTestInvisible draws the widget and leaves its children clickable, while the widget itself
// takes no hits.
constexpr ESlateVisibility Shown = ESlateVisibility::SelfHitTestInvisible;
constexpr ESlateVisibility Gone = ESlateVisibility::Collapsed;

// In the case with Screen and Overlay, covering alone hides nothing, so Overlay's rule decides:
// Screen goes, while Default stays as its exception. In the next case Default is excepted again
// but still hides itself because a state covers it, so the exception does not outweigh that flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatesWidgetVisibility,
    ::testing::Values(
        FVisibilityCase{"alone", {}, false, false, false, true, {Shown}},
        FVisibilityCase{"covered", {AStatesTestScreen::StaticClass()}, false, false, false, true, {Gone, Shown}},
        FVisibilityCase{"kept when covered", {AStatesTestScreen::StaticClass()}, true, false, false, true, {Shown, Shown}},
        FVisibilityCase{"a tutorial step does not cover", {AStatesTestTutorial::StaticClass()}, false, false, false, true, {Shown, Shown}},
        FVisibilityCase{"covered by a screen, not by the tutorial above it",
                        {AStatesTestScreen::StaticClass(), AStatesTestTutorial::StaticClass()}, false, false, false, true,
                        {Gone, Shown, Shown}},
        // The overlay hides everything below except the default state's widget.
        FVisibilityCase{"parents hidden with an exception", {AStatesTestScreen::StaticClass(), AStatesTestOverlay::StaticClass()}, true,
                        false, false, true, {Shown, Gone, Shown}},
        FVisibilityCase{"exception, then covered", {AStatesTestOverlay::StaticClass()}, false, false, false, true, {Gone, Shown}},
        FVisibilityCase{"main menu", {AStatesTestScreen::StaticClass()}, true, true, false, true, {Gone, Gone}},
        FVisibilityCase{"shown during the main menu", {AStatesTestScreen::StaticClass()}, true, true, true, true, {Shown, Shown}},
        FVisibilityCase{"hud hidden", {AStatesTestScreen::StaticClass()}, true, false, true, false, {Gone, Gone}},
        FVisibilityCase{"hud hidden during the main menu", {}, false, true, true, false, {Gone}}),
    [](const ::testing::TestParamInfo<FVisibilityCase>& Info)
    {
        std::string Name;
        for (const char* C = Info.param.What; *C; ++C)
        {
            // Test names may hold only letters, digits and underscores, so "main menu" becomes
            // main_menu. The cast is needed because isalnum is undefined for negative char values.
            Name += std::isalnum(static_cast<unsigned char>(*C)) ? *C : '_';
        }
        return Name;
    });

TEST_F(StatesWidgets, AStateCanKeepItsWidgetHidden)
{
    AStatesTestState* Default = Find<AStatesTestDefault>();
    Default->WidgetVisible = false;
    // The state does not watch the answer of its hook, so an update has to be asked for. Here the
    // state is marked directly; further down the request goes through the controller.
    Default->MarkShouldUpdateWidget();
    Frame();
    EXPECT_EQ(VisibilityOf(Default), ESlateVisibility::Collapsed);
    Default->WidgetVisible = true;
    Controller->UpdateStateWidget();
    Frame();
    EXPECT_EQ(VisibilityOf(Default), ESlateVisibility::SelfHitTestInvisible);
}

TEST_F(StatesWidgets, TheHudToggleAndTheMainMenuReachTheStates)
{
    AStatesTestState* Default = Find<AStatesTestDefault>();
    Controller->ToggleHud();
    Frame();
    EXPECT_EQ(VisibilityOf(Default), ESlateVisibility::Collapsed);
    Controller->ToggleHud();
    Frame();
    EXPECT_EQ(VisibilityOf(Default), ESlateVisibility::SelfHitTestInvisible);

    TakeLog();
    Controller->SetMainMenu(true);
    Controller->SetMainMenu(false);
    // No frame runs between the calls, so the hook is reached directly from SetMainMenu, once for
    // each change.
    EXPECT_THAT(TakeLog(), ElementsAre("Default.OnMainMenu true", "Default.OnMainMenu false"));
    EXPECT_FALSE(World->IsPaused());
}

TEST_F(StatesWidgets, TheBackButtonAsksTheWidgetUnlessTheStateForbidsLeaving)
{
    AStatesTestState* Default = Find<AStatesTestDefault>();
    ASSERT_TRUE(States->SetCurrentState(AStatesTestScreen::StaticClass(), false));
    AStatesTestState* Screen = Find<AStatesTestScreen>();
    EXPECT_FALSE(Screen->CallBackButtonOnWidget()); // no widget yet
    Frame();
    // The widget exists now, and false is its own answer, as the change of BackResult then shows.
    EXPECT_FALSE(Screen->CallBackButtonOnWidget());
    Screen->TestWidget()->BackResult = true;
    EXPECT_TRUE(Screen->CallBackButtonOnWidget());

    EXPECT_FALSE(Screen->GetDisallowBackButton());
    Screen->DisallowByOverride = true;
    EXPECT_TRUE(Screen->GetDisallowBackButton());
    // The override is cleared first, so the last check rests on the flag alone. Either of the two
    // is enough to forbid leaving.
    Screen->DisallowByOverride = false;
    Screen->DisallowBackButton = true;
    EXPECT_TRUE(Screen->GetDisallowBackButton());

    // The widget reaches the stack too.
    UStatesTestWidget* Widget = Screen->TestWidget();
    EXPECT_FALSE(Widget->IsInDefaultState());
    EXPECT_FALSE(Widget->HasChildStates());
    EXPECT_TRUE(Default->TestWidget()->HasChildStates());
    EXPECT_TRUE(Widget->DeactivateCurrentState());
    EXPECT_TRUE(Default->TestWidget()->IsInDefaultState());
    EXPECT_TRUE(Default->TestWidget()->SetCurrentState(AStatesTestOther::StaticClass(), false));
    // The hierarchy replaces what was above the default state, so Other, pushed just before, is
    // gone from the stack at the end.
    EXPECT_TRUE(Default->TestWidget()->SetStateHierarchy(AStatesTestScreen::StaticClass(), nullptr));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"Default", "Screen"}));
}

TEST_F(StatesWidgets, TitlesAreUpperCasedInEveryScriptWhenAsked)
{
    UStatesTestWidget* Widget = Find<AStatesTestDefault>()->TestWidget();
    ASSERT_TRUE(Widget);
    Widget->Titles.clear();
    Widget->SetTitle(FText::FromString("Ærø über straße"));
    Widget->TextToUpper = true;
    Widget->SetTitle(FText::FromString("Ærø über straße"));
    // The German ß becomes two letters, SS, so upper-casing cannot work character by character in
    // place. GetTitle keeps the text as it was given.
    EXPECT_THAT(Widget->Titles, ElementsAre("Ærø über straße", "ÆRØ ÜBER STRASSE"));
    EXPECT_EQ(Widget->GetTitle().ToString(), "Ærø über straße");

    // Built again, the widget shows its title at once.
    Widget->Titles.clear();
    // Taking the widget off the canvas and adding it again builds it anew, and the title must
    // arrive without another SetTitle call.
    Widget->RemoveFromParent();
    Host()->Canvas->AddChild(Widget);
    EXPECT_THAT(Widget->Titles, ElementsAre("ÆRØ ÜBER STRASSE"));
}

// The function is static and works on text alone, so this test needs no world and leaves out the
// fixture.
TEST(StatesWidgetText, NormalCharactersAreLettersOfAnyScriptOrDigits)
{
    // One letter or digit anywhere is enough, as in "...7". Letters without case, such as 日本,
    // count too.
    const struct
    {
        const char* Text;
        bool Expected;
    } Cases[] = {
        {"", false},       {"?!.,;:-_ ", false}, {"…—«»", false}, {"٣", false}, // an Arabic-Indic digit is neither
        {"a", true},       {"...7", true},       {"Ж", true},     {"日本", true}, {"  é  ", true},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(UStateBaseWidget::HasStringNormalCharacters(FString(Case.Text)), Case.Expected) << Case.Text;
    }
}
