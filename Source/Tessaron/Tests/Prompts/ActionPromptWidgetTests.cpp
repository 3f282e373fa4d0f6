/*
 * Runs the prompt widgets through their life: a list makes category widgets, a category makes
 * widgets for the prompts of its type, and a prompt widget makes rows for its targets. The fixture
 * adds test widget classes, a list, a panel and an active state that allows prompts to the manager
 * and world set up by its base. Tests mostly go top down, from Setup to CreateCategories to
 * CreateActionPromptList, and each level links its widgets to the manager, category or prompt
 * above. The test widgets record their calls in Events, so the order and number of calls are
 * compared as one array of strings.
 */
#include "Components/BoxPanels.h"
#include "PromptWidgetTestTypes.h"
#include "PromptsWorldFixture.h"
#include "Strategy/Tessaron_StateBase.h"

#include <functional>
#include <string>
#include <vector>

// GoogleTest builds a new fixture object for every test, so the list, panel and state below are
// never shared between tests.
class FPromptWidgetTest : public FPromptManagerTest
{
protected:
    UTestPromptList* List = nullptr;
    UVerticalBox* Panel = nullptr;
    ATessaron_StateBase* Screen = nullptr;

    void SetUp() override
    {
        // Must come first: Manager, Controller, World and GameState, used in the lines after it,
        // come from the base fixture.
        FPromptManagerTest::SetUp();
        // The manager hands out the widget classes, so they must be set before a list or category
        // builds anything; tests clear them again to provoke a refusal.
        Manager->CategoryWidget = TSoftClassPtr<UActionPromptCategoryWidget>(UTestPromptCategory::StaticClass());
        Manager->PromptWidget = TSoftClassPtr<UActionPromptWidget>(UTestPromptWidget::StaticClass());
        List = Cast<UTestPromptList>(Controller->CreateWidget(UTestPromptList::StaticClass()));
        // A fatal failure leaves SetUp at once and GoogleTest then skips the test body, so no test
        // runs with a null List.
        ASSERT_TRUE(List);
        Panel = NewObject<UVerticalBox>(List);
        Screen = World->SpawnActor<ATessaron_StateBase>();
        Screen->ShowActionPrompt = true;
        // The array is replaced, not extended, which makes Screen the one active state: its
        // ShowActionPrompt flag alone decides whether prompts are allowed.
        GameState->ActiveStates = {Screen};
    }

    // Copies the children in slot order, so that one EXPECT_EQ checks number, identity and order
    // together.
    TArray<UWidget*> Children(const UPanelWidget* InPanel) const
    {
        TArray<UWidget*> Result;
        for (int32 Index = 0; Index < InPanel->GetChildrenCount(); ++Index)
        {
            Result.Add(InPanel->GetChildAt(Index));
        }
        return Result;
    }
    // Gives null when the list has no category of this type or it is not a test category. Callers
    // use the result unchecked, so CreateCategories must have succeeded first.
    UTestPromptCategory* Category(EActionPromptType Type) const { return Cast<UTestPromptCategory>(List->GetCategoryWidget(Type)); }
};

TEST_F(FPromptWidgetTest, TheListMakesSevenPooledCategoriesWhateverTheTitles)
{
    // Setup ignores a manager without prompts, so one must exist before the list is set up.
    AddPrompt<UScriptedSuggestion>();
    List->Setup(Manager);
    EXPECT_EQ(List->Events, TArray<FString>({"OnSetup", "OnUpdate"}));
    EXPECT_EQ(Manager->ListWidgets.Num(), 1);
    // One real title and one empty one. An empty title must fall back to the same text as a
    // missing one, so only value 2 shows something else below.
    List->CategoryTitles.Add(EActionPromptType::Suggestions, FAutoText{FText::FromString("Suggested")});
    List->CategoryTitles.Add(EActionPromptType::Info, FAutoText{FText()});

    ASSERT_TRUE(List->CreateCategories(Panel));
    ASSERT_EQ(List->Categories.Num(), 7);
    EXPECT_EQ(Children(Panel).Num(), 7);
    // The index in Categories equals the enum value, 0 to 6; the order is part of what is checked.
    for (int32 Value = 0; Value < 7; ++Value)
    {
        const UActionPromptCategoryWidget* Each = List->Categories[Value];
        EXPECT_EQ(Each->Type, static_cast<EActionPromptType>(Value));
        EXPECT_EQ(Each->Title.ToString(), Value == 2 ? "Suggested" : "Category Title Missing!") << Value;
        EXPECT_EQ(Each->Manager.Get(), Manager);
    }
    // Making a category runs OnSetup but no OnUpdate, unlike the list's own Setup.
    EXPECT_EQ(Category(EActionPromptType::Now)->Events, TArray<FString>({"OnSetup"}));
    // Making categories refreshes the prompts, forced.
    EXPECT_TRUE(Manager->ShouldForceUpdate);
    EXPECT_TRUE(Manager->IsComponentTickEnabled());

    // Again: the same widgets come back from the pool and are listed with the manager again.
    const TArray<UActionPromptCategoryWidget*> First = List->Categories;
    ASSERT_TRUE(List->CreateCategories(Panel));
    EXPECT_EQ(Children(Panel).Num(), 7);
    // Looked up with Contains and not by index, because the pool may hand the widgets back in
    // another order.
    for (UActionPromptCategoryWidget* Each : First)
    {
        EXPECT_TRUE(List->Categories.Contains(Each));
    }
    // Each call registers its seven categories, so two calls give 7 + 7 = 14 entries although only
    // seven widgets exist.
    EXPECT_EQ(Manager->CategoryWidgets.Num(), 14);

    // Set up once only; no panel or no class changes nothing.
    const int32 Events = List->Events.Num();
    List->Setup(Manager);
    EXPECT_EQ(List->Events.Num(), Events);
    EXPECT_FALSE(List->CreateCategories(nullptr));
    Manager->CategoryWidget = TSoftClassPtr<UActionPromptCategoryWidget>();
    EXPECT_FALSE(List->CreateCategories(Panel));
    // Both refusals come before the old categories are given up, so the seven are still there.
    EXPECT_EQ(List->Categories.Num(), 7);
}

TEST_F(FPromptWidgetTest, AListWithoutPromptsOrManagerIsNotSetUp)
{
    // No prompt was added, so even a valid manager is refused here; the null one is refused as
    // well.
    List->Setup(Manager);
    List->Setup(nullptr);
    EXPECT_TRUE(List->Events.IsEmpty());
    EXPECT_TRUE(Manager->ListWidgets.IsEmpty());
}

TEST_F(FPromptWidgetTest, ACategoryMakesOneWidgetPerPromptOfItsTypeAndStopsAtOneThatHasOne)
{
    UScriptedPrompt* A = AddPrompt<UScriptedSuggestion>();
    // Placed between two suggestions to show that the category filters by type and still keeps the
    // order of adding: A, B, C.
    AddPrompt<UScriptedNowPrompt>();
    UScriptedPrompt* B = AddPrompt<UScriptedSuggestion>();
    UScriptedPrompt* C = AddPrompt<UScriptedSuggestion>();
    List->Setup(Manager);
    ASSERT_TRUE(List->CreateCategories(Panel));
    UTestPromptCategory* Suggestions = Category(EActionPromptType::Suggestions);
    UVerticalBox* Rows = NewObject<UVerticalBox>(Suggestions);

    ASSERT_TRUE(Suggestions->CreateActionPromptList(Rows));
    EXPECT_EQ(Children(Rows), TArray<UWidget*>({A->Widget, B->Widget, C->Widget}));
    auto* Shown = Cast<UTestPromptWidget>(A->Widget);
    ASSERT_TRUE(Shown);
    EXPECT_EQ(Shown->Events, TArray<FString>({"OnSetup", "OnUpdate"}));
    EXPECT_EQ(Shown->Category.Get(), Suggestions);
    EXPECT_EQ(Shown->ActionPrompt.Get(), A);

    // Rebuilt: the old widgets go back; a prompt that already has one elsewhere stops the loop.
    UTestPromptWidget* Elsewhere = Cast<UTestPromptWidget>(Controller->CreateWidget(UTestPromptWidget::StaticClass()));
    Suggestions->ClearActionPromptWidgets();
    EXPECT_FALSE(A->Widget);
    B->Widget = Elsewhere;
    ASSERT_TRUE(Suggestions->CreateActionPromptList(Rows));
    // The loop goes A, B, C: A gets a widget, B already has one and ends the loop, so C stays
    // without although nothing else prevents it.
    EXPECT_EQ(Suggestions->GetActionPromptWidgets(), TArray<UActionPromptWidget*>({A->Widget}));
    EXPECT_FALSE(C->Widget);
    EXPECT_EQ(B->Widget, Elsewhere);

    Manager->PromptWidget = TSoftClassPtr<UActionPromptWidget>();
    EXPECT_FALSE(Suggestions->CreateActionPromptList(Rows));
    EXPECT_TRUE(A->Widget) << "a failed rebuild touches nothing";
    // A class given for the prompt type is enough by itself: the general PromptWidget is still
    // unset when the rebuild succeeds.
    Manager->OverrideClasses.Add(EActionPromptType::Suggestions, TSoftClassPtr<UActionPromptWidget>(UTestPromptWidget::StaticClass()));
    EXPECT_TRUE(Suggestions->CreateActionPromptList(Rows));
}

TEST_F(FPromptWidgetTest, TargetRowsAreReconciledInPlace)
{
    UScriptedPrompt* Prompt = AddPrompt<UScriptedSuggestion>();
    // The prompt makes its widget straight into Panel, so this test needs neither list nor
    // category.
    UTestPromptWidget* Shown = Cast<UTestPromptWidget>(Prompt->CreateWidget(Panel, nullptr, UTestPromptWidget::StaticClass()));
    ASSERT_TRUE(Shown);
    UVerticalBox* Rows = NewObject<UVerticalBox>(Shown);
    EXPECT_FALSE(Shown->CreateTargetWidgets(Rows)) << "no row class";
    Shown->TargetWidgetClass = UTestPromptTarget::StaticClass();

    UCharacterBase* Cy = Make<UCharacterBase>();
    UCharacterBase* Di = Make<UCharacterBase>();
    Prompt->ActiveObjects = {Ada, Bo, Cy};
    ASSERT_TRUE(Shown->CreateTargetWidgets(Rows));
    const TArray<UActionPromptTargetWidget*> First = Shown->Targets;
    ASSERT_EQ(First.Num(), 3);
    EXPECT_EQ(Children(Rows), TArray<UWidget*>({First[0], First[1], First[2]}));
    EXPECT_EQ(First[1]->Object.Get(), Bo);
    EXPECT_EQ(Cast<UTestPromptTarget>(First[0])->Events, TArray<FString>({"OnSetup", "OnUpdate"}));

    // Unchanged: no new row, every row refreshed.
    ASSERT_TRUE(Shown->CreateTargetWidgets(Rows));
    EXPECT_EQ(Shown->Targets, First);
    // One OnUpdate comes from the first call and one from the second. A second OnSetup would mean
    // that the row had been made anew.
    EXPECT_EQ(Cast<UTestPromptTarget>(First[2])->Events, TArray<FString>({"OnSetup", "OnUpdate", "OnUpdate"}));

    // Ada and Cy leave, Di comes: Bo's row keeps its place, Di's is appended, the others go.
    Prompt->ActiveObjects = {Bo, Di};
    ASSERT_TRUE(Shown->CreateTargetWidgets(Rows));
    ASSERT_EQ(Shown->Targets.Num(), 2);
    EXPECT_EQ(Shown->Targets[0], First[1]);
    EXPECT_EQ(Shown->Targets[1]->Object.Get(), Di);
    EXPECT_EQ(Children(Rows), TArray<UWidget*>({First[1], Shown->Targets[1]}));
    // The rows of targets that left went back to the pool: one serves the new target, the other
    // waits outside the panel.
    ASSERT_TRUE(Shown->Targets[1] == First[0] || Shown->Targets[1] == First[2]);
    // The pool may return either old row. If Di got First[0], First[2] must be the one without a
    // parent, and the other way round.
    EXPECT_FALSE((Shown->Targets[1] == First[0] ? First[2] : First[0])->GetParent());

    Prompt->ActiveObjects = {};
    // False here means that no rows are left, not that nothing was done: the old rows are still
    // removed from the panel.
    EXPECT_FALSE(Shown->CreateTargetWidgets(Rows));
    EXPECT_TRUE(Children(Rows).IsEmpty());
}

TEST_F(FPromptWidgetTest, ACategoryShowsWhenTheStateAllowsItAndAPromptWidgetIsVisible)
{
    UScriptedPrompt* Now = AddPrompt<UScriptedNowPrompt>();
    UScriptedPrompt* Suggestion = AddPrompt<UScriptedSuggestion>();
    List->Setup(Manager);
    ASSERT_TRUE(List->CreateCategories(Panel));
    UTestPromptCategory* NowCategory = Category(EActionPromptType::Now);
    UTestPromptCategory* Suggestions = Category(EActionPromptType::Suggestions);
    NowCategory->CreateActionPromptList(NewObject<UVerticalBox>(NowCategory));
    Suggestions->CreateActionPromptList(NewObject<UVerticalBox>(Suggestions));
    // Creation has already recorded OnSetup; the reset leaves only visibility events to compare.
    NowCategory->Events.Reset();
    Suggestions->Events.Reset();
    Now->ForcedActive = true;
    Suggestion->Wanted = {Ada};
    Manager->Update(false);
    Frame();
    EXPECT_EQ(Now->Widget->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    // Exactly one event although both Update and Frame ran: a category reports a change of
    // visibility, not every pass.
    EXPECT_EQ(NowCategory->Events, TArray<FString>({"Visible"}));
    EXPECT_EQ(Suggestions->Events, TArray<FString>({"Visible"}));
    EXPECT_TRUE(Suggestions->WasVisible);

    // The steps run in order on the same widgets, and each starts where the last one ended. "still
    // collapsed" expects no events precisely because the step before it already sent Hidden.
    struct FStep
    {
        const char* Name;
        std::function<void()> Change;
        bool Force;
        TArray<FString> NowEvents;
        TArray<FString> SuggestionEvents;
        ESlateVisibility SuggestionVisibility;
    };
    const ESlateVisibility Shown = ESlateVisibility::SelfHitTestInvisible;
    const ESlateVisibility Collapsed = ESlateVisibility::Collapsed;
    // Collapsing the list hides Suggestions but leaves Now alone, so NowEvents stays empty until
    // the state itself forbids prompts.
    const std::vector<FStep> Steps = {
        {"unchanged", [] {}, false, {}, {}, Shown},
        {"collapsed list", [&] { Manager->IsCollapsed = true; }, false, {}, {"Hidden"}, Shown},
        {"still collapsed", [] {}, false, {}, {}, Shown},
        {"open again", [&] { Manager->IsCollapsed = false; }, false, {}, {"Visible"}, Shown},
        {"a state without prompts, forced", [&] { Screen->ShowActionPrompt = false; }, true, {}, {}, Collapsed},
        {"the same, unforced", [] {}, false, {"Hidden"}, {"Hidden"}, Collapsed},
    };
    for (const FStep& Step : Steps)
    {
        NowCategory->Events.Reset();
        Suggestions->Events.Reset();
        // Set back before every step, so a Collapsed found afterwards must come from this step's
        // call.
        Suggestions->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
        Step.Change();
        Manager->UpdateCategoryWidgets(Step.Force);
        EXPECT_EQ(NowCategory->Events, Step.NowEvents) << Step.Name;
        EXPECT_EQ(Suggestions->Events, Step.SuggestionEvents) << Step.Name;
        // A forced pass collapses the widget directly and sends no event. Since WasVisible stays
        // true, the next unforced pass still sees a change and sends Hidden, as the last step
        // expects.
        if (Step.Force)
        {
            EXPECT_EQ(Suggestions->GetVisibility(), Collapsed) << Step.Name;
            EXPECT_TRUE(Suggestions->WasVisible) << Step.Name << ": a forced collapse keeps WasVisible";
        }
    }
}

TEST_F(FPromptWidgetTest, APromptWidgetIsShownOrCollapsedAndLeftToItsLayoutUnderAParentOnItsWayOut)
{
    UScriptedPrompt* Prompt = AddPrompt<UScriptedSuggestion>();
    UVerticalBox* Parent = NewObject<UVerticalBox>(List);
    UTestPromptWidget* Shown = Cast<UTestPromptWidget>(Prompt->CreateWidget(Parent, nullptr, UTestPromptWidget::StaticClass()));
    ASSERT_TRUE(Shown);
    EXPECT_FALSE(Prompt->CreateWidget(Parent, nullptr, UTestPromptWidget::StaticClass())) << "one widget a prompt";
    Shown->Events.Reset();

    // All four mixes of the two flags: only the first decides the visibility, and no event is sent
    // while the parent is staying.
    Prompt->UpdateWidgetVisibility(true, false);
    EXPECT_EQ(Shown->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    Prompt->UpdateWidgetVisibility(false, false);
    EXPECT_EQ(Shown->GetVisibility(), ESlateVisibility::Collapsed);
    Prompt->UpdateWidgetVisibility(true, true);
    EXPECT_EQ(Shown->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
    Prompt->UpdateWidgetVisibility(false, true);
    EXPECT_EQ(Shown->GetVisibility(), ESlateVisibility::Collapsed);
    EXPECT_TRUE(Shown->Events.IsEmpty());

    // The parent is being destroyed: while it is drawn the layout is told, else the visibility is set.
    Parent->MarkPendingKill();
    Prompt->UpdateWidgetVisibility(true, false);
    EXPECT_EQ(Shown->Events, TArray<FString>({"Visible"}));
    // Still the value of the previous call: the layout got the event in place of a new visibility.
    EXPECT_EQ(Shown->GetVisibility(), ESlateVisibility::Collapsed);
    // With opacity 0 the parent is no longer drawn, so the visibility is set directly and the
    // event count stays at 1.
    Parent->SetRenderOpacity(0.f);
    Prompt->UpdateWidgetVisibility(true, false);
    EXPECT_EQ(Shown->Events.Num(), 1);
    EXPECT_EQ(Shown->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);

    // A click reaches the prompt, then its widget.
    Prompt->Click(Ada, 3);
    EXPECT_EQ(Prompt->Clicks, TArray<FString>({FString::Printf("%s 3", *Ada->GetName())}));
    EXPECT_EQ(Shown->Events.Last(), "OnClick");
}

TEST_F(FPromptWidgetTest, DestroyedWidgetsLetGoOfTheManagerAndTheirChildren)
{
    UScriptedPrompt* Prompt = AddPrompt<UScriptedSuggestion>();
    List->Setup(Manager);
    ASSERT_TRUE(List->CreateCategories(Panel));
    UTestPromptCategory* Suggestions = Category(EActionPromptType::Suggestions);
    ASSERT_TRUE(Suggestions->CreateActionPromptList(NewObject<UVerticalBox>(Suggestions)));
    UTestPromptWidget* Shown = Cast<UTestPromptWidget>(Prompt->Widget);
    Shown->TargetWidgetClass = UTestPromptTarget::StaticClass();
    Prompt->ActiveObjects = {Ada};
    UVerticalBox* Rows = NewObject<UVerticalBox>(Shown);
    ASSERT_TRUE(Shown->CreateTargetWidgets(Rows));

    // Only the category is destroyed by hand. It gives up its prompt widgets, and those in turn
    // give up their target rows, so Rows ends empty too.
    Suggestions->Destruct();
    EXPECT_FALSE(Manager->CategoryWidgets.ContainsByPredicate([&](const auto& Each) { return Each.Get() == Suggestions; }));
    EXPECT_FALSE(Prompt->Widget);
    EXPECT_TRUE(Children(Rows).IsEmpty());

    List->Destruct();
    EXPECT_TRUE(Manager->ListWidgets.IsEmpty());
    EXPECT_TRUE(List->Categories.IsEmpty());
    EXPECT_TRUE(Children(Panel).IsEmpty());

    // The manager's end: every prompt lets go of its widget.
    Prompt->CreateWidget(Panel, nullptr, UTestPromptWidget::StaticClass());
    ASSERT_TRUE(Prompt->Widget);
    Manager->ClearActionPrompts();
    EXPECT_TRUE(Manager->ActionPrompts.IsEmpty());
    EXPECT_FALSE(Prompt->Widget);
    EXPECT_TRUE(Children(Panel).IsEmpty());
}
