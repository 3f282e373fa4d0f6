#include "ConflictAIBoardFixture.h"
#include "Conflicts/PlaygroundUnit.h"

using E = EPlaygroundSlotType;

class FClosestSlotTest : public FConflictAIBoardTest
{
};

// The unit below has no board actor, so every distance is taken from the origin.
TEST_F(FClosestSlotTest, TheNearestFreeUsableSlotLinkedSlotsFirst)
{
    // 0 the wanted slot; 1 and 3 linked to it, 2 not; 4 neutral; 5 has no actor.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::A, E::A, E::N, E::A}, {{0, 1}, {0, 3}, {0, 4}, {0, 5}});
    for (int32 Node : {0, 1, 2, 3, 4})
    {
        ShowSlot(SlotOf(Board, Node), FVector(1000.f, 0.f, 0.f));
    }
    UMilitaryUnitBase* Unit = Place(Red, nullptr);
    UPlaygroundSlot* Wanted = SlotOf(Board, 0);
    EXPECT_EQ(Conflict->GetClosestSlotTo(Unit, Wanted), Wanted) << "free and usable";

    Stand(Red, Wanted);
    struct FCase
    {
        const char* Name;
        FVector Linked1;
        FVector Unlinked2;
        FVector Linked3;
        int32 Expected;
    };
    for (const FCase& Case : {
             FCase{"a linked slot beats a nearer unlinked one", FVector(300, 0, 0), FVector(10, 0, 0), FVector(900, 0, 0), 1},
             FCase{"unlinked distance counts a hundred times", FVector(300, 0, 0), FVector(0, 0, 2), FVector(900, 0, 0), 2},
             FCase{"the later of equal distances", FVector(0, 300, 0), FVector(900, 0, 0), FVector(0, 0, 300), 3},
         })
    {
        SCOPED_TRACE(Case.Name);
        SlotOf(Board, 1)->SlotActor->SetActorLocation(Case.Linked1);
        SlotOf(Board, 2)->SlotActor->SetActorLocation(Case.Unlinked2);
        SlotOf(Board, 3)->SlotActor->SetActorLocation(Case.Linked3);
        SlotOf(Board, 4)->SlotActor->SetActorLocation(FVector::ZeroVector);
        EXPECT_EQ(Conflict->GetClosestSlotTo(Unit, Wanted), SlotOf(Board, Case.Expected));
    }

    // A unit shown on the board is measured from its actor: near the unlinked slot 2, the linked
    // slot 3 still wins, near slot 1 that one does.
    SlotOf(Board, 1)->SlotActor->SetActorLocation(FVector(0, 300, 0));
    SlotOf(Board, 2)->SlotActor->SetActorLocation(FVector(900, 0, 0));
    SlotOf(Board, 3)->SlotActor->SetActorLocation(FVector(0, 0, 300));
    Unit->PlaygroundActor = World->SpawnActor<APlaygroundUnit>(FVector(0, 290, 0), FRotator());
    EXPECT_EQ(Conflict->GetClosestSlotTo(Unit, Wanted), SlotOf(Board, 1)) << "from the actor";
    Unit->PlaygroundActor->SetActorLocation(FVector(0, 0, 310));
    EXPECT_EQ(Conflict->GetClosestSlotTo(Unit, Wanted), SlotOf(Board, 3));
    Unit->PlaygroundActor->Destroy();
    EXPECT_EQ(Conflict->GetClosestSlotTo(Unit, Wanted), SlotOf(Board, 3)) << "a gone actor: the later of equal distances from the origin";

    // Held slots, the neutral slot while setting up and the slot without an actor never count.
    for (int32 Node : {1, 2, 3})
    {
        Stand(Blue, SlotOf(Board, Node));
    }
    EXPECT_EQ(Conflict->GetClosestSlotTo(Unit, Wanted), nullptr);
    EXPECT_EQ(Conflict->GetClosestSlotTo(nullptr, Wanted), nullptr);
    EXPECT_EQ(Conflict->GetClosestSlotTo(Unit, nullptr), nullptr);
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    Stand(Red, Reserve);
    EXPECT_EQ(Conflict->GetClosestSlotTo(Unit, Reserve), nullptr) << "a held reserve slot has no playground to look on";
}
