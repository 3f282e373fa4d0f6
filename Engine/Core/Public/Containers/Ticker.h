#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"

#include <functional>

// Periodic callbacks on real time, outside the world's (dilated, pausable) clock. The engine
// loop ticks the core ticker once a frame with the frame's real time; tests drive it with
// their own steps. A callback runs when at least its delay has passed since it was added or
// last ran, once per tick even after a long step; returning false removes it.
class FTicker
{
public:
    using FTickerDelegate = std::function<bool(float DeltaTime)>;
    using FDelegateHandle = uint64;

    static FTicker& GetCoreTicker();

    // A zero delay runs the callback on every tick with that tick's time; otherwise with the
    // time since it last ran. The handle is never 0.
    FDelegateHandle AddTicker(FTickerDelegate Delegate, float InDelay = 0.f);
    // Safe from inside a callback, also for the running one.
    void RemoveTicker(FDelegateHandle Handle);
    bool HasTicker(FDelegateHandle Handle) const;

    void Tick(float DeltaTime);
    // Real seconds the ticker has been ticked through.
    double GetCurrentTime() const { return CurrentTime; }

private:
    struct FElement
    {
        FDelegateHandle Handle = 0;
        FTickerDelegate Delegate;
        float Delay = 0.f;
        double LastFireTime = 0.0;
        bool bRemoved = false;
    };
    TArray<FElement> Elements;
    FDelegateHandle NextHandle = 1;
    double CurrentTime = 0.0;
    bool bTicking = false;
};
