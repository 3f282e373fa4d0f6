#pragma once

#include "CoreMinimal.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class FHttpRequest;
class FHttpResponse;
using FHttpRequestPtr = std::shared_ptr<FHttpRequest>;
using FHttpResponsePtr = std::shared_ptr<FHttpResponse>;
// Runs on the game thread (from the engine loop's task queue) once the request has finished.
// The response is null and bConnectedSuccessfully false when no answer came.
using FHttpRequestCompleteDelegate = std::function<void(FHttpRequestPtr Request, FHttpResponsePtr Response, bool bConnectedSuccessfully)>;

enum class EHttpRequestStatus : uint8
{
    NotStarted,
    Processing,
    Failed,
    Succeeded,
};

class FHttpResponse
{
public:
    int32 GetResponseCode() const { return ResponseCode; }
    const TArray<uint8>& GetContent() const { return Content; }
    FString GetContentAsString() const;
    // Without regard to case; empty when absent.
    FString GetHeader(const FString& Name) const;

private:
    friend class FHttpModule;
    int32 ResponseCode = 0;
    TArray<uint8> Content;
    TArray<TPair<FString, FString>> Headers;
};

// One HTTP request over libcurl. Only http:// and https:// addresses are accepted; TLS peers
// and host names are verified; redirects are not followed. Logs name the scheme and host of a
// request only, never its path or query (which may carry a service key).
class FHttpRequest : public std::enable_shared_from_this<FHttpRequest>
{
public:
    void SetURL(const FString& InURL) { URL = InURL; }
    // "GET" (the default), "POST", "PUT", "DELETE", "PATCH" or "HEAD".
    void SetVerb(const FString& InVerb) { Verb = InVerb.ToUpperAscii(); }
    // A name or value holding a line break or another control character is refused (and logged).
    bool SetHeader(const FString& Name, const FString& Value);
    void SetContent(const TArray<uint8>& InContent) { Content = InContent; }
    void SetContentAsString(const FString& Text);
    // Seconds for the whole request; 30 by default.
    void SetTimeout(float Seconds) { TimeoutSeconds = Seconds; }

    const FString& GetURL() const { return URL; }
    const FString& GetVerb() const { return Verb; }
    FString GetHeader(const FString& Name) const;
    EHttpRequestStatus GetStatus() const { return Status.load(); }

    FHttpRequestCompleteDelegate& OnProcessRequestComplete() { return CompleteDelegate; }

    // Queues the request on the HTTP worker and returns at once. False when it cannot start (bad
    // address or verb, already started); the completion then still runs, unconnected.
    bool ProcessRequest();
    // Stops a request in flight; its completion runs unconnected.
    void CancelRequest() { bCancelled = true; }

private:
    friend class FHttpModule;
    FString URL;
    FString Verb = "GET";
    TArray<TPair<FString, FString>> Headers;
    TArray<uint8> Content;
    float TimeoutSeconds = 30.f;
    std::atomic<EHttpRequestStatus> Status{EHttpRequestStatus::NotStarted};
    std::atomic<bool> bCancelled{false};
    FHttpRequestCompleteDelegate CompleteDelegate;
};

// The HTTP client: one worker thread runs the queued requests one after another; completions
// are posted to the game thread (FGameThreadTasks).
class FHttpModule
{
public:
    static FHttpModule& Get();
    ~FHttpModule();

    FHttpRequestPtr CreateRequest() { return std::make_shared<FHttpRequest>(); }

    // Cancels what is queued or running and stops the worker (engine shutdown); their completions
    // do not run.
    void Shutdown();

    // "https://host" of an address, for messages.
    static FString DescribeURL(const FString& URL);

private:
    friend class FHttpRequest;
    std::mutex Mutex;
    std::condition_variable Wake;
    std::deque<FHttpRequestPtr> Queue;
    FHttpRequestPtr Running;
    std::thread Worker;
    std::atomic<bool> bStopping{false};
    bool bCurlInitialized = false;

    void Enqueue(FHttpRequestPtr Request);
    void WorkerLoop();
    void Perform(const FHttpRequestPtr& Request);
    // Posts the completion to the game thread; after Shutdown completions are dropped.
    void Finish(const FHttpRequestPtr& Request, FHttpResponsePtr Response, bool bConnected);
};
