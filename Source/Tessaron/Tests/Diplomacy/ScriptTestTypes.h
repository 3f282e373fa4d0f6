/*
 * Stores the arguments of OnActivate in script subclasses, so that a test can call RunScript and
 * then read what was passed on. The _Implementation overrides are the C++ bodies of OnActivate.
 * Where a script receives an array, the stored one is replaced at each call; where it receives a
 * single object, that object is appended, so Received lists the calls in order. The classes stand
 * in a header because Unreal's header tool reads UCLASS declarations from there.
 */
#pragma once

#include "CoreMinimal.h"
#include "Events/Tessaron_ScriptTypes.h"
#include "ScriptTestTypes.generated.h"

// Content scripts that record what they were handed.
UCLASS()
class UTestCharacterScript : public UCharacterScript
{
    GENERATED_BODY()

public:
    // Keeps the list of the last call. A refused run leaves it as it was, so Calls is needed to
    // tell whether OnActivate ran again.
    TArray<UCharacterBase*> Received;
    int32 Calls = 0;
    void OnActivate_Implementation(const TArray<UCharacterBase*>& Characters) override
    {
        Received = Characters;
        ++Calls;
    }
};

// Has no OnActivate override, since it is created just to be asked for IsDynamic.
UCLASS()
class UTestDynamicCharacterScript : public UCharacterScriptDynamic
{
    GENERATED_BODY()
};

UCLASS()
class UTestFamilyScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    TArray<UFamilyBase*> Received;
    int32 Calls = 0;
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override
    {
        Received = Families;
        ++Calls;
    }
};

UCLASS()
class UTestMultiScript : public UMultiScript
{
    GENERATED_BODY()

public:
    TArray<UCharacterBase*> Characters;
    TArray<UCaravanBase*> Caravans;
    int32 Calls = 0;
    void OnActivate_Implementation(const TArray<UCaravanBase*>& InCaravans, const TArray<UCharacterBase*>& InCharacters) override
    {
        // Caravans come first in this signature, although the objects given to RunScript name the
        // characters first.
        Caravans = InCaravans;
        Characters = InCharacters;
        ++Calls;
    }
};

UCLASS()
class UTestProfessionMultiScript : public UProfessionMultiScript
{
    GENERATED_BODY()

public:
    TArray<UProfessionData*> Professions;
    int32 Calls = 0;
    void OnActivate_Implementation(const TArray<UProfessionData*>& InProfessions, const TArray<UCharacterBase*>& InCharacters) override
    {
        // InCharacters is not kept, so a test sees the professions and the number of calls.
        Professions = InProfessions;
        ++Calls;
    }
};

UCLASS()
class UTestCaravanScript : public UCaravanScript
{
    GENERATED_BODY()

public:
    // Grows by one per call and so doubles as the call count; an object given twice is listed
    // twice.
    TArray<UCaravanBase*> Received;
    void OnActivate_Implementation(UCaravanBase* Caravan) override { Received.Add(Caravan); }
};

UCLASS()
class UTestMultiCaravanScript : public UMultiCaravanScript
{
    GENERATED_BODY()

public:
    TArray<UCaravanBase*> Received;
    void OnActivate_Implementation(const TArray<UCaravanBase*>& Caravans) override { Received = Caravans; }
};

UCLASS()
class UTestBuildingScript : public UBuildingScript
{
    GENERATED_BODY()

public:
    TArray<UProfessionData*> Received;
    void OnActivate_Implementation(const TArray<UProfessionData*>& Buildings) override { Received = Buildings; }
};

UCLASS()
class UTestDelegationScript : public UDelegationScript
{
    GENERATED_BODY()

public:
    TArray<UDelegationBase*> Received;
    void OnActivate_Implementation(UDelegationBase* Delegation) override { Received.Add(Delegation); }
};

UCLASS()
class UTestIncidentScript : public UIncidentScript
{
    GENERATED_BODY()

public:
    TArray<UIncidentBase*> Received;
    void OnActivate_Implementation(const TArray<UIncidentBase*>& Incidents) override { Received = Incidents; }
};

UCLASS()
class UTestObjectiveScript : public UObjectiveScript
{
    GENERATED_BODY()

public:
    TArray<UFamilyBase*> Received;
    void OnActivate_Implementation(UFamilyBase* Family) override { Received.Add(Family); }
};

UCLASS()
class UTestSpyScript : public USpyScript
{
    GENERATED_BODY()

public:
    TArray<USpyBase*> Received;
    void OnActivate_Implementation(const TArray<USpyBase*>& Spies) override { Received = Spies; }
};

UCLASS()
class UTestTitleScript : public UTitleScript
{
    GENERATED_BODY()

public:
    TMap<FString, FText> Received;
    // Objects is not kept; the map alone holds the titles under their target names.
    void OnActivate_Implementation(const TMap<FString, FText>& Titles, const TArray<UObject*>& Objects) override { Received = Titles; }
};
