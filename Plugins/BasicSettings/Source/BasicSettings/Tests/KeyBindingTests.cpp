/*
 * Checks how an input controller looks up, changes and captures key bindings. The fixture gives a
 * controller a small fixed set of action and axis mappings; the tests then call the controller and
 * compare either the key it returns or the whole mapping arrays. Pressed keys are fed straight
 * into PlayerInput, so no window or frame is involved. EKeys::AnyKey runs through all of it as the
 * value for "no key": a lookup returns it when nothing fits, and setting it unbinds.
 */
#include "InputController.h"
#include "PlayerInput.h"

#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using FActions = TArray<FInputActionKeyMapping>;
using FAxes = TArray<FInputAxisKeyMapping>;

// The mappings are chosen to overlap: E serves both Select and Use, MoveForward has a keyboard and
// a gamepad key for each direction, and Turn has the odd scale 0. Expected results in the tests
// depend on these entries and on their order.
class KeyBinding : public ::testing::Test
{
protected:
    AInputController* Controller = nullptr;

    void SetUp() override
    {
        // Made as a plain object without a world, so PlayerInput has to be supplied by hand.
        Controller = NewObject<AInputController>();
        Controller->PlayerInput = NewObject<UPlayerInput>(Controller);
        Controller->PlayerInput->ActionMappings = {
            FInputActionKeyMapping("Back", EKeys::Escape),
            FInputActionKeyMapping("Select", EKeys::E),
            FInputActionKeyMapping("Select", EKeys::Gamepad_FaceButton_Bottom),
            FInputActionKeyMapping("Use", EKeys::E),
        };
        Controller->PlayerInput->AxisMappings = {
            FInputAxisKeyMapping("MoveForward", EKeys::W, 1.f),
            FInputAxisKeyMapping("MoveForward", EKeys::S, -1.f),
            FInputAxisKeyMapping("MoveForward", EKeys::Gamepad_LeftStick_Up, 1.f),
            FInputAxisKeyMapping("MoveForward", EKeys::Gamepad_LeftStick_Down, -1.f),
            FInputAxisKeyMapping("Zoom", EKeys::MouseWheelAxis, 1.f),
            FInputAxisKeyMapping("Turn", EKeys::Q, 0.f),
        };
    }
    const FActions& Actions() const { return Controller->PlayerInput->ActionMappings; }
    const FAxes& Axes() const { return Controller->PlayerInput->AxisMappings; }
    void Press(const FKey& Key) { Controller->PlayerInput->InputKey(Key, IE_Pressed); }
    void Release(const FKey& Key) { Controller->PlayerInput->InputKey(Key, IE_Released); }
};
} // namespace

// For an axis, the scale picks the direction by its sign, and the gamepad flag picks the kind of
// key. MoveForward with -1 and the gamepad flag skips W and S by kind and the stick's up by sign,
// leaving Gamepad_LeftStick_Down. Turn, mapped at 0, is found for -1 but not for 1.
TEST_F(KeyBinding, FindOperationsHonourGamepadnessScaleAndAnyKey)
{
    struct FCase
    {
        FName Name;
        float Scale;
        bool Gamepad;
        bool Axis;
        FKey Expected;
    };
    const FCase Cases[] = {
        {"Select", 0.f, false, false, EKeys::E},
        {"Select", 0.f, true, false, EKeys::Gamepad_FaceButton_Bottom},
        {"Missing", 0.f, false, false, EKeys::AnyKey},
        {"MoveForward", 1.f, false, true, EKeys::W},
        {"MoveForward", -1.f, true, true, EKeys::Gamepad_LeftStick_Down},
        // Scale 0 looks for analog keys only; -1 also matches a mapping of scale 0.
        {"MoveForward", 0.f, false, true, EKeys::AnyKey},
        {"Zoom", 0.f, false, true, EKeys::MouseWheelAxis},
        {"Turn", -1.f, false, true, EKeys::Q},
        {"Turn", 1.f, false, true, EKeys::AnyKey},
    };
    for (const FCase& Case : Cases)
    {
        // Scale plays no part in an action lookup, so the action rows carry 0.
        const FKey Found = Case.Axis ? Controller->FindAxisKey(Case.Name, Case.Scale, Case.Gamepad) : Controller->FindActionKey(Case.Name, Case.Gamepad);
        EXPECT_EQ(Found, Case.Expected) << *Case.Name.ToString() << " " << Case.Scale << " " << Case.Gamepad;
    }
}

// Each row runs one operation on the starting mappings and lists both arrays in full, so a change
// to an unrelated binding fails the row too. The comparison depends on order: survivors keep their
// places and a new mapping goes to the end.
TEST_F(KeyBinding, SetOperationsGiveTheseMappings)
{
    struct FCase
    {
        const char* What;
        std::function<void(AInputController*)> Operation;
        FActions ExpectedActions;
        FAxes ExpectedAxes;
    };
    const FInputActionKeyMapping Back("Back", EKeys::Escape);
    const FInputActionKeyMapping SelectPad("Select", EKeys::Gamepad_FaceButton_Bottom);
    const FInputAxisKeyMapping W("MoveForward", EKeys::W, 1.f);
    const FInputAxisKeyMapping S("MoveForward", EKeys::S, -1.f);
    const FInputAxisKeyMapping PadUp("MoveForward", EKeys::Gamepad_LeftStick_Up, 1.f);
    const FInputAxisKeyMapping PadDown("MoveForward", EKeys::Gamepad_LeftStick_Down, -1.f);
    const FInputAxisKeyMapping Zoom("Zoom", EKeys::MouseWheelAxis, 1.f);
    const FInputAxisKeyMapping Turn("Turn", EKeys::Q, 0.f);
    // In the first row Select moves from E to W. Its old key E is dropped from Select and also
    // from Use, W is taken away from MoveForward, and the gamepad key of Select stays because only
    // the keyboard kind is being set. That leaves Back, the gamepad Select and the new Select on
    // W.
    const FCase Cases[] = {
        {"a key taken from an axis, and the action's old key unbound everywhere",
         [](AInputController* C) { C->SetActionKey("Select", EKeys::W, false); },
         {Back, SelectPad, FInputActionKeyMapping("Select", EKeys::W)},
         {S, PadUp, PadDown, Zoom, Turn}},
        {"AnyKey only removes the current key of that kind",
         [](AInputController* C) { C->SetActionKey("Select", EKeys::AnyKey, true); },
         {Back, FInputActionKeyMapping("Select", EKeys::E), FInputActionKeyMapping("Use", EKeys::E)},
         {W, S, PadUp, PadDown, Zoom, Turn}},
        {"if-not-bound binds a gamepad key beside a keyboard key",
         [](AInputController* C) { C->SetActionKeyIfNotBound("Use", EKeys::Gamepad_FaceButton_Right, true); },
         {Back, FInputActionKeyMapping("Select", EKeys::E), SelectPad, FInputActionKeyMapping("Use", EKeys::E),
          FInputActionKeyMapping("Use", EKeys::Gamepad_FaceButton_Right)},
         {W, S, PadUp, PadDown, Zoom, Turn}},
        {"if-not-bound leaves a bound key alone",
         [](AInputController* C) { C->SetActionKeyIfNotBound("Jump", EKeys::Q, false); },
         {Back, FInputActionKeyMapping("Select", EKeys::E), SelectPad, FInputActionKeyMapping("Use", EKeys::E)},
         {W, S, PadUp, PadDown, Zoom, Turn}},
        {"an analog key replaces both gamepad directions",
         [](AInputController* C) { C->SetAxisKey("MoveForward", EKeys::Gamepad_LeftX, 1.f, true); },
         {Back, FInputActionKeyMapping("Select", EKeys::E), SelectPad, FInputActionKeyMapping("Use", EKeys::E)},
         {W, S, Zoom, Turn, FInputAxisKeyMapping("MoveForward", EKeys::Gamepad_LeftX, 1.f)}},
        {"a digital key replaces one direction",
         [](AInputController* C) { C->SetAxisKey("MoveForward", EKeys::Up, 1.f, false); },
         {Back, FInputActionKeyMapping("Select", EKeys::E), SelectPad, FInputActionKeyMapping("Use", EKeys::E)},
         {S, PadUp, PadDown, Zoom, Turn, FInputAxisKeyMapping("MoveForward", EKeys::Up, 1.f)}},
        {"axis AnyKey unbinds only",
         [](AInputController* C) { C->SetAxisKey("MoveForward", EKeys::AnyKey, -1.f, false); },
         {Back, FInputActionKeyMapping("Select", EKeys::E), SelectPad, FInputActionKeyMapping("Use", EKeys::E)},
         {W, PadUp, PadDown, Zoom, Turn}},
        {"axis if-not-bound with the direction taken does nothing",
         [](AInputController* C) { C->SetAxisKeyIfNotBound("MoveForward", EKeys::Up, 1.f, false); },
         {Back, FInputActionKeyMapping("Select", EKeys::E), SelectPad, FInputActionKeyMapping("Use", EKeys::E)},
         {W, S, PadUp, PadDown, Zoom, Turn}},
    };
    for (const FCase& Case : Cases)
    {
        // Replaces the controller with a new one, as otherwise each operation would work on what
        // the previous row left behind.
        SetUp();
        Case.Operation(Controller);
        EXPECT_EQ(Actions(), Case.ExpectedActions) << Case.What;
        EXPECT_EQ(Axes(), Case.ExpectedAxes) << Case.What;
    }
}

// A capture must not take a key that was already down when it began, such as the one that opened
// it. Held keys go into IgnoredKeys, and a key leaves that set only once a capture call has seen
// it released.
TEST_F(KeyBinding, CaptureSkipsHeldKeysUntilReleasedAndBackMeansNoKey)
{
    Press(EKeys::E);
    ASSERT_TRUE(Controller->GetAllPressed(Controller->IgnoredKeys, false));
    EXPECT_TRUE(Controller->IgnoredKeys.Contains(EKeys::E));

    // Q is a key that no call here should return, so the later check for E shows that the result
    // was written.
    FKey Key = EKeys::Q;
    EXPECT_FALSE(Controller->GetFirstPressedAction(Key, false, false)) << "held since the capture started";
    Release(EKeys::E);
    // This call finds nothing to report, but it is the one that notices the release and drops E
    // from IgnoredKeys.
    EXPECT_FALSE(Controller->GetFirstPressedAction(Key, false, false));
    EXPECT_FALSE(Controller->IgnoredKeys.Contains(EKeys::E));
    Press(EKeys::E);
    ASSERT_TRUE(Controller->GetFirstPressedAction(Key, false, false));
    EXPECT_EQ(Key, EKeys::E);
    EXPECT_FALSE(Controller->GetFirstPressedAction(Key, true, false)) << "no gamepad key is pressed";

    // Escape is bound to Back, which takes precedence although E is still down. The capture
    // succeeds with AnyKey, so the caller can unbind, and leaves the axis value of 5 untouched.
    Press(EKeys::Escape);
    float Axis = 5.f;
    ASSERT_TRUE(Controller->GetFirstPressedAxis(Key, Axis, false, false));
    EXPECT_EQ(Key, EKeys::AnyKey);
    EXPECT_EQ(Axis, 5.f);
    EXPECT_TRUE(AInputController::GetKeyDisplayName(Key).ToString().Equals(" ", ESearchCase::CaseSensitive));
}

// The last argument chooses the form of the result. With false, stick left becomes the analog key
// Gamepad_LeftX with the sign -1; with true, the direction key itself is returned and the axis
// value is set to 0.
TEST_F(KeyBinding, AStickDirectionIsCapturedAsItsAxisWithASign)
{
    Press(EKeys::Gamepad_LeftStick_Left);
    FKey Key;
    float Axis = 0.f;
    ASSERT_TRUE(Controller->GetFirstPressedAxis(Key, Axis, true, false));
    EXPECT_EQ(Key, EKeys::Gamepad_LeftX);
    EXPECT_EQ(Axis, -1.f);
    ASSERT_TRUE(Controller->GetFirstPressedAxis(Key, Axis, true, true));
    EXPECT_EQ(Key, EKeys::Gamepad_LeftStick_Left);
    EXPECT_EQ(Axis, 0.f);
}

TEST_F(KeyBinding, GamepadUseIsDetectedFromTheActionsKeys)
{
    EXPECT_FALSE(Controller->IsPressingGamepadKey("Select"));
    // With no action named there are no keys to check, and the answer is yes even though nothing
    // is pressed.
    EXPECT_TRUE(Controller->IsPressingGamepadKey(NAME_None));
    Press(EKeys::Gamepad_FaceButton_Bottom);
    EXPECT_TRUE(Controller->IsPressingGamepadKey("Select"));
    EXPECT_FALSE(Controller->IsPressingGamepadKey("Use"));
    Controller->UpdatePressingGamepadKey("Select");
    EXPECT_TRUE(Controller->GetUsingGamepad());
    Controller->SetUsingGamepad(true, NAME_None);
    // The gamepad button is still down, but Use has only the keyboard key E, so the update
    // switches the controller back to keyboard and mouse.
    Controller->UpdatePressingGamepadKey("Use");
    EXPECT_FALSE(Controller->GetUsingGamepad());
}
