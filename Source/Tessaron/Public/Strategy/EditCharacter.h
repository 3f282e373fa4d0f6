#pragma once

#include "CoreMinimal.h"
#include "Characters/CharacterBase.h"
#include "PIL_PortraitPiece.h"
#include "Strategy/Tessaron_StateBase.h"
#include "EditCharacter.generated.h"

class UMaterialInstanceDynamic;
class UTextureRenderTarget2D;

// The screen where the player picks the pieces of the state's character's portrait by hand,
// drawn the way the character's own icon is.
UCLASS()
class AEditCharacter : public ATessaron_StateBase
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> HeadPiece;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> BodyPiece;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> HatHairPiece;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> BackgroundPiece;
    UPROPERTY(BlueprintReadOnly, Transient)
    UMaterialInstanceDynamic* Icon = nullptr;
    UPROPERTY(BlueprintReadOnly, Transient)
    UTextureRenderTarget2D* SavedIcon = nullptr;

    // The pieces of the library the character's family's portrait settings give for its age
    // group and gender.
    UFUNCTION(BlueprintCallable)
    static TArray<TSoftObjectPtr<UPIL_PortraitPiece>> GetHeadPortraits(UCharacterBase* InCharater);
    UFUNCTION(BlueprintCallable)
    static TArray<TSoftObjectPtr<UPIL_PortraitPiece>> GetBodyPortraits(UCharacterBase* InCharater);
    UFUNCTION(BlueprintCallable)
    static TArray<TSoftObjectPtr<UPIL_PortraitPiece>> GetHatHairPortraits(UCharacterBase* InCharater);
    UFUNCTION(BlueprintCallable)
    static TArray<TSoftObjectPtr<UPIL_PortraitPiece>> GetBackgroundPortraits(UCharacterBase* InCharater);
    // Each set reference replaces the state's piece; then the portrait is drawn again.
    UFUNCTION(BlueprintCallable)
    void SetPortraits(const TSoftObjectPtr<UPIL_PortraitPiece>& InHeadPiece, const TSoftObjectPtr<UPIL_PortraitPiece>& InBodyPiece,
                      const TSoftObjectPtr<UPIL_PortraitPiece>& InHatHairPiece, const TSoftObjectPtr<UPIL_PortraitPiece>& InBackgroundPiece);
    // Draws the state's pieces for the edited character's age into SavedIcon.
    UFUNCTION(BlueprintCallable)
    void UpdateIcon();
};
