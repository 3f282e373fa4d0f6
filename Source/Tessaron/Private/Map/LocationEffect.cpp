/*
 * Switches a location's Niagara effects on when it is activated or hovered, and off when it is
 * deactivated or the mouse leaves; all four events share SetEffectsActive, so the latest one
 * decides.
 */
#include "Map/LocationEffect.h"

void ALocationEffect::SetEffectsActive(bool Active)
{
    for (const TWeakObjectPtr<UNiagaraComponent>& Entry : Effects)
    {
        if (UNiagaraComponent* Effect = Entry.Get())
        {
            if (Active)
            {
                Effect->Activate(false);
            }
            else
            {
                Effect->Deactivate();
            }
        }
    }
}

void ALocationEffect::OnActivate_Implementation()
{
    SetEffectsActive(true);
}

void ALocationEffect::OnDeactivate_Implementation()
{
    SetEffectsActive(false);
}

void ALocationEffect::OnMouseEnter_Implementation()
{
    SetEffectsActive(true);
}

void ALocationEffect::OnMouseLeave_Implementation()
{
    SetEffectsActive(false);
}
