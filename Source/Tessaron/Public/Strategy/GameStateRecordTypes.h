/*
 * Holds the plain records and enumerations with which the campaign's state is described; nothing
 * here has behaviour, so the rules on the fields are kept by the code that fills them. Two kinds
 * of record sit side by side. Delegation results and timeline entries change during play, and
 * their fields carry the SaveGame mark. Location relations and the emperor's companions are
 * content that scripts can read but not write, and carry no such mark.
 */
#pragma once

#include "AutoText.h"
#include "Characters/DelegationTypes.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "EENM_EventCollection.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "GameStateRecordTypes.generated.h"

// Declaring these is enough because the records hold them through pointers; structs held by value,
// such as FAutoText, need their full definitions.
class ALocationBase;
class UCompanionData;
class UDelegationData;
class UFamilyBase;
class URelationData;

UENUM(BlueprintType)
enum class ECivilWarState : uint8
{
    None = 0,
    PreparingForCivilWar = 1,
    CivilWar = 2,
};

// From 1 to 4 the values run from the emperor's side to Tessaron's, so EmperorWin (2) and
// TessaronWin (3) mark the boundary. Undecided is 0 and has to be ruled out before comparing by
// order.
UENUM(BlueprintType)
enum class ECivilWarResult : uint8
{
    Undecided = 0,
    EmperorTotalWin = 1,
    EmperorWin = 2,
    TessaronWin = 3,
    TessaronTotalWin = 4,
};

// The lasting effects a civil war can leave; each is won by one family.
UENUM(BlueprintType)
enum class ECivilWarEffect : uint8
{
    // Zero is a real effect here, so a zeroed variable reads as this one; the absence of an effect
    // has to be recorded some other way.
    BecomeViceroy = 0,
    RebelDukeLosesALevel = 1,
    RankElectionsToBeDoneInEmpire = 2,
    EmperorAloneAppointsRanks = 3,
    ImperialGarrisonToEachDukedom = 4,
    ChangeViceroyToRebelLeader = 5,
    FullSovereighnty = 6,
    TessaronianRanks = 7,
    ElectiveMonarchy = 8,
    FirstTessaronianKing = 9,
    CeremonialLeader = 10,
    HomeOfJudicialCourts = 11,
};

UENUM(BlueprintType)
enum class ETessaronDifficulty : uint8
{
    Easy = 0,
    Normal = 1,
    Hard = 2,
};

UENUM(BlueprintType)
enum class EGameOver : uint8
{
    // The one value that means play goes on; each of the others names a way the campaign ended.
    GameNotOver = 0,
    GameOver_CivilWar = 1,
    GameOver_Scholar = 2,
    GameOver_Isolationist = 3,
};

UENUM(BlueprintType)
enum class ETimeLineEventType : uint8
{
    Hidden = 0,
    Visible = 1,
    Collectable = 2,
};

// What the player's delegations of one kind achieved.
USTRUCT(BlueprintType)
struct FDelegationsInfo
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    UDelegationData* Delegation = nullptr;
    // Counts successes, not families: three successes against one family give 3 here but one entry
    // in SuccessfulTargets.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    int32 SuccessfulCount = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    int32 FailedCount = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    bool Started = false;
    // Each family once, however often a delegation succeeded against it.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> SuccessfulTargets;
};

// One kind of relation that characters staying at a location may gain.
USTRUCT(BlueprintType)
struct FLocationRelation
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    URelationData* Relation = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool MustHaveRelationAlready = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Weight = 25;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float ProbabilityMultiplier = 1.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MaxProbability = 30;
    // What the two must already feel for each other.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FRequiredRelation> RequiredRelations;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 TargetWeightOtherFamily = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 TargetWeightIfSameAge = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 TargetWeightIfVisitedMoreThan10Days = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 TargetWeightIfWardOrSquire = 0;
    // Both bounds start at 0, so a row that sets neither describes a range holding nothing but 0.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RelationValueMin = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RelationValueMax = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool EnsureShared = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText LogText;
};

// A dated story entry of the campaign.
USTRUCT(BlueprintType)
struct FTimeLineEvent
{
    GENERATED_BODY()

    // Days after the campaign's start.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    int32 Day = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    ETimeLineEventType Type = ETimeLineEventType::Hidden;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    FEENM_CollectionSelector Event;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    FAutoText LocationTitle;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    FAutoText TimelineTitle;
    // Saved along with the day, so that a loaded campaign can tell a past entry that has fired
    // from one still due.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    bool DidTrigger = false;
    // A soft reference stores a path, so the entry can name a location that is not loaded; it
    // resolves to null until the location is in memory.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TSoftObjectPtr<ALocationBase> Location;
};

// A row of the table of companions the emperor can bring to peace negotiations.
USTRUCT(BlueprintType)
struct FEmperorCompanions : public FTableRowBase
{
    // The FTableRowBase parent is what lets a data table use this struct as its row type. The
    // companions are hard references, so loading the table loads them too.
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UCompanionData*> Companions;
};
