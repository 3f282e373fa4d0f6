/*
 * Sends HTTP requests through libcurl, one at a time, on a single worker thread. A request is
 * claimed and checked when it is started, then queued; the worker takes requests in order, runs
 * each transfer to its end and passes the outcome to the game thread's tasks, where the completion
 * delegate is called. One mutex guards the queue and the record of the running request. Shutdown
 * cancels the running transfer, waits for the worker and fails what is still queued. Requests have
 * to be owned by a shared pointer, because starting one calls shared_from_this.
 */
#include "HttpModule.h"

#include "GameThreadTasks.h"

#include <curl/curl.h>

#include <mutex>

DEFINE_LOG_CATEGORY_STATIC(LogHttp, Log, All)

namespace
{
constexpr int32 MaxURLBytes = 8192;
// 16,777,216 bytes, counted over the whole body; it also keeps the size within the array's int32
// count.
constexpr int64 MaxResponseBytes = 16 * 1024 * 1024;

// A line break inside a header would start another header line, which is why such text is refused.
// The unsigned cast lets UTF-8 bytes from 0x80 up through.
bool HasControlCharacter(const FString& Text)
{
    for (const char C : Text.View())
    {
        if (static_cast<unsigned char>(C) < 0x20 || C == 0x7F)
        {
            return true;
        }
    }
    return false;
}

bool IsAcceptedURL(const FString& URL)
{
    if (URL.Len() > MaxURLBytes || HasControlCharacter(URL) || URL.Contains(" ", ESearchCase::CaseSensitive))
    {
        return false;
    }
    const bool bScheme = URL.StartsWith("http://", ESearchCase::IgnoreCase) || URL.StartsWith("https://", ESearchCase::IgnoreCase);
    return bScheme && FHttpModule::DescribeURL(URL).Len() > URL.Find("://") + 3;
}

// The match is case-sensitive, so "get" is refused; Perform can then rely on the upper-case
// spellings.
bool IsAcceptedVerb(const FString& Verb)
{
    const char* Verbs[] = {"GET", "POST", "PUT", "DELETE", "PATCH", "HEAD"};
    for (const char* Known : Verbs)
    {
        if (Verb.Equals(Known, ESearchCase::CaseSensitive))
        {
            return true;
        }
    }
    return false;
}

// State that both curl callbacks share for one transfer. It lives on Perform's stack and owns
// nothing; the response and the request have to outlive the transfer. bTooLarge lets the log tell
// a size stop from other write errors.
struct FTransfer
{
    TArray<uint8>* Content;
    const std::atomic<bool>* bCancelled;
    bool bTooLarge = false;
};

// curl calls this once per received chunk and aborts the transfer when the return value differs
// from the chunk's size. The limit is tested before appending: with 16,777,000 bytes held, a chunk
// of 300 would pass the maximum and is dropped whole.
size_t WriteBody(char* Data, size_t Size, size_t Count, void* User)
{
    FTransfer& Transfer = *static_cast<FTransfer*>(User);
    TArray<uint8>& Content = *Transfer.Content;
    const size_t Bytes = Size * Count;
    if (static_cast<int64>(Content.Num()) + static_cast<int64>(Bytes) > MaxResponseBytes)
    {
        Transfer.bTooLarge = true;
        return 0;
    }
    Content.Append(TArray<uint8>(reinterpret_cast<const uint8*>(Data), static_cast<int32>(Bytes)));
    return Bytes;
}

// A non-zero return makes curl abort, which is how a cancel reaches a transfer blocked inside
// curl_easy_perform. The flag is atomic because it can be set from another thread.
int OnProgress(void* User, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<FTransfer*>(User)->bCancelled->load() ? 1 : 0;
}
} // namespace

FString FHttpResponse::GetContentAsString() const
{
    // The length is passed because the body has no terminating zero.
    return FString(reinterpret_cast<const char*>(Content.GetData()), Content.Num());
}

// Returns the first match when the server repeated a header. A missing header and an empty one
// both give the empty string.
FString FHttpResponse::GetHeader(const FString& Name) const
{
    for (const TPair<FString, FString>& Header : Headers)
    {
        if (Header.Key.Equals(Name, ESearchCase::IgnoreCase))
        {
            return Header.Value;
        }
    }
    return FString();
}

// Setting a name again, in any letter case, replaces the value, so each name is sent once. A colon
// is refused because it would end the name early on the wire.
bool FHttpRequest::SetHeader(const FString& Name, const FString& Value)
{
    if (Name.IsEmpty() || HasControlCharacter(Name) || HasControlCharacter(Value) || Name.Contains(":", ESearchCase::CaseSensitive))
    {
        UE_LOG(LogHttp, Warning, "Refused an HTTP header with an empty name, a colon in its name or a control character.");
        return false;
    }
    for (TPair<FString, FString>& Header : Headers)
    {
        if (Header.Key.Equals(Name, ESearchCase::IgnoreCase))
        {
            Header.Value = Value;
            return true;
        }
    }
    Headers.Emplace(Name, Value);
    return true;
}

FString FHttpRequest::GetHeader(const FString& Name) const
{
    for (const TPair<FString, FString>& Header : Headers)
    {
        if (Header.Key.Equals(Name, ESearchCase::IgnoreCase))
        {
            return Header.Value;
        }
    }
    return FString();
}

void FHttpRequest::SetContentAsString(const FString& Text)
{
    Content = TArray<uint8>(reinterpret_cast<const uint8*>(*Text), Text.Len());
}

// True means queued, not succeeded; the outcome arrives through the delegate. The atomic exchange
// lets just one call win, and no path here returns the status to NotStarted, so a request object
// serves once. A second start gets no delegate call of its own, while a refused address or verb is
// finished as failed.
bool FHttpRequest::ProcessRequest()
{
    EHttpRequestStatus Expected = EHttpRequestStatus::NotStarted;
    if (!Status.compare_exchange_strong(Expected, EHttpRequestStatus::Processing))
    {
        UE_LOG(LogHttp, Warning, "An HTTP request to %s was started twice.", *FHttpModule::DescribeURL(URL));
        return false;
    }
    if (!IsAcceptedURL(URL) || !IsAcceptedVerb(Verb))
    {
        UE_LOG(LogHttp, Warning, "Refused an HTTP request: only http:// and https:// addresses and the verbs GET, POST, PUT, DELETE, PATCH and HEAD are sent.");
        FHttpModule::Get().Finish(shared_from_this(), nullptr, false);
        return false;
    }
    FHttpModule::Get().Enqueue(shared_from_this());
    return true;
}

FHttpModule& FHttpModule::Get()
{
    static FHttpModule Instance;
    return Instance;
}

// The worker has to be joined first: curl's global clean-up must not run while a transfer still
// uses the library.
FHttpModule::~FHttpModule()
{
    Shutdown();
    if (bCurlInitialized)
    {
        curl_global_cleanup();
    }
}

// Keeps only scheme, host and port for log messages, since paths and queries can carry private
// values. The host ends at the first '/', '?' or '#'.
FString FHttpModule::DescribeURL(const FString& URL)
{
    const int32 SchemeEnd = URL.Find("://", ESearchCase::CaseSensitive);
    if (SchemeEnd == INDEX_NONE)
    {
        return "(not an address)";
    }
    int32 HostEnd = SchemeEnd + 3;
    while (HostEnd < URL.Len() && URL[HostEnd] != '/' && URL[HostEnd] != '?' && URL[HostEnd] != '#')
    {
        ++HostEnd;
    }
    FString Host = URL.Left(HostEnd);
    // Credentials in the authority ("user:secret@host") are not for messages either.
    const int32 At = Host.Find("@", ESearchCase::CaseSensitive);
    if (At != INDEX_NONE)
    {
        Host = Host.Left(SchemeEnd + 3) + Host.Mid(At + 1);
    }
    return Host;
}

void FHttpModule::Enqueue(FHttpRequestPtr Request)
{
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        if (!bStopping)
        {
            Queue.push_back(Request);
            // The first request starts the thread. Doing so under the mutex prevents a second one,
            // and the new worker waits for the lock before it looks at the queue.
            if (!Worker.joinable())
            {
                // Set up on the calling (game) thread, before the worker exists: the TLS library
                // then keeps its per-thread state on a thread that outlives its clean-up.
                bCurlInitialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
                Worker = std::thread([this] { WorkerLoop(); });
            }
            Wake.notify_one();
            return;
        }
    }
    // Reached only after Shutdown has begun: the request is marked failed and Finish skips the
    // delegate.
    Finish(Request, nullptr, false);
}

// May run twice, as when the destructor follows an explicit call: the thread is no longer joinable
// then and the queue is empty. Requests dropped from the queue are marked failed without a
// delegate call.
void FHttpModule::Shutdown()
{
    std::deque<FHttpRequestPtr> Dropped;
    {
        std::lock_guard<std::mutex> Lock(Mutex);
        bStopping = true;
        Dropped.swap(Queue);
        if (Running)
        {
            Running->CancelRequest();
        }
        Wake.notify_all();
    }
    // The join has to happen outside the lock, because the worker takes the mutex again after
    // Perform; holding it here would deadlock.
    if (Worker.joinable())
    {
        Worker.join();
    }
    for (const FHttpRequestPtr& Request : Dropped)
    {
        Request->Status = EHttpRequestStatus::Failed;
    }
}

void FHttpModule::WorkerLoop()
{
    for (;;)
    {
        FHttpRequestPtr Request;
        {
            std::unique_lock<std::mutex> Lock(Mutex);
            // The predicate covers spurious wake-ups and a notification sent before the worker
            // began to wait.
            Wake.wait(Lock, [this] { return bStopping || !Queue.empty(); });
            if (bStopping)
            {
                return;
            }
            Request = Queue.front();
            Queue.pop_front();
            // Set under the same lock as the pop, so Shutdown finds a request either in the queue
            // or here, never in between.
            Running = Request;
        }
        // Runs without the lock, so Enqueue and Shutdown are not held up by a slow transfer.
        Perform(Request);
        std::lock_guard<std::mutex> Lock(Mutex);
        Running.reset();
    }
}

// Blocks until the transfer ends. Any complete HTTP answer counts as connected, including 404 or
// 500, so callers have to look at ResponseCode as well.
void FHttpModule::Perform(const FHttpRequestPtr& Request)
{
    CURL* Curl = curl_easy_init();
    if (!Curl)
    {
        Finish(Request, nullptr, false);
        return;
    }
    auto Response = std::make_shared<FHttpResponse>();
    FTransfer Transfer{&Response->Content, &Request->bCancelled};

    curl_easy_setopt(Curl, CURLOPT_URL, *Request->URL);
    curl_easy_setopt(Curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed; a 3xx answer goes to the caller with its headers.
    curl_easy_setopt(Curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(Curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(Curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Stops curl from using signals for timeouts, which do not work well with several threads.
    curl_easy_setopt(Curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(Curl, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    // Values outside 0 to 3600 seconds, both ends excluded, fall back to 30: 2.5 gives 2500 ms, 0
    // gives 30000 ms.
    const float Timeout = Request->TimeoutSeconds > 0.f && Request->TimeoutSeconds < 3600.f ? Request->TimeoutSeconds : 30.f;
    curl_easy_setopt(Curl, CURLOPT_TIMEOUT_MS, static_cast<long>(Timeout * 1000.f));
    curl_easy_setopt(Curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(Curl, CURLOPT_WRITEDATA, &Transfer);
    // Needed for OnProgress: curl leaves the progress callback out by default, and cancelling
    // would then have no effect.
    curl_easy_setopt(Curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(Curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(Curl, CURLOPT_XFERINFODATA, &Transfer);

    const FString& Verb = Request->Verb;
    if (Verb == "GET")
    {
        curl_easy_setopt(Curl, CURLOPT_HTTPGET, 1L);
    }
    else if (Verb == "HEAD")
    {
        // Tells curl to expect no body; changing only the verb's name would leave it waiting for
        // one.
        curl_easy_setopt(Curl, CURLOPT_NOBODY, 1L);
    }
    else
    {
        // Setting post fields already selects POST; the other verbs keep that body handling and
        // replace just the name.
        if (Verb != "POST")
        {
            curl_easy_setopt(Curl, CURLOPT_CUSTOMREQUEST, *Verb);
        }
        // The size has to be set before the fields, because curl copies that many bytes at the
        // next call. Without it, curl would stop at the first zero byte.
        curl_easy_setopt(Curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Request->Content.Num()));
        curl_easy_setopt(Curl, CURLOPT_COPYPOSTFIELDS, Request->Content.Num() > 0 ? reinterpret_cast<const char*>(Request->Content.GetData()) : "");
    }

    curl_slist* HeaderList = nullptr;
    for (const TPair<FString, FString>& Header : Request->Headers)
    {
        // "Name;" sends a header with an empty value; "Name:" would remove it.
        const FString Line = Header.Value.IsEmpty() ? Header.Key + ";" : Header.Key + ": " + Header.Value;
        // curl copies the line, so the temporary string may go; the list itself has to live until
        // the transfer is over.
        HeaderList = curl_slist_append(HeaderList, *Line);
    }
    curl_easy_setopt(Curl, CURLOPT_HTTPHEADER, HeaderList);

    const CURLcode Result = curl_easy_perform(Curl);
    bool bConnected = Result == CURLE_OK;
    if (bConnected)
    {
        long Code = 0;
        curl_easy_getinfo(Curl, CURLINFO_RESPONSE_CODE, &Code);
        Response->ResponseCode = static_cast<int32>(Code);
        curl_header* Previous = nullptr;
        // Goes through the headers of the last response. The name and value pointers belong to the
        // curl handle, so this has to come before its clean-up.
        while (curl_header* Header = curl_easy_nextheader(Curl, CURLH_HEADER, -1, Previous))
        {
            Response->Headers.Emplace(FString(Header->name), FString(Header->value));
            Previous = Header;
        }
    }
    else
    {
        UE_LOG(LogHttp, Log, "HTTP request to %s failed: %s.", *DescribeURL(Request->URL),
               Transfer.bTooLarge ? "the answer is too large" : curl_easy_strerror(Result));
    }
    curl_slist_free_all(HeaderList);
    curl_easy_cleanup(Curl);
    // On failure the partly received body is discarded and the delegate gets a null response.
    Finish(Request, bConnected ? Response : nullptr, bConnected);
}

// The status is set before the task is posted, so the delegate sees the final value. The lambda's
// shared pointers keep request and response alive until it has run.
void FHttpModule::Finish(const FHttpRequestPtr& Request, FHttpResponsePtr Response, bool bConnected)
{
    Request->Status = bConnected ? EHttpRequestStatus::Succeeded : EHttpRequestStatus::Failed;
    if (bStopping)
    {
        return;
    }
    FGameThreadTasks::Post([Request, Response, bConnected]
    {
        if (Request->CompleteDelegate)
        {
            Request->CompleteDelegate(Request, Response, bConnected);
        }
    });
}
