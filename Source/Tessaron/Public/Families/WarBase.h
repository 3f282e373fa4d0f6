#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "EENM_EventCollection.h"
#include "EENM_TargetInterface.h"
#include "Families/DiplomacyTypes.h"
#include "Families/FamilyTypes.h"
#include "GameInstance/RestoredObject.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"
#include "WarBase.generated.h"

class UCaravanBase;
class UCharacterBase;
class UFamilyBase;
class URelationData;
class UTessaron_GameInstance;
class UTraditionData;
class UWarBase;

UENUM(BlueprintType)
enum class EWarType : uint8
{
    Humiliate = 0,
    ClaimForTitle = 1,
    Vasallize = 2,
    Taxation = 3,
    OverlordHumiliates = 4,
    CivilWar = 5,
    Independence = 6,
};

UENUM(BlueprintType)
enum class EWarStatus : uint8
{
    TotalWin = 0,
    Win = 1,
    Neutral = 2,
    Lose = 3,
    TotalLose = 4,
};

// The feudal condition a declaration puts on the declaring family's taxes.
UENUM(BlueprintType)
enum class ETaxRefusalStatus : uint8
{
    AnyTaxPayingStatus = 0,
    TargetMustRefuseToPayTaxes = 1,
    MustBePayingTaxes = 2,
};

// One participant of a war and its raw war score.
USTRUCT(BlueprintType)
struct FFamilyInWar
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    float WarScoreInput = 0.f;
};

USTRUCT(BlueprintType)
struct FWarScoreWinningEffectText
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText WinningEffectTitle;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText WinningEffectDescription;
};

USTRUCT(BlueprintType)
struct FWarScoreWinningEffect
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FWarScoreWinningEffectText> WinningEffect;
};

// A war type: a row of the war-type table.
USTRUCT(BlueprintType)
struct FWarScore : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EWarType Type = EWarType::Humiliate;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_CollectionSelector DeclarationEvents;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EFeudalLevel RequiredFeudalLevel = EFeudalLevel::NoFeudalLevel;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RequiredRelationLimit = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ForceEveryoneToParticipate = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool RequireCanMakeVassal = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool RequireCanClaimTitle = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EAllowedFeudalStatus RequiredFeudalStatus = EAllowedFeudalStatus::AnyFeudalStatus;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ETaxRefusalStatus RequiredTaxRefusalStatus = ETaxRefusalStatus::AnyTaxPayingStatus;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UTraditionData* VisibilityTradition = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UTraditionData* RequiredTradition = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<EWarStatus, FWarScoreWinningEffect> WinningEffects;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RequiredWarScoreForSue = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RequiredBalanceForSue = 50;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RequiredDurationInYears = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool RequireIsEnemyUnderSiege = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool RequireEnemyHasNoArmies = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 PlaygroundsWon = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 PlaygroundsDraw = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 EnemyKilled = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ConflictsWon = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 FamilyMemberKilled = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 FamilyMemberImprisoned = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 CastleSiegedPerMonth = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 CastleConqueredStart = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 CastleConqueredPerMonth = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ProductionLocationBurningStart = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 CastleStillFreePerMonth = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ProductionLocationBlockedPerMonth = 1;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnWarCaravansChanged, UWarBase*, War);

// A war between two teams of families. Team1 are the attackers with the declaring family first,
// Team2 the defenders with the family declared upon first; the first of a team is its primary
// participant. A family is looked for on Team1 before Team2, and a team query on a family that is
// not in the war gives false, none or an empty list.
UCLASS(Blueprintable)
class UWarBase : public URestoredObject, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 StartDay = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsActive = false;
    UPROPERTY(Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FFamilyInWar> Team1;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FFamilyInWar> Team2;
    // Families whose alliance obligation in this war is settled.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> ResolvedAlliances;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> NegotiationParticipants;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> LocationBurners;
    // A row of FWarScore.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FDataTableRowHandle WarType;

    // Settings of the war class.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 DefaultWarCooldownInYears = 1;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 EnemyRelationValue = -50;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 AllyRelationValue = 10;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    URelationData* EnemyRelationOnEnded = nullptr;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    URelationData* AllyRelationOnEnded = nullptr;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 RelationEndedDuration = 360;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector PlayerAllianceEvent;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector OtherAllianceEvent;
    UPROPERTY(BlueprintAssignable)
    FOnWarCaravansChanged OnCaravansChanged;

    void OnRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController) override;
    FText GetTargetTitle_Implementation() override;

    // The war-type row; none without table or row.
    const FWarScore* GetWarScoreData() const;

    UFUNCTION(BlueprintPure)
    bool IsTeam1(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool IsAttacker(UFamilyBase* InFamily) const { return IsTeam1(InFamily); }
    UFUNCTION(BlueprintPure)
    bool IsTeam2(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool IsDefender(UFamilyBase* InFamily) const { return IsTeam2(InFamily); }
    UFUNCTION(BlueprintPure)
    bool IsParticipantIn(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool IsInvolved(UFamilyBase* InFamily) const { return IsParticipantIn(InFamily); }
    UFUNCTION(BlueprintPure)
    bool IsPrimaryParticipant(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool GetIsPrimaryParticipant(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetPrimaryParticipant1() const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetPrimaryParticipant2() const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetMyTeamPrimaryParticipant(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetOpposite(UFamilyBase* InFamily) const;
    // Entries whose family is gone come back as none.
    UFUNCTION(BlueprintPure)
    TArray<UFamilyBase*> GetTeam1() const;
    UFUNCTION(BlueprintPure)
    TArray<UFamilyBase*> GetTeam2() const;
    UFUNCTION(BlueprintCallable)
    bool GetAllies(UFamilyBase* InFamily, TArray<UFamilyBase*>& OutFamilies) const;
    UFUNCTION(BlueprintCallable)
    bool GetEnemies(UFamilyBase* InFamily, TArray<UFamilyBase*>& OutFamilies) const;
    // A family in the war is its own ally.
    UFUNCTION(BlueprintPure)
    bool AreAllies(UFamilyBase* InFamily1, UFamilyBase* InFamily2) const;
    UFUNCTION(BlueprintPure)
    bool AreEnemies(UFamilyBase* InFamily1, UFamilyBase* InFamily2) const;
    UFUNCTION(BlueprintPure)
    bool ArePrimaryEnemies(UFamilyBase* InFamily1, UFamilyBase* InFamily2) const;
    // The army caravans of every participant, Team1 first.
    UFUNCTION(BlueprintCallable)
    bool GetWarCaravans(TArray<UCaravanBase*>& OutCaravans) const;
    UFUNCTION(BlueprintPure)
    FText GetTitle() const;
    // False without a war type; a row the table lacks is reported (a save or content can name
    // one) and also gives false.
    UFUNCTION(BlueprintCallable)
    bool GetEffectsForStatuses(EWarStatus InStatus, FWarScoreWinningEffect& OutEffects) const;
    UFUNCTION(BlueprintPure)
    int32 GetDurationInDays() const;
    UFUNCTION(BlueprintPure)
    int32 GetDurationInYears() const;

    // 1 for Team1, 2 for Team2, 0 when the family is not in the war.
    int32 GetTeamOf(const UFamilyBase* InFamily) const;

    // --- Start (WarDeclaration.cpp) ------------------------------------------------------------

    // Makes a war of the class, lists it on the game instance and starts it; none when the class
    // is no war class or an argument is missing.
    static UWarBase* CreateWar(TSubclassOf<UWarBase> InWarClass, UTessaron_GameInstance* InGameInstance, UFamilyBase* InAttacker,
                               UFamilyBase* InDefender, const FDataTableRowHandle& InWarType);
    // Starts a war that has not started yet.
    virtual void InitializeWar(UTessaron_GameInstance* InGameInstance, UFamilyBase* InAttacker, UFamilyBase* InDefender,
                               const FDataTableRowHandle& InWarType);

    // --- Score, balance and status (WarScore.cpp) ----------------------------------------------

    // A monthly amount is paid in shares of the first month's days, whatever month runs.
    UFUNCTION(BlueprintCallable)
    void AddWarscore(UFamilyBase* InFamily, int32 InWarscore, bool InPerMonth);
    // The raw score less the weariness penalty, truncated; 0 outside the war.
    UFUNCTION(BlueprintPure)
    int32 GetWarscore(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintCallable)
    void GetWarScoreOf(UCharacterBase* InCharacter, float& OutReturn) const;
    // Team1's raw total less Team2's, seen from Team1: everyone else gets its negation.
    UFUNCTION(BlueprintPure)
    int32 GetBalanceFor(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    EWarStatus GetStatusFor(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    int32 GetCombinedWarscore() const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetHighestScoredAllyFor(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetHighestScoredAllyForTeam1() const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetHighestScoredAllyForTeam2() const;
    UFUNCTION(BlueprintCallable)
    UCharacterBase* CalculateHighestScoredInArray(const TArray<UCharacterBase*>& InArray) const;
    UFUNCTION(BlueprintCallable)
    UCharacterBase* FindHighestScoredAllyInArray(const TArray<UCharacterBase*>& InCharacters, bool InTeam1) const;
    void MarkLocationBurner(UFamilyBase* Family);

    // --- Peace (WarPeace.cpp) --------------------------------------------------------------------

    // Magnitudes are compared, so a losing primary may sue as well as a winning one.
    UFUNCTION(BlueprintPure)
    bool CanSueForPeace(UFamilyBase* InFamily) const;
    // Both answer false for a family on neither team: it has no enemy to look at.
    UFUNCTION(BlueprintPure)
    bool CheckEnemyUnderSiegeRequirement(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool CheckEnemyHasNoArmiesRequirement(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    int32 GetRequiredSueWarScore() const;
    UFUNCTION(BlueprintPure)
    int32 GetRequiredSueBalance() const;
    UFUNCTION(BlueprintPure)
    int32 GetMinimumSueYear() const;
    // Each primary, then up to InNumAllies of its allies, best score first (equal scores keep
    // their team order).
    UFUNCTION(BlueprintCallable)
    void SelectNegotionParticipants(int32 InNumAllies);
    // Everyone takes part until participants are selected.
    UFUNCTION(BlueprintPure)
    bool IsNegotiationParticipant(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintCallable)
    bool CalculateCivilWarNegotionBalancedParticipants(const TArray<UCharacterBase*>& InArray, TArray<UCharacterBase*>& OutCharacters) const;
    UFUNCTION(BlueprintCallable)
    bool MakeEmperorFirst(const TArray<UCharacterBase*>& InCharacters, TArray<UCharacterBase*>& OutCharacters) const;

    // --- Joining (WarJoining.cpp) --------------------------------------------------------------

    UFUNCTION(BlueprintPure)
    bool CanJoinOnSideOf(UFamilyBase* FamilyToAdd, UFamilyBase* SideToAllyWith) const;
    UFUNCTION(BlueprintCallable)
    bool AddParticipantOnSideOf(UFamilyBase* FamilyToAdd, UFamilyBase* SideToAllyWith);
    // Settles each primary's allies once, the defender's first; always false.
    UFUNCTION(BlueprintCallable)
    bool SolveAlliances();
    UFUNCTION(BlueprintCallable)
    bool GetPotentialAlliances(UFamilyBase* InFamily, TArray<UFamilyBase*>& OutFamilies) const;

    // --- End (WarEnding.cpp) ---------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    void EndWar();
    // Takes an ally out; a primary participant cannot leave.
    UFUNCTION(BlueprintCallable)
    bool RemoveParticipant(UFamilyBase* FamilyToRemove);
    bool RemoveFamilyFromTeam(UFamilyBase* Family, TArray<FFamilyInWar>& Team);
    UFUNCTION(BlueprintCallable)
    void ClearAllEvents(UObject* Object);
    // Team1 has won above a balance of 24, Team2 below -24.
    bool HasTeam1Won() const;
    bool HasTeam2Won() const;

private:
    int32 GetToday() const;
    // A primary's alliances, then the realm a forcing viceroy calls in; with
    // bNeedsLiveFiefdom only families holding a fiefdom.
    void GatherAllianceCandidates(UFamilyBase* InPrimary, UFamilyBase* InEnemy, const FWarScore& InRow, bool bNeedsLiveFiefdom,
                                  TArray<UFamilyBase*>& OutCandidates) const;
};
