/*
 * Checks names, strings, containers and the fatal error report. Names and strings compare without
 * case, and maps and sets keyed by them inherit that rule, while both containers keep the order of
 * insertion. The table of names is shared by the whole process and keeps the first spelling it
 * sees, so a test that checks spelling needs a name that no earlier code has made.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

TEST(Name, ComparesWithoutCaseAndKeepsFirstSpelling)
{
    const FName First("TessaronKnight");
    const FName Second("tessaronKNIGHT");
    EXPECT_EQ(First, Second);
    EXPECT_EQ(Second.ToString(), FString("TessaronKnight"));
    // Plain string equality ignores case, so this line is the one that proves which spelling was
    // kept.
    EXPECT_TRUE(Second.ToString().Equals("TessaronKnight", ESearchCase::CaseSensitive));
    // Equal names must hash alike, or a map lookup with another spelling would miss.
    EXPECT_EQ(GetTypeHash(First), GetTypeHash(Second));
    EXPECT_TRUE(FName("none").IsNone());
    EXPECT_TRUE(FName("").IsNone());
    EXPECT_EQ(FName(), NAME_None);
}

TEST(Name, SplitsNumberSuffixes)
{
    struct FCase
    {
        const char* Text;
        const char* Plain;
        int32 Number;
    };
    // The stored number is the suffix plus one, which leaves 0 to mean "no suffix": Node_12 stores
    // 13 and Node_0 stores 1. The suffix stays part of the text when splitting would lose
    // something or can't work: a leading zero, as Node_012 would read back as Node_12, nothing
    // before the underscore, no digits, or a number too large for int32.
    const FCase Cases[] = {
        {"Node_12", "Node", 13},      {"Node_0", "Node", 1},        {"Node_012", "Node_012", 0},
        {"Node12", "Node12", 0},      {"_12", "_12", 0},            {"Node_", "Node_", 0},
        {"A_B_7", "A_B", 8},          {"Big_99999999999", "Big_99999999999", 0},
    };
    for (const FCase& Case : Cases)
    {
        const FName Name(Case.Text);
        EXPECT_EQ(Name.GetPlainNameString(), FString(Case.Plain)) << Case.Text;
        EXPECT_EQ(Name.GetNumber(), Case.Number) << Case.Text;
        EXPECT_TRUE(Name.ToString().Equals(Case.Text, ESearchCase::CaseSensitive)) << Case.Text;
    }
    EXPECT_NE(FName("Node_1"), FName("Node_2"));
    // This constructor takes the stored number, so 13 stands for the suffix _12.
    EXPECT_EQ(FName("Node", 13), FName("Node_12"));
    // Find does not add what it looks for, so an unknown name comes back as None.
    EXPECT_TRUE(FName::Find("NeverMadeBefore_3").IsNone());
}

// Names read on some threads while others add tens of thousands (past the table's first chunk)
// keep their spelling; a name added twice at once is one name.
TEST(Name, ReadsWhileOtherThreadsAddKeepEverySpelling)
{
    const FName Known("NameReadWhileAdding");
    // Three threads add 36000 names of their own and compete for another 12000 shared ones.
    constexpr int32 PerThread = 12000;
    std::atomic<bool> bWrong{false};
    std::vector<std::thread> Threads;
    for (int32 Thread = 0; Thread < 3; ++Thread)
    {
        Threads.emplace_back(
            [Thread, &bWrong]()
            {
                for (int32 i = 0; i < PerThread; ++i)
                {
                    const std::string Text = "ConcurrentName" + std::to_string(Thread) + "x" + std::to_string(i) + "y";
                    const FName Added(Text.c_str());
                    // The shared name is made in two spellings by three threads at once. Whichever
                    // thread comes first, all must end up with the same entry.
                    if (Added.ToString() != FString(Text.c_str()) || FName(("SharedName" + std::to_string(i) + "y").c_str()) !=
                                                                             FName(("sharedname" + std::to_string(i) + "Y").c_str()))
                    {
                        bWrong = true;
                    }
                }
            });
    }
    // This thread only reads a name made before the others started, so growth of the table must
    // not disturb existing entries.
    Threads.emplace_back(
        [&Known, &bWrong]()
        {
            for (int32 i = 0; i < PerThread; ++i)
            {
                if (Known.ToString() != FString("NameReadWhileAdding"))
                {
                    bWrong = true;
                }
            }
        });
    for (std::thread& Thread : Threads)
    {
        // The lambdas refer to locals of this test, so every thread has to end before the test
        // does.
        Thread.join();
    }
    EXPECT_FALSE(bWrong);
    EXPECT_EQ(FName("ConcurrentName2x11999y").ToString(), FString("ConcurrentName2x11999y"));
    EXPECT_EQ(FName::Find("concurrentname0X0Y"), FName("ConcurrentName0x0y"));
}

TEST(String, CaseRulesAndSearch)
{
    EXPECT_EQ(FString("Hello"), FString("hELLO"));
    EXPECT_FALSE(FString("Hello").Equals("hello", ESearchCase::CaseSensitive));
    const FString Path("/Game/Maps/Campaign.Campaign:PersistentLevel.Node_12");
    EXPECT_EQ(Path.Find(":"), 28);
    // The search runs from the end and finds the last dot, not the one at 19, but the index still
    // counts from the start.
    EXPECT_EQ(Path.Find(".", ESearchCase::IgnoreCase, ESearchDir::FromEnd), 44);
    FString Left, Right;
    ASSERT_TRUE(Path.Split(":", &Left, &Right, ESearchCase::IgnoreCase, ESearchDir::FromEnd));
    EXPECT_EQ(Right, FString("PersistentLevel.Node_12"));
    EXPECT_EQ(FString("abc").Mid(1), FString("bc"));
    // A start past the end or a negative count gives an empty string, not an error.
    EXPECT_EQ(FString("abc").Mid(5, 2), FString(""));
    EXPECT_EQ(FString("abc").Left(-1), FString(""));
    EXPECT_EQ(FString("a,b,,c").Replace(",", ";"), FString("a;b;;c"));
    TArray<FString> Parts;
    // The flag drops the empty part between the two commas, which makes 3 parts instead of 4.
    EXPECT_EQ(FString("a,b,,c").ParseIntoArray(Parts, ",", true), 3);
    EXPECT_EQ(FString("a,b,,c").ParseIntoArray(Parts, ",", false), 4);
    EXPECT_EQ(FString("  x \t").TrimStartAndEnd(), FString("x"));
    EXPECT_EQ(FString::SanitizeFloat(1.0), FString("1.0"));
    EXPECT_EQ(FString::SanitizeFloat(0.25), FString("0.25"));
    int32 Value = 0;
    EXPECT_TRUE(FString(" 42 ").ToInt32(Value));
    EXPECT_EQ(Value, 42);
    // Apart from surrounding spaces the whole text must be a number, and one beyond int32 is
    // refused, not clamped.
    EXPECT_FALSE(FString("42x").ToInt32(Value));
    EXPECT_FALSE(FString("99999999999").ToInt32(Value));
}

TEST(Map, IteratesInInsertionOrderAcrossRemoval)
{
    TMap<FName, int32> Map;
    for (const char* Key : {"Delta", "Alpha", "Charlie", "Bravo"})
    {
        // Num() is read before the pair goes in, so the values run from 0 to 3.
        Map.Add(FName(Key), Map.Num());
    }
    Map.Remove(FName("alpha"));
    // Goes to the end, not into the place that Alpha left.
    Map.Add(FName("Echo"), 9);
    Map.Add(FName("Delta"), 5); // replaces in place
    TArray<FString> Order;
    for (const auto& Pair : Map)
    {
        Order.Add(Pair.Key.ToString() + FString::Printf("=%d", Pair.Value));
    }
    EXPECT_EQ(FString::Join(Order, " "), FString("Delta=5 Charlie=2 Bravo=3 Echo=9"));
    EXPECT_EQ(*Map.Find(FName("bravo")), 3);
    EXPECT_EQ(Map.Find(FName("Alpha")), nullptr);

    // The values 5, 2, 3, 9 become 2, 3, 5, 9. The pairs change places, so the lookup by key below
    // must still find them.
    Map.ValueSort([](int32 A, int32 B) { return A < B; });
    EXPECT_EQ(Map.GetPairAt(0).Key, FName("Charlie"));
    EXPECT_EQ(*Map.Find(FName("Echo")), 9);
}

TEST(Set, KeepsOrderAndUniqueness)
{
    TSet<FString> Set{"b", "a", "B", "c"};
    EXPECT_EQ(Set.Num(), 3); // "B" equals "b" without case
    Set.Remove("a");
    EXPECT_EQ(FString::Join(Set.Array(), ""), FString("bc"));
}

TEST(Array, BoolElementsAreAddressable)
{
    TArray<bool> Flags{true, false};
    // std::vector<bool> packs its elements into bits and could not give out a bool pointer; this
    // array has to store real ones.
    bool* First = &Flags[0];
    *First = false;
    Flags.Add(true);
    EXPECT_EQ(Flags.Num(), 3);
    EXPECT_FALSE(Flags[0]);
    EXPECT_TRUE(Flags[2]);
    int32 Count = 0;
    for (bool bFlag : Flags)
    {
        Count += bFlag ? 1 : 0;
    }
    EXPECT_EQ(Count, 1);
}

TEST(FatalError, TestSeamReceivesMessage)
{
    FScopedFatalErrorCatcher Catcher;
    try
    {
        // With the catcher in scope the report throws, which lets the test read the formatted
        // message.
        LowLevelFatalError("No active or preselect events for %s!", "Family_ID3");
        FAIL() << "fatal error returned";
    }
    catch (const FFatalErrorException& Error)
    {
        EXPECT_EQ(Error.Message, FString("No active or preselect events for Family_ID3!"));
    }
}

TEST(FatalErrorDeathTest, EndsTheProgram)
{
    // No catcher is in scope, so the child process ends and its error output is matched.
    EXPECT_DEATH(LowLevelFatalError("broken invariant %d", 7), "broken invariant 7");
}
