/*
 * Tests HTTP requests against a small server on the loopback interface, so no outside network is
 * needed. A request is started on the test's thread, the server answers on its own thread, and the
 * completion waits in the game thread's queue until PumpUntil runs it. The completion fills an
 * outcome record that the test then checks. Refused and failed requests take the same path, so a
 * caller sees a completion for them as well.
 */
#include "GameThreadTasks.h"
#include "HttpModule.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
// A one-shot HTTP server on the loopback interface: takes one request, records it, answers.
class FLoopbackServer
{
public:
    explicit FLoopbackServer(std::string InAnswer) : Answer(std::move(InAnswer))
    {
        Listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in Address{};
        Address.sin_family = AF_INET;
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below. The port
        // and the listening socket are ready before the thread starts, so a client can connect as
        // soon as the constructor returns.
        Address.sin_port = 0;
        ::bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
        ::listen(Listener, 1);
        socklen_t Length = sizeof(Address);
        ::getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Length);
        Port = ntohs(Address.sin_port);
        Thread = std::thread([this] { Serve(); });
    }
    // Serve waits in accept until a client connects, and join waits for Serve. A test that creates
    // a server must therefore also send it a request. The listener is closed only after the thread
    // has finished with it.
    ~FLoopbackServer()
    {
        Thread.join();
        ::close(Listener);
    }
    std::string Url(const std::string& Path) const { return "http://127.0.0.1:" + std::to_string(Port) + Path; }
    // Valid after the request finished.
    std::string Request;

private:
    std::string Answer;
    int Listener = -1;
    int Port = 0;
    std::thread Thread;

    void Serve()
    {
        const int Connection = ::accept(Listener, nullptr, nullptr);
        if (Connection < 0)
        {
            return;
        }
        char Buffer[4096];
        for (;;)
        {
            // TCP may deliver the request in pieces, so the text is examined again after each read
            // until the headers and the announced body are complete.
            const size_t HeaderEnd = Request.find("\r\n\r\n");
            if (HeaderEnd != std::string::npos)
            {
                const size_t LengthAt = Request.find("Content-Length: ");
                // 16 is the length of "Content-Length: ", so the number starts right behind it.
                // Without that header the body counts as empty.
                const size_t BodyLength = LengthAt == std::string::npos ? 0 : std::stoul(Request.substr(LengthAt + 16));
                // The 4 covers the blank line after the headers. With headers ending at 100 and a
                // body of 5 bytes, 109 bytes must have arrived.
                if (Request.size() >= HeaderEnd + 4 + BodyLength)
                {
                    break;
                }
            }
            const ssize_t Read = ::recv(Connection, Buffer, sizeof(Buffer), 0);
            // Zero means the client has closed its side, a negative value an error. The answer is
            // sent in either case.
            if (Read <= 0)
            {
                break;
            }
            Request.append(Buffer, static_cast<size_t>(Read));
        }
        ::send(Connection, Answer.data(), Answer.size(), 0);
        ::close(Connection);
    }
};

// Filled in by the completion. Thread records where it ran, so a test can compare it with its own
// thread.
struct FOutcome
{
    bool bDone = false;
    bool bConnected = false;
    int32 Code = 0;
    FString Body;
    std::thread::id Thread;
};

// Runs the game thread's task queue until the completion arrived (or a generous deadline passed).
void PumpUntil(const FOutcome& Outcome)
{
    // A steady clock is not affected by changes of the system time. When the 20 seconds run out
    // the function simply returns, so callers check bDone themselves.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Outcome.bDone && std::chrono::steady_clock::now() < Deadline)
    {
        // Tasks run on the calling thread, which here plays the part of the game thread.
        FGameThreadTasks::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

FHttpRequestPtr MakeRequest(const std::string& Url, const char* Verb, FOutcome& Outcome)
{
    FHttpRequestPtr Request = FHttpModule::Get().CreateRequest();
    Request->SetURL(FString(Url));
    Request->SetVerb(Verb);
    // Outcome is captured by reference and must outlive the completion, so the tests pump the
    // queue before it goes out of scope.
    Request->OnProcessRequestComplete() = [&Outcome](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
    {
        Outcome.bDone = true;
        Outcome.bConnected = bConnected;
        // There is no response when no answer arrived; the code is then 0 and the body empty.
        Outcome.Code = Response ? Response->GetResponseCode() : 0;
        Outcome.Body = Response ? Response->GetContentAsString() : FString();
        Outcome.Thread = std::this_thread::get_id();
    };
    return Request;
}
} // namespace

TEST(PersistenceHttp, PostSendsHeadersAndCompletesOnTheGameThread)
{
    FLoopbackServer Server("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    FOutcome Outcome;
    FHttpRequestPtr Request = MakeRequest(Server.Url("/ca/0123456789abcdef0123456789abcdef/"), "POST", Outcome);
    Request->SetContentAsString("");
    EXPECT_TRUE(Request->SetHeader("User-Agent", "X-Tessaron-Agent"));
    EXPECT_TRUE(Request->SetHeader("Content-Type", "application/json"));
    EXPECT_TRUE(Request->SetHeader("Accepts", "application/json"));
    ASSERT_TRUE(Request->ProcessRequest());
    // A completion that ran inside ProcessRequest would reach callers who have not finished their
    // own setup.
    EXPECT_FALSE(Outcome.bDone) << "the completion never runs inside the call";
    PumpUntil(Outcome);

    ASSERT_TRUE(Outcome.bDone);
    EXPECT_TRUE(Outcome.bConnected);
    EXPECT_EQ(Outcome.Code, 204);
    EXPECT_EQ(Outcome.Thread, std::this_thread::get_id());
    EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
    // rfind with position 0 matches only at the very start, so this is a test for a prefix.
    EXPECT_EQ(Server.Request.rfind("POST /ca/0123456789abcdef0123456789abcdef/ HTTP/1.1\r\n", 0), 0u) << Server.Request;
    // The leading line break ties the match to the start of a header line. The unusual name
    // "Accepts" below has to go out exactly as it was set.
    EXPECT_NE(Server.Request.find("\r\nUser-Agent: X-Tessaron-Agent\r\n"), std::string::npos);
    EXPECT_NE(Server.Request.find("\r\nContent-Type: application/json\r\n"), std::string::npos);
    EXPECT_NE(Server.Request.find("\r\nAccepts: application/json\r\n"), std::string::npos);
    // An empty body is still announced with a length of 0.
    EXPECT_NE(Server.Request.find("\r\nContent-Length: 0\r\n"), std::string::npos);
}

TEST(PersistenceHttp, ErrorStatusIsAnAnswerToo)
{
    FLoopbackServer Server("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\nConnection: close\r\n\r\noops");
    FOutcome Outcome;
    FHttpRequestPtr Request = MakeRequest(Server.Url("/status"), "GET", Outcome);
    ASSERT_TRUE(Request->ProcessRequest());
    PumpUntil(Outcome);
    ASSERT_TRUE(Outcome.bDone);
    // Connected means that an answer came back, whatever its status code says.
    EXPECT_TRUE(Outcome.bConnected);
    EXPECT_EQ(Outcome.Code, 500);
    EXPECT_STREQ(*Outcome.Body, "oops");
    EXPECT_EQ(Server.Request.rfind("GET /status HTTP/1.1\r\n", 0), 0u);
}

TEST(PersistenceHttp, RefusedRequestsCompleteUnconnected)
{
    // Schemes other than HTTP, a missing host, text that is no address, a line break inside the
    // address, and an empty one.
    const char* Urls[] = {"file:///etc/passwd", "ftp://example.com/", "gopher://example.com/", "http://", "not a url",
                          "http://example.com/\r\nX-Injected: 1", ""};
    for (const char* Url : Urls)
    {
        FOutcome Outcome;
        FHttpRequestPtr Request = MakeRequest(Url, "GET", Outcome);
        EXPECT_FALSE(Request->ProcessRequest()) << Url;
        // ProcessRequest has already returned false, yet the completion still arrives through the
        // queue.
        PumpUntil(Outcome);
        EXPECT_TRUE(Outcome.bDone) << Url;
        EXPECT_FALSE(Outcome.bConnected) << Url;
        EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
    }

    FOutcome BadVerb;
    // The address is well formed, so the verb is what gets this request refused.
    FHttpRequestPtr Request = MakeRequest("http://127.0.0.1:9/", "CONNECT", BadVerb);
    EXPECT_FALSE(Request->ProcessRequest());
    EXPECT_FALSE(Request->ProcessRequest()) << "a request starts once";
    PumpUntil(BadVerb);
    EXPECT_TRUE(BadVerb.bDone);
    // The second call to ProcessRequest must not have queued another completion.
    EXPECT_EQ(FGameThreadTasks::NumPending(), 0) << "one completion only";

    FHttpRequestPtr Headers = FHttpModule::Get().CreateRequest();
    // A line break in a value would begin a new header, and a colon would end the name early. Both
    // are refused, as is an empty name, and nothing is stored.
    EXPECT_FALSE(Headers->SetHeader("X-Evil", "a\r\nX-Injected: 1"));
    EXPECT_FALSE(Headers->SetHeader("X-Evil: 1", "a"));
    EXPECT_FALSE(Headers->SetHeader("", "a"));
    EXPECT_TRUE(Headers->GetHeader("X-Evil").IsEmpty());
}

TEST(PersistenceHttp, NoServerMeansNotConnected)
{
    // Bind a port, then close it, so nothing listens there.
    const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in Address{};
    Address.sin_family = AF_INET;
    Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
    // The zeroed address asks for port 0, so the port actually given is read back before the
    // socket is closed.
    socklen_t Length = sizeof(Address);
    ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
    ::close(Socket);

    FOutcome Outcome;
    FHttpRequestPtr Request = MakeRequest("http://127.0.0.1:" + std::to_string(ntohs(Address.sin_port)) + "/", "POST", Outcome);
    // The address is valid, so the start succeeds; the failure shows only in the completion.
    ASSERT_TRUE(Request->ProcessRequest());
    PumpUntil(Outcome);
    ASSERT_TRUE(Outcome.bDone);
    EXPECT_FALSE(Outcome.bConnected);
    EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
}

TEST(PersistenceHttp, MessagesNameOnlyTheHost)
{
    // Path, query and login can carry secrets and are dropped. Scheme, host and an explicit port
    // remain, and text without a scheme is replaced as a whole.
    EXPECT_STREQ(*FHttpModule::DescribeURL("https://example.com/ca/secretkey/"), "https://example.com");
    EXPECT_STREQ(*FHttpModule::DescribeURL("https://user:pw@example.com:8443?k=1"), "https://example.com:8443");
    EXPECT_STREQ(*FHttpModule::DescribeURL("nothing"), "(not an address)");
}
