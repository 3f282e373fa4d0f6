#pragma once

#include "Characters/DelegationBase.h"
#include "EENM_CachedTarget.h"
#include "EventLayerFixture.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"

#include <initializer_list>
#include <utility>
#include <vector>

// The event layer with the target types the game's triggers hand the selection (delegations,
// caravans, locations and buildings beside the characters), events that name their targets by
// type, and the targets of the last active event.
class FTriggerTest : public FEventLayerTest
{
protected:
    void SetUp() override
    {
        FEventLayerTest::SetUp();
        World->SetGameState(State);
        for (const auto& [Name, Class] : {std::pair{"Delegation", UDelegationBase::StaticClass()}, std::pair{"Caravan", UCaravanBase::StaticClass()},
                                          std::pair{"Location", ALocationBase::StaticClass()}, std::pair{"Building", UProfessionData::StaticClass()}})
        {
            FEENM_TargetType& Type = Manager->TargetTypes.AddDefaulted_GetRef();
            Type.TargetType = Name;
            Type.Class = Class;
        }
    }

    // An event of Category whose targets are one of each of Types, in order, named by their type.
    UEENM_Event* MakeTargetedEvent(const char* Name, FName Category, FName SubCategory, std::initializer_list<FName> Types)
    {
        UEENM_Event* Event = MakeEvent(Name, Category, SubCategory);
        Event->Targets.Reset();
        for (FName Type : Types)
        {
            FEENM_Target& Target = Event->Targets.AddDefaulted_GetRef();
            Target.TargetType = Type;
            Target.TargetName = Type;
        }
        return Event;
    }

    // The last active event's targets, none without one.
    std::vector<const UObject*> ActiveTargets() const
    {
        std::vector<const UObject*> Objects;
        if (!Manager->ActiveEvents.IsEmpty())
        {
            for (const UEENM_CachedTarget* Target : Manager->ActiveEvents.Last().Targets)
            {
                Objects.push_back(Target ? Target->Object : nullptr);
            }
        }
        return Objects;
    }
};
