/*
 * Drains SDL's event queue and passes the input on to FInterfaceFrame. Mouse, keyboard and text
 * events map across directly, while gamepads keep their last state in one static map, from which
 * changes, direction keys and releases are worked out. PumpEvents ends each call by sending the
 * axes that are off centre, and returns false once a quit or window close was seen. CloseGamepads
 * releases what is held before closing the handles, so it has to run while SDL's controller
 * support is still up.
 */
#include "SDLEventPump.h"

#include "Blueprint/InterfaceFrame.h"
#include "SDLKeyNames.h"
#include "SDLWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// Sticks rest a little off centre; below this nothing is sent.
constexpr float StickDeadZone = 0.24f;
// Past this, a stick or trigger also presses its direction key.
constexpr float DirectionThreshold = 0.5f;

// Last known state of one open controller. SetButton and SetAxis compare against it to find
// changes. Axes holds the values made by AxisValue, not SDL's raw ones.
struct FGamepad
{
    SDL_GameController* Controller = nullptr;
    float Axes[SDL_CONTROLLER_AXIS_MAX] = {};
    bool bButtons[SDL_CONTROLLER_BUTTON_MAX] = {};
};

std::map<SDL_JoystickID, FGamepad>& Gamepads()
{
    static std::map<SDL_JoystickID, FGamepad> Pads;
    return Pads;
}

bool IsTrigger(int32 Axis)
{
    return Axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || Axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

// SDL's raw axis as the engine's: -1 to 1 with the dead zone cut out, up positive.
float AxisValue(int32 Axis, int16 Raw)
{
    // The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
    const float Value = std::clamp(static_cast<float>(Raw) / 32767.f, -1.f, 1.f);
    if (IsTrigger(Axis))
    {
        return std::max(Value, 0.f);
    }
    const float Magnitude = std::fabs(Value);
    if (Magnitude < StickDeadZone)
    {
        return 0.f;
    }
    // Stretches the travel beyond the dead zone to 0 to 1, so the value grows from 0 without a
    // jump: a raw 0.62 gives (0.62 - 0.24) / 0.76 = 0.5.
    const float Scaled = std::copysign((Magnitude - StickDeadZone) / (1.f - StickDeadZone), Value);
    return Axis == SDL_CONTROLLER_AXIS_LEFTY || Axis == SDL_CONTROLLER_AXIS_RIGHTY ? -Scaled : Scaled;
}

void SetButton(FGamepad& Pad, int32 Button, bool bDown)
{
    // The range test guards the array access, and an unchanged state returns early, so one press
    // queues one key event.
    if (Button < 0 || Button >= SDL_CONTROLLER_BUTTON_MAX || Pad.bButtons[Button] == bDown)
    {
        return;
    }
    Pad.bButtons[Button] = bDown;
    const FKey Key = SDLKeyNames::KeyOfControllerButton(Button);
    if (Key.IsValid())
    {
        FInterfaceFrame::QueueKey(Key, bDown);
    }
}

void SetAxis(FGamepad& Pad, int32 Axis, float Value)
{
    if (Axis < 0 || Axis >= SDL_CONTROLLER_AXIS_MAX)
    {
        return;
    }
    const float Old = Pad.Axes[Axis];
    Pad.Axes[Axis] = Value;
    FKey Negative;
    FKey Positive;
    SDLKeyNames::DirectionKeysOfControllerAxis(Axis, Negative, Positive);
    // Direction keys follow SDL's sense (down is positive), as the key names do.
    const bool bFlipped = Axis == SDL_CONTROLLER_AXIS_LEFTY || Axis == SDL_CONTROLLER_AXIS_RIGHTY;
    // Undoes the flip made by AxisValue: a left stick pushed fully up is 1 in Axes but -1 in SDL's
    // sense, and so presses the Negative key.
    const float OldSdl = bFlipped ? -Old : Old;
    const float NewSdl = bFlipped ? -Value : Value;
    // Queues a key only when the threshold is crossed: 0.4 to 0.6 presses, 0.6 to 0.7 does
    // nothing, 0.6 to 0.3 releases. The values are already rescaled, so 0.5 on a stick is 0.62 of
    // its raw travel.
    const auto Follow = [](const FKey& Key, bool bWas, bool bIs) {
        if (Key.IsValid() && bWas != bIs)
        {
            FInterfaceFrame::QueueKey(Key, bIs);
        }
    };
    Follow(Negative, OldSdl <= -DirectionThreshold, NewSdl <= -DirectionThreshold);
    Follow(Positive, OldSdl >= DirectionThreshold, NewSdl >= DirectionThreshold);
    if (Old != 0.f && Value == 0.f)
    {
        // Back at rest: one last value so a held axis input stops.
        FInterfaceFrame::QueueAnalog(SDLKeyNames::AxisOfControllerAxis(Axis), 0.f);
    }
}

void OpenGamepad(int32 DeviceIndex)
{
    SDL_GameController* Controller = SDL_GameControllerOpen(DeviceIndex);
    if (!Controller)
    {
        return;
    }
    // The added event carries a device index, but the removed, button and axis events carry the
    // instance id, so the map is keyed by the latter.
    const SDL_JoystickID Id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Controller));
    FGamepad& Pad = Gamepads()[Id];
    if (Pad.Controller)
    {
        // Already open (reported at start and again): keep the one handle.
        SDL_GameControllerClose(Controller);
        return;
    }
    Pad.Controller = Controller;
}

void CloseGamepad(SDL_JoystickID Id)
{
    const auto Found = Gamepads().find(Id);
    if (Found == Gamepads().end())
    {
        return;
    }
    // A pad pulled out with a button held must not leave it held.
    FGamepad& Pad = Found->second;
    // SetButton and SetAxis queue releases only for what is recorded as down or off centre. This
    // has to come before the erase, which destroys that record.
    for (int32 Button = 0; Button < SDL_CONTROLLER_BUTTON_MAX; ++Button)
    {
        SetButton(Pad, Button, false);
    }
    for (int32 Axis = 0; Axis < SDL_CONTROLLER_AXIS_MAX; ++Axis)
    {
        SetAxis(Pad, Axis, 0.f);
    }
    SDL_GameControllerClose(Pad.Controller);
    Gamepads().erase(Found);
}

// SDL reports an axis only when it moves, so a stick held still would go quiet unless its value
// were sent again on each pump. Axes at 0 are skipped, SetAxis having sent their final zero.
void QueueHeldAxes()
{
    for (const auto& [Id, Pad] : Gamepads())
    {
        for (int32 Axis = 0; Axis < SDL_CONTROLLER_AXIS_MAX; ++Axis)
        {
            if (Pad.Axes[Axis] != 0.f)
            {
                FInterfaceFrame::QueueAnalog(SDLKeyNames::AxisOfControllerAxis(Axis), Pad.Axes[Axis]);
            }
        }
    }
}
} // namespace

namespace SDLEventPump
{
void CloseGamepads()
{
    // CloseGamepad erases the entry it is given, so the loop takes begin() afresh instead of
    // holding an iterator.
    while (!Gamepads().empty())
    {
        CloseGamepad(Gamepads().begin()->first);
    }
    // Comes after the loop, when the releases from the closed pads have already been queued.
    FInterfaceFrame::FlushInput();
}

bool PumpEvents(FSDLWindow* Window)
{
    bool bOpen = true;
    SDL_Event Event;
    while (SDL_PollEvent(&Event))
    {
        switch (Event.type)
        {
        case SDL_QUIT:
            // Only noted: the loop goes on, so events queued behind the quit are still handled
            // before false is returned.
            bOpen = false;
            break;
        case SDL_WINDOWEVENT:
            if (Event.window.event == SDL_WINDOWEVENT_CLOSE)
            {
                bOpen = false;
            }
            else if (Event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            {
                // Without a window the size change is ignored; the other events need none.
                if (Window)
                {
                    Window->OnResized(Event.window.data1, Event.window.data2);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            FInterfaceFrame::QueuePointerMove(FVector2D(static_cast<float>(Event.motion.x), static_cast<float>(Event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            const FKey Button = SDLKeyNames::KeyOfMouseButton(Event.button.button);
            if (!Button.IsValid())
            {
                break;
            }
            const bool bDown = Event.type == SDL_MOUSEBUTTONDOWN;
            // SDL reports the motion to a button's position before the button.
            if (bDown && Event.button.clicks == 2)
            {
                // Sent in place of the plain press. A third quick click has a count of 3 and is a
                // plain press again, and releases go through QueueButton whatever the count.
                FInterfaceFrame::QueueDoubleClick(Button);
            }
            else
            {
                FInterfaceFrame::QueueButton(Button, bDown);
            }
            // A drag that leaves the window still ends with its release.
            SDL_CaptureMouse(SDL_GetMouseState(nullptr, nullptr) != 0 ? SDL_TRUE : SDL_FALSE);
            break;
        }
        case SDL_MOUSEWHEEL:
        {
            // A flipped wheel, as with natural scrolling, reports the opposite sign, so it is
            // turned back. preciseY keeps the fractions of a smooth wheel that whole steps would
            // lose.
            const float Delta = Event.wheel.preciseY * (Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
            if (Delta != 0.f)
            {
                FInterfaceFrame::QueueWheel(Delta);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        {
            // The toolkit and the input stack see one press per press, as from the test driver.
            if (Event.key.repeat != 0)
            {
                break;
            }
            // The keycode follows the keyboard layout, so a key is known by its label rather than
            // its place on the board.
            const FKey Key = SDLKeyNames::KeyOfKeycode(Event.key.keysym.sym);
            if (Key.IsValid())
            {
                FInterfaceFrame::QueueKey(Key, Event.type == SDL_KEYDOWN);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Typed characters arrive as their own event beside the key press, so typing a letter
            // can queue both a key and its text.
            FInterfaceFrame::QueueText(FString(Event.text.text));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenGamepad(Event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseGamepad(Event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        {
            // Events of a pad that could not be opened, or is already closed, find no entry and
            // are dropped.
            const auto Found = Gamepads().find(Event.cbutton.which);
            if (Found != Gamepads().end())
            {
                SetButton(Found->second, Event.cbutton.button, Event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
        {
            const auto Found = Gamepads().find(Event.caxis.which);
            if (Found != Gamepads().end())
            {
                SetAxis(Found->second, Event.caxis.axis, AxisValue(Event.caxis.axis, Event.caxis.value));
            }
            break;
        }
        default:
            break;
        }
    }
    // Runs once the queue is empty, so each axis goes out with its newest value however many
    // motions came in.
    QueueHeldAxes();
    return bOpen;
}
} // namespace SDLEventPump
