/*
 * Gives the test classes simple behaviour whose results show which override ran.
 */
#include "TestObjects.h"

#include "UObject/GarbageCollection.h"

int32 UTestOwner::DestroyedCount = 0;

float UTestFamilyBase::GetScore(FName Key, int32& OutRank) const
{
    OutRank = 1;
    return static_cast<float>(Gold);
}

void UTestFamilyBase::OnDayChanged_Implementation(int32 Day)
{
    DaysSeen += Day;
}

void UTestContentFamily::MutateDuringBroadcast()
{
    // Called while Next is broadcasting, so the binding list changes during its own iteration.
    Next->OnPing.AddDynamic(ToAdd, &UTestFamilyBase::Ping);
    Next->OnPing.RemoveAll(ToRemove);
}

int32 ITestSaveInterface::GetSaveWeight_Implementation(int32 Base)
{
    return Base;
}

float UTestContentFamily::GetScore(FName Key, int32& OutRank) const
{
    Super::GetScore(Key, OutRank);
    // Replaces the 1 that the base call has just written.
    OutRank = 7;
    return Key == FName("Double") ? 2.f * static_cast<float>(Gold) : static_cast<float>(Gold) + 0.5f;
}

void UTestContentFamily::OnDayChanged_Implementation(int32 Day)
{
    Super::OnDayChanged_Implementation(Day);
    // Runs after the base adds Day, so day 3 gives 103 and shows that both versions ran.
    DaysSeen += 100;
}

UTestOwner::UTestOwner()
{
    Component = CreateDefaultSubobject<UTestResource>("Component");
}

void UTestOwner::BeginDestroy()
{
    ++DestroyedCount;
}

void UTestOwner::AddReferencedObjects(FReferenceCollector& Collector)
{
    // NativelyHeld is not a UPROPERTY, so the collector learns of it here.
    Collector.AddReferencedObject(NativelyHeld);
}
