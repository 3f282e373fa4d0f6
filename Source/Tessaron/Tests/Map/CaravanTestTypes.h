#pragma once

#include "CoreMinimal.h"
#include "Map/CaravanBase.h"

#include "CaravanTestTypes.generated.h"

// A caravan that writes down the events it raises, in order, as "Name.Event Other".
UCLASS()
class UTestCaravan : public UCaravanBase
{
    GENERATED_BODY()

public:
    static TArray<FString>& Log();

    void OnMeetArmyCaravan_Implementation(UCaravanBase* OtherCaravan) override;
    void OnMeetDelegation_Implementation(UDelegationBase* OtherDelegation, UCaravanBase* OtherCaravan) override;
    void OnReachedGoal_Implementation() override;
    void OnReachedPlayerFiefdom_Implementation() override;
    void OnResourcesGivenTo_Implementation(ALocationBase* Location) override;
    void OnResourcesTakenFrom_Implementation(ALocationBase* Location) override;
    void OnStartLiberation(ANodeBase* Location, UCaravanBase* EnemyCaravan) override;
    void OnLocationLiberated(bool PlayerInvolved) override;

    UFUNCTION()
    void RecordReachedNode(UCaravanBase* Caravan);
    UFUNCTION()
    void RecordReachedGoal(UCaravanBase* Caravan);
    UFUNCTION()
    void RecordReachedHalfway(UCaravanBase* Caravan);
    UFUNCTION()
    void RecordStartedTravelling(UCaravanBase* Caravan);
    // Moves once more from inside a move.
    UFUNCTION()
    void MoveAgain(UCaravanBase* Caravan);
    // Binds the four trip events to the records above.
    void RecordTripEvents();
};
