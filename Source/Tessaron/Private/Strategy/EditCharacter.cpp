/*
 * Offers the portrait pieces a character can use and draws the chosen ones into one icon. The list
 * getters find the pieces through the portrait settings of the character's family. SetPortraits
 * stores the choices and calls UpdateIcon, which creates the icon material and render target when
 * first needed and then redraws the layers for the character's age. A missing character, family or
 * settings object leads to an empty list or an unchanged icon.
 */
#include "Strategy/EditCharacter.h"

#include "Canvas.h"
#include "Characters/CharacterBase.h"
#include "Characters/PortraitDrawing.h"
#include "Characters/PortraitSettings.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/CharacterIconQueue.h"
#include "MaterialInterface.h"
#include "PIL_PortraitPieceLibrary.h"
#include "TextureRenderTarget2D.h"

namespace
{
// Gives null when any link from family to family data to settings is missing, so callers need a
// single check.
const UPortraitSettings* SettingsOf(const UFamilyBase* Family)
{
    return Family && Family->FamilyData ? Family->FamilyData->PortraitSettings : nullptr;
}

TArray<TSoftObjectPtr<UPIL_PortraitPiece>> PortraitsOf(const UCharacterBase* Character, EPortraitLayer Layer)
{
    // The lists follow the character's current family, whereas UpdateIcon draws with the settings
    // of the original family.
    const UPortraitSettings* Settings = Character ? SettingsOf(Character->GetFamily()) : nullptr;
    return Settings ? UPIL_PortraitPieceLibrary::GetLibraryPortraitsByCategory(Settings->GetLibrary(Layer, Character))
                    : TArray<TSoftObjectPtr<UPIL_PortraitPiece>>();
}

// Loads the piece and its texture on the spot. A missing piece, or one without an image for
// AgeKey, gives a pair of nulls; an image without a texture keeps the image and a null texture.
TessaronPortrait::FPortraitLayer LayerOf(const TSoftObjectPtr<UPIL_PortraitPiece>& Reference, FName AgeKey)
{
    const UPIL_PortraitPiece* Piece = UPIL_PortraitPiece::LoadPortrait(Reference);
    const FPIL_Image* Image = Piece ? Piece->FindImageByKey(AgeKey) : nullptr;
    return {Image, Image && !Image->Texture.IsNull() ? Image->Texture.LoadSynchronous() : nullptr};
}
} // namespace

TArray<TSoftObjectPtr<UPIL_PortraitPiece>> AEditCharacter::GetHeadPortraits(UCharacterBase* InCharater)
{
    return PortraitsOf(InCharater, EPortraitLayer::Head);
}

TArray<TSoftObjectPtr<UPIL_PortraitPiece>> AEditCharacter::GetBodyPortraits(UCharacterBase* InCharater)
{
    return PortraitsOf(InCharater, EPortraitLayer::Body);
}

TArray<TSoftObjectPtr<UPIL_PortraitPiece>> AEditCharacter::GetHatHairPortraits(UCharacterBase* InCharater)
{
    return PortraitsOf(InCharater, EPortraitLayer::HatHair);
}

// Backgrounds come from one library per settings object, so this does not go through PortraitsOf,
// which picks a library by layer and character.
TArray<TSoftObjectPtr<UPIL_PortraitPiece>> AEditCharacter::GetBackgroundPortraits(UCharacterBase* InCharater)
{
    const UPortraitSettings* Settings = InCharater ? SettingsOf(InCharater->GetFamily()) : nullptr;
    return Settings ? UPIL_PortraitPieceLibrary::GetLibraryPortraitsByCategory(Settings->BackgroundLibrary)
                    : TArray<TSoftObjectPtr<UPIL_PortraitPiece>>();
}

// A null reference means "leave this layer as it is", so a caller can change just the head by
// passing null for the rest. It also means that a layer cannot be emptied here.
void AEditCharacter::SetPortraits(const TSoftObjectPtr<UPIL_PortraitPiece>& InHeadPiece, const TSoftObjectPtr<UPIL_PortraitPiece>& InBodyPiece,
                                  const TSoftObjectPtr<UPIL_PortraitPiece>& InHatHairPiece,
                                  const TSoftObjectPtr<UPIL_PortraitPiece>& InBackgroundPiece)
{
    const std::pair<const TSoftObjectPtr<UPIL_PortraitPiece>*, TSoftObjectPtr<UPIL_PortraitPiece>*> Layers[] = {
        {&InHeadPiece, &HeadPiece}, {&InBodyPiece, &BodyPiece}, {&InHatHairPiece, &HatHairPiece}, {&InBackgroundPiece, &BackgroundPiece}};
    for (const auto& [Given, Kept] : Layers)
    {
        if (!Given->IsNull())
        {
            *Kept = *Given;
        }
    }
    UpdateIcon();
}

void AEditCharacter::UpdateIcon()
{
    UCharacterBase* Edited = Character.Get();
    const UPortraitSettings* Settings = Edited ? SettingsOf(Edited->GetOriginalFamily()) : nullptr;
    if (!Edited || !Settings)
    {
        return;
    }
    // Created once and then reused, so a later change of settings does not replace the base
    // material. The same holds for the size of SavedIcon below.
    if (!Icon && !Settings->FullPortraitBaseMaterial.IsNull())
    {
        Icon = UMaterialInstanceDynamic::Create(Settings->FullPortraitBaseMaterial.LoadSynchronous(), this);
    }
    if (!SavedIcon)
    {
        const FIntPoint Size = Settings->GetPortraitSize();
        SavedIcon = UKismetRenderingLibrary::CreateRenderTarget2D(this, Size.X, Size.Y, RTF_RGBA8, FLinearColor(0.f, 0.f, 0.f, 1.f));
    }
    // Comes after the render target is created, since the material has to point at the texture
    // that DrawLayers fills.
    if (Icon)
    {
        Icon->SetTextureParameterValue("BaseTexture", SavedIcon);
        Icon->SetScalarParameterValue("FlipScale", 1.f);
    }
    // One age key selects the image in all four layers, which keeps head, body, hair and
    // background at the same age.
    const FName AgeKey = TessaronPortrait::GetAgeGroup(this, Edited->GetAgeCallable());
    TessaronPortrait::DrawLayers(this, SavedIcon, LayerOf(BackgroundPiece, AgeKey), LayerOf(HeadPiece, AgeKey), LayerOf(BodyPiece, AgeKey),
                                 LayerOf(HatHairPiece, AgeKey), true);
}
