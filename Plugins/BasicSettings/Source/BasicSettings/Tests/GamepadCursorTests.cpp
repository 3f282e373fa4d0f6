/*
 * Checks how axis input moves the mouse cursor and how it tells which device is in use. The tests
 * call the controller's move handlers directly with a value, so a key pressed on PlayerInput
 * serves only to show the device. A step is value x 100 x window height x frame time squared,
 * which makes a full push 30 pixels here. What cannot be applied to the cursor stays in
 * MouseOffset and joins the next step.
 */
#include "ControllerWorldFixture.h"
#include "LocalPlayer.h"
#include "PlayerInput.h"
#include "Slate/SlateApplication.h"

#include <limits>

namespace
{
// A 1920 x 1080 window at 60 frames a second, the stick on MoveMouseX and MoveMouseY.
class GamepadCursor : public FControllerWorldTest
{
protected:
    void SetUp() override
    {
        FControllerWorldTest::SetUp();
        FDisplayDevice::Get().SetWindow(FIntPoint(1920, 1080), EWindowMode::Windowed);
        Controller->SetPlayer(NewObject<ULocalPlayer>(GameInstance));
        // One axis has a gamepad key and a keyboard key, so the key that is down decides which
        // device a move is put down to.
        Controller->PlayerInput->AxisMappings = {
            FInputAxisKeyMapping("MoveMouseX", EKeys::Gamepad_DPad_Right, 1.f),
            FInputAxisKeyMapping("MoveMouseX", EKeys::Right, 1.f),
        };
        // The expected steps rest on this frame time of 1/60 s and on the window height set above.
        Driver.AdvanceFrames(1);
        World->Tick(LEVELTICK_All, 1.f / 60.f);
    }
    static FVector2D Cursor() { return FSlateApplication::Get().GetCursorPos(); }
};
} // namespace

TEST_F(GamepadCursor, AFullPushMovesTheSpeedTimesHeightTimesTheFrameTimeSquared)
{
    Driver.MovePointer(FVector2D(100.f, 200.f));
    Controller->OnMoveMouseX(1.f); // 100 x 1080 / 3600
    EXPECT_EQ(Cursor(), FVector2D(130.f, 200.f));
    Controller->OnMoveMouseY(-0.5f);
    EXPECT_EQ(Cursor(), FVector2D(130.f, 185.f));
    EXPECT_NEAR(Controller->MouseOffset.X, 0.f, 1e-3f);
}

TEST_F(GamepadCursor, WhatTheEdgeHoldsBackIsCarriedIntoTheNextStep)
{
    // Starting 20 short of the right edge, the first push of 30 reaches 1920 and leaves 10 over,
    // and the second makes that 40. Two pushes back take off 30 each: 40 - 30 = 10 keeps the
    // cursor at the edge, then 10 - 30 = -20 gives 1900.
    Driver.MovePointer(FVector2D(1900.f, 500.f));
    struct FStep
    {
        float Value;
        float CursorX;
        float OffsetX;
    };
    const FStep Steps[] = {
        {1.f, 1920.f, 10.f},
        {1.f, 1920.f, 40.f},
        {-1.f, 1920.f, 10.f},
        {-1.f, 1900.f, 0.f},
        {0.05f, 1901.f, 0.5f}, // the fraction waits for the next step
        {0.05f, 1903.f, 0.f},
    };
    for (int32 Index = 0; Index < int32(std::size(Steps)); ++Index)
    {
        Controller->OnMoveMouseX(Steps[Index].Value);
        EXPECT_EQ(Cursor().X, Steps[Index].CursorX) << "step " << Index;
        EXPECT_NEAR(Controller->MouseOffset.X, Steps[Index].OffsetX, 1e-3f) << "step " << Index;
    }
}

TEST_F(GamepadCursor, TheStickTellsWhetherTheGamepadIsInUse)
{
    Driver.MovePointer(FVector2D(100.f, 100.f));
    Controller->PlayerInput->InputKey(EKeys::Gamepad_DPad_Right, IE_Pressed);
    Controller->OnMoveMouseX(1.f);
    EXPECT_TRUE(Controller->UsingGamepad);
    Controller->OnMoveMouseX(1.f);
    EXPECT_EQ(Controller->GamepadChanges, 1);

    Controller->PlayerInput->InputKey(EKeys::Gamepad_DPad_Right, IE_Released);
    Controller->PlayerInput->InputKey(EKeys::Right, IE_Pressed);
    Controller->OnMoveMouseX(1.f);
    EXPECT_FALSE(Controller->UsingGamepad);
    EXPECT_EQ(Controller->GamepadChanges, 2);
    // Three full pushes of 30 from 100, as the change of device does not disturb the movement.
    EXPECT_EQ(Cursor().X, 190.f);
}

TEST_F(GamepadCursor, NoValueOrAKeyCaptureLeavesTheCursor)
{
    Driver.MovePointer(FVector2D(100.f, 100.f));
    Controller->PlayerInput->InputKey(EKeys::Gamepad_DPad_Right, IE_Pressed);
    // Zero and NaN are turned away before the device is looked at, even with the gamepad key down.
    Controller->OnMoveMouseX(0.f);
    Controller->OnMoveMouseX(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(Controller->UsingGamepad); // not even detected

    Controller->SetBindingKeys(CreateWidget<UStartupTestPlainWidget>(Controller), true);
    Controller->OnMoveMouseX(1.f);
    EXPECT_TRUE(Controller->UsingGamepad); // detected, but the cursor stays
    EXPECT_EQ(Cursor(), FVector2D(100.f, 100.f));
}
