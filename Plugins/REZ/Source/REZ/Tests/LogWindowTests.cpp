/*
 * Exercises the window as a user would, with clicks, keys and the wheel, and checks the lines,
 * rows and state that result. Most effects are read after the driver has advanced a frame, since
 * worker lines, layout and input show up then. Expected lines start with the category alone,
 * because the fixture turns the time part off. The last test makes its own window without the
 * fixture, to look at lines given at construction.
 */
#include "LogWindowFixture.h"
#include "Widgets/EDC_LogMessage.h"

#include <thread>

TEST_F(LogWindow, EveryCategoryGetsACheckedRowSortedWithoutRegardToCase)
{
    Log("LogTemp", "first");
    Log("AI", "second");
    Log("logNet", "third");
    Log("AI", "fourth");
    Driver->AdvanceFrames(1);

    // AI was logged twice but has one row. Ignoring case puts logNet before LogTemp; comparing by
    // byte would put the capital L first.
    EXPECT_EQ(CategoryRowNames(), (TArray<FString>{"AI", "logNet", "LogTemp"}));
    for (int32 Row = 0; Row < 3; ++Row)
    {
        EXPECT_TRUE(CategoryCheckBox(Row).IsChecked()) << Row;
    }
    // Sorting applies to the rows alone; the lines keep the order in which they arrived.
    EXPECT_EQ(ShownLines(), (TArray<FString>{"LogTemp: first", "AI: second", "logNet: third", "AI: fourth"}));
}

TEST_F(LogWindow, AWorkerThreadsLineArrivesWithTheNextFrame)
{
    std::thread([] { UE_LOG(LogTemp, Warning, "from a worker"); }).join();
    // The worker has finished, but its line is still waiting for the game thread.
    EXPECT_TRUE(ShownLines().IsEmpty());
    Driver->AdvanceFrames(1);
    EXPECT_EQ(ShownLines(), (TArray<FString>{"LogTemp: Warning: from a worker"}));
    EXPECT_EQ(Store().Messages[0]->Style, FName("Log.Warning"));
}

TEST_F(LogWindow, CategoryTogglesFilterTheViewAndTurnFollowingBackOn)
{
    Log("LogTemp", "temp line");
    Log("AI", "ai line");
    Driver->AdvanceFrames(1);

    // Clicking the AI box (row 0) hides its lines.
    Driver->Click(CentreOf(CategoryCheckBox(0)));
    Driver->AdvanceFrames(1);
    EXPECT_FALSE(CategoryCheckBox(0).IsChecked());
    EXPECT_EQ(ShownLines(), (TArray<FString>{"LogTemp: temp line"}));
    EXPECT_TRUE(Window->IsAutoScrolling());

    // A new category rebuilds the rows; the unchecked one stays unchecked.
    Log("Blueprint", "bp line");
    Driver->AdvanceFrames(1);
    EXPECT_EQ(CategoryRowNames(), (TArray<FString>{"AI", "Blueprint", "LogTemp"}));
    // The new box reads the store's selection, so AI comes back unchecked from the rebuild.
    EXPECT_FALSE(CategoryCheckBox(0).IsChecked());
    EXPECT_TRUE(CategoryCheckBox(1).IsChecked());

    // Nothing selected shows nothing; checking AI again shows its line.
    CategoryCheckBox(1).ToggleCheckedState();
    // Blueprint took row 1 and moved LogTemp to row 2. With AI already off, the selection is now
    // empty.
    CategoryCheckBox(2).ToggleCheckedState();
    Driver->AdvanceFrames(1);
    EXPECT_TRUE(ShownLines().IsEmpty());
    CategoryCheckBox(0).ToggleCheckedState();
    Driver->AdvanceFrames(1);
    // The AI line was hidden and not dropped, so selecting its category brings it back without a
    // new write.
    EXPECT_EQ(ShownLines(), (TArray<FString>{"AI: ai line"}));
}

TEST_F(LogWindow, TypedSearchRefiltersWithoutTouchingFollowing)
{
    Log("LogTemp", "Alpha one");
    Log("LogTemp", "beta two");
    Log("AI", "ALPHA three");
    Focus(Window->GetSearchBox());
    Driver->TypeText("alp");
    Driver->AdvanceFrames(1);
    EXPECT_EQ(Window->GetSearchText().ToString(), "alp");
    // The match ignores case: "alp" finds both Alpha and ALPHA but not "beta two".
    EXPECT_EQ(ShownLines(), (TArray<FString>{"LogTemp: Alpha one", "AI: ALPHA three"}));
    EXPECT_EQ(Store().GetNumFilteredMessages(), 2);

    // The search runs over the prefix too.
    Driver->TapKey(EKeys::BackSpace);
    Driver->TapKey(EKeys::BackSpace);
    Driver->TapKey(EKeys::BackSpace);
    Driver->TypeText("AI:");
    Driver->AdvanceFrames(1);
    // No message text contains "AI:", so this match can come only from the prefix.
    EXPECT_EQ(ShownLines(), (TArray<FString>{"AI: ALPHA three"}));
    EXPECT_TRUE(Window->IsAutoScrolling());

    // Cleared, every line of the selected categories is back.
    Driver->TapKey(EKeys::Escape);
    Driver->AdvanceFrames(1);
    EXPECT_EQ(ShownLines().Num(), 3);
}

TEST_F(LogWindow, ScrollingUpStopsFollowingAndTheEndResumesIt)
{
    for (int32 Index = 0; Index < 200; ++Index)
    {
        Log("LogTemp", *FString::Printf("line %d", Index));
    }
    Driver->AdvanceFrames(2);
    SMultiLineEditableTextBox& Box = *Window->GetLogTextBox();
    // Without a scroll range the checks below would prove nothing.
    ASSERT_GT(Box.GetMaxScrollOffset(), 0.f);
    EXPECT_FLOAT_EQ(Box.GetScrollOffset(), Box.GetMaxScrollOffset());

    Driver->MovePointer(CentreOf(Box));
    // A positive wheel step scrolls up, away from the end, which turns following off.
    Driver->Wheel(3.f);
    Driver->AdvanceFrames(1);
    EXPECT_FALSE(Window->IsAutoScrolling());
    const float Held = Box.GetScrollOffset();
    Log("LogTemp", "arrives while scrolled up");
    Driver->AdvanceFrames(1);
    // The view must stay where the user left it although the log has grown by a line.
    EXPECT_FLOAT_EQ(Box.GetScrollOffset(), Held);

    // Far more than the log's length, so the view stops at its end and following resumes.
    Driver->Wheel(-100000.f);
    Driver->AdvanceFrames(1);
    EXPECT_TRUE(Window->IsAutoScrolling());
    Log("LogTemp", "followed again");
    Driver->AdvanceFrames(2);
    EXPECT_FLOAT_EQ(Box.GetScrollOffset(), Box.GetMaxScrollOffset());
}

TEST_F(LogWindow, TheCommandLineRunsOnEnterThroughTheOwner)
{
    Focus(Window->GetCommandTextBox());
    Driver->TypeText("Test.Window a b");
    // Losing focus runs nothing and keeps the text.
    Focus(Window->GetSearchBox());
    EXPECT_TRUE(RunCommands.IsEmpty());
    // The commit from losing focus returns early in OnCommandTextCommitted, before the text is
    // cleared.
    EXPECT_EQ(Window->GetCommandTextBox()->GetText().ToString(), "Test.Window a b");

    Focus(Window->GetCommandTextBox());
    Driver->TapKey(EKeys::Enter);
    Driver->AdvanceFrames(1);
    // Only the arguments are recorded, and one entry shows that the earlier loss of focus ran
    // nothing.
    EXPECT_EQ(RunCommands, (TArray<FString>{"a b"}));
    EXPECT_TRUE(Window->GetCommandText().IsEmpty());
    EXPECT_TRUE(Window->GetCommandTextBox()->GetText().IsEmpty());
    // The command and its answer come back as log lines in the command style.
    EXPECT_EQ(ShownLines(), (TArray<FString>{"Cmd: Test.Window a b", "Cmd: window command ran"}));
    for (const TSharedPtr<FEDC_LogMessage>& Message : Store().Messages)
    {
        EXPECT_EQ(Message->Style, FName("Log.Command"));
    }

    // Enter on an empty line runs nothing registered and leaves the box empty.
    Focus(Window->GetCommandTextBox());
    Driver->TapKey(EKeys::Enter);
    Driver->AdvanceFrames(1);
    // Still the one run from before.
    EXPECT_EQ(RunCommands.Num(), 1);
    EXPECT_TRUE(Window->GetCommandTextBox()->GetText().IsEmpty());
}

TEST_F(LogWindow, TheCommandLineOnlyReachesTheRegistryAndHonoursCheats)
{
    // The first line names a registered command that is barred as a cheat, the second a name the
    // console doesn't know. Each gets its own answer, and neither runs a handler.
    const struct
    {
        const char* Line;
        const char* Answer;
    } Cases[] = {
        {"Test.WindowCheat", "Cmd: Command not allowed: Test.WindowCheat is a cheat and cheats are off"},
        {"rm -rf /", "Cmd: Command not recognized"},
    };
    for (const auto& Case : Cases)
    {
        Focus(Window->GetCommandTextBox());
        Driver->TypeText(Case.Line);
        Driver->TapKey(EKeys::Enter);
        Driver->AdvanceFrames(1);
        // Lines from both cases pile up in the same view, so only the newest one is compared.
        EXPECT_EQ(ShownLines().Last(), Case.Answer) << Case.Line;
    }
    EXPECT_TRUE(RunCommands.IsEmpty());
}

TEST_F(LogWindow, WithTheOwnerGoneNothingRunsAndTheTextStays)
{
    // Clearing the weak pointer puts the window in the state it has once its controller is
    // destroyed.
    Window->OwningController = nullptr;
    Focus(Window->GetCommandTextBox());
    Driver->TypeText("Test.Window");
    Driver->TapKey(EKeys::Enter);
    Driver->AdvanceFrames(1);
    EXPECT_TRUE(RunCommands.IsEmpty());
    // The text is kept because the handler returns before the line that empties it.
    EXPECT_EQ(Window->GetCommandText().ToString(), "Test.Window");
}

TEST_F(LogWindow, ClearEmptiesTheViewAndKeepsCategoriesSelectionAndFilter)
{
    Log("LogTemp", "kept out");
    Log("AI", "also gone");
    CategoryCheckBox(0).ToggleCheckedState();
    Focus(Window->GetSearchBox());
    // Neither line contains "line", so the view is empty even before the click. The checks on the
    // store are what show that Clear worked.
    Driver->TypeText("line");
    Driver->AdvanceFrames(1);

    // The button has no getter. It is the second child of the column that holds the category box,
    // as BuildWidgetTree adds it.
    const TSharedRef<SWidget> RightColumn = Window->GetCategoryBox()->GetParentWidget().ToSharedRef();
    SButton& Clear = static_cast<SButton&>(*RightColumn->GetChildren()->GetChildAt(1));
    Driver->Click(CentreOf(Clear));
    Driver->AdvanceFrames(1);

    EXPECT_TRUE(Store().Messages.IsEmpty());
    EXPECT_EQ(Store().GetNumFilteredMessages(), 0);
    EXPECT_TRUE(ShownLines().IsEmpty());
    EXPECT_EQ(CategoryRowNames(), (TArray<FString>{"AI", "LogTemp"}));
    EXPECT_FALSE(CategoryCheckBox(0).IsChecked());
    EXPECT_EQ(Store().FilterText.ToString(), "line");

    Log("LogTemp", "a new line");
    Driver->AdvanceFrames(1);
    // The line passes both the kept filter and the kept selection, and nothing from before the
    // click returns with it.
    EXPECT_EQ(ShownLines(), (TArray<FString>{"LogTemp: a new line"}));
}

TEST_F(LogWindow, AfterTheStopNoLineArrivesAndTheControlsDoNothing)
{
    Log("LogTemp", "before the stop");
    Driver->AdvanceFrames(1);
    Window->ShutdownLogCapture();
    EXPECT_FALSE(Window->IsCapturing());
    // The second call must find no store and return without doing anything.
    Window->ShutdownLogCapture();

    Log("LogTemp", "after the stop");
    Focus(Window->GetSearchBox());
    Driver->TypeText("x");
    // The handler returns without a store, and the box reads the selection saved at the stop, so
    // it still shows as checked below.
    CategoryCheckBox(0).ToggleCheckedState();
    Focus(Window->GetCommandTextBox());
    Driver->TypeText("Test.Window");
    Driver->TapKey(EKeys::Enter);
    Driver->MovePointer(CentreOf(*Window->GetLogTextBox()));
    Driver->Wheel(1.f);
    Driver->AdvanceFrames(1);

    EXPECT_EQ(ShownLines(), (TArray<FString>{"LogTemp: before the stop"}));
    EXPECT_TRUE(CategoryCheckBox(0).IsChecked());
    // The owner is still valid here; the missing store alone keeps the command from running.
    EXPECT_TRUE(RunCommands.IsEmpty());
}

TEST(LogWindowMessages, AWindowMadeWithMessagesShowsThemOnceItsBoxHasTheLayout)
{
    FLogLinePrefix::SetLogTimes(ELogTimes::None);
    SEDC_LogWindow::FArguments Arguments;
    Arguments.Messages.Add(MakeShared<FEDC_LogMessage>(MakeShared<FString>("seeded"), ELogVerbosity::Log, FName("LogTemp"), FName("Log.Normal")));
    const auto Window = MakeShared<SEDC_LogWindow>(Arguments);
    // Seeded messages don't pass through OnLogLine, so no category was selected for them. The test
    // selects it and refreshes by hand, or the line would stay filtered out.
    Window->GetStore()->SelectedCategories.Add(FName("LogTemp"));
    Window->GetStore()->Refresh();
    const auto& Lines = Window->GetLogTextBox()->GetTextLayout().GetLineModels();
    ASSERT_EQ(Lines.Num(), 1);
    // There is no "LogTemp: " in front, because the prefix is put into the text when lines are
    // captured and this message was made directly.
    EXPECT_EQ(*Lines[0].Text, "seeded");
}
