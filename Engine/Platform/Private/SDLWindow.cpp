/*
 * Keeps an SDL window in step with the display device and draws finished frames into it. Changes
 * flow both ways: settings go from the device to the window, and a user's resize goes from the
 * window to the device. AppliedSize and AppliedMode remember what both sides last agreed on, so
 * that neither change echoes back. Open has to succeed before frames or cursors have any effect;
 * until then, and after Close, those calls return without doing anything.
 */
#include "SDLWindow.h"

#include <SDL.h>

namespace
{
// Serves both window creation and later mode switches, where 0 means a plain window.
// SDL_WINDOW_FULLSCREEN changes the display's video mode, while the DESKTOP variant covers the
// screen at the desktop's own resolution.
uint32 FullscreenFlags(EWindowMode Mode)
{
    switch (Mode)
    {
    case EWindowMode::Fullscreen:
        return SDL_WINDOW_FULLSCREEN;
    case EWindowMode::WindowedFullscreen:
        return SDL_WINDOW_FULLSCREEN_DESKTOP;
    case EWindowMode::Windowed:
        break;
    }
    return 0;
}

// The system's nearest shape; shapes it has none for show the arrow.
SDL_SystemCursor SystemCursorOf(EMouseCursor::Type Shape)
{
    switch (Shape)
    {
    case EMouseCursor::TextEditBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case EMouseCursor::ResizeLeftRight:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case EMouseCursor::ResizeUpDown:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case EMouseCursor::ResizeSouthEast:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case EMouseCursor::ResizeSouthWest:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case EMouseCursor::CardinalCross:
    case EMouseCursor::GrabHandClosed:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case EMouseCursor::Crosshairs:
    case EMouseCursor::EyeDropper:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case EMouseCursor::Hand:
    case EMouseCursor::GrabHand:
        return SDL_SYSTEM_CURSOR_HAND;
    case EMouseCursor::SlashedCircle:
        return SDL_SYSTEM_CURSOR_NO;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}
} // namespace

bool FSDLWindow::Open(const char* Title, bool bVSync, FString& OutError)
{
    const FDisplayDevice& Display = FDisplayDevice::Get();
    // Recorded before the window exists, so the first FollowDisplayDevice finds no difference
    // unless the settings change in between.
    AppliedSize = Display.GetWindowSize();
    AppliedMode = Display.GetWindowMode();
    Window = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, AppliedSize.X, AppliedSize.Y,
                              SDL_WINDOW_RESIZABLE | FullscreenFlags(AppliedMode));
    if (!Window)
    {
        OutError = FString::Printf("the window cannot be opened: %s", SDL_GetError());
        return false;
    }
    const uint32 VSync = bVSync ? SDL_RENDERER_PRESENTVSYNC : 0;
    Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_ACCELERATED | VSync);
    if (!Renderer)
    {
        // A display without acceleration still shows frames.
        Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!Renderer)
    {
        // The error text is read before Close, whose SDL calls could replace it.
        OutError = FString::Printf("the window cannot draw: %s", SDL_GetError());
        Close();
        return false;
    }
    return true;
}

// Textures belong to the renderer and the renderer to the window, so they go in that order.
// Clearing the pointers makes a second call harmless, which matters because the destructor calls
// Close again.
void FSDLWindow::Close()
{
    for (SDL_Cursor*& Cursor : Cursors)
    {
        if (Cursor)
        {
            SDL_FreeCursor(Cursor);
            Cursor = nullptr;
        }
    }
    if (Texture)
    {
        SDL_DestroyTexture(Texture);
        Texture = nullptr;
    }
    if (Renderer)
    {
        SDL_DestroyRenderer(Renderer);
        Renderer = nullptr;
    }
    if (Window)
    {
        SDL_DestroyWindow(Window);
        Window = nullptr;
    }
    TextureSize = FIntPoint(0, 0);
}

void FSDLWindow::FollowDisplayDevice()
{
    if (!Window)
    {
        return;
    }
    const FDisplayDevice& Display = FDisplayDevice::Get();
    const EWindowMode Mode = Display.GetWindowMode();
    const FIntPoint Size = Display.GetWindowSize();
    // The mode goes first, so that the size below is applied in the mode now in force.
    if (Mode != AppliedMode)
    {
        SDL_SetWindowFullscreen(Window, FullscreenFlags(Mode));
        AppliedMode = Mode;
    }
    if (Size != AppliedSize)
    {
        if (Mode == EWindowMode::Fullscreen)
        {
            // The format and refresh rate stay 0, which lets SDL prefer the desktop's. The window
            // gets the closest mode the display offers, not necessarily the exact size asked for.
            SDL_DisplayMode Wanted{};
            Wanted.w = Size.X;
            Wanted.h = Size.Y;
            SDL_DisplayMode Closest{};
            if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(Window), &Wanted, &Closest))
            {
                SDL_SetWindowDisplayMode(Window, &Closest);
            }
        }
        else if (Mode == EWindowMode::Windowed)
        {
            SDL_SetWindowSize(Window, Size.X, Size.Y);
        }
        // Recorded even when nothing was applied, as in windowed fullscreen or without a matching
        // mode; otherwise the same request would be repeated on each call.
        AppliedSize = Size;
    }
}

void FSDLWindow::OnResized(int32 Width, int32 Height)
{
    FDisplayDevice::Get().Resize(FIntPoint(Width, Height));
    // Read back rather than taken from Width and Height: whatever size the device settles on
    // counts as applied, so FollowDisplayDevice does not push it at the window again.
    AppliedSize = FDisplayDevice::Get().GetWindowSize();
}

void FSDLWindow::Present(const FSlateImagePixels& Frame)
{
    if (!Renderer || !Frame.IsValid())
    {
        return;
    }
    const FIntPoint Size(Frame.SizeX, Frame.SizeY);
    if (!Texture || TextureSize != Size)
    {
        if (Texture)
        {
            SDL_DestroyTexture(Texture);
        }
        // FColor keeps its channels in B, G, R, A byte order.
        Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STREAMING, Size.X, Size.Y);
        // After a failure the size falls back to zero and the texture stays null, so the next
        // frame tries again.
        TextureSize = Texture ? Size : FIntPoint(0, 0);
        if (!Texture)
        {
            return;
        }
    }
    // The pitch is the length of a row in bytes: at 4 bytes a pixel, a frame 1920 wide has rows of
    // 7680.
    SDL_UpdateTexture(Texture, nullptr, Frame.Pixels.GetData(), Frame.SizeX * static_cast<int>(sizeof(FColor)));
    SDL_RenderClear(Renderer);
    // Null rectangles stretch the whole frame over the whole window, so a frame of another size is
    // scaled, not cropped.
    SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
    SDL_RenderPresent(Renderer);
}

void FSDLWindow::ShowCursor(EMouseCursor::Type Shape)
{
    // Cursors is indexed by shape and ends at Custom, so a larger value must not get past here.
    if (!Window || Shape == ShownCursor || Shape > EMouseCursor::Custom)
    {
        return;
    }
    ShownCursor = Shape;
    if (Shape == EMouseCursor::None)
    {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // A reference to the slot: the cursor made below is kept for later use and freed by Close.
    SDL_Cursor*& Cursor = Cursors[Shape];
    if (!Cursor)
    {
        Cursor = SDL_CreateSystemCursor(SystemCursorOf(Shape));
    }
    if (Cursor)
    {
        SDL_SetCursor(Cursor);
    }
    // Needed even if no cursor could be made, because the shape before may have been None, which
    // hid the pointer.
    SDL_ShowCursor(SDL_ENABLE);
}

FIntPoint FSDLWindow::GetSize() const
{
    int Width = 0;
    int Height = 0;
    if (Window)
    {
        SDL_GetWindowSize(Window, &Width, &Height);
    }
    return FIntPoint(Width, Height);
}
