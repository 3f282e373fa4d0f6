/*
 * Chooses the pieces of a character's portrait and prepares the materials and render target that
 * show it. The choice runs as a chain: tags from family, character data, skills and skin colour
 * pick the head, the head's tags pick the body, and the body's tags pick the hat or hair. GetIcon
 * and GetSurfaceIcon start the work on demand through RequestIcon, which selects pieces if there
 * is no head yet, makes the materials, binds the target and puts the character in the game
 * instance's icon queue. ForceIconUpdate makes the next getter go through that request again.
 */
#include "Characters/CharacterBase.h"

#include "Characters/PortraitSettings.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Canvas.h"
#include "MaterialInterface.h"
#include "PIL_PortraitPieceLibrary.h"
#include "Strategy/Tessaron_GameState.h"
#include "TextureRenderTarget2D.h"

namespace
{
// Keeps the tags the filter lists; an empty filter keeps every tag.
void KeepFiltered(TArray<FName>& Tags, const FIL_TagSelector& Filter)
{
    if (!Filter.Tags.IsEmpty())
    {
        Tags.RemoveAll([&Filter](const FName& Tag) { return !Filter.Tags.Contains(Tag); });
    }
}

void AppendUnique(TArray<FName>& Tags, const TArray<FName>& More)
{
    for (const FName& Tag : More)
    {
        Tags.AddUnique(Tag);
    }
}

const UPortraitSettings* SettingsOf(const UFamilyBase* Family)
{
    return Family && Family->FamilyData ? Family->FamilyData->PortraitSettings : nullptr;
}
} // namespace

// Returns -1 when neither parent yields a colour, the one known colour when a single parent does,
// and otherwise a random index between the two, both ends included. A mother with 4 and a father
// with 1 give 1, 2, 3 or 4.
int32 UCharacterBase::GetInheritedSkinColor(const ATessaron_GameState& State) const
{
    int32 Colors[2] = {-1, -1};
    int32 Known = 0;
    for (const UCharacterBase* Parent : {GetMother(), GetFather()})
    {
        // The colour is looked up from the parent's PortraitTags, not from its SkinColorIndex, so
        // those tags must carry the colour for a child to inherit it.
        const int32 Color = IsValid(Parent) ? State.GetSkinColorIndex(Parent->PortraitTags) : -1;
        if (Color >= 0)
        {
            // Packing from the front puts a lone father's colour in slot 0 too, where the last
            // return reads it.
            Colors[Known++] = Color;
        }
    }
    if (Known == 2)
    {
        return FMath::RandRange(FMath::Min(Colors[0], Colors[1]), FMath::Max(Colors[0], Colors[1]));
    }
    return Known == 1 ? Colors[0] : -1;
}

void UCharacterBase::SelectPortraitPieces()
{
    const UFamilyBase* Family = GetFamily();
    const UFamilyData* FamilyData = Family ? Family->FamilyData : nullptr;
    if (!FamilyData)
    {
        return;
    }
    const UPortraitSettings* Settings = FamilyData->PortraitSettings;
    const ATessaron_GameState* State = GetTessaronGameState();
    // Assigning instead of appending drops the tags of an earlier selection, so repeated calls
    // don't pile them up.
    PortraitTags = FamilyData->PortraitTags.Tags;
    if (CharacterData)
    {
        PortraitTags.Append(CharacterData->PortraitTags.Tags);
    }
    TArray<FName> SkillExclude;
    if (State)
    {
        State->GetPortraitSkillTags(this, 1, PortraitTags, SkillExclude);
        // Only an unset index is inherited; once a colour is known, later selections keep it.
        if (SkinColorIndex == -1)
        {
            SkinColorIndex = GetInheritedSkinColor(*State);
        }
        if (State->SkinColors.IsValidIndex(SkinColorIndex))
        {
            PortraitTags.Append(State->SkinColors[SkinColorIndex].Tags);
        }
    }
    auto Library = [Settings, this](EPortraitLayer Layer)
    { return Settings ? Settings->GetLibrary(Layer, this) : TSoftObjectPtr<UPIL_PortraitPieceLibrary>(); };

    TArray<FName> HeadTags;
    HeadPiece = UPIL_PortraitPieceLibrary::GetRandomPortrait(Library(EPortraitLayer::Head), PortraitTags, SkillExclude, HeadTags);
    // Still unset means that no parent settled the colour, so the chosen head decides it.
    if (State && SkinColorIndex == -1)
    {
        SkinColorIndex = State->GetSkinColorIndex(HeadTags);
    }
    // The tags may already be in the list from before the head was picked, hence the unique
    // append; a colour taken from the head enters here for the first time.
    if (State && State->SkinColors.IsValidIndex(SkinColorIndex))
    {
        // Children inherit the colour from these.
        AppendUnique(PortraitTags, State->SkinColors[SkinColorIndex].Tags);
    }
    if (State)
    {
        KeepFiltered(HeadTags, State->HeadToBodyFilterTags);
    }

    TArray<FName> BodyTags;
    BodyPiece = UPIL_PortraitPieceLibrary::GetRandomPortrait(Library(EPortraitLayer::Body), HeadTags, SkillExclude, BodyTags);
    TArray<FName> HatHairExclude = SkillExclude;
    if (State)
    {
        KeepFiltered(BodyTags, State->BodyToHatHairFilterTags);
        // Runs after the filter, so a tag the filter removed counts as missing. With A and B
        // listed and only A left in BodyTags, B is excluded.
        for (const FName& Tag : State->ExcludedIfNotIncludedHatHairTags.Tags)
        {
            if (!BodyTags.Contains(Tag))
            {
                HatHairExclude.Add(Tag);
            }
        }
    }
    TArray<FName> Unused;
    HatHairPiece = UPIL_PortraitPieceLibrary::GetRandomPortrait(Library(EPortraitLayer::HatHair), BodyTags, HatHairExclude, Unused);
    // Passes no tags in either direction, so the background doesn't depend on the character's
    // traits or colour.
    BackgroundPiece = UPIL_PortraitPieceLibrary::GetRandomPortrait(Settings ? Settings->BackgroundLibrary : TSoftObjectPtr<UPIL_PortraitPieceLibrary>(),
                                                                   {}, {}, Unused);
}

void UCharacterBase::SetPortraitPieces(const TSoftObjectPtr<UPIL_PortraitPiece>& InHeadPiece, const TSoftObjectPtr<UPIL_PortraitPiece>& InBodyPiece,
                                       const TSoftObjectPtr<UPIL_PortraitPiece>& InHatHairPiece,
                                       const TSoftObjectPtr<UPIL_PortraitPiece>& InBackgroundPiece)
{
    const std::pair<const TSoftObjectPtr<UPIL_PortraitPiece>*, TSoftObjectPtr<UPIL_PortraitPiece>*> Layers[] = {
        {&InHeadPiece, &HeadPiece}, {&InBodyPiece, &BodyPiece}, {&InHatHairPiece, &HatHairPiece}, {&InBackgroundPiece, &BackgroundPiece}};
    for (const auto& [Given, Kept] : Layers)
    {
        // A null pointer or a failed load leaves the piece already kept, so a caller can replace a
        // single layer.
        if (UPIL_PortraitPiece* Piece = Given->IsNull() ? nullptr : Given->LoadSynchronous())
        {
            *Kept = Piece;
        }
    }
    ForceIconUpdate = true;
}

void UCharacterBase::RequestIcon()
{
    const UFamilyBase* Original = GetOriginalFamily();
    // Nobody sits at the screen of a headless run: no icon is shown, so none is made (a portrait
    // takes 2 MiB).
    if (!CharacterData || !Original || !Original->FamilyData || ATessaron_EventManager::GetAnswerPlayerEvents())
    {
        return;
    }
    // A head alone marks the choice as made: pieces given through SetPortraitPieces survive if a
    // head is among them, while a null head has all the layers drawn anew.
    if (HeadPiece.IsNull())
    {
        SelectPortraitPieces();
    }
    if (const UPortraitSettings* Settings = SettingsOf(Original))
    {
        if (!Icon && !Settings->FullPortraitBaseMaterial.IsNull())
        {
            Icon = UMaterialInstanceDynamic::Create(Settings->FullPortraitBaseMaterial.LoadSynchronous(), this);
        }
        if (!SurfaceIcon && !Settings->FullPortraitSurfaceBaseMaterial.IsNull())
        {
            SurfaceIcon = UMaterialInstanceDynamic::Create(Settings->FullPortraitSurfaceBaseMaterial.LoadSynchronous(), this);
        }
    }
    // Lowered only past the early return, so a refused request leaves the flag up and the next
    // getter tries again.
    ForceIconUpdate = false;
    // Must follow the creation of the materials, because it binds the target into them and does
    // nothing once the target exists.
    CreateSavedIcon();
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        Instance->AddToIconQueue(this);
    }
}

// Can still return null after the request, for example when the settings name no base material.
UMaterialInterface* UCharacterBase::GetIcon()
{
    if (!Icon || ForceIconUpdate)
    {
        RequestIcon();
    }
    return Icon;
}

UMaterialInterface* UCharacterBase::GetSurfaceIcon()
{
    if (!Icon || ForceIconUpdate)
    {
        RequestIcon();
    }
    return SurfaceIcon;
}

void UCharacterBase::CreateSavedIcon()
{
    if (SavedIcon)
    {
        return;
    }
    const UPortraitSettings* Settings = SettingsOf(GetOriginalFamily());
    // At the fallback size, 512 x 1024 pixels of 4 bytes each make 2,097,152 bytes, the 2 MiB
    // mentioned in RequestIcon.
    const FIntPoint Size = Settings ? Settings->GetPortraitSize() : FIntPoint(512, 1024);
    // Sized and cleared at once, so the first drawing lands on opaque black.
    SavedIcon = UKismetRenderingLibrary::CreateRenderTarget2D(this, Size.X, Size.Y, RTF_RGBA8, FLinearColor(0.f, 0.f, 0.f, 1.f));
    SavedIcon->UpdateResource();
    // Both materials sample the same target, so one drawing serves them both.
    for (UMaterialInstanceDynamic* Material : {Icon, SurfaceIcon})
    {
        if (Material)
        {
            Material->SetTextureParameterValue("BaseTexture", SavedIcon);
        }
    }
    if (Icon)
    {
        Icon->SetScalarParameterValue("FlipScale", 1.f);
    }
    if (SurfaceIcon)
    {
        // Set only while the target is being created, so a later change in IsPlayerCharacter
        // doesn't reach the material from here.
        SurfaceIcon->SetScalarParameterValue("FlipScale", IsPlayerCharacter() ? 1.f : 0.f);
    }
}
