#pragma once

#include "CoreMinimal.h"
#include "DisplayDevice.h"
#include "MouseCursor.h"
#include "Slate/SoftwareRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;

// The game's window: follows the display device's window size and mode, and shows painted
// frames through a streaming texture the size of the frame.
class FSDLWindow
{
public:
    FSDLWindow() = default;
    FSDLWindow(const FSDLWindow&) = delete;
    FSDLWindow& operator=(const FSDLWindow&) = delete;
    ~FSDLWindow() { Close(); }

    // Opens at the display device's window size and mode; false with SDL's reason.
    bool Open(const char* Title, bool bVSync, FString& OutError);
    void Close();

    // A settings change reached the display device: the window takes the new size or mode.
    void FollowDisplayDevice();
    // The user resized the window (windowed mode only changes the display device).
    void OnResized(int32 Width, int32 Height);
    void Present(const FSlateImagePixels& Frame);

    // The pointer takes the shape the interface asks for; None hides it.
    void ShowCursor(EMouseCursor::Type Shape);

    FIntPoint GetSize() const;

private:
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    FIntPoint TextureSize = FIntPoint(0, 0);
    FIntPoint AppliedSize = FIntPoint(0, 0);
    EWindowMode AppliedMode = EWindowMode::Windowed;
    EMouseCursor::Type ShownCursor = EMouseCursor::Default;
    SDL_Cursor* Cursors[EMouseCursor::Custom + 1] = {};
};
