#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include <functional>
#include <memory>
#include <vector>

// The completion of a load request: a lambda, a method of an object (not called once the
// object is gone) or a reflected function called by name.
class FStreamableDelegate
{
public:
    FStreamableDelegate() = default;
    static FStreamableDelegate CreateLambda(std::function<void()> Function);
    static FStreamableDelegate CreateWeakLambda(UObject* Object, std::function<void()> Function);
    static FStreamableDelegate CreateUFunction(UObject* Object, FName FunctionName);
    template <typename UserClass> static FStreamableDelegate CreateUObject(UserClass* Object, void (UserClass::*Method)())
    {
        return CreateWeakLambda(Object, [Object, Method]() { (Object->*Method)(); });
    }

    bool IsBound() const;
    // Calls when bound; false when not (nothing bound, or its object is gone).
    bool ExecuteIfBound() const;
    void Unbind() { *this = FStreamableDelegate(); }

private:
    std::function<void()> Function;
    FWeakObjectPtr Object;
    FName FunctionName;
    bool bHasObject = false;
};

// One load request. The manager keeps a request until it completes, so dropping the handle
// still delivers the completion; a handle keeps its loaded assets alive until it is released
// or dropped.
class FStreamableHandle
{
public:
    bool HasLoadCompleted() const { return bLoadCompleted; }
    bool WasCanceled() const { return bCanceled; }
    // Waiting for its load, not canceled.
    bool IsLoadingInProgress() const { return !bLoadCompleted && !bCanceled; }
    bool IsActive() const { return !bReleased && !bCanceled; }
    const FString& GetDebugName() const { return DebugName; }
    const TArray<FSoftObjectPath>& GetRequestedAssets() const { return RequestedAssets; }

    // The first loaded asset, or null.
    UObject* GetLoadedAsset() const;
    void GetLoadedAssets(TArray<UObject*>& OutAssets) const;

    // Stops holding the loaded assets; a pending completion still comes.
    void ReleaseHandle();
    // Drops the request: its completion will not come.
    void CancelHandle();

    // Runs a completion without a load, on a later frame of the game thread (never inside
    // the calling function).
    static void ExecuteDelegate(const FStreamableDelegate& Delegate);

private:
    friend class FStreamableManager;
    TArray<FSoftObjectPath> RequestedAssets;
    TArray<FWeakObjectPtr> LoadedAssets;
    FStreamableDelegate CompleteDelegate;
    FString DebugName;
    bool bLoadCompleted = false;
    bool bCanceled = false;
    bool bReleased = false;
};

// Loads content by soft path. Asynchronous requests are served on the game thread from the
// engine loop: their assets load at the start of a later frame and their completions run
// then, in request order, never inside the request.
class FStreamableManager
{
public:
    static constexpr int32 DefaultAsyncLoadPriority = 0;

    FStreamableManager();
    ~FStreamableManager();
    FStreamableManager(const FStreamableManager&) = delete;
    FStreamableManager& operator=(const FStreamableManager&) = delete;

    std::shared_ptr<FStreamableHandle> RequestAsyncLoad(const TArray<FSoftObjectPath>& TargetsToStream, FStreamableDelegate DelegateToCall = {},
                                                        int32 Priority = DefaultAsyncLoadPriority, bool bManageActiveHandle = false,
                                                        const FString& DebugName = FString("RequestAsyncLoad"));
    std::shared_ptr<FStreamableHandle> RequestAsyncLoad(const FSoftObjectPath& TargetToStream, FStreamableDelegate DelegateToCall = {},
                                                        int32 Priority = DefaultAsyncLoadPriority, bool bManageActiveHandle = false,
                                                        const FString& DebugName = FString("RequestAsyncLoad"));
    // Loads now, blocking; the handle has completed when it is returned.
    std::shared_ptr<FStreamableHandle> RequestSyncLoad(const TArray<FSoftObjectPath>& TargetsToStream, bool bManageActiveHandle = false,
                                                       const FString& DebugName = FString("RequestSyncLoad"));
    UObject* LoadSynchronous(const FSoftObjectPath& Target, bool bManageActiveHandle = false);
    template <typename T> T* LoadSynchronous(const TSoftObjectPtr<T>& Target, bool bManageActiveHandle = false)
    {
        return Cast<T>(LoadSynchronous(Target.ToSoftObjectPath(), bManageActiveHandle));
    }

    // Releases the handles the manager keeps for Target (bManageActiveHandle requests).
    void Unload(const FSoftObjectPath& Target);
    bool IsAsyncLoadComplete(const FSoftObjectPath& Target) const;
    int32 NumPendingRequests() const { return Pending.Num(); }

private:
    TArray<std::shared_ptr<FStreamableHandle>> Pending;
    TArray<std::shared_ptr<FStreamableHandle>> Managed;
    std::vector<std::weak_ptr<FStreamableHandle>> Live;
    int32 RootProvider = INDEX_NONE;
    std::shared_ptr<bool> Alive;

    void Load(FStreamableHandle& Handle);
    void Complete(const std::shared_ptr<FStreamableHandle>& Handle);
    void Track(const std::shared_ptr<FStreamableHandle>& Handle, bool bManageActiveHandle);
    void ReportRoots(TArray<UObject*>& OutRoots);
};
