#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

class FEngineLoop;

// A scripted player for tests: time passes in whole frames (the engine loop's frames when it
// runs one, else interface frames that also run the loading screen's clock), and input is routed
// at once against what the last frame painted. Positions are viewport pixels.
class FInterfaceTestDriver
{
public:
    explicit FInterfaceTestDriver(FEngineLoop* InLoop = nullptr, float InFrameTime = 1.f / 30.f);

    // Runs frames until Seconds have passed (at least one frame for a positive time).
    void AdvanceTime(float Seconds);
    void AdvanceFrames(int32 Frames);
    float GetFrameTime() const { return FrameTime; }

    void MovePointer(const FVector2D& Position);
    void PressButton(const FKey& Button = EKeys::LeftMouseButton);
    void ReleaseButton(const FKey& Button = EKeys::LeftMouseButton);
    // Moves there, presses and releases.
    void Click(const FVector2D& Position, const FKey& Button = EKeys::LeftMouseButton);
    void DoubleClick(const FVector2D& Position, const FKey& Button = EKeys::LeftMouseButton);
    void Wheel(float Delta);
    void PressKey(const FKey& Key);
    void ReleaseKey(const FKey& Key);
    void TapKey(const FKey& Key);
    void TypeText(const FString& Text);

private:
    void Frame();

    FEngineLoop* Loop;
    float FrameTime;
};
