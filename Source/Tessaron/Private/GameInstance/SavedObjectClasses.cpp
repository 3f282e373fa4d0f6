#include "GameInstance/SavedObjectClasses.h"

#include "AI/AIPlan.h"
#include "ActorComponent.h"
#include "Actor.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/TraitBase.h"
#include "Components/Widget.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "EENM_CachedTarget.h"
#include "EENM_ChildEvent.h"
#include "GameInstance/RestoredObject.h"
#include "Misc/MessageQuote.h"
#include "SaveData.h"

namespace
{
TArray<UClass*>& SavedBases()
{
    static TArray<UClass*> Bases = {
        URestoredObject::StaticClass(),
        // Character data made at run time; the data assets themselves are saved by path.
        UCharacterData::StaticClass(),
        UEENM_CachedTarget::StaticClass(),
        UEENM_ChildEvent::StaticClass(),
        // A fought conflict's playgrounds with their own copies of slot layouts.
        UPlaygroundBase::StaticClass(),
        UPlaygroundTemplate::StaticClass(),
        UPlaygroundSlot::StaticClass(),
        // A battle saved mid-fight keeps its actions with their books.
        UPlaygroundActionBase::StaticClass(),
        // A family's AI plans.
        UAIPlan::StaticClass(),
    };
    return Bases;
}
} // namespace

void FSavedObjectClasses::RegisterSavedBase(UClass* BaseClass)
{
    if (BaseClass)
    {
        SavedBases().AddUnique(BaseClass);
    }
}

bool FSavedObjectClasses::IsRestorableClass(const UClass* Class, FString* OutReason)
{
    auto Refuse = [OutReason](const FString& Reason)
    {
        if (OutReason)
        {
            *OutReason = Reason;
        }
        return false;
    };
    if (!Class)
    {
        return Refuse("there is no class");
    }
    // Actors and components belong to the level and widgets to the screen: a save refers to them
    // by path and never makes one.
    if (Class->IsChildOf(AActor::StaticClass()) || Class->IsChildOf(UActorComponent::StaticClass()) ||
        Class->IsChildOf(UWidget::StaticClass()))
    {
        return Refuse(FString::Printf("%s is an actor, component or widget class", *Class->GetPathName()));
    }
    if (Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated))
    {
        return Refuse(FString::Printf("%s is an abstract or deprecated class", *Class->GetPathName()));
    }
    for (const UClass* Base : SavedBases())
    {
        if (Class->IsChildOf(Base))
        {
            return true;
        }
    }
    return Refuse(FString::Printf("%s is not a class of saved objects", *Class->GetPathName()));
}

UClass* FSavedObjectClasses::ResolveRecordClass(const FSaveData& Record, FString& OutReason)
{
    const FString Path = Record.Class.ToString();
    if (Path.IsEmpty())
    {
        OutReason = "the record names no class";
        return nullptr;
    }
    UClass* Class = Record.Class.LoadSynchronous();
    if (!Class)
    {
        // Trait content classes come and go between versions; the saved fields still fit the base.
        if (Path.Contains("/Game/Traits/", ESearchCase::IgnoreCase))
        {
            return UTraitBase::StaticClass();
        }
        OutReason = FString::Printf("the class %s does not exist", *QuoteForMessage(Path));
        return nullptr;
    }
    return IsRestorableClass(Class, &OutReason) ? Class : nullptr;
}
