#include "Scripts/EconomyScripts.h"

#include "Locations/LocationBase.h"

void ULocationProductionBoostScript::Activate(const TArray<UObject*>& Objects)
{
    for (UObject* Object : Objects)
    {
        if (ALocationBase* Location = GetLocation(Object))
        {
            Location->AddModifier(EModifierEffectType::ProductionMultiplier, Value, Duration, this, EModifierInvokerType::Event);
        }
    }
}
