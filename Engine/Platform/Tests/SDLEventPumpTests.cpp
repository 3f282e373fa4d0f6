#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "DisplayDevice.h"
#include "SDLEventPump.h"
#include "SDLWindow.h"
#include "Slate/SlateApplication.h"
#include "UObject/GarbageCollection.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The interface on its own (no engine) with SDL's event queue, which needs no display; what no
// widget takes is written down in order.
class SDLEventPumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        FDisplayDevice::Get().Reset();
        FDisplayDevice::Get().SetWindow(FIntPoint(800, 600), EWindowMode::Windowed);
        FInterfaceFrame::Startup();
        FInterfaceFrame::SetUnhandledInputRouters(
            [this](const FKey& Key, EInputEvent Event) { Routed.Add(Key.ToString() + (Event == IE_Pressed ? " down" : " up")); },
            [this](const FKey& Key, float Delta) { Routed.Add(Key.ToString() + FString::Printf(" %g", Delta)); });
        FInterfaceTestDriver().AdvanceFrames(1);
    }
    void TearDown() override
    {
        FInterfaceFrame::SetUnhandledInputRouters(nullptr, nullptr);
        FInterfaceFrame::Shutdown();
        FDisplayDevice::Get().Reset();
        CollectGarbage();
        SDL_Quit();
    }

    static void Push(SDL_Event Event) { ASSERT_EQ(SDL_PushEvent(&Event), 1) << SDL_GetError(); }
    static void PushKey(SDL_Keycode Keycode, bool bDown, uint8 Repeat = 0)
    {
        SDL_Event Event{};
        Event.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
        Event.key.keysym.sym = Keycode;
        Event.key.repeat = Repeat;
        Push(Event);
    }
    static void PushButton(uint8 Button, bool bDown, int X, int Y, uint8 Clicks = 1)
    {
        SDL_Event Event{};
        Event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        Event.button.button = Button;
        Event.button.x = X;
        Event.button.y = Y;
        Event.button.clicks = Clicks;
        Push(Event);
    }
    // Pumps and routes at once, as the driver does.
    static bool Pump()
    {
        const bool bOpen = SDLEventPump::PumpEvents(nullptr);
        FInterfaceFrame::FlushInput();
        return bOpen;
    }

    TArray<FString> Routed;
};
} // namespace

// Window events reach the interface as the scripted driver's calls would: the same routed
// input in the same order.
TEST_F(SDLEventPumpTest, EventsRouteLikeTheTestDriver)
{
    SDL_Event Motion{};
    Motion.type = SDL_MOUSEMOTION;
    Motion.motion.x = 120;
    Motion.motion.y = 80;
    Push(Motion);
    PushButton(SDL_BUTTON_LEFT, true, 120, 80);
    PushButton(SDL_BUTTON_LEFT, false, 120, 80);
    PushButton(SDL_BUTTON_LEFT, true, 120, 80, 2);
    PushButton(SDL_BUTTON_LEFT, false, 120, 80, 2);
    SDL_Event Wheel{};
    Wheel.type = SDL_MOUSEWHEEL;
    Wheel.wheel.y = 1;
    Wheel.wheel.preciseY = 1.f;
    Push(Wheel);
    PushKey(SDLK_a, true);
    PushKey(SDLK_a, true, 1);
    PushKey(SDLK_a, false);
    PushKey(SDLK_MUTE, true);
    PushKey(SDLK_RETURN, true);
    PushKey(SDLK_RETURN, false);
    EXPECT_TRUE(Pump());
    const TArray<FString> FromWindow = Routed;

    Routed.Empty();
    FInterfaceFrame::QueuePointerMove(FVector2D(0.f, 0.f));
    FInterfaceFrame::FlushInput();
    Routed.Empty();
    FInterfaceTestDriver Driver;
    Driver.MovePointer(FVector2D(120.f, 80.f));
    Driver.PressButton();
    Driver.ReleaseButton();
    // The second press of a double click, as the driver's DoubleClick sends it.
    FInterfaceFrame::QueueDoubleClick(EKeys::LeftMouseButton);
    Driver.ReleaseButton();
    Driver.Wheel(1.f);
    Driver.TapKey(EKeys::A);
    Driver.TapKey(EKeys::Enter);
    EXPECT_EQ(FromWindow, Routed);
    for (const char* Line : {"A down", "Enter up", "LeftMouseButton down", "MouseScrollUp down", "MouseX 120"})
    {
        EXPECT_TRUE(FromWindow.Contains(Line)) << Line;
    }
    EXPECT_FALSE(FromWindow.ContainsByPredicate([](const FString& Line) { return Line.Contains("Mute"); }));
}

TEST_F(SDLEventPumpTest, ClosingTheWindowOrQuittingEndsThePump)
{
    EXPECT_TRUE(Pump()) << "nothing pending";
    SDL_Event Close{};
    Close.type = SDL_WINDOWEVENT;
    Close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(Close);
    EXPECT_FALSE(Pump());
    SDL_Event Quit{};
    Quit.type = SDL_QUIT;
    Push(Quit);
    EXPECT_FALSE(Pump());
}

// A controller plugged in while the game runs: its buttons are gamepad keys, a stick held off
// centre is its axis every frame (up positive) and its direction key once, and pulling it out
// releases what it held.
TEST_F(SDLEventPumpTest, GameControllersPlugInPressHoldAndUnplug)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int Device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(Device, 0) << SDL_GetError();
    SDL_Joystick* Stick = SDL_JoystickOpen(Device);
    ASSERT_NE(Stick, nullptr) << SDL_GetError();
    EXPECT_TRUE(Pump());
    Routed.Empty();

    const auto Step = [this](const std::function<void()>& Change) {
        Routed.Empty();
        Change();
        SDL_JoystickUpdate();
        Pump();
        return Routed;
    };
    EXPECT_EQ(Step([&] { SDL_JoystickSetVirtualButton(Stick, SDL_CONTROLLER_BUTTON_A, 1); }),
              (TArray<FString>{"Gamepad_FaceButton_Bottom down"}));
    EXPECT_EQ(Step([&] { SDL_JoystickSetVirtualAxis(Stick, SDL_CONTROLLER_AXIS_LEFTY, -32768); }),
              (TArray<FString>{"Gamepad_LeftStick_Up down", "Gamepad_LeftY 1"}));
    EXPECT_EQ(Step([] {}), (TArray<FString>{"Gamepad_LeftY 1"})) << "a held stick is sent every frame";
    EXPECT_EQ(Step([&] { SDL_JoystickSetVirtualAxis(Stick, SDL_CONTROLLER_AXIS_RIGHTX, 2000); }),
              (TArray<FString>{"Gamepad_LeftY 1"})) << "inside the dead zone";
    EXPECT_EQ(Step([&] { SDL_JoystickSetVirtualButton(Stick, SDL_CONTROLLER_BUTTON_A, 0); }),
              (TArray<FString>{"Gamepad_FaceButton_Bottom up", "Gamepad_LeftY 1"}));
    SDL_JoystickSetVirtualButton(Stick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickUpdate();
    SDL_JoystickClose(Stick);
    EXPECT_EQ(Step([&] { SDL_JoystickDetachVirtual(Device); }),
              (TArray<FString>{"Gamepad_Special_Right down", "Gamepad_LeftStick_Up up", "Gamepad_LeftY 0",
                               "Gamepad_Special_Right up"}));
    EXPECT_EQ(Step([] {}), TArray<FString>{});
    SDLEventPump::CloseGamepads();
}

// A resize of the window reaches the display device at once, so the interface frame that
// follows in the same engine frame lays the widgets out at the new size.
TEST_F(SDLEventPumpTest, AResizeIsLaidOutInTheSameFrame)
{
    FSDLWindow Window;
    SDL_Event Resized{};
    Resized.type = SDL_WINDOWEVENT;
    Resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Resized.window.data1 = 1024;
    Resized.window.data2 = 700;
    Push(Resized);
    EXPECT_TRUE(SDLEventPump::PumpEvents(&Window));
    FInterfaceTestDriver().AdvanceFrames(1);
    EXPECT_EQ(FSlateApplication::Get().GetWindow()->GetSizeInPixels(), FIntPoint(1024, 700));
}
