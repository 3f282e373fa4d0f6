#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/WeakObjectPtr.h"

#include <functional>
#include <memory>

// Identifies one timer of a timer manager. Each SetTimer hands out a new handle; a cleared
// timer's handle is invalidated.
struct FTimerHandle
{
    FTimerHandle() = default;

    bool IsValid() const { return Handle != 0; }
    void Invalidate() { Handle = 0; }
    FString ToString() const { return FString::Printf("%llu", static_cast<unsigned long long>(Handle)); }

    bool operator==(const FTimerHandle& Other) const { return Handle == Other.Handle; }
    bool operator!=(const FTimerHandle& Other) const { return Handle != Other.Handle; }
    friend uint32 GetTypeHash(const FTimerHandle& InHandle)
    {
        return static_cast<uint32>(InHandle.Handle ^ (InHandle.Handle >> 32));
    }

private:
    friend class FTimerManager;
    static FTimerHandle FromRaw(uint64 InHandle)
    {
        FTimerHandle Result;
        Result.Handle = InHandle;
        return Result;
    }
    uint64 Handle = 0;
};

// What a timer calls: a function of an object by name, a member function of an object, or a
// lambda (optionally tied to an object). Object-bound forms hold the object weakly and count
// as unbound once it is gone.
class FTimerDelegate
{
public:
    FTimerDelegate() = default;

    static FTimerDelegate CreateUFunction(UObject* InObject, FName InFunctionName);
    template <typename UserClass> static FTimerDelegate CreateUObject(UserClass* InObject, void (UserClass::*Method)())
    {
        return CreateWeakLambda(InObject, [InObject, Method]() { (InObject->*Method)(); });
    }
    static FTimerDelegate CreateLambda(std::function<void()> Function);
    static FTimerDelegate CreateWeakLambda(UObject* InObject, std::function<void()> Function);

    void BindUFunction(UObject* InObject, FName InFunctionName) { *this = CreateUFunction(InObject, InFunctionName); }
    template <typename UserClass> void BindUObject(UserClass* InObject, void (UserClass::*Method)())
    {
        *this = CreateUObject(InObject, Method);
    }
    void BindLambda(std::function<void()> Function) { *this = CreateLambda(std::move(Function)); }
    void BindWeakLambda(UObject* InObject, std::function<void()> Function)
    {
        *this = CreateWeakLambda(InObject, std::move(Function));
    }
    void Unbind() { *this = FTimerDelegate(); }

    // A by-name binding also needs the function to exist and take no parameters.
    bool IsBound() const;
    bool IsBoundToObject(const void* InObject) const;
    // The object the delegate is tied to, or null (also when it is gone).
    UObject* GetUObject() const;
    FName GetFunctionName() const { return FunctionName; }
    // Whether the delegate was tied to an object when bound (the object may be gone since).
    bool IsObjectBound() const { return bObjectBound; }

    // Calling an unbound delegate is a fatal error naming the object and function.
    void Execute() const;
    bool ExecuteIfBound() const;

private:
    TWeakObjectPtr<UObject> Object;
    bool bObjectBound = false;
    FName FunctionName;
    std::function<void()> Native;
};

// Frame counter of the engine loop (kept by Core); the timer manager uses it to tell whether
// it has already ticked in the current frame.
extern uint64 GFrameCounter;

// Timers of one world, ticked by the world after its actors and components, with the
// dilated frame time. Timers are run-time state only: the game re-binds its timers by name
// after loading a save.
//
// Timing: a timer set before the manager ticked in the current frame starts counting after
// that tick's time step; one set later (from a timer callback, say) counts from now. A
// looping timer that is due several times in one step is called that many times. Timers
// that fall due in one step run in order of their due time, then in the order they were set;
// a timer set by a callback runs at the earliest in the next step.
// While the game is paused, a timer holds unless its object ticks while paused.
class FTimerManager
{
public:
    FTimerManager();
    ~FTimerManager();
    FTimerManager(const FTimerManager&) = delete;
    FTimerManager& operator=(const FTimerManager&) = delete;

    // A rate of zero or less clears the timer. FirstDelay below zero means "Rate".
    void SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool bInLoop,
                  float InFirstDelay = -1.f);
    void SetTimer(FTimerHandle& InOutHandle, UObject* InObject, FName InFunctionName, float InRate,
                  bool bInLoop = false, float InFirstDelay = -1.f);
    void SetTimer(FTimerHandle& InOutHandle, const FScriptDelegate& InDelegate, float InRate, bool bInLoop,
                  float InFirstDelay = -1.f);
    void SetTimer(FTimerHandle& InOutHandle, std::function<void()>&& Callback, float InRate, bool bInLoop,
                  float InFirstDelay = -1.f);
    template <typename UserClass>
    void SetTimer(FTimerHandle& InOutHandle, UserClass* InObject, void (UserClass::*Method)(), float InRate,
                  bool bInLoop = false, float InFirstDelay = -1.f)
    {
        SetTimer(InOutHandle, FTimerDelegate::CreateUObject(InObject, Method), InRate, bInLoop, InFirstDelay);
    }

    // Runs once, at the next tick of the manager.
    FTimerHandle SetTimerForNextTick(const FTimerDelegate& InDelegate);
    FTimerHandle SetTimerForNextTick(std::function<void()>&& Callback);

    void ClearTimer(FTimerHandle& InHandle);
    void ClearAllTimersForObject(const void* InObject);
    // Forgets every timer (world teardown).
    void ClearAllTimers();

    void PauseTimer(FTimerHandle InHandle);
    void UnPauseTimer(FTimerHandle InHandle);

    // Queries answer -1 for a timer that does not exist.
    float GetTimerRate(FTimerHandle InHandle) const;
    float GetTimerElapsed(FTimerHandle InHandle) const;
    float GetTimerRemaining(FTimerHandle InHandle) const;
    // Active: counting down (or waiting for the next tick to start counting), not paused.
    bool IsTimerActive(FTimerHandle InHandle) const;
    bool IsTimerPaused(FTimerHandle InHandle) const;
    bool IsTimerPending(FTimerHandle InHandle) const;
    bool TimerExists(FTimerHandle InHandle) const;
    int32 GetNumTimers() const;

    // bGamePaused holds every timer whose object does not tick while paused.
    void Tick(float DeltaTime, bool bGamePaused = false);
    // Seconds the manager has been ticked.
    double GetTime() const { return InternalTime; }
    bool HasBeenTickedThisFrame() const { return LastTickedFrame == GFrameCounter; }

private:
    struct FTimerData;
    struct FImpl;
    std::unique_ptr<FImpl> Impl;
    double InternalTime = 0.0;
    uint64 LastTickedFrame = ~0ull;

    FTimerData* FindTimer(FTimerHandle InHandle) const;
    void AddTimer(FTimerHandle& InOutHandle, FTimerDelegate&& InDelegate, float InRate, bool bInLoop, float InDelay);
    void RemoveTimer(uint64 InHandle);
    void ExecuteTimer(uint64 InHandle);
};
