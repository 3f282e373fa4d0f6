#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameplayStatics.h"
#include "Locations/LocationBase.h"
#include "Strategy/StrategyPlayerController.h"

int32 UTessaron_GameInstance::CreateFamiliesFromFiefdoms(AStrategyPlayerController* InController)
{
    TArray<AActor*> Fiefdoms;
    UGameplayStatics::GetAllActorsOfClass(InController, AFiefdom::StaticClass(), Fiefdoms);
    int32 Linked = 0;
    for (AActor* Actor : Fiefdoms)
    {
        auto* Fiefdom = Cast<AFiefdom>(Actor);
        UFamilyBase* Family = Fiefdom ? CreateFamily(InController, Fiefdom->OwnerFamily) : nullptr;
        if (!Family)
        {
            continue;
        }
        Fiefdom->OwnerFamilyBase = Family;
        Fiefdom->IsPlayer = Family->bIsPlayer;
        // The seat's happiness was first reckoned without an owner.
        Fiefdom->RecalculateLocationHappiness();
        // A family's first fiefdom in the map's order is its seat.
        if (!Family->Fiefdom.IsValid())
        {
            Family->SetCachedFiefdom(Fiefdom);
            Family->SetCachedPopulationCenter(Fiefdom);
            // Members were generated before the family had a seat, so nobody stood anywhere yet.
            TArray<UCharacterBase*> Members;
            Family->GetFamilyMembers(Members);
            for (UCharacterBase* Member : Members)
            {
                if (IsValid(Member) && !Member->Dead && Member->IsInEther())
                {
                    Member->ChangeCurrentNode(Fiefdom);
                }
            }
            Family->RefreshRegent();
        }
        ++Linked;
    }
    return Linked;
}
