/*
 * Implements the recording classes and the one log they share. An override writes its line through
 * Record, and some also run the base method first or set a field; the others replace the base
 * behaviour altogether. When a companion or unit lets go of its listeners, its line also lists the
 * registries that still hold something, which makes the order of a clear visible.
 */
#include "RegistryTestTypes.h"

TArray<FString>& RegistryTestLog()
{
    static TArray<FString> Log;
    return Log;
}

FString DescribeRegistries(const UTessaron_GameInstance* GameInstance)
{
    FString Held;
    // Adds the name only for a count above zero, with a comma before it unless it is the first.
    // Related lists share a name, so one dead character and one rank give "Characters,Ranks".
    const auto Note = [&Held](const char* Name, int32 Count) {
        if (Count > 0)
        {
            Held += Held.IsEmpty() ? FString(Name) : FString(",") + Name;
        }
    };
    Note("Characters", GameInstance->Characters.Num() + GameInstance->DeadCharacters.Num());
    Note("Companions", GameInstance->Companions.Num());
    Note("MilitaryUnits", GameInstance->MilitaryUnits.Num());
    Note("Families", GameInstance->Families.Num());
    Note("Caravans", GameInstance->Caravans.Num() + GameInstance->CaravanPool.Num());
    Note("Ranks", GameInstance->FamilyRanks.Num() + GameInstance->CharacterRanks.Num());
    Note("Delegations", GameInstance->Delegations.Num());
    return Held;
}

namespace
{
UTessaron_GameInstance* OwningGameInstance(const UObject* Object)
{
    // Climbs the chain of outers, so an object made under the controller still reaches the
    // instance. DescribeRegistries reads its argument unchecked, so a recorded companion or unit
    // needs an instance among its outers.
    for (UObject* Outer = Object->GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (auto* GameInstance = Cast<UTessaron_GameInstance>(Outer))
        {
            return GameInstance;
        }
    }
    return nullptr;
}

void Record(const UObject* Object, const FString& What)
{
    RegistryTestLog().Add(Object->GetClass()->GetName() + ":" + What);
}
} // namespace

void URecordingCompanion::UnbindAllDelegates()
{
    Record(this, "Unbind with " + DescribeRegistries(OwningGameInstance(this)));
}

void URecordingMilitaryUnit::UnbindAllDelegates()
{
    Record(this, "Unbind with " + DescribeRegistries(OwningGameInstance(this)));
}

void URecordingCharacter::CleanUpOnDelete()
{
    Record(this, "CleanUp");
}

void URecordingCharacter::InitializeCharacter(UTessaron_GameInstance* GameInstance, UCharacterData* InCharacterData, UFamilyBase* InFamily,
                                              int32 InBirthday, ETextGender InGender, bool InRandomizeSkills)
{
    // The base runs first, so its own lines come before "Initialize", and "SetName Chosen" follows
    // it.
    Super::InitializeCharacter(GameInstance, InCharacterData, InFamily, InBirthday, InGender, InRandomizeSkills);
    Record(this, "Initialize");
    // The set-up picks a name of its own.
    SetName(FText::FromString("Chosen"), true);
}

void URecordingCharacter::SetName(const FText& NewName, bool GenerateEmptyNames)
{
    // Only logged: the name is not stored and the base is not called.
    Record(this, "SetName " + NewName.ToString());
}

void URecordingCharacter::AddToCaravan(UCaravanBase* InCaravan, bool InUpdate)
{
    Record(this, "AddToCaravan");
    Caravan = InCaravan;
}

void URecordingFamily::Initialize(UTessaron_GameInstance* InGameInstance, UFamilyData* Data)
{
    Super::Initialize(InGameInstance, Data);
    Record(this, "Initialize");
}

void URecordingFamily::UpdateWarCaravans()
{
    Record(this, "UpdateWarCaravans");
}

void URecordingMilitaryUnit::AddToCaravan(UCaravanBase* InCaravan, bool InUpdate)
{
    Record(this, "AddToCaravan");
    Caravan = InCaravan;
}

void URecordingCaravan::UpdateVisualizer()
{
    Record(this, "UpdateVisualizer");
}

void URecordingCaravan::Initialize(ANodeBase* StartNode, UTessaron_GameInstance* GameInstance, UFamilyBase* InFamily)
{
    Super::Initialize(StartNode, GameInstance, InFamily);
    Record(this, "Initialize");
}

bool ARecordingNode::AddCaravan(UCaravanBase* Caravan)
{
    // Reports success without keeping the caravan.
    Record(this, "AddCaravan");
    return true;
}

bool ARecordingNode::RemoveCaravan(UCaravanBase* Caravan)
{
    Record(this, "RemoveCaravan");
    return true;
}
