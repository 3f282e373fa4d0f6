/*
 * Loads assets by path, either at once or from a task posted to the game thread, and tracks each
 * request with a shared handle. Handles refer to their objects weakly; what keeps the objects
 * alive is the root provider, which reports the assets of every living, unreleased handle to the
 * garbage collector. The manager itself holds only weak references to handles, except for pending
 * requests and those it was asked to manage. An asset therefore stays rooted here as long as
 * someone owns its handle and has not released it.
 */
#include "StreamableManager.h"

#include "GameThreadTasks.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogStreamableManager, Log, All);

// ---- FStreamableDelegate ----

FStreamableDelegate FStreamableDelegate::CreateLambda(std::function<void()> Function)
{
    FStreamableDelegate Delegate;
    Delegate.Function = std::move(Function);
    return Delegate;
}

FStreamableDelegate FStreamableDelegate::CreateWeakLambda(UObject* Object, std::function<void()> Function)
{
    FStreamableDelegate Delegate;
    Delegate.Function = std::move(Function);
    Delegate.Object = Object;
    // Tells a delegate whose object has died, which must not run, from one that never had an
    // object.
    Delegate.bHasObject = true;
    return Delegate;
}

FStreamableDelegate FStreamableDelegate::CreateUFunction(UObject* Object, FName FunctionName)
{
    FStreamableDelegate Delegate;
    Delegate.Object = Object;
    Delegate.FunctionName = FunctionName;
    Delegate.bHasObject = true;
    return Delegate;
}

// Function names are looked up on each call. Only functions without parameters count as bound,
// because ExecuteIfBound passes no parameter memory.
bool FStreamableDelegate::IsBound() const
{
    if (bHasObject && !Object.IsValid())
    {
        return false;
    }
    if (!FunctionName.IsNone())
    {
        const UFunction* Target = Object.Get()->FindFunction(FunctionName);
        return Target && Target->GetParmsSize() == 0;
    }
    return static_cast<bool>(Function);
}

bool FStreamableDelegate::ExecuteIfBound() const
{
    if (!IsBound())
    {
        return false;
    }
    if (!FunctionName.IsNone())
    {
        UObject* Target = Object.Get();
        Target->ProcessEvent(Target->FindFunction(FunctionName), nullptr);
    }
    else
    {
        Function();
    }
    return true;
}

// ---- FStreamableHandle ----

UObject* FStreamableHandle::GetLoadedAsset() const
{
    for (const FWeakObjectPtr& Asset : LoadedAssets)
    {
        if (UObject* Object = Asset.Get())
        {
            return Object;
        }
    }
    return nullptr;
}

// Objects that have been collected since loading are skipped, so the result can be shorter than
// the request.
void FStreamableHandle::GetLoadedAssets(TArray<UObject*>& OutAssets) const
{
    for (const FWeakObjectPtr& Asset : LoadedAssets)
    {
        if (UObject* Object = Asset.Get())
        {
            OutAssets.Add(Object);
        }
    }
}

// Only sets a flag: ReportRoots then passes over this handle, even while others still own it.
void FStreamableHandle::ReleaseHandle()
{
    bReleased = true;
}

// Before completion this makes Complete skip both the load and the delegate. Afterwards the load
// stands, and only the delegate and the hold on the assets are dropped.
void FStreamableHandle::CancelHandle()
{
    if (!bLoadCompleted)
    {
        bCanceled = true;
    }
    CompleteDelegate.Unbind();
    ReleaseHandle();
}

void FStreamableHandle::ExecuteDelegate(const FStreamableDelegate& Delegate)
{
    // The task captures its own copy of the delegate, so the caller's may change or go away before
    // it runs.
    FGameThreadTasks::Post([Delegate]() { Delegate.ExecuteIfBound(); });
}

// ---- FStreamableManager ----

FStreamableManager::FStreamableManager() : Alive(std::make_shared<bool>(true))
{
    // The callback captures this, so the destructor has to remove the provider.
    RootProvider = FGCRootRegistry::AddProvider([this](TArray<UObject*>& OutRoots) { ReportRoots(OutRoots); });
}

FStreamableManager::~FStreamableManager()
{
    *Alive = false;
    FGCRootRegistry::RemoveProvider(RootProvider);
}

std::shared_ptr<FStreamableHandle> FStreamableManager::RequestAsyncLoad(const TArray<FSoftObjectPath>& TargetsToStream, FStreamableDelegate DelegateToCall,
                                                                        int32 Priority, bool bManageActiveHandle, const FString& DebugName)
{
    auto Handle = std::make_shared<FStreamableHandle>();
    for (const FSoftObjectPath& Target : TargetsToStream)
    {
        if (!Target.IsNull())
        {
            // Empty paths are dropped and duplicates merged: a request for A, empty, A loads A
            // once.
            Handle->RequestedAssets.AddUnique(Target);
        }
    }
    Handle->CompleteDelegate = std::move(DelegateToCall);
    Handle->DebugName = DebugName;
    Track(Handle, bManageActiveHandle);
    Pending.Add(Handle);
    // The task can outlive the manager. It holds this weak reference, which expires with the
    // manager's only strong one, and tests it before touching any member.
    std::weak_ptr<bool> ManagerAlive = Alive;
    FGameThreadTasks::Post([this, ManagerAlive, Handle]() {
        if (!ManagerAlive.expired())
        {
            Complete(Handle);
        }
    });
    return Handle;
}

std::shared_ptr<FStreamableHandle> FStreamableManager::RequestAsyncLoad(const FSoftObjectPath& TargetToStream, FStreamableDelegate DelegateToCall,
                                                                        int32 Priority, bool bManageActiveHandle, const FString& DebugName)
{
    return RequestAsyncLoad(TArray<FSoftObjectPath>{TargetToStream}, std::move(DelegateToCall), Priority, bManageActiveHandle, DebugName);
}

std::shared_ptr<FStreamableHandle> FStreamableManager::RequestSyncLoad(const TArray<FSoftObjectPath>& TargetsToStream, bool bManageActiveHandle,
                                                                       const FString& DebugName)
{
    auto Handle = std::make_shared<FStreamableHandle>();
    for (const FSoftObjectPath& Target : TargetsToStream)
    {
        if (!Target.IsNull())
        {
            Handle->RequestedAssets.AddUnique(Target);
        }
    }
    Handle->DebugName = DebugName;
    Track(Handle, bManageActiveHandle);
    // Loading finishes before the handle is returned, so the request never enters Pending and has
    // no delegate to run.
    Load(*Handle);
    Handle->bLoadCompleted = true;
    return Handle;
}

UObject* FStreamableManager::LoadSynchronous(const FSoftObjectPath& Target, bool bManageActiveHandle)
{
    // An unmanaged handle dies when this function returns, so nothing here keeps the object rooted
    // and the caller must reference it. A managed handle holds it until Unload.
    const std::shared_ptr<FStreamableHandle> Handle = RequestSyncLoad(TArray<FSoftObjectPath>{Target}, bManageActiveHandle, "LoadSynchronous");
    return Handle->GetLoadedAsset();
}

// Releases every managed handle that requested the path, including the other assets in those
// requests. The explicit release matters because callers may still own the handle.
void FStreamableManager::Unload(const FSoftObjectPath& Target)
{
    Managed.RemoveAll([&](const std::shared_ptr<FStreamableHandle>& Handle) {
        if (Handle->RequestedAssets.Contains(Target))
        {
            Handle->ReleaseHandle();
            return true;
        }
        return false;
    });
}

// Looks only at pending requests, so a path that was never requested, or that failed to load, also
// counts as complete.
bool FStreamableManager::IsAsyncLoadComplete(const FSoftObjectPath& Target) const
{
    for (const std::shared_ptr<FStreamableHandle>& Handle : Pending)
    {
        if (Handle->RequestedAssets.Contains(Target))
        {
            return false;
        }
    }
    return true;
}

void FStreamableManager::Load(FStreamableHandle& Handle)
{
    for (const FSoftObjectPath& Target : Handle.RequestedAssets)
    {
        UObject* Object = Target.TryLoad();
        if (!Object)
        {
            UE_LOG(LogStreamableManager, Warning, "%s: %s did not load", *Handle.DebugName, *Target.ToString());
            // A failed asset is logged and left out; the rest of the request still loads and the
            // handle still completes.
            continue;
        }
        Handle.LoadedAssets.Add(FWeakObjectPtr(Object));
    }
}

void FStreamableManager::Complete(const std::shared_ptr<FStreamableHandle>& Handle)
{
    // Comes before the cancel check so that a canceled request also stops counting as pending.
    Pending.RemoveSingle(Handle);
    if (Handle->bCanceled)
    {
        return;
    }
    Load(*Handle);
    Handle->bLoadCompleted = true;
    // The delegate is copied and unbound before it runs, so it may cancel its own handle without
    // destroying the function being executed, and the handle no longer keeps its captures alive.
    const FStreamableDelegate Delegate = Handle->CompleteDelegate;
    Handle->CompleteDelegate.Unbind();
    Delegate.ExecuteIfBound();
}

void FStreamableManager::Track(const std::shared_ptr<FStreamableHandle>& Handle, bool bManageActiveHandle)
{
    // Expired entries are swept out on each new request, which keeps the list from growing with
    // every handle ever made.
    std::erase_if(Live, [](const std::weak_ptr<FStreamableHandle>& Weak) { return Weak.expired(); });
    Live.push_back(Handle);
    if (bManageActiveHandle)
    {
        Managed.Add(Handle);
    }
}

void FStreamableManager::ReportRoots(TArray<UObject*>& OutRoots)
{
    for (const std::weak_ptr<FStreamableHandle>& Weak : Live)
    {
        const std::shared_ptr<FStreamableHandle> Handle = Weak.lock();
        // The lock keeps the handle alive while its assets are read; a handle with no owner left
        // yields null.
        if (Handle && !Handle->bReleased)
        {
            Handle->GetLoadedAssets(OutRoots);
        }
    }
}
