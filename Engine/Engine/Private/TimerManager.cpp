/*
 * Runs delayed and repeating callbacks against a clock that moves only in Tick. A delegate holds
 * either a callable or an object with a function name, and can be tied to an object so that it
 * dies with it. SetTimer and SetTimerForNextTick end in AddTimer, which stores the timer under a
 * fresh handle; Tick then starts pending timers, lists the due ones and hands them to
 * ExecuteTimer. Callbacks may clear, pause or set timers in the middle of a step, so clearing and
 * pausing work through the status field, which ExecuteTimer reads after each call.
 */
#include "TimerManager.h"

#include "Actor.h"
#include "ActorComponent.h"

#include <atomic>
#include <cstddef>
#include <cmath>
#include <map>

DEFINE_LOG_CATEGORY_STATIC(LogTimerManager, Log, All);

namespace
{
// Shared by all managers in the process, so two of them do not give out the same handle value. It
// is incremented before use, which makes 1 the first handle.
std::atomic<uint64> GLastTimerHandle{0};

// A named timer function takes no parameters.
UFunction* FindTimerFunction(UObject* Object, FName FunctionName)
{
    if (!Object || FunctionName.IsNone())
    {
        return nullptr;
    }
    UFunction* Function = Object->FindFunction(FunctionName);
    // A function with parameters or a return value counts as not found, because Execute passes
    // only a dummy block.
    return Function && Function->NumParms() == 0 && !Function->GetReturnProperty() ? Function : nullptr;
}

bool TicksWhilePaused(const UObject* Object)
{
    if (const AActor* Actor = Cast<AActor>(Object))
    {
        return Actor->PrimaryActorTick.bTickEvenWhenPaused;
    }
    if (const UActorComponent* Component = Cast<UActorComponent>(Object))
    {
        return Component->PrimaryComponentTick.bTickEvenWhenPaused;
    }
    return false;
}
} // namespace

FTimerDelegate FTimerDelegate::CreateUFunction(UObject* InObject, FName InFunctionName)
{
    FTimerDelegate Delegate;
    Delegate.Object = InObject;
    Delegate.bObjectBound = true;
    Delegate.FunctionName = InFunctionName;
    return Delegate;
}

FTimerDelegate FTimerDelegate::CreateLambda(std::function<void()> Function)
{
    FTimerDelegate Delegate;
    Delegate.Native = std::move(Function);
    return Delegate;
}

FTimerDelegate FTimerDelegate::CreateWeakLambda(UObject* InObject, std::function<void()> Function)
{
    FTimerDelegate Delegate;
    Delegate.Object = InObject;
    // The flag makes IsBound ask for the object first, so the lambda is not called once the object
    // is gone.
    Delegate.bObjectBound = true;
    Delegate.Native = std::move(Function);
    return Delegate;
}

bool FTimerDelegate::IsBound() const
{
    if (!bObjectBound)
    {
        return static_cast<bool>(Native);
    }
    UObject* Target = GetUObject();
    if (!Target)
    {
        return false;
    }
    return Native ? true : FindTimerFunction(Target, FunctionName) != nullptr;
}

bool FTimerDelegate::IsBoundToObject(const void* InObject) const
{
    return bObjectBound && InObject && Object.Get() == InObject;
}

UObject* FTimerDelegate::GetUObject() const
{
    UObject* Target = Object.Get();
    return IsValid(Target) ? Target : nullptr;
}

void FTimerDelegate::Execute() const
{
    if (!IsBound())
    {
        UObject* Target = Object.Get();
        LowLevelFatalError("Timer delegate is not bound: object %s, function %s",
                           Target ? *Target->GetPathName() : "None", *FunctionName.ToString());
    }
    if (Native)
    {
        Native();
        return;
    }
    UObject* Target = GetUObject();
    // A function without parameters still gets a (empty) parameter block.
    alignas(std::max_align_t) uint8 NoParms[1] = {};
    Target->ProcessEvent(FindTimerFunction(Target, FunctionName), NoParms);
}

bool FTimerDelegate::ExecuteIfBound() const
{
    if (!IsBound())
    {
        return false;
    }
    Execute();
    return true;
}

enum class ETimerStatus : uint8
{
    // Set before the manager ticked this frame: starts counting at its next tick.
    Pending,
    Active,
    Paused,
    Executing,
    // Cleared while its callback runs; removed when the callback returns.
    ExecutingCleared,
};

struct FTimerManager::FTimerData
{
    FTimerDelegate Delegate;
    float Rate = 0.f;
    bool bLoop = false;
    ETimerStatus Status = ETimerStatus::Pending;
    // Due time while active; the delay while pending; the time left while paused.
    double ExpireTime = 0.0;
    // Paused timers remember whether they were pending.
    bool bPausedWhilePending = false;

    // A timer whose object is lost. A delegate made from a plain lambda has no object and is not
    // gone by this test.
    bool IsGone() const { return Delegate.IsObjectBound() && !Delegate.GetUObject(); }
};

struct FTimerManager::FImpl
{
    // Keyed by handle, so iteration follows the order the timers were set.
    std::map<uint64, FTimerData> Timers;
};

FTimerManager::FTimerManager() : Impl(std::make_unique<FImpl>()) {}

FTimerManager::~FTimerManager() = default;

FTimerManager::FTimerData* FTimerManager::FindTimer(FTimerHandle InHandle) const
{
    if (!InHandle.IsValid())
    {
        return nullptr;
    }
    const auto It = Impl->Timers.find(InHandle.Handle);
    // Timers cleared during their callback and timers with a lost object may still sit in the map,
    // but to callers they no longer exist.
    if (It == Impl->Timers.end() || It->second.Status == ETimerStatus::ExecutingCleared || It->second.IsGone())
    {
        return nullptr;
    }
    return &It->second;
}

void FTimerManager::RemoveTimer(uint64 InHandle)
{
    const auto It = Impl->Timers.find(InHandle);
    if (It == Impl->Timers.end())
    {
        return;
    }
    // A running timer is only marked. ExecuteTimer reads the mark after the callback, drops any
    // calls left over and erases the entry.
    if (It->second.Status == ETimerStatus::Executing || It->second.Status == ETimerStatus::ExecutingCleared)
    {
        It->second.Status = ETimerStatus::ExecutingCleared;
        return;
    }
    Impl->Timers.erase(It);
}

void FTimerManager::AddTimer(FTimerHandle& InOutHandle, FTimerDelegate&& InDelegate, float InRate, bool bInLoop,
                             float InDelay)
{
    // Setting through a handle already in use replaces the old timer, and the new one gets a new
    // handle value.
    if (InOutHandle.IsValid())
    {
        ClearTimer(InOutHandle);
    }
    FTimerData Data;
    Data.Delegate = std::move(InDelegate);
    Data.Rate = InRate;
    Data.bLoop = bInLoop;
    // Once the clock has moved this frame, the due time can be fixed now. Otherwise only the delay
    // is kept and the coming Tick adds its clock, so this frame's delta is not taken off the
    // delay: with the clock at 10, a delay of 2 and a delta of 0.5, the timer falls due at 12.5
    // and not at 12.
    if (HasBeenTickedThisFrame())
    {
        Data.Status = ETimerStatus::Active;
        Data.ExpireTime = InternalTime + InDelay;
    }
    else
    {
        Data.Status = ETimerStatus::Pending;
        Data.ExpireTime = InDelay;
    }
    InOutHandle.Handle = ++GLastTimerHandle;
    Impl->Timers.emplace(InOutHandle.Handle, std::move(Data));
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FTimerDelegate& InDelegate, float InRate, bool bInLoop,
                             float InFirstDelay)
{
    // Written as a negation so that NaN is caught as well as zero and negative rates; all of them
    // clear the timer.
    if (!(InRate > 0.f))
    {
        ClearTimer(InOutHandle);
        return;
    }
    // A negative first delay means the rate is used, while zero counts as a real delay.
    const float Delay = InFirstDelay >= 0.f ? InFirstDelay : InRate;
    AddTimer(InOutHandle, FTimerDelegate(InDelegate), InRate, bInLoop, Delay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, UObject* InObject, FName InFunctionName, float InRate,
                             bool bInLoop, float InFirstDelay)
{
    // Only a warning: the timer is still stored, and ExecuteTimer drops it when due if the
    // function still cannot be found.
    if (InObject && !FindTimerFunction(InObject, InFunctionName))
    {
        UE_LOG(LogTimerManager, Warning, "SetTimer: %s has no function %s without parameters", *InObject->GetPathName(),
               *InFunctionName.ToString());
    }
    SetTimer(InOutHandle, FTimerDelegate::CreateUFunction(InObject, InFunctionName), InRate, bInLoop, InFirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, const FScriptDelegate& InDelegate, float InRate, bool bInLoop,
                             float InFirstDelay)
{
    SetTimer(InOutHandle, FTimerDelegate::CreateUFunction(InDelegate.GetUObject(), InDelegate.GetFunctionName()),
             InRate, bInLoop, InFirstDelay);
}

void FTimerManager::SetTimer(FTimerHandle& InOutHandle, std::function<void()>&& Callback, float InRate, bool bInLoop,
                             float InFirstDelay)
{
    SetTimer(InOutHandle, FTimerDelegate::CreateLambda(std::move(Callback)), InRate, bInLoop, InFirstDelay);
}

FTimerHandle FTimerManager::SetTimerForNextTick(const FTimerDelegate& InDelegate)
{
    FTimerHandle Handle;
    // With no delay, a timer set before this frame's tick runs in that tick, and one set during or
    // after it runs in the next.
    AddTimer(Handle, FTimerDelegate(InDelegate), 0.f, false, 0.f);
    return Handle;
}

FTimerHandle FTimerManager::SetTimerForNextTick(std::function<void()>&& Callback)
{
    return SetTimerForNextTick(FTimerDelegate::CreateLambda(std::move(Callback)));
}

void FTimerManager::ClearTimer(FTimerHandle& InHandle)
{
    if (InHandle.IsValid())
    {
        RemoveTimer(InHandle.Handle);
    }
    InHandle.Invalidate();
}

void FTimerManager::ClearAllTimersForObject(const void* InObject)
{
    if (!InObject)
    {
        return;
    }
    // Handles are gathered first because RemoveTimer may erase from the map, which would break the
    // loop over it.
    TArray<uint64> Doomed;
    for (const auto& [Handle, Data] : Impl->Timers)
    {
        if (Data.Delegate.IsBoundToObject(InObject))
        {
            Doomed.Add(Handle);
        }
    }
    for (uint64 Handle : Doomed)
    {
        RemoveTimer(Handle);
    }
}

void FTimerManager::ClearAllTimers()
{
    TArray<uint64> Doomed;
    for (const auto& Entry : Impl->Timers)
    {
        Doomed.Add(Entry.first);
    }
    for (uint64 Handle : Doomed)
    {
        RemoveTimer(Handle);
    }
}

void FTimerManager::PauseTimer(FTimerHandle InHandle)
{
    FTimerData* Data = FindTimer(InHandle);
    if (!Data || Data->Status == ETimerStatus::Paused)
    {
        return;
    }
    if (Data->Status == ETimerStatus::Executing)
    {
        // A timer pausing itself from its callback: a looping one resumes a full period later.
        if (!Data->bLoop)
        {
            // A one-shot timer has nothing left to pause; it is erased when the callback returns.
            return;
        }
        Data->ExpireTime = Data->Rate;
        Data->bPausedWhilePending = false;
    }
    else
    {
        // ExpireTime changes meaning here: a pending timer already holds its delay, while an
        // active one due at 12 with the clock at 10 is turned into 2 left.
        Data->bPausedWhilePending = Data->Status == ETimerStatus::Pending;
        if (!Data->bPausedWhilePending)
        {
            Data->ExpireTime -= InternalTime;
        }
    }
    Data->Status = ETimerStatus::Paused;
}

void FTimerManager::UnPauseTimer(FTimerHandle InHandle)
{
    FTimerData* Data = FindTimer(InHandle);
    if (!Data || Data->Status != ETimerStatus::Paused)
    {
        return;
    }
    // The time left is again a delay. If the clock has yet to move this frame, Tick adds it later;
    // for a timer that was active it is otherwise added now.
    if (Data->bPausedWhilePending || !HasBeenTickedThisFrame())
    {
        Data->Status = ETimerStatus::Pending;
    }
    else
    {
        Data->Status = ETimerStatus::Active;
        Data->ExpireTime += InternalTime;
    }
}

float FTimerManager::GetTimerRate(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    return Data ? Data->Rate : -1.f;
}

float FTimerManager::GetTimerRemaining(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    if (!Data)
    {
        return -1.f;
    }
    switch (Data->Status)
    {
    case ETimerStatus::Active:
        return static_cast<float>(Data->ExpireTime - InternalTime);
    case ETimerStatus::Executing:
        return 0.f;
    default:
        return static_cast<float>(Data->ExpireTime);
    }
}

float FTimerManager::GetTimerElapsed(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    if (!Data)
    {
        return -1.f;
    }
    return Data->Rate - GetTimerRemaining(InHandle);
}

bool FTimerManager::IsTimerActive(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    return Data && Data->Status != ETimerStatus::Paused;
}

bool FTimerManager::IsTimerPaused(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    return Data && Data->Status == ETimerStatus::Paused;
}

bool FTimerManager::IsTimerPending(FTimerHandle InHandle) const
{
    const FTimerData* Data = FindTimer(InHandle);
    return Data && Data->Status == ETimerStatus::Pending;
}

bool FTimerManager::TimerExists(FTimerHandle InHandle) const
{
    return FindTimer(InHandle) != nullptr;
}

int32 FTimerManager::GetNumTimers() const
{
    int32 Count = 0;
    for (const auto& Entry : Impl->Timers)
    {
        Count += FindTimer(FTimerHandle::FromRaw(Entry.first)) ? 1 : 0;
    }
    return Count;
}

void FTimerManager::ExecuteTimer(uint64 Handle)
{
    std::map<uint64, FTimerData>& Timers = Impl->Timers;
    const auto Due = Timers.find(Handle);
    if (!Due->second.Delegate.IsBound())
    {
        Timers.erase(Due);
        return;
    }
    int32 CallCount = 1;
    if (Due->second.bLoop)
    {
        // A looping timer catches up on periods missed in a long step. Clock 10, due 9, rate 0.3:
        // floor(3.33) + 1 gives 4 calls, and the next due time becomes 9 + 4 * 0.3 = 10.2.
        const double Calls = std::floor((InternalTime - Due->second.ExpireTime) / Due->second.Rate) + 1.0;
        // The cap keeps the count within int32 for a tiny rate; periods beyond it stay owed, since
        // the due time moves only by the calls counted.
        CallCount = Calls < 1.0 ? 1 : (Calls > 1e6 ? 1000000 : static_cast<int32>(Calls));
    }
    // The callback may set or clear timers, so the entry is looked up again after each call.
    const FTimerDelegate Delegate = Due->second.Delegate;
    // From here RemoveTimer only marks the entry, but a looping callback that pauses and then
    // clears its own timer can still erase it, so the loop runs on the copied delegate.
    Due->second.Status = ETimerStatus::Executing;
    for (int32 Call = 0; Call < CallCount; ++Call)
    {
        Delegate.ExecuteIfBound();
        const auto It = Timers.find(Handle);
        if (It == Timers.end() || It->second.Status != ETimerStatus::Executing)
        {
            break;
        }
    }
    const auto It = Timers.find(Handle);
    if (It == Timers.end())
    {
        return;
    }
    FTimerData& Data = It->second;
    if (Data.Status == ETimerStatus::Executing && Data.bLoop)
    {
        Data.Status = ETimerStatus::Active;
        // Counting on from the old due time, not from the clock, keeps a loop from drifting.
        Data.ExpireTime += CallCount * static_cast<double>(Data.Rate);
    }
    else if (Data.Status != ETimerStatus::Paused)
    {
        // One-shot timers that ran and timers cleared by their callback end here; a paused one
        // stays for UnPauseTimer.
        Timers.erase(It);
    }
}

void FTimerManager::Tick(float DeltaTime, bool bGamePaused)
{
    // Marked before callbacks run, so a timer they set gets a fixed due time from the current
    // clock.
    LastTickedFrame = GFrameCounter;
    InternalTime += DeltaTime;

    std::map<uint64, FTimerData>& Timers = Impl->Timers;
    for (auto It = Timers.begin(); It != Timers.end();)
    {
        FTimerData& Data = It->second;
        if (Data.IsGone())
        {
            It = Timers.erase(It);
            continue;
        }
        if (Data.Status == ETimerStatus::Pending)
        {
            Data.Status = ETimerStatus::Active;
            Data.ExpireTime += InternalTime;
        }
        else if (Data.Status == ETimerStatus::Active && bGamePaused && !TicksWhilePaused(Data.Delegate.GetUObject()))
        {
            // Both the clock and the due time move by the delta, so the time left stands still
            // during a pause.
            Data.ExpireTime += DeltaTime;
        }
        ++It;
    }

    // Timers due in this step run by due time, then in set order. One set by a callback waits
    // for the next step, so a callback that sets itself again cannot keep the step going.
    TArray<std::pair<double, uint64>> Due;
    for (const auto& [Handle, Data] : Timers)
    {
        if (Data.Status == ETimerStatus::Active && Data.ExpireTime <= InternalTime)
        {
            Due.Add({Data.ExpireTime, Handle});
        }
    }
    Due.StableSort([](const auto& A, const auto& B) { return A.first < B.first; });
    for (const auto& [ExpireTime, Handle] : Due)
    {
        // An earlier callback in this step may have cleared or paused this timer.
        const auto Entry = Timers.find(Handle);
        if (Entry != Timers.end() && Entry->second.Status == ETimerStatus::Active)
        {
            ExecuteTimer(Handle);
        }
    }
}
