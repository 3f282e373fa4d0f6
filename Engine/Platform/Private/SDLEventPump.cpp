#include "SDLEventPump.h"

#include "Blueprint/InterfaceFrame.h"
#include "SDLKeyNames.h"
#include "SDLWindow.h"

#include <SDL.h>

namespace SDLEventPump
{
bool PumpEvents(FSDLWindow* Window)
{
    bool bOpen = true;
    SDL_Event Event;
    while (SDL_PollEvent(&Event))
    {
        switch (Event.type)
        {
        case SDL_QUIT:
            bOpen = false;
            break;
        case SDL_WINDOWEVENT:
            if (Event.window.event == SDL_WINDOWEVENT_CLOSE)
            {
                bOpen = false;
            }
            else if (Event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            {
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
            const FKey Key = SDLKeyNames::KeyOfKeycode(Event.key.keysym.sym);
            if (Key.IsValid())
            {
                FInterfaceFrame::QueueKey(Key, Event.type == SDL_KEYDOWN);
            }
            break;
        }
        case SDL_TEXTINPUT:
            FInterfaceFrame::QueueText(FString(Event.text.text));
            break;
        default:
            break;
        }
    }
    return bOpen;
}
} // namespace SDLEventPump
