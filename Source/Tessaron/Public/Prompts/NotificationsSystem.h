#pragma once

#include "ActorComponent.h"
#include "AutoText.h"
#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "Strategy/StrategyTypes.h"
#include "UObject/ScriptDelegates.h"
#include "NotificationsSystem.generated.h"

class ATessaron_GameState;
class UCharacterBase;
class UDelegationBase;

UENUM(BlueprintType)
enum class ESystemLogCategory : uint8
{
    Life = 0,
    Fiefdom = 1,
    Trade = 2,
    War = 3,
    Conflict = 4,
    Intrigue = 5,
    Delegation = 6,
};

// A recent message with its date text.
USTRUCT(BlueprintType)
struct FNotification
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FText Time;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FText Message;
};

// An entry of the system log.
USTRUCT(BlueprintType)
struct FSystemLogMessage
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite, SaveGame)
    FText Message;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    FTessaronDate DayNumber;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UCharacterBase> Owner;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UCharacterBase> OtherOwner;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    ESystemLogCategory Category = ESystemLogCategory::Life;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    bool ShowInAllMessagesLog = false;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FNotificationSystemEvent);

// The game state's component that keeps the recent notifications (newest first, capped) and the
// system log (oldest first, kept whole). Game code posts through the Add... functions, which
// format a template with named arguments and date the entry with the current game day.
UCLASS(Blueprintable)
class UNotificationsSystem : public UActorComponent
{
    GENERATED_BODY()

public:
    UNotificationsSystem();

    // Cap of NewNotifications; 0 or less is no cap.
    UPROPERTY(EditAnywhere)
    int32 MaxNotifications = 50;
    // Newest first.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FNotification> NewNotifications;
    // Oldest first.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FSystemLogMessage> SystemLog;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ATessaron_GameState> Tessaron_GameState;

    // Message templates, set in content.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText BuildingNeedsRepairNotification;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText StartedBuildingNotification;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText FinishedBuildingNotification;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText NoPopulationToBuildNotification;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText BuildProgressNotification;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText NoPopulationForProductionNotification;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText NoResourcesForProductionNotification;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText CaravanResourcesNotification;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText CaravanGaveResourcesNotification;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText TradeFailedNotification;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText DateFormatting;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText GameSavedNotification;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText TaxExemptionNotification;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText BattleBetweenFamilies;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText DelegationCrossesArmy;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText WarDeclared;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText WarEnded;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText SiegeStart;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText PeaceNegotiation;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText AllyJoiningWar;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText CharacterTakesPlaceInSocialConflict;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText CharacterTakesPlaceInMilitaryConflict;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText CharacterGetsKilled;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText CharacterGetsWounded;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText CharacterGetsTrait;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText CharacterTraitRemoved;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText CharacterIsBorn;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText FamilyBecomesAnAlly;

    UPROPERTY(BlueprintAssignable)
    FNotificationSystemEvent OnNotificationAdded;
    // Broadcast after every entry appended to the system log, whether or not it was also posted
    // as a notification: the journal follows the log, not the notifications.
    UPROPERTY(BlueprintAssignable)
    FNotificationSystemEvent OnSystemLogChanged;

    // Every Add... function answers whether an entry was stored; an empty text (after formatting)
    // never is.
    UFUNCTION(BlueprintCallable)
    bool AddNotification(FText InDate, FText InText);
    UFUNCTION(BlueprintCallable)
    bool AddNotificationWithDate(FText InText);
    UFUNCTION(BlueprintCallable)
    bool AddNotificationWithName(FText InText, FText InTitle, int32 InProgress);
    UFUNCTION(BlueprintCallable)
    bool AddNotificationWithNameFloat(FText InText, FText InTitle, float InValue);
    UFUNCTION(BlueprintCallable)
    bool AddNotificationWithTwoNames(FText InText, FText InTitle1, FText InTitle2, int32 InProgress);
    UFUNCTION(BlueprintCallable)
    bool AddNotificationWithThreeNames(FText InText, FText InTitle1, FText InTitle2, FText InTitle3, int32 InProgress);

    // Without a game state the log has no day to stamp: a fatal error.
    UFUNCTION(BlueprintCallable)
    bool AddSystemLogMessage(FText InText, ESystemLogCategory InCategory, UCharacterBase* Owner, UCharacterBase* OtherOwner, bool ShowInAllMessagesLog);
    UFUNCTION(BlueprintCallable)
    bool AddSystemLogMessageWithOneName(FText InText, FText InName1, ESystemLogCategory InCategory, UCharacterBase* Owner, UCharacterBase* OtherOwner,
                                        bool ShowInAllMessagesLog);
    UFUNCTION(BlueprintCallable)
    bool AddSystemLogMessageWithTwoNames(FText InText, FText InName1, FText InName2, ESystemLogCategory InCategory, UCharacterBase* Owner,
                                         UCharacterBase* OtherOwner, bool ShowInAllMessagesLog);
    UFUNCTION(BlueprintCallable)
    bool AddSystemLogMessageWithThreeNames(FText InText, FText InName1, FText InName2, FText InName3, ESystemLogCategory InCategory,
                                           UCharacterBase* Owner, UCharacterBase* OtherOwner, bool ShowInAllMessagesLog);

    // The delegation kind's log template with the delegation's characters, families, their seats
    // and its title filled in; false when the delegation or its kind is missing.
    UFUNCTION(BlueprintCallable)
    bool AddSystemLogMessageWithDelegation(UDelegationBase* InDelegation);

    // Removes Object's bindings from both events.
    UFUNCTION(BlueprintCallable)
    void ClearAllEvents(UObject* Object);

    // The game state's date text of the current day; empty without a game state.
    FText GetCurrentDateText() const;

    // The number of entries of one category, for the run summary.
    int32 CountSystemLogMessages(ESystemLogCategory InCategory) const;
    // Notifications stored since the component was made (not saved).
    int32 GetPostedNotificationsCount() const { return PostedNotifications; }
    // Lines of a headless run's summary: counts and the newest notifications.
    void GetRunSummary(TArray<FString>& OutLines) const;

private:
    int32 PostedNotifications = 0;
};
