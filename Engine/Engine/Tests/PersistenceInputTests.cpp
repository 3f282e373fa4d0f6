/*
 * Feeds simulated key and axis events to a player input and checks which bound handlers run, with
 * which values and in what order. Events go in through InputKey or InputAxis and take effect when
 * a frame is processed against a stack of input components; listener handlers log text to a shared
 * Calls list that is compared whole. The input settings object outlives a single test, so the
 * fixture reloads it before and after each one. The remaining tests cover saving and reloading
 * mappings, key properties, keys as text and the controller's input mode.
 */
#include "InputComponent.h"
#include "InputSettings.h"
#include "ObjectConfig.h"
#include "PersistenceTestPaths.h"
#include "PersistenceTestTypes.h"
#include "PlayerController.h"
#include "PlayerInput.h"

#include "Misc/FileHelper.h"
#include "UObject/Property.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
class PersistenceInput : public PersistenceTest::FConfigTest
{
protected:
    UPlayerInput* Input = nullptr;
    UPersistenceTestListener* Listener = nullptr;
    UInputComponent* Component = nullptr;

    void SetUp() override
    {
        // The order matters: the settings are reloaded after the base set-up and before the player
        // input is created, because a new input starts from the mappings the settings hold at that
        // moment.
        PersistenceTest::FConfigTest::SetUp();
        FObjectConfig::ReloadConfig(UInputSettings::GetInputSettings());
        Input = NewObject<UPlayerInput>();
        Listener = NewObject<UPersistenceTestListener>();
        Component = NewObject<UInputComponent>();
    }
    void TearDown() override
    {
        // The reload follows the base tear-down, so the shared settings are read from the config
        // as it stands after the test, not from the one the test worked with.
        PersistenceTest::FConfigTest::TearDown();
        FObjectConfig::ReloadConfig(UInputSettings::GetInputSettings());
    }

    // Binds both by member pointer and by function name, so the two routes are tested together.
    // Time2 carries the extra argument 2, which OnSpeed logs as "Speed 2". Keep the order: the
    // pressed Back binding has to stay first, since a later test reads ActionBindings[0], and the
    // expected logs list MoveForward before MoveRight.
    void BindEverything()
    {
        Component->BindAction("Back", IE_Pressed, Listener, &UPersistenceTestListener::OnBack);
        Component->BindAction("Back", IE_Released, Listener, &UPersistenceTestListener::OnBackReleased);
        Component->BindAction("Confirm", IE_Pressed, Listener, FName("OnConfirm"));
        Component->BindAction("Time2", IE_Pressed, Listener, &UPersistenceTestListener::OnSpeed, 2);
        Component->BindAxis("MoveForward", Listener, &UPersistenceTestListener::OnMoveForward);
        Component->BindAxis("MoveRight", Listener, FName("OnMoveRight"));
    }
    // Clears the log before processing, so the result holds the calls of this frame alone. It is
    // returned by value, so a later frame does not alter a result already taken.
    TArray<FString> Frame(const TArray<UInputComponent*>& Stack, bool bPaused = false)
    {
        Listener->Calls.Reset();
        Input->ProcessInputStack(Stack, 1.f / 60.f, bPaused);
        return Listener->Calls;
    }
    TArray<FString> Frame() { return Frame({Component}); }
};
} // namespace

TEST_F(PersistenceInput, MappingsComeFromTheProjectIniOverlaidByTheUser)
{
    // The keys, axis names and dead zone expected here mirror the project's input ini, including
    // its order, so a change to those mappings has to be matched in this test.
    const UInputSettings* Settings = UInputSettings::GetInputSettings();
    TArray<FInputActionKeyMapping> Back;
    Settings->GetActionMappingByName("Back", Back);
    ASSERT_EQ(Back.Num(), 2);
    EXPECT_EQ(Back[0].Key, EKeys::Escape);
    EXPECT_EQ(Back[1].Key, EKeys::Gamepad_Special_Right);
    TArray<FName> Axes;
    Settings->GetAxisNames(Axes);
    EXPECT_EQ(Axes, (TArray<FName>{"MoveForward", "MoveRight", "Zoom"}));
    ASSERT_EQ(Settings->AxisConfig.Num(), 1);
    EXPECT_EQ(Settings->AxisConfig[0].AxisProperties.DeadZone, 0.25f);
    EXPECT_EQ(Input->ActionMappings, Settings->ActionMappings) << "a player input starts from the project's mappings";

    // The user file takes away the Enter mapping and adds one for SpaceBar. Confirm therefore
    // still has one mapping; if the "-" line did not match the project's entry, both would remain
    // and the count below would be 2.
    ASSERT_TRUE(FFileHelper::SaveStringToFile(
        "[/Script/Engine.InputSettings]\n"
        "-ActionMappings=(ActionName=\"Confirm\",bShift=False,bCtrl=False,bAlt=False,bCmd=False,Key=Enter)\n"
        "+ActionMappings=(ActionName=\"Confirm\",bShift=False,bCtrl=False,bAlt=False,bCmd=False,Key=SpaceBar)\n",
        FConfigCacheIni::GetUserConfigFilename("Input")));
    // The settings were loaded in SetUp, before this file existed, so they have to be read again.
    // The same object is refilled, which is why the Settings pointer taken earlier stays usable.
    FObjectConfig::ReloadConfig(UInputSettings::GetInputSettings());
    TArray<FInputActionKeyMapping> Confirm;
    Settings->GetActionMappingByName("Confirm", Confirm);
    ASSERT_EQ(Confirm.Num(), 1);
    EXPECT_EQ(Confirm[0].Key, EKeys::SpaceBar);
}

TEST_F(PersistenceInput, SavedMappingsReadBackAndDefaultsRestore)
{
    UInputSettings* Settings = UInputSettings::GetInputSettings();
    // One addition and one removal, so the saved file has to express both kinds of change. Zoom
    // has no other mapping, so its name is expected to vanish from the axis names after the
    // reload.
    Settings->AddActionMapping(FInputActionKeyMapping("Cheat", EKeys::F12, true), false);
    Settings->RemoveAxisMapping(FInputAxisKeyMapping("Zoom", EKeys::MouseWheelAxis, -2.f), false);
    Settings->SaveKeyMappings();
    EXPECT_TRUE(UserConfigText("Input").Contains("+ActionMappings=(ActionName=\"Cheat\",bShift=True")) << *UserConfigText("Input");

    // Without dropping the cached config, the reload could be answered from memory and the test
    // would pass even if the file on disk were wrong.
    ForgetCachedConfig();
    FObjectConfig::ReloadConfig(Settings);
    TArray<FInputActionKeyMapping> Cheat;
    Settings->GetActionMappingByName("Cheat", Cheat);
    ASSERT_EQ(Cheat.Num(), 1);
    EXPECT_TRUE(Cheat[0].bShift);
    TArray<FName> Axes;
    Settings->GetAxisNames(Axes);
    EXPECT_FALSE(Axes.Contains(FName("Zoom")));

    // The player's list is emptied first, so the match afterwards proves that the rebuild filled
    // it again from the settings.
    Input->ActionMappings.Reset();
    Input->InvertedAxis = {"MoveForward"};
    Settings->ForceRebuildKeymaps();
    EXPECT_EQ(Input->ActionMappings, Settings->ActionMappings);
    EXPECT_EQ(Input->InvertedAxis, (TArray<FName>{"MoveForward"})) << "inverted axes are the player's own";
}

TEST_F(PersistenceInput, KeyEventsReachTheBoundFunctions)
{
    BindEverything();
    // The return value tells whether the event was accepted for this kind of key. No handler runs
    // yet; that happens in Frame, where both bound axes report as well, at 0 because none of their
    // keys is down.
    EXPECT_TRUE(Input->InputKey(EKeys::Escape, IE_Pressed));
    EXPECT_EQ(Frame(), (TArray<FString>{"Back", "MoveForward 0", "MoveRight 0"}));
    EXPECT_TRUE(Input->WasJustPressed(EKeys::Escape));

    Input->InputKey(EKeys::W, IE_Pressed);
    Input->InputKey(EKeys::Escape, IE_Released);
    // The dead zone is cut off and the rest stretched back to the full range: (0.625 - 0.25) / (1
    // - 0.25) = 0.5.
    Input->InputAxis(EKeys::Gamepad_LeftX, 0.625f);
    Input->InputKey(EKeys::Enter, IE_Pressed);
    Input->InputKey(EKeys::Two, IE_Pressed);
    // Actions in the order their keys came, then the axes; the stick's dead zone of 0.25 maps 0.625 to 0.5.
    EXPECT_EQ(Frame(), (TArray<FString>{"BackReleased", "Confirm", "Speed 2", "MoveForward 1", "MoveRight 0.5"}));
    // Just pressed and just released describe the last processed frame, so the press from the
    // frame before no longer counts.
    EXPECT_TRUE(Input->WasJustReleased(EKeys::Escape));
    EXPECT_FALSE(Input->WasJustPressed(EKeys::Escape));

    // Held keys do not fire their actions again; axes report every frame.
    EXPECT_EQ(Frame(), (TArray<FString>{"MoveForward 1", "MoveRight 0.5"}));
    EXPECT_FLOAT_EQ(Component->GetAxisValue("MoveRight"), 0.5f);
    // 0.1 lies inside the dead zone of 0.25, so the stick adds nothing and D alone brings
    // MoveRight to 1. The raw value is still not 0, which is why the stick counts as pressed
    // below.
    Input->InputAxis(EKeys::Gamepad_LeftX, 0.1f);
    Input->InputKey(EKeys::D, IE_Pressed);
    EXPECT_EQ(Frame(), (TArray<FString>{"MoveForward 1", "MoveRight 1"}));
    EXPECT_TRUE(Input->IsPressed(EKeys::Gamepad_LeftX)) << "an axis counts as pressed while it is not 0";
    EXPECT_TRUE(Input->IsPressed(EKeys::AnyKey));

    // W, D, Enter and Two are still down here. Flushing lets go of them without events from the
    // test, and the stick is set back to 0 as well, so nothing is left for AnyKey to report.
    Input->FlushPressedKeys();
    Input->InputAxis(EKeys::Gamepad_LeftX, 0.f);
    EXPECT_EQ(Frame(), (TArray<FString>{"MoveForward 0", "MoveRight 0"}));
    EXPECT_FALSE(Input->IsPressed(EKeys::AnyKey));
}

TEST_F(PersistenceInput, ModifierKeysMustBeHeld)
{
    bool bQuickSaved = false;
    // The lambda holds a reference to a local variable, so every frame that can run it has to be
    // processed inside this test.
    Component->BindAction("QuickSave", IE_Pressed, [&bQuickSaved] { bQuickSaved = true; });
    Component->BindAxis("MoveForward", Listener, &UPersistenceTestListener::OnMoveForward);
    // S serves two mappings: MoveForward at -1, and QuickSave when Control is held with it. Alone
    // it must move and not save.
    Input->InputKey(EKeys::S, IE_Pressed);
    EXPECT_EQ(Frame(), (TArray<FString>{"MoveForward -1"}));
    EXPECT_FALSE(bQuickSaved);
    // QuickSave fires on a press, so S has to go up and down again; holding it and adding Control
    // would bring no new press. Control goes down before S, and all three events fall in one
    // frame.
    Input->InputKey(EKeys::S, IE_Released);
    Input->InputKey(EKeys::LeftControl, IE_Pressed);
    Input->InputKey(EKeys::S, IE_Pressed);
    Frame();
    EXPECT_TRUE(bQuickSaved);
}

TEST_F(PersistenceInput, UpperComponentsConsumeAndBlock)
{
    UInputComponent* Lower = Component;
    UInputComponent* Upper = NewObject<UInputComponent>();
    TArray<FString> Calls;
    Lower->BindAction("Back", IE_Pressed, [&Calls] { Calls.Add("Lower"); });
    Lower->BindAxis("MoveForward", [&Calls](float Value) { Calls.Add(FString::Printf("LowerAxis %g", Value)); });
    // The reference points at the binding inside the component, so changing its flag below affects
    // the frames that follow.
    FInputActionBinding& UpperBack = Upper->BindAction("Back", IE_Pressed, [&Calls] { Calls.Add("Upper"); });

    // Runs a full press and release and returns the calls of the press. The stack is listed from
    // bottom to top, so Upper, the last entry, is served first. The release is processed with an
    // empty stack: the key goes up without any handler running, and the next Press with the same
    // key is a new press again.
    auto Press = [&](const FKey& Key)
    {
        Calls.Reset();
        Input->InputKey(Key, IE_Pressed);
        Input->ProcessInputStack({Lower, Upper}, 0.f, false);
        Input->InputKey(Key, IE_Released);
        Input->ProcessInputStack({}, 0.f, false);
        return Calls;
    };
    // An action binding consumes its key by default, so Lower never sees Escape. Its axis is not
    // contested and still reports, at 0 because W is up.
    EXPECT_EQ(Press(EKeys::Escape), (TArray<FString>{"Upper", "LowerAxis 0"}));
    UpperBack.bConsumeInput = false;
    EXPECT_EQ(Press(EKeys::Escape), (TArray<FString>{"Upper", "Lower", "LowerAxis 0"}));
    // Blocking goes further than consuming: UpperBack still lets the key through, yet nothing in
    // Lower runs, not even the axis that otherwise reports every frame.
    Upper->bBlockInput = true;
    EXPECT_EQ(Press(EKeys::Escape), (TArray<FString>{"Upper"}));
    Upper->bBlockInput = false;
    // An axis bound without a handler still consumes its keys and keeps its value, which is read
    // through GetAxisValue: Upper holds 1 while Lower is left with 0.
    Upper->BindAxis("MoveForward");
    Calls.Reset();
    Input->InputKey(EKeys::W, IE_Pressed);
    Input->ProcessInputStack({Lower, Upper}, 0.f, false);
    EXPECT_EQ(Calls, (TArray<FString>{"LowerAxis 0"})) << "the upper axis binding took W";
    EXPECT_EQ(Upper->GetAxisValue("MoveForward"), 1.f);
}

TEST_F(PersistenceInput, WhilePausedOnlyBindingsMarkedForItFire)
{
    BindEverything();
    // OnConfirm is borrowed as a handler whose log text differs from the ordinary Back binding, so
    // the result shows which of the two ran. W is held as well, to show that unmarked axes stay
    // silent during a pause.
    FInputActionBinding& Back = Component->BindAction("Back", IE_Pressed, Listener, &UPersistenceTestListener::OnConfirm);
    Back.bExecuteWhenPaused = true;
    Input->InputKey(EKeys::Escape, IE_Pressed);
    Input->InputKey(EKeys::W, IE_Pressed);
    EXPECT_EQ(Frame({Component}, true), (TArray<FString>{"Confirm"}));
}

TEST_F(PersistenceInput, HandlersOfGoneObjectsAndMissingFunctionsDoNotFire)
{
    BindEverything();
    // Binding to an unknown function name is accepted here and has no effect when the key comes,
    // while the valid Back binding on the same key still fires.
    Component->BindAction("Back", IE_Pressed, Listener, FName("NoSuchFunction"));
    Input->InputKey(EKeys::Escape, IE_Pressed);
    EXPECT_EQ(Frame(), (TArray<FString>{"Back", "MoveForward 0", "MoveRight 0"}));

    // Both events have live bindings, BackReleased and Confirm, so an empty log can be put down to
    // the listener being gone and not to missing input.
    Input->InputKey(EKeys::Escape, IE_Released);
    Input->InputKey(EKeys::Enter, IE_Pressed);
    Listener->MarkPendingKill();
    EXPECT_TRUE(Frame().IsEmpty());
    EXPECT_FALSE(Component->ActionBindings[0].ActionDelegate.IsBound());
}

TEST_F(PersistenceInput, MouseMovementAddsUpOverAFrame)
{
    // Zoom borrows the MoveForward handler, so its values appear in the log under that name.
    Component->BindAxis("Zoom", Listener, &UPersistenceTestListener::OnMoveForward);
    // Wheel steps within a frame are summed before scaling: (1 + 0.5) * -2 = -3, where -2 is the
    // scale of the Zoom mapping.
    Input->InputAxis(EKeys::MouseWheelAxis, 1.f);
    Input->InputAxis(EKeys::MouseWheelAxis, 0.5f);
    EXPECT_FALSE(Input->IsPressed(EKeys::MouseWheelAxis)) << "settled when the frame is processed";
    EXPECT_EQ(Frame(), (TArray<FString>{"MoveForward -3"}));
    EXPECT_EQ(Input->GetRawKeyValue(EKeys::MouseWheelAxis), 1.5f);
    EXPECT_TRUE(Input->IsPressed(EKeys::MouseWheelAxis));
    // Unlike a stick, the wheel does not hold its value: a frame without new movement puts it back
    // to 0.
    EXPECT_EQ(Frame(), (TArray<FString>{"MoveForward 0"}));
    EXPECT_FALSE(Input->IsPressed(EKeys::MouseWheelAxis));

    // Inversion flips the sign on top of the mapping's scale: 1 * -2 * -1 = 2.
    Input->InvertedAxis.Add("Zoom");
    Input->InputAxis(EKeys::MouseWheelAxis, 1.f);
    EXPECT_EQ(Frame(), (TArray<FString>{"MoveForward 2"}));
}

TEST_F(PersistenceInput, KeysKnowWhatTheyAre)
{
    TArray<FKey> Keys;
    EKeys::GetAllKeys(Keys);
    ASSERT_FALSE(Keys.IsEmpty());
    EXPECT_EQ(Keys[0], EKeys::AnyKey);
    // The key list is grouped, and these checks pin the order: AnyKey first, then mouse before
    // keyboard before gamepad.
    EXPECT_LT(Keys.Find(EKeys::MouseX), Keys.Find(EKeys::Escape));
    EXPECT_LT(Keys.Find(EKeys::Escape), Keys.Find(EKeys::Gamepad_LeftX));

    // The cases mark the borders between kinds: the wheel is an axis and not a mouse button, a
    // stick pushed up is a button and not an axis, and the 2D stick does not count as a 1D axis.
    const struct
    {
        FKey Key;
        bool bGamepad, bMouse, bAxis1D, bAxis2D;
        const char* Display;
    } Cases[] = {
        {EKeys::SpaceBar, false, false, false, false, "Space Bar"},
        {EKeys::LeftMouseButton, false, true, false, false, "Left Mouse Button"},
        {EKeys::MouseWheelAxis, false, false, true, false, "Mouse Wheel Axis"},
        {EKeys::Gamepad_LeftX, true, false, true, false, "Gamepad Left Thumbstick X-Axis"},
        {EKeys::Gamepad_Left2D, true, false, false, true, "Gamepad Left Thumbstick 2D-Axis"},
        {EKeys::Gamepad_LeftStick_Up, true, false, false, false, "Gamepad Left Thumbstick Up"},
        {EKeys::Gamepad_FaceButton_Bottom, true, false, false, false, "Gamepad Face Button Bottom"},
        {EKeys::Zero, false, false, false, false, "0"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_TRUE(Case.Key.IsValid()) << *Case.Key.ToString();
        EXPECT_EQ(Case.Key.IsGamepadKey(), Case.bGamepad) << *Case.Key.ToString();
        EXPECT_EQ(Case.Key.IsMouseButton(), Case.bMouse) << *Case.Key.ToString();
        EXPECT_EQ(Case.Key.IsAxis1D(), Case.bAxis1D) << *Case.Key.ToString();
        EXPECT_EQ(Case.Key.IsAxis2D(), Case.bAxis2D) << *Case.Key.ToString();
        EXPECT_STREQ(*Case.Key.GetDisplayName().ToString(), Case.Display);
    }
    EXPECT_TRUE(EKeys::LeftShift.IsModifierKey());
    // A key can be made from any name; whether it is valid depends on the name being known. An
    // unknown one still displays as its own name, and names match without regard to letter case.
    EXPECT_FALSE(FKey("NoSuchKey").IsValid());
    EXPECT_FALSE(FKey().IsValid());
    EXPECT_EQ(FKey("escape"), EKeys::Escape);
    EXPECT_STREQ(*FKey("NoSuchKey").GetDisplayName().ToString(), "NoSuchKey");

    EXPECT_FALSE(Input->InputKey(EKeys::Gamepad_LeftX, IE_Pressed)) << "an axis has no presses";
    EXPECT_FALSE(Input->InputAxis(EKeys::A, 1.f)) << "a button has no axis value";
}

TEST_F(PersistenceInput, KeysAsTextInsideMappings)
{
    // The property is looked up on the mapping struct, but import and export are handed the
    // address of the value itself, so a lone FKey will do with no mapping around it. ImportText
    // returns null on failure.
    const FProperty* Property = FInputActionKeyMapping::StaticStruct()->FindPropertyByName("Key");
    ASSERT_NE(Property, nullptr);
    FKey Key;
    FString Error;
    ASSERT_NE(Property->ImportText("Gamepad_DPad_Up", &Key, PPF_None, &Error), nullptr) << *Error;
    EXPECT_EQ(Key, EKeys::Gamepad_DPad_Up);
    FString Text;
    Property->ExportTextItem(Text, &Key);
    EXPECT_STREQ(*Text, "Gamepad_DPad_Up");
    EXPECT_EQ(Property->ImportText("(", &Key, PPF_None, &Error), nullptr);
    EXPECT_EQ(Key, EKeys::Gamepad_DPad_Up) << "a failed import keeps the value";
}

TEST_F(PersistenceInput, ThePlayerControllerKeepsItsInputMode)
{
    APlayerController* Controller = NewObject<APlayerController>();
    EXPECT_EQ(Controller->GetInputMode().Kind, EInputModeKind::GameOnly) << "before any change";
    EXPECT_FALSE(Controller->ShouldShowMouseCursor());
    Controller->SetShowMouseCursor(true);
    EXPECT_TRUE(Controller->ShouldShowMouseCursor());

    // The focus target can be any UObject for this test, so the listener serves as one.
    UObject* Widget = NewObject<UPersistenceTestListener>();
    const struct
    {
        // Held by value as the base type, so just the base part of each derived mode is copied.
        // That is enough because the kind, focus, lock and cursor settings are all read back
        // through the base.
        FInputModeDataBase Mode;
        EInputModeKind Kind;
        UObject* Focus;
        EMouseLockMode Lock;
        bool bHideDuringCapture;
    } Cases[] = {
        {FInputModeGameAndUI().SetWidgetToFocus(Widget).SetLockMouseToViewportBehavior(EMouseLockMode::LockInFullscreen).SetHideCursorDuringCapture(false),
         EInputModeKind::GameAndUI, Widget, EMouseLockMode::LockInFullscreen, false},
        {FInputModeUIOnly().SetWidgetToFocus(Widget).SetLockMouseToViewportBehavior(EMouseLockMode::LockAlways), EInputModeKind::UIOnly, Widget,
         EMouseLockMode::LockAlways, true},
        {FInputModeGameOnly(), EInputModeKind::GameOnly, nullptr, EMouseLockMode::DoNotLock, true},
        {FInputModeGameAndUI(), EInputModeKind::GameAndUI, nullptr, EMouseLockMode::DoNotLock, true},
    };
    // One controller goes through all cases in turn. The plain modes come last, so a focus widget
    // or mouse lock left over from an earlier mode would show up there.
    for (const auto& Case : Cases)
    {
        Controller->SetInputMode(Case.Mode);
        const FInputModeDataBase& Mode = Controller->GetInputMode();
        EXPECT_EQ(Mode.Kind, Case.Kind);
        EXPECT_EQ(Mode.WidgetToFocus.Get(), Case.Focus);
        EXPECT_EQ(Mode.MouseLockMode, Case.Lock);
        EXPECT_EQ(Mode.bHideCursorDuringCapture, Case.bHideDuringCapture);
    }
    EXPECT_TRUE(Controller->ShouldShowMouseCursor()) << "the input mode leaves the cursor flag alone";
}
