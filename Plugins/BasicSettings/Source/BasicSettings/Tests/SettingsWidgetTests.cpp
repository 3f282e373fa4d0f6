/*
 * Tests settings widgets in two layers. The first covers the tree of widgets: how a parent
 * creates, indexes, updates and destroys its children, and what happens when creation fails. The
 * second puts two options on a page and runs save, cancel and reset for each kind of menu,
 * comparing the controller's live values with the text of the ini files. Both fixtures build on a
 * started controller, and the shared update log shows which options were refreshed and in what
 * order.
 */
#include "ControllerWorldFixture.h"
#include "InputSettings.h"
#include "Misc/FatalError.h"
#include "PlayerInput.h"
#include "SettingsSaving.h"
#include "SettingsWidgetTestTypes.h"

#include "HAL/ConsoleManager.h"

namespace
{
const TSoftClassPtr<USettingsWidget> OptionClass(USettingsTestOption::StaticClass());

// A settings page on the screen of a started controller.
class SettingsWidgets : public FControllerWorldTest
{
protected:
    USettingsTestPage* Page = nullptr;

    void SetUp() override
    {
        FControllerWorldTest::SetUp();
        Controller->Possess(Pawn);
        // The log is shared by all tests, so it must be empty before the page gets its first
        // option.
        SettingsUpdateLog().Empty();
        Page = CreateWidget<USettingsTestPage>(Controller);
        Page->AddToViewport();
    }
    void TearDown() override
    {
        SettingsUpdateLog().Empty();
        FControllerWorldTest::TearDown();
    }
    // Makes a child through the parent's own creation call with fixed settings, so that a test can
    // find the same values on the child. The text also forms the console command: "B" gives
    // "r.Test B".
    USettingsTestOption* AddOption(USettingsWidget* Parent, UPanelWidget* Panel, const char* Text,
                                   int32* OutIndex = nullptr)
    {
        // Neither a valid index nor the -1 of a failure, so an index that was never written would
        // be noticed.
        int32 Index = -2;
        USettingsWidget* Child = Parent->CreateChildSettings(
            Panel, OptionClass, FString("r.Test ") + Text, EQualityOptionType::Shadow,
            EGameplayOptionType::TooltipLockTime, FText::FromString(Text), Index, FText::FromString("second"));
        if (OutIndex)
        {
            *OutIndex = Index;
        }
        // The cast gives null when creation failed, so callers that expect success check it or use
        // it at once.
        return Cast<USettingsTestOption>(Child);
    }
    USettingsTestOption* AddOption(const char* Text, int32* OutIndex = nullptr)
    {
        return AddOption(Page, Page->Options, Text, OutIndex);
    }
};

TEST_F(SettingsWidgets, ConstructionTakesTheControllerAndItsGameInstance)
{
    EXPECT_EQ(Page->InputController.Get(), Controller);
    EXPECT_EQ(Page->GameInstance.Get(), GameInstance);

    // Created from the world, so there is no controller to take over, and hence no game instance
    // either.
    USettingsTestPage* Unowned = CreateWidget<USettingsTestPage>(World);
    Unowned->AddToViewport();
    EXPECT_EQ(Unowned->InputController.Get(), nullptr);
    EXPECT_EQ(Unowned->GameInstance.Get(), nullptr);
    // Without a controller the page operations do nothing; reset still refreshes the children.
    Unowned->SaveSettings(ESettingsMenu::Gameplay);
    Unowned->CancelSettings(ESettingsMenu::Video);
    Unowned->ResetSettings(ESettingsMenu::Interface);
    // The save above had no controller to read values from and left no gameplay file.
    EXPECT_TRUE(UserConfigText("Gameplay").IsEmpty());
}

TEST_F(SettingsWidgets, ChildrenCarryWhatTheyWereMadeForAndAreUpdatedOnce)
{
    int32 Indexes[3] = {};
    USettingsTestOption* Children[3] = {AddOption("A", &Indexes[0]), AddOption("B", &Indexes[1]),
                                        AddOption("C", &Indexes[2])};
    for (int32 i = 0; i < 3; ++i)
    {
        ASSERT_NE(Children[i], nullptr);
        EXPECT_EQ(Indexes[i], i);
        EXPECT_EQ(Children[i]->MyIndex, i);
        EXPECT_EQ(Children[i]->ParentWidget.Get(), Page);
        EXPECT_EQ(Children[i]->GetParent(), Page->Options);
        EXPECT_EQ(Children[i]->InputController.Get(), Controller) << "constructed in the built panel";
        EXPECT_EQ(Children[i]->MyQualitySetting, EQualityOptionType::Shadow);
        EXPECT_EQ(Children[i]->MyGameplaySetting, EGameplayOptionType::TooltipLockTime);
        EXPECT_EQ(Children[i]->MySecondaryText.ToString(), FString("second"));
        // The controller holds on to a new child for a while, and no frame has run since it was
        // created.
        EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Children[i])) << "held until the next tick";
    }
    EXPECT_EQ(Children[1]->MyConsoleCommand, FString("r.Test B"));
    EXPECT_EQ(Children[2]->MyText.ToString(), FString("C"));
    // One entry per child: creation updates a child exactly once and does not refresh its older
    // siblings.
    EXPECT_EQ(SettingsUpdateLog(), (TArray<FString>{"A", "B", "C"}));
    EXPECT_EQ(Page->GetChildSettingsCount(), 3);
    EXPECT_EQ(Page->GetChildSettings(2), Children[2]);
}

TEST_F(SettingsWidgets, DestroyingAChildMovesTheLaterOnesDownWithoutRenumbering)
{
    AddOption("A");
    USettingsTestOption* B = AddOption("B");
    USettingsTestOption* C = AddOption("C");
    // The list shrinks from A, B, C to A, C. C moves to place 1 but keeps the index 2 it was
    // created with, so place and index no longer agree.
    Page->DestroyChildSetting(1);
    EXPECT_EQ(Page->GetChildSettingsCount(), 2);
    EXPECT_EQ(Page->GetChildSettings(1), C);
    EXPECT_EQ(C->MyIndex, 2);
    EXPECT_EQ(B->GetParent(), nullptr);
    EXPECT_EQ(Page->Options->GetChildrenCount(), 2);
    // Below the range, just past the end and far past it: none may change the list or return a
    // child.
    for (int32 Index : {-1, 2, 7})
    {
        Page->DestroyChildSetting(Index);
        EXPECT_EQ(Page->GetChildSettingsCount(), 2) << Index;
        EXPECT_EQ(Page->GetChildSettings(Index), nullptr) << Index;
        EXPECT_FALSE(Page->IsValidChildSetting(Index)) << Index;
    }
    // A new child takes the next place and that index.
    int32 Index = -2;
    USettingsTestOption* D = AddOption("D", &Index);
    // The index is the length of the list at creation, so D gets 2 although C carries 2 as well;
    // indexes are not unique after a removal.
    EXPECT_EQ(Index, 2);
    EXPECT_EQ(D->MyIndex, 2);

    // A child the engine destroyed keeps its entry but is no child any more.
    C->MarkPendingKill();
    // The place is still in range, so it counts as valid, but asking for the child gives null.
    // Callers must check the pointer as well as the index.
    EXPECT_TRUE(Page->IsValidChildSetting(1));
    EXPECT_EQ(Page->GetChildSettings(1), nullptr);
    EXPECT_EQ(Page->GetChildSettingsCount(), 3);

    Page->DestroyChildSettings();
    EXPECT_EQ(Page->GetChildSettingsCount(), 0);
    EXPECT_EQ(D->GetParent(), nullptr);
}

TEST_F(SettingsWidgets, CreationFailuresGiveNoneAndIndexMinusOne)
{
    // A panel that exists but is marked for destruction must be refused just like a missing one.
    UVerticalBox* DeadPanel = Page->WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
    DeadPanel->MarkPendingKill();
    struct FCase
    {
        const char* What;
        UPanelWidget* Panel;
        TSoftClassPtr<USettingsWidget> Class;
    };
    const FCase Cases[] = {
        {"unset class", Page->Options, TSoftClassPtr<USettingsWidget>()},
        {"no panel", nullptr, OptionClass},
        {"dead panel", DeadPanel, OptionClass},
        {"not a settings widget", Page->Options,
         TSoftClassPtr<USettingsWidget>(FSoftObjectPath(USettingsTestPlainWidget::StaticClass()))},
        {"no such class", Page->Options, TSoftClassPtr<USettingsWidget>(FSoftObjectPath("/Script/Nowhere.NoWidget"))},
    };
    for (const FCase& Case : Cases)
    {
        // Starts at a value that could pass for a real index, to prove that a failure overwrites
        // it with -1.
        int32 Index = 5;
        EXPECT_EQ(Page->CreateChildSettings(Case.Panel, Case.Class, "", EQualityOptionType::None,
                                            EGameplayOptionType::None, FText(), Index, FText()),
                  nullptr)
            << Case.What;
        EXPECT_EQ(Index, -1) << Case.What;
    }
    // A failed creation must leave nothing behind, neither in the child list nor in the panel.
    EXPECT_EQ(Page->GetChildSettingsCount(), 0);
    EXPECT_EQ(Page->Options->GetChildrenCount(), 0);
    EXPECT_EQ(USettingsWidget::LoadSettingsWidget(OptionClass), USettingsTestOption::StaticClass());
    // The path names an existing widget class, but one that does not derive from the settings
    // widget, so loading gives null.
    EXPECT_EQ(USettingsWidget::LoadSettingsWidget(
                  TSoftClassPtr<USettingsWidget>(FSoftObjectPath(USettingsTestPlainWidget::StaticClass()))),
              nullptr);
}

TEST_F(SettingsWidgets, APanelWithoutAnInputControllerIsFatal)
{
    USettingsTestPage* Unowned = CreateWidget<USettingsTestPage>(World);
    Unowned->AddToViewport();
    // Turns a fatal error into an exception for the length of this scope, so the test can go on
    // after it.
    FScopedFatalErrorCatcher Catcher;
    int32 Index = 0;
    try
    {
        Unowned->CreateChildSettings(Unowned->Options, OptionClass, "", EQualityOptionType::None,
                                     EGameplayOptionType::None, FText(), Index, FText());
        // Reached only when no exception was thrown, which makes a silent return a failure too.
        ADD_FAILURE() << "no fatal error";
    }
    catch (const FFatalErrorException& Error)
    {
        EXPECT_EQ(Error.Message, FString("No controller!"));
    }
    // The error came before the child was added to the list.
    EXPECT_EQ(Unowned->GetChildSettingsCount(), 0);
}

TEST_F(SettingsWidgets, UpdateRunsDepthFirstAndSiblingsShareIt)
{
    USettingsTestOption* A = AddOption("A");
    USettingsTestOption* B = AddOption("B");
    AddOption(A, A->Options, "A1");
    AddOption(A, A->Options, "A2");
    AddOption(B, B->Options, "B1");
    // Creating the options has already logged them; only the update below should be counted.
    SettingsUpdateLog().Empty();
    // A parent comes before its children, and its whole branch is finished before the next sibling
    // starts.
    Page->Update();
    EXPECT_EQ(SettingsUpdateLog(), (TArray<FString>{"A", "A1", "A2", "B", "B1"}));

    SettingsUpdateLog().Empty();
    // Goes through the parent, so B itself and the nested options are updated as well, with the
    // same result as updating the page.
    B->UpdateSiblings();
    EXPECT_EQ(SettingsUpdateLog(), (TArray<FString>{"A", "A1", "A2", "B", "B1"}));
    SettingsUpdateLog().Empty();
    Page->UpdateSiblings(); // no parent
    EXPECT_TRUE(SettingsUpdateLog().IsEmpty());
}

TEST_F(SettingsWidgets, ClickAndValuesChangedReportTheIndexAtCreation)
{
    AddOption("A");
    AddOption("B");
    USettingsTestOption* C = AddOption("C");
    // Moves C from place 2 to place 1, so the reports below would say 1 if they used the current
    // place.
    Page->DestroyChildSetting(0);
    USettingsTestListener* Listener = NewObject<USettingsTestListener>();
    C->OnClick.AddDynamic(Listener, &USettingsTestListener::OnClick);
    C->OnValuesChanged.AddDynamic(Listener, &USettingsTestListener::OnValuesChanged);
    C->Click();
    C->ValuesChanged();
    // The widget's own click handler runs as well as the bound listener.
    EXPECT_EQ(C->Clicks, 1);
    EXPECT_EQ(Listener->Clicked, (TArray<int32>{2}));
    EXPECT_EQ(Listener->Changed, (TArray<int32>{2}));
}

TEST_F(SettingsWidgets, ASettingsWidgetDropsItsChildrenWhenItDestructs)
{
    USettingsTestOption* A = AddOption("A");
    USettingsTestOption* A1 = AddOption(A, A->Options, "A1");
    // Taking the page off the screen destructs it, and the clean-up reaches nested options too: A
    // loses A1 just as the page loses A.
    Page->RemoveFromParent();
    EXPECT_EQ(Page->GetChildSettingsCount(), 0);
    EXPECT_EQ(A->GetChildSettingsCount(), 0);
    EXPECT_EQ(A->GetParent(), nullptr);
    EXPECT_EQ(A1->GetParent(), nullptr);
    EXPECT_EQ(Page->Options->GetChildrenCount(), 0);
}

// Save writes the page's ini, cancel reads it back, reset restores defaults in memory (and for
// video applies and so writes them), and every reset refreshes the page's children.
class SettingsPages : public SettingsWidgets
{
protected:
    static IConsoleVariable* Music() { return IConsoleManager::Get().FindConsoleVariable("Tessaron.MusicVolume"); }
    void ExpectChildrenRefreshedBy(ESettingsMenu Menu)
    {
        // Drops the entries from creation and from earlier resets, so the log holds only what this
        // reset caused.
        SettingsUpdateLog().Empty();
        Page->ResetSettings(Menu);
        // Exactly one update for each of the two options, in order; a second refresh would fail as
        // well.
        EXPECT_EQ(SettingsUpdateLog(), (TArray<FString>{"A", "B"})) << int(Menu);
    }
    void SetUp() override
    {
        SettingsWidgets::SetUp();
        // Gives the controller a fresh input object, then fills its key maps from the project
        // defaults.
        Controller->PlayerInput = NewObject<UPlayerInput>(Controller);
        Controller->PlayerInput->ForceRebuildingKeyMaps(true);
        AddOption("A");
        AddOption("B");
    }
    // A save also becomes the class default of its settings object; later tests start afresh.
    void TearDown() override
    {
        // Class defaults outlive the test's scratch folder, so each saved value is put back by
        // hand. A newly saved property needs a line here too, or later tests will start with the
        // changed value.
        UAudioSaving* Audio = UAudioSaving::StaticClass()->GetDefaultObject<UAudioSaving>();
        Audio->MasterVolume = 0.8f;
        Audio->MusicVolume = 1.f;
        Audio->FxVolume = 1.f;
        UInputSaving* Input = UInputSaving::StaticClass()->GetDefaultObject<UInputSaving>();
        Input->AxisConfig.Empty();
        Input->ActionMappings.Empty();
        Input->AxisMappings.Empty();
        Input->InvertedAxis.Empty();
        UGameplaySaving* Gameplay = UGameplaySaving::StaticClass()->GetDefaultObject<UGameplaySaving>();
        Gameplay->DayNightCycle = true;
        Gameplay->TooltipDespawnTime = 0.2f;
        Gameplay->TooltipLockTime = 0.5f;
        Gameplay->TooltipSpawnTimeOverride = false;
        Gameplay->TooltipSpawnTime = 0.2f;
        // The console variable is global and would otherwise carry its volume into the next test.
        Music()->Set(1.f, ECVF_SetByConsole);
        SettingsWidgets::TearDown();
    }
};

TEST_F(SettingsPages, GameplayAndLanguage)
{
    for (ESettingsMenu Menu : {ESettingsMenu::Gameplay, ESettingsMenu::Language})
    {
        Controller->SetGameplaySetting(EGameplayOptionType::TooltipLockTime, 2.5f, false);
        Controller->SetGameplaySetting(EGameplayOptionType::DayNightCycle, 0.f, false);
        // Setting a value changes it in memory only. In the second pass this relies on the save at
        // the end of the first, which put 0.5 back into the file.
        EXPECT_FALSE(UserConfigText("Gameplay").Contains("TooltipLockTime=2.5"));
        Page->SaveSettings(Menu);
        EXPECT_TRUE(UserConfigText("Gameplay").Contains("TooltipLockTime=2.5")) << int(Menu);

        Controller->SetGameplaySetting(EGameplayOptionType::TooltipLockTime, 4.f, false);
        // Drops the unsaved 4.0 and reads back the 2.5 and the switched-off day and night cycle
        // saved above.
        Page->CancelSettings(Menu);
        EXPECT_FLOAT_EQ(Controller->CurrentTooltipLockTime, 2.5f);
        EXPECT_FALSE(Controller->CurrentDayNightCycle);

        // Moves the remaining values away from their defaults, so the reset has something to
        // restore in each of the five.
        Controller->CurrentTooltipSpawnTimeOverride = true;
        Controller->CurrentTooltipSpawnTime = 3.f;
        Controller->CurrentTooltipDespawnTime = 3.f;
        ExpectChildrenRefreshedBy(Menu);
        EXPECT_FLOAT_EQ(Controller->CurrentTooltipLockTime, 0.5f);
        EXPECT_FLOAT_EQ(Controller->CurrentTooltipSpawnTime, 0.2f);
        EXPECT_FLOAT_EQ(Controller->CurrentTooltipDespawnTime, 0.2f);
        EXPECT_FALSE(Controller->CurrentTooltipSpawnTimeOverride);
        EXPECT_TRUE(Controller->CurrentDayNightCycle);
        EXPECT_TRUE(UserConfigText("Gameplay").Contains("TooltipLockTime=2.5")) << "reset is not saved";
        // Only a save after the reset brings the defaults into the file.
        Page->SaveSettings(Menu);
        EXPECT_TRUE(UserConfigText("Gameplay").Contains("TooltipLockTime=0.5"));
    }
}

TEST_F(SettingsPages, AudioResetChangesNothing)
{
    // The volume lives in a console variable, and saving copies its current value into the ini
    // file.
    Music()->Set(0.25f, ECVF_SetByConsole);
    Page->SaveSettings(ESettingsMenu::Audio);
    EXPECT_TRUE(UserConfigText("Audio").Contains("MusicVolume=0.25"));

    Music()->Set(0.9f, ECVF_SetByConsole);
    const FString Before = UserConfigText("Audio");
    ExpectChildrenRefreshedBy(ESettingsMenu::Audio);
    // Unlike the gameplay page, a reset here leaves the unsaved 0.9 alone and does not write the
    // file; only the options are refreshed.
    EXPECT_FLOAT_EQ(Music()->GetFloat(), 0.9f);
    EXPECT_EQ(UserConfigText("Audio"), Before);

    // The file still holds 0.25, so cancel restores that.
    Page->CancelSettings(ESettingsMenu::Audio);
    EXPECT_FLOAT_EQ(Music()->GetFloat(), 0.25f);
}

TEST_F(SettingsPages, VideoAndGraphics)
{
    for (ESettingsMenu Menu : {ESettingsMenu::Video, ESettingsMenu::Graphics})
    {
        Controller->SetFullscreenResolution(1280, 720, EWindowMode::Windowed);
        Controller->SetFrameRateLimit(144.f);
        // A resolution that is wanted but not applied. Saving drops it and confirms the one in
        // use, 1280 by 720, not 1024 by 768.
        Controller->SetWantedResolution(1024, 768, EWindowMode::Fullscreen);
        Page->SaveSettings(Menu);
        EXPECT_FALSE(Controller->HasWantedResolution);
        EXPECT_EQ(Controller->LastUserConfirmedResolutionSize, FIntPoint(1280, 720));
        const FString Saved = UserConfigText("GameUserSettings");
        EXPECT_TRUE(Saved.Contains("FrameRateLimit=144")) << *Saved;

        // Cancel goes back to the confirmed resolution and the saved settings.
        Controller->SetFullscreenResolution(1600, 900, EWindowMode::Fullscreen);
        // The resolution, the frame rate limit and the wanted resolution all differ from what was
        // saved, so cancel has to undo each of them.
        Controller->SetFrameRateLimit(30.f);
        Controller->SetWantedResolution(800, 600, EWindowMode::Windowed);
        Page->CancelSettings(Menu);
        EXPECT_FALSE(Controller->HasWantedResolution);
        EXPECT_FLOAT_EQ(Controller->GetFrameRateLimit(), 144.f);
        int32 Wide = 0;
        int32 Tall = 0;
        // Returns the window mode and writes the size into the two arguments.
        EXPECT_EQ(Controller->GetScreenResolution(Wide, Tall), EWindowMode::Windowed);
        EXPECT_EQ(FIntPoint(Wide, Tall), FIntPoint(1280, 720));
        EXPECT_EQ(UserConfigText("GameUserSettings"), Saved) << "cancel writes nothing";

        // Reset applies the defaults, which saves them.
        ExpectChildrenRefreshedBy(Menu);
        // The limit is 60 in memory and in the file, so this reset needs no separate save, unlike
        // the gameplay one.
        EXPECT_FLOAT_EQ(Controller->GetFrameRateLimit(), 60.f);
        EXPECT_TRUE(UserConfigText("GameUserSettings").Contains("FrameRateLimit=60"))
            << *UserConfigText("GameUserSettings");
    }
}

TEST_F(SettingsPages, Interface)
{
    UInputSettings* Project = UInputSettings::GetInputSettings();
    // The project's input settings are shared by the whole program, so the original list is copied
    // here and put back at the end.
    const TArray<FInputActionKeyMapping> ProjectActions = Project->ActionMappings;
    Project->ActionMappings = {FInputActionKeyMapping("Back", EKeys::Escape)};
    UPlayerInput* Input = Controller->PlayerInput;
    // Rebuilds the player's key maps from the project list that was just replaced.
    Input->ForceRebuildingKeyMaps(true);
    Controller->InputSaving = nullptr;

    // Three keys tell the sources apart: Escape is the project default, BackSpace the saved choice
    // and Q an unsaved change.
    Input->ActionMappings = {FInputActionKeyMapping("Back", EKeys::BackSpace)};
    Page->SaveSettings(ESettingsMenu::Interface);
    ASSERT_NE(Controller->InputSaving, nullptr) << "made on first save";
    EXPECT_EQ(Controller->InputSaving->GetOuter(), Controller);
    const FString Saved = UserConfigText("Input");
    EXPECT_TRUE(Saved.Contains("BackSpace")) << *Saved;

    Input->ActionMappings = {FInputActionKeyMapping("Back", EKeys::Q)};
    // Returns to the saved BackSpace, not to the project's Escape.
    Page->CancelSettings(ESettingsMenu::Interface);
    EXPECT_EQ(Input->ActionMappings,
              (TArray<FInputActionKeyMapping>{FInputActionKeyMapping("Back", EKeys::BackSpace)}));

    ExpectChildrenRefreshedBy(ESettingsMenu::Interface);
    // A reset does go back to the project's list, while the file keeps BackSpace until the next
    // save.
    EXPECT_EQ(Input->ActionMappings, Project->ActionMappings);
    EXPECT_EQ(UserConfigText("Input"), Saved) << "reset is not saved";
    Project->ActionMappings = ProjectActions;
}

TEST_F(SettingsPages, CreditsTouchNothing)
{
    const char* const Configs[] = {"Gameplay", "Audio", "Input", "GameUserSettings"};
    TArray<FString> Before;
    for (const char* Config : Configs)
    {
        Before.Add(UserConfigText(Config));
    }
    // Two unsaved changes act as probes: a save would write them to a file, and a cancel or reset
    // would undo them.
    Controller->SetGameplaySetting(EGameplayOptionType::TooltipLockTime, 2.5f, false);
    Controller->SetFrameRateLimit(144.f);
    Page->SaveSettings(ESettingsMenu::Credits);
    Page->CancelSettings(ESettingsMenu::Credits);
    ExpectChildrenRefreshedBy(ESettingsMenu::Credits);
    EXPECT_FLOAT_EQ(Controller->CurrentTooltipLockTime, 2.5f);
    EXPECT_FLOAT_EQ(Controller->GetFrameRateLimit(), 144.f);
    // The texts were stored in the order of the names, so the same position compares the same
    // file.
    for (int32 i = 0; i < Before.Num(); ++i)
    {
        EXPECT_EQ(UserConfigText(Configs[i]), Before[i]) << Configs[i];
    }
}
} // namespace
