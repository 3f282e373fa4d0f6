/*
 * Exercises single and multicast delegates against small reflected test objects. Each test binds
 * functions by name or by member pointer, fires the delegate, and reads counters or last-value
 * fields on the targets to see which handlers ran. Marking a target pending kill stands in for its
 * death, so no test has to destroy an object. Where a fatal error is expected, a catcher in scope
 * lets it arrive as an exception.
 */
#include "TestObjects.h"

#include "CoreUObject.h"

#include <gtest/gtest.h>

TEST(Delegates, SingleDelegatesBindByNameOrMember)
{
    UTestEverything* Target = NewObject<UTestEverything>();
    FTestOnDay OnDay;
    EXPECT_FALSE(OnDay.IsBound());
    EXPECT_FALSE(OnDay.ExecuteIfBound(1));
    OnDay.BindDynamic(Target, &UTestEverything::HandleDay);
    EXPECT_EQ(OnDay.GetFunctionName(), FName("HandleDay"));
    EXPECT_TRUE(OnDay.IsBound());
    OnDay.Execute(12);
    EXPECT_EQ(Target->LastDay, 12);

    FTestScoreDelegate Score;
    UTestContentFamily* Family = NewObject<UTestContentFamily>();
    Score.BindUFunction(Family, "GetScore");
    int32 Rank = 0;
    EXPECT_EQ(Score.Execute("Double", Rank), 20.f);
    EXPECT_EQ(Rank, 7);

    // The binding is not removed here; the target's state alone must make the delegate read as
    // unbound.
    Target->MarkPendingKill();
    EXPECT_FALSE(OnDay.IsBound());
    EXPECT_FALSE(OnDay.ExecuteIfBound(3));
}

TEST(Delegates, UnresolvedCallsAreFatalAndNameObjectAndFunction)
{
    FScopedFatalErrorCatcher Catcher;
    UTestEverything* Target = NewObject<UTestEverything>();
    FTestOnDay OnDay;
    // Binding by name accepts a function that does not exist. The error surfaces only at Execute,
    // while IsBound already answers false.
    OnDay.BindUFunction(Target, "Missing");
    EXPECT_FALSE(OnDay.IsBound());
    try
    {
        OnDay.Execute(1);
        // Reached only if Execute returns normally, which would otherwise let the test pass
        // without checking the message.
        ADD_FAILURE() << "no fatal error";
    }
    catch (const FFatalErrorException& Error)
    {
        EXPECT_TRUE(Error.Message.Contains("Missing")) << *Error.Message;
        EXPECT_TRUE(Error.Message.Contains(Target->GetPathName())) << *Error.Message;
    }
    // A function whose shape differs from the delegate's.
    OnDay.BindUFunction(Target, "HandleChanged");
    // HandleChanged accepts the delegate's single integer, so this call goes through. The refused
    // shape is that of Describe, bound next, which takes and returns a string.
    EXPECT_NO_THROW(OnDay.Execute(2));
    OnDay.BindUFunction(NewObject<UTestContentFamily>(), "Describe");
    EXPECT_THROW(OnDay.Execute(3), FFatalErrorException);
    FTestOnDay ByMember;
    // Unlike a bad name, a null target already fails while binding. The cast gives the null
    // pointer a class type.
    EXPECT_THROW(ByMember.BindDynamic(static_cast<UTestEverything*>(nullptr), &UTestEverything::HandleDay), FFatalErrorException);
}

TEST(Delegates, MulticastAddAddUniqueRemoveAndDeadBindings)
{
    UTestContentFamily* Owner = NewObject<UTestContentFamily>();
    UTestContentFamily* A = NewObject<UTestContentFamily>();
    UTestContentFamily* B = NewObject<UTestContentFamily>();
    Owner->OnPing.AddDynamic(A, &UTestFamilyBase::Ping);
    Owner->OnPing.AddDynamic(A, &UTestFamilyBase::Ping);
    Owner->OnPing.AddUniqueDynamic(A, &UTestFamilyBase::Ping);
    Owner->OnPing.AddUniqueDynamic(B, &UTestFamilyBase::Ping);
    // The list is A, A, B: the third add of A is ignored, which is why one broadcast pings A twice
    // and B once.
    EXPECT_EQ(Owner->OnPing.GetInvocationList().Num(), 3) << "add keeps duplicates, add-unique does not";
    EXPECT_TRUE(Owner->OnPing.IsAlreadyBound(B, &UTestFamilyBase::Ping));
    Owner->OnPing.Broadcast();
    EXPECT_EQ(A->PingCount, 2);
    EXPECT_EQ(B->PingCount, 1);

    Owner->OnPing.RemoveDynamic(A, &UTestFamilyBase::Ping);
    EXPECT_EQ(Owner->OnPing.GetInvocationList().Num(), 1) << "remove takes every binding of that object and function";
    B->MarkPendingKill();
    EXPECT_FALSE(Owner->OnPing.IsBound());
    Owner->OnPing.Broadcast();
    EXPECT_EQ(B->PingCount, 1) << "dead bindings are skipped";
    Owner->OnPing.AddDynamic(A, &UTestFamilyBase::Ping);
    // Only the new binding of A is left; keeping B's dead one would make the count 2.
    EXPECT_EQ(Owner->OnPing.GetInvocationList().Num(), 1) << "adding drops bindings whose object is gone";
    Owner->OnPing.RemoveAll(A);
    EXPECT_TRUE(Owner->OnPing.GetInvocationList().IsEmpty());
}

TEST(Delegates, BroadcastRunsOverTheListAsItWasWhenItBegan)
{
    UTestContentFamily* Owner = NewObject<UTestContentFamily>();
    UTestContentFamily* Handler = NewObject<UTestContentFamily>();
    UTestContentFamily* Early = NewObject<UTestContentFamily>();
    UTestContentFamily* Late = NewObject<UTestContentFamily>();
    Handler->Next = Owner;
    Handler->ToAdd = Late;
    Handler->ToRemove = Early;
    // Handler is bound before Early so that the removal happens before Early's turn. In the other
    // order Early would already have been called, and its count would prove nothing about the list
    // being fixed at the start.
    Owner->OnPing.AddDynamic(Handler, &UTestContentFamily::MutateDuringBroadcast);
    Owner->OnPing.AddDynamic(Early, &UTestFamilyBase::Ping);

    Owner->OnPing.Broadcast();
    EXPECT_EQ(Early->PingCount, 1) << "removed during the broadcast, still called in it";
    EXPECT_EQ(Late->PingCount, 0) << "added during the broadcast, called from the next one";
    Owner->OnPing.Broadcast();
    // Early stays at 1 because its removal holds from this second broadcast on, while Late gets
    // its first call.
    EXPECT_EQ(Early->PingCount, 1);
    EXPECT_EQ(Late->PingCount, 1);

    FTestOnChanged Changed;
    UTestEverything* Listener = NewObject<UTestEverything>();
    Changed.AddDynamic(Listener, &UTestEverything::HandleChanged);
    Changed.Broadcast(5);
    EXPECT_EQ(Listener->LastChanged, 5);
}
