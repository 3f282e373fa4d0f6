/*
 * Checks the install attribution request end to end and the rules for its two settings. A small
 * socket server on its own thread records what the component posts, while the test thread runs the
 * queued completions and reads the outcome from the captured log. Settings go into the game ini
 * before Init, and the server is joined before its records are read. The last two tests call the
 * address and key checks directly, without a server.
 */
#include "GameInstance/ServiceSettings.h"
#include "GameInstance/SteamAttributionActorComponent.h"
#include "GameThreadTasks.h"
#include "LogLineCapture.h"
#include "TessaronLog.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using FClock = std::chrono::steady_clock;

// An HTTP server on 127.0.0.1 for one test: it answers every request with one status until it
// has served Expected requests, then listens a little longer to catch any extra one (a second
// when it expects none), and stops by itself at a deadline whatever happens.
class FAttributionServer
{
public:
    // Listening starts before the thread does, so a client can connect as soon as the constructor
    // returns; the connection waits in the backlog until Serve accepts it.
    FAttributionServer(int32 InStatus, int32 InExpected) : Status(InStatus), Expected(InExpected)
    {
        Listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in Address{};
        Address.sin_family = AF_INET;
        Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
        ::listen(Listener, 4);
        // The port was left at zero for bind, so the system picked a free one, and getsockname is
        // how it becomes known. Tests running side by side thus don't compete for a fixed port.
        socklen_t Length = sizeof(Address);
        ::getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Length);
        Port = ntohs(Address.sin_port);
        Thread = std::thread([this] { Serve(); });
    }
    ~FAttributionServer()
    {
        // Requests may have joined the thread already, and joining it twice would throw. The
        // listener is closed only after the join because Serve polls it until it returns.
        if (Thread.joinable())
        {
            Thread.join();
        }
        ::close(Listener);
    }
    FString Address() const { return FString::Printf("http://127.0.0.1:%d", Port); }
    // Waits for the server to stop; every request it took, as received.
    const std::vector<std::string>& Requests()
    {
        // Received is written by the server thread without a lock, so it may be read only once
        // that thread has ended. A second call finds nothing to join and returns the same list.
        if (Thread.joinable())
        {
            Thread.join();
        }
        return Received;
    }

private:
    int32 Status;
    int32 Expected;
    int Listener = -1;
    int Port = 0;
    std::thread Thread;
    std::vector<std::string> Received;

    // Handles one connection at a time and ends at the earlier of Deadline and Linger. A client
    // that never connects therefore costs a test at most the 20 seconds, not a hang.
    void Serve()
    {
        const FClock::time_point Deadline = FClock::now() + std::chrono::seconds(20);
        // The maximum time point means that the linger period has not begun. With no requests
        // expected it begins at once and lasts a second.
        FClock::time_point Linger = Expected == 0 ? FClock::now() + std::chrono::seconds(1) : FClock::time_point::max();
        for (;;)
        {
            const FClock::time_point Now = FClock::now();
            const FClock::time_point Stop = std::min(Deadline, Linger);
            if (Now >= Stop)
            {
                return;
            }
            pollfd Poll{Listener, POLLIN, 0};
            const auto Wait = std::chrono::duration_cast<std::chrono::milliseconds>(Stop - Now).count();
            // The cast to milliseconds rounds down, so with 0.4 ms left it gives 0 and poll would
            // return at once, spinning until the time is up. Adding one makes it sleep past the
            // end instead.
            if (::poll(&Poll, 1, static_cast<int>(Wait) + 1) <= 0)
            {
                continue;
            }
            const int Connection = ::accept(Listener, nullptr, nullptr);
            if (Connection >= 0)
            {
                Received.push_back(ReadRequest(Connection));
                const std::string Answer = "HTTP/1.1 " + std::to_string(Status) + " Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                ::send(Connection, Answer.data(), Answer.size(), MSG_NOSIGNAL);
                ::close(Connection);
            }
            // The second condition lets the linger start only once. Without it each extra request
            // would push the end back by another 300 ms.
            if (static_cast<int32>(Received.size()) >= Expected && Linger == FClock::time_point::max())
            {
                Linger = FClock::now() + std::chrono::milliseconds(300);
            }
        }
    }

    // Reads until the headers and the announced body are complete. On a timeout, an error or an
    // early close it returns what has arrived so far, and the test's comparison then shows the
    // gap.
    static std::string ReadRequest(int Connection)
    {
        std::string Request;
        char Buffer[4096];
        for (;;)
        {
            const size_t HeaderEnd = Request.find("\r\n\r\n");
            if (HeaderEnd != std::string::npos)
            {
                const size_t LengthAt = Request.find("Content-Length: ");
                // 16 is the length of "Content-Length: ", so the number starts right after it;
                // stoul stops at the carriage return. A request without that header counts as
                // having no body.
                const size_t BodyLength = LengthAt == std::string::npos ? 0 : std::stoul(Request.substr(LengthAt + 16));
                // The 4 covers the blank line's "\r\n\r\n". With HeaderEnd at 100 and a body of 20
                // bytes, the request is complete at 124 bytes; until then the loop reads on, since
                // one recv may return only a part.
                if (Request.size() >= HeaderEnd + 4 + BodyLength)
                {
                    return Request;
                }
            }
            pollfd Poll{Connection, POLLIN, 0};
            if (::poll(&Poll, 1, 5000) <= 0)
            {
                return Request;
            }
            const ssize_t Read = ::recv(Connection, Buffer, sizeof(Buffer), 0);
            // Zero means that the client closed its side, a negative value that the read failed;
            // neither will bring more data.
            if (Read <= 0)
            {
                return Request;
            }
            Request.append(Buffer, static_cast<size_t>(Read));
        }
    }
};

const char* const ServiceKey = "0123456789abcdef0123456789abcdef";

// Gives each test a project, a log capture and a rooted component. The log's verbosity is global,
// so the old value is kept in a member and put back in TearDown.
struct SteamAttributionTest : testing::Test
{
    FTessaronTestProject Project;
    FLogLineCapture Log;
    ELogVerbosity OldVerbosity = LogTessaron.Verbosity;
    USteamAttributionActorComponent* Component = nullptr;

    void SetUp() override
    {
        // Every line of the game's log is read, down to the completion's own.
        LogTessaron.Verbosity = ELogVerbosity::VeryVerbose;
        Component = NewObject<USteamAttributionActorComponent>();
        Component->AddToRoot();
    }
    void TearDown() override
    {
        Component->RemoveFromRoot();
        LogTessaron.Verbosity = OldVerbosity;
        // A completion still queued here would otherwise be left for the next test to run.
        FGameThreadTasks::DiscardAll();
    }

    // Init reads both values anew on each call, so a test can point the same component at another
    // server between calls.
    static void SetSettings(const FString& Address, const FString& Key)
    {
        GConfig->SetString(FServiceSettings::AttributionSection, "AttributionAddress", Address, GGameIni);
        GConfig->SetString(FServiceSettings::AttributionSection, "AttributionServiceKey", Key, GGameIni);
    }

    // Runs the game thread's completions until Count answers were handled, within a deadline.
    void PumpUntilAnswered(int32 Count)
    {
        const FClock::time_point Deadline = FClock::now() + std::chrono::seconds(20);
        // The prefix is shared by the accepted and the not accepted line, so either outcome
        // counts. On a timeout the loop just ends, and the caller's own expectations report the
        // missing answer.
        while (Log.Count("Install attribution:") < Count && FClock::now() < Deadline)
        {
            FGameThreadTasks::RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};
} // namespace

TEST_F(SteamAttributionTest, EachInitPostsOnceToTheKeysPathWithThreeHeadersAndAnEmptyBody)
{
    FAttributionServer Server(204, 2);
    // The address ends with a slash here and has none in the next test. The path expected below
    // has a single slash before "ca" all the same.
    SetSettings(Server.Address() + "/", ServiceKey);
    Component->Init();
    Component->Init();
    PumpUntilAnswered(2);

    const std::vector<std::string>& Requests = Server.Requests();
    ASSERT_EQ(Requests.size(), 2u);
    // The two posts may arrive in either order; as they must be equal, checking the first covers
    // both.
    EXPECT_EQ(Requests[0], Requests[1]) << "two identical requests";
    const std::string& Request = Requests[0];
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(Request.rfind("POST /ca/0123456789abcdef0123456789abcdef/ HTTP/1.1\r\n", 0), 0u) << Request;
    for (const char* Header : {"\r\nUser-Agent: X-Tessaron-Agent\r\n", "\r\nContent-Type: application/json\r\n",
                               "\r\nAccepts: application/json\r\n", "\r\nContent-Length: 0\r\n"})
    {
        EXPECT_NE(Request.find(Header), std::string::npos) << Header << "\n" << Request;
    }
    EXPECT_EQ(Request.find("Authorization"), std::string::npos);
    EXPECT_TRUE(Request.ends_with("\r\n\r\n")) << "empty body";

    EXPECT_EQ(Log.Count("Install attribution: accepted."), 2) << *Log.All();
    EXPECT_FALSE(Log.Mentions(ServiceKey)) << *Log.All();
    EXPECT_FALSE(Log.Mentions("/ca/")) << "the address is never logged";
    EXPECT_TRUE(Log.Problems().IsEmpty()) << *Log.All();
}

TEST_F(SteamAttributionTest, NeitherSuccessNorAnErrorStatusChangesAnything)
{
    for (const int32 Status : {204, 500})
    {
        FAttributionServer Server(Status, 1);
        SetSettings(Server.Address(), ServiceKey);
        // Counts cover every captured line. With the first pass's line left in, the wait in the
        // second pass would end at once, before its own answer was handled.
        Log.Lines.Empty();
        Component->Init();
        PumpUntilAnswered(1);

        // Requests returns only after the server has lingered for 300 ms past the expected
        // request, so a retry within that time would be counted.
        EXPECT_EQ(Server.Requests().size(), 1u) << Status << ": no retry";
        EXPECT_EQ(Log.Count(Status == 204 ? "Install attribution: accepted." : "Install attribution: not accepted."), 1) << *Log.All();
        EXPECT_TRUE(Log.Problems().IsEmpty()) << *Log.All();
        EXPECT_EQ(FGameThreadTasks::NumPending(), 0);
        EXPECT_FALSE(Log.Mentions(ServiceKey));
    }

    // Whatever the last answer was, the next call sends again.
    FAttributionServer Server(204, 1);
    SetSettings(Server.Address(), ServiceKey);
    Log.Lines.Empty();
    Component->Init();
    PumpUntilAnswered(1);
    EXPECT_EQ(Server.Requests().size(), 1u);
}

TEST_F(SteamAttributionTest, WithoutValidSettingsNothingIsSentAndOnlyTheSettingIsNamed)
{
    // Expecting nothing, the server listens for one second from here, and Requests at the end
    // waits until that second is over.
    FAttributionServer Server(204, 0);
    const FString Loopback = Server.Address();
    struct FCase
    {
        FString Address;
        FString Key;
        const char* Warned;
    };
    // Loopback is an address that really answers, so a request sent in spite of a bad key would be
    // recorded. The second key is wrong only in its letter case, and the third starts with 32
    // valid digits. In the fifth case the host would be accepted, but the path after it is not.
    const FCase Cases[] = {
        {Loopback, "", "AttributionServiceKey is missing"},
        {Loopback, "0123456789ABCDEF0123456789abcdef", "AttributionServiceKey is not 32 lowercase hexadecimal digits"},
        {Loopback, "0123456789abcdef0123456789abcdef/../x", "AttributionServiceKey is not 32 lowercase hexadecimal digits"},
        {"", ServiceKey, "AttributionAddress is missing"},
        {Loopback + "/ca/" + ServiceKey + "/", ServiceKey, "AttributionAddress is not an https:// address"},
        {"http://attribution.example.com", ServiceKey, "AttributionAddress is not an https:// address"},
    };
    for (const FCase& Case : Cases)
    {
        SetSettings(Case.Address, Case.Key);
        Log.Lines.Empty();
        Component->Init();
        const TArray<FString> Problems = Log.Problems();
        // One problem per case means that the setting in order is not reported along with the bad
        // one.
        ASSERT_EQ(Problems.Num(), 1) << *Log.All();
        EXPECT_TRUE(Problems[0].Contains(Case.Warned, ESearchCase::CaseSensitive)) << *Problems[0];
        if (!Case.Key.IsEmpty())
        {
            EXPECT_FALSE(Log.Mentions(Case.Key)) << "the key is never logged";
        }
        EXPECT_FALSE(Log.Mentions("127.0.0.1")) << "nor the address";
        EXPECT_FALSE(Log.Mentions("example.com"));
    }
    EXPECT_EQ(FGameThreadTasks::NumPending(), 0);
    EXPECT_TRUE(Server.Requests().empty());
}

TEST_F(SteamAttributionTest, AnAnswerForADestroyedComponentIsLeftUnhandled)
{
    FAttributionServer Server(204, 1);
    SetSettings(Server.Address(), ServiceKey);
    Component->Init();
    // The component must be unrooted and marked before the collection can destroy it while its
    // request is still under way. The new one made afterwards takes its place so that TearDown has
    // a rooted object to release.
    Component->RemoveFromRoot();
    Component->MarkPendingKill();
    CollectGarbage();
    Component = NewObject<USteamAttributionActorComponent>();
    Component->AddToRoot();

    // Waiting for the server to stop ensures that the answer was sent, though its completion may
    // reach the game thread's queue only later.
    ASSERT_EQ(Server.Requests().size(), 1u);
    const FClock::time_point Deadline = FClock::now() + std::chrono::seconds(20);
    // PumpUntilAnswered doesn't fit here: it waits for a log line that must not appear and would
    // use up its whole deadline. This loop ends as soon as one completion has run.
    while (FGameThreadTasks::RunPending() == 0 && FClock::now() < Deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(Log.Count("Install attribution:"), 0) << *Log.All();
}

TEST(ServiceSettings, AddressesAreSchemeAndHostAndPlainHttpStaysOnThisMachine)
{
    const char* Accepted[] = {"https://attribution.example.com", "https://attribution.example.com/", "HTTPS://a-b.example:8443",
                              "https://[2001:db8::1]:443", "http://127.0.0.1:8080", "http://127.10.0.1", "http://localhost/",
                              "http://LocalHost:9", "http://[::1]:9"};
    const char* Refused[] = {"",
                             "attribution.example.com",
                             "http://attribution.example.com",
                             "http://10.0.0.1",
                             "http://127.0.0.1.example.com",
                             "http://127.1",
                             "http://127.0.0.256",
                             "http://localhost.example.com",
                             "http://[::2]",
                             "https://",
                             "https:///",
                             "https://host/path",
                             "https://host//",
                             "https://user@host",
                             "https://host?key=1",
                             "https://host#part",
                             "https://host:0",
                             "https://host:65536",
                             "https://host:",
                             "https://host:80x",
                             "https://-host.example",
                             "https://host..example",
                             "https://ho st",
                             "https://[::1",
                             " https://host",
                             "ftp://host",
                             "file:///etc/passwd"};
    for (const char* Address : Accepted)
    {
        EXPECT_TRUE(FServiceSettings::IsAttributionAddress(Address)) << Address;
    }
    for (const char* Address : Refused)
    {
        EXPECT_FALSE(FServiceSettings::IsAttributionAddress(Address)) << Address;
    }
}

// The last argument asks for lowercase digits only; with false, both cases pass. The 15 and 17
// digit keys sit on either side of the required 16, and "g" is the first letter past the
// hexadecimal ones.
TEST(ServiceSettings, KeysAreExactlyTheirLengthOfHexadecimalDigits)
{
    EXPECT_TRUE(FServiceSettings::IsHexKey("0123456789abcdef", 16, true));
    EXPECT_TRUE(FServiceSettings::IsHexKey("0123456789ABCDEF", 16, false));
    EXPECT_FALSE(FServiceSettings::IsHexKey("0123456789ABCDEF", 16, true));
    EXPECT_FALSE(FServiceSettings::IsHexKey("0123456789abcde", 16, false));
    EXPECT_FALSE(FServiceSettings::IsHexKey("0123456789abcdef0", 16, false));
    EXPECT_FALSE(FServiceSettings::IsHexKey("0123456789abcdeg", 16, false));
    EXPECT_FALSE(FServiceSettings::IsHexKey("", 32, false));
}
