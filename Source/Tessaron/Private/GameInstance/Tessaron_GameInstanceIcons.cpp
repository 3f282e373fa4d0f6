/*
 * Draws character portraits into render targets, one queued character at a time, and loads the
 * needed assets in the background. ProcessIconQueue works on the front entry: first its portrait
 * pieces, then the textures for the character's age group, then the drawing. Whenever something
 * has to be loaded it returns, and OnFinishedLoadingIconAsset starts it again, with the slots of
 * the queue entry remembering what is already there. IconAssetLoading, IconAssetLoaded and
 * IconAssetsUnusable keep this to one load at a time and stop it from repeating a load that gave
 * nothing.
 */
#include "AssetManager.h"
#include "Canvas.h"
#include "Characters/CharacterBase.h"
#include "Characters/PortraitDrawing.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/DaySettings.h"
#include "TextureRenderTarget2D.h"

// Each limit belongs to the older group, and the limits must rise from adult to old. With limits
// of 16, 40 and 60, an age of 40 fails the first two tests and gives "MiddleAged". The names are
// compared with the image keys in FindImageForAgeGroup, so both have to be spelled alike.
FName TessaronPortrait::GetAgeGroup(const UObject* WorldContextObject, int32 AgeInYears)
{
    if (AgeInYears < UDaySettings::GetPortrait_AdultAge(WorldContextObject))
    {
        return "Young";
    }
    if (AgeInYears < UDaySettings::GetPortrait_MiddleAge(WorldContextObject))
    {
        return "Adult";
    }
    if (AgeInYears < UDaySettings::GetPortrait_OldAge(WorldContextObject))
    {
        return "MiddleAged";
    }
    return "Old";
}

// A piece with a single image uses it for every age, whatever its key, and a piece without a
// matching key falls back to its first image. The pointer leads into the piece's own array and is
// good only while that array stays unchanged.
const FPIL_Image* TessaronPortrait::FindImageForAgeGroup(const UPIL_PortraitPiece* Piece, FName AgeGroup)
{
    if (!Piece || Piece->Images.IsEmpty())
    {
        return nullptr;
    }
    for (const FPIL_Image& Image : Piece->Images)
    {
        if (Piece->Images.Num() > 1 && Image.Key == AgeGroup)
        {
            return &Image;
        }
    }
    return &Piece->Images[0];
}

void UTessaron_GameInstance::AddToIconQueue(UCharacterBase* Character)
{
    FCharacterIconQueue& Entry = IconQueue.AddDefaulted_GetRef();
    Entry.Character = Character;
    // Only the entry that ends an empty queue starts the work. With others ahead of it, a load is
    // under way and its completion reaches the new entry in turn.
    if (IconQueue.Num() == 1)
    {
        ProcessIconQueue();
    }
}

// Can be entered again at any time for the same front entry: filled slots are passed over at once,
// so each run carries on where the last one stopped.
void UTessaron_GameInstance::ProcessIconQueue()
{
    while (!IconQueue.IsEmpty())
    {
        // A reference into the array, so it must not be used once RemoveAt has run.
        FCharacterIconQueue& Entry = IconQueue[0];
        UCharacterBase* Character = Entry.Character.Get();
        if (!IsValid(Character))
        {
            IconQueue.RemoveAt(0);
            continue;
        }
        Character->CreateSavedIcon();

        // True means a load is pending. The chain stops at the first such piece, and returning
        // without removing the entry lets the completion callback resume it.
        if (LoadIconPiece(Character->HeadPiece, Entry.HeadPiece) || LoadIconPiece(Character->BodyPiece, Entry.BodyPiece) ||
            LoadIconPiece(Character->HatHairPiece, Entry.HatHairPiece) ||
            LoadIconPiece(Character->BackgroundPiece, Entry.BackgroundPiece))
        {
            return;
        }
        const FName AgeGroup = TessaronPortrait::GetAgeGroup(this, Character->GetAgeCallable());
        // Comes after the pieces because the texture paths are stored in their images.
        if (LoadIconPieceTexture(Entry.HeadPiece, AgeGroup, Entry.HeadTexture) ||
            LoadIconPieceTexture(Entry.BodyPiece, AgeGroup, Entry.BodyTexture) ||
            LoadIconPieceTexture(Entry.HatHairPiece, AgeGroup, Entry.HatHairTexture) ||
            LoadIconPieceTexture(Entry.BackgroundPiece, AgeGroup, Entry.BackgroundTexture))
        {
            return;
        }
        DrawIcon(Entry, Character->SavedIcon, AgeGroup);
        IconQueue.RemoveAt(0);
    }
    // With the queue empty the memory of failed loads is dropped, so a later icon may try those
    // assets again.
    IconAssetLoaded.Reset();
    IconAssetsUnusable.Reset();
}

void UTessaron_GameInstance::OnFinishedLoadingIconAsset()
{
    // The finished path is remembered so that RequestIconAsset can recognize a load that brought
    // nothing. IconAssetLoading must be reset before the queue runs, or the next request would be
    // taken for one still in progress.
    IconAssetLoaded = IconAssetLoading;
    IconAssetLoading.Reset();
    ProcessIconQueue();
}

bool UTessaron_GameInstance::LoadIconPiece(const TSoftObjectPtr<UPIL_PortraitPiece>& Reference, UPIL_PortraitPiece*& Slot)
{
    return LoadIconAsset(Reference.ToSoftObjectPath(), Slot);
}

// Without an image there is nothing to load, so the slot is cleared and the queue goes on.
bool UTessaron_GameInstance::LoadIconPieceTexture(const UPIL_PortraitPiece* Piece, FName AgeGroup, UTexture2D*& Slot)
{
    const FPIL_Image* Image = TessaronPortrait::FindImageForAgeGroup(Piece, AgeGroup);
    if (!Image)
    {
        Slot = nullptr;
        return false;
    }
    return LoadIconAsset(Image->Texture.ToSoftObjectPath(), Slot);
}

// Returns true while the asset has to be waited for. False means the slot is final for this pass:
// filled, or null because the path is empty or the asset cannot be used.
template <typename T> bool UTessaron_GameInstance::LoadIconAsset(const FSoftObjectPath& Path, T*& Slot)
{
    if (Slot)
    {
        return false;
    }
    if (UObject* InMemory = Path.ResolveObject())
    {
        Slot = Cast<T>(InMemory);
        if (!Slot)
        {
            // Nothing holds an asset of another class, so after a collection it would be asked
            // for again on every step.
            IconAssetsUnusable.Add(Path);
        }
        return false;
    }
    if (Path.IsNull())
    {
        return false;
    }
    return RequestIconAsset(Path);
}

bool UTessaron_GameInstance::RequestIconAsset(const FSoftObjectPath& Path)
{
    if (IconAssetsUnusable.Contains(Path))
    {
        return false;
    }
    if (!IconAssetLoading.IsNull())
    {
        // One load at a time: its completion runs this step again.
        return true;
    }
    if (Path == IconAssetLoaded)
    {
        // Its load completed and it is still not there: asking again would never end.
        IconAssetsUnusable.Add(Path);
        return false;
    }
    if (!UAssetManager::IsValid())
    {
        return false;
    }
    // Set before the request, since the completion callback reads it. The callback is bound by its
    // name, so renaming the method means changing the string as well.
    IconAssetLoading = Path;
    UAssetManager::GetStreamableManager().RequestAsyncLoad(Path, FStreamableDelegate::CreateUFunction(this, "OnFinishedLoadingIconAsset"),
                                                            FStreamableManager::DefaultAsyncLoadPriority, false, "LoadAssetList");
    return true;
}

// The age group must be the one the textures were loaded for, because it selects the image whose
// position and size go with each texture.
void UTessaron_GameInstance::DrawIcon(const FCharacterIconQueue& Entry, UTextureRenderTarget2D* Target, FName AgeGroup)
{
    using TessaronPortrait::FindImageForAgeGroup;
    TessaronPortrait::DrawLayers(this, Target, {FindImageForAgeGroup(Entry.BackgroundPiece, AgeGroup), Entry.BackgroundTexture},
                                 {FindImageForAgeGroup(Entry.HeadPiece, AgeGroup), Entry.HeadTexture},
                                 {FindImageForAgeGroup(Entry.BodyPiece, AgeGroup), Entry.BodyTexture},
                                 {FindImageForAgeGroup(Entry.HatHairPiece, AgeGroup), Entry.HatHairTexture}, false);
}

void TessaronPortrait::DrawLayers(UObject* WorldContextObject, UTextureRenderTarget2D* Target, const FPortraitLayer& Background,
                                  const FPortraitLayer& Head, const FPortraitLayer& Body, const FPortraitLayer& HatHair, bool SkipWithoutTexture)
{
    UCanvas* Canvas = nullptr;
    FVector2D Size;
    FDrawToRenderTargetContext Context;
    // When the canvas cannot be opened nothing is drawn, and the closing call at the end is
    // skipped with it.
    if (!UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(WorldContextObject, Target, Canvas, Size, Context))
    {
        return;
    }
    auto Draw = [Canvas, SkipWithoutTexture](const FPortraitLayer& Layer) {
        if (Layer.Image && (Layer.Texture || !SkipWithoutTexture))
        {
            UTessaron_GameInstance::DrawPortraitImage(Canvas, *Layer.Image, Layer.Texture);
        }
    };
    Draw(Background);
    Draw(Head);
    // Hat and hair normally cover the body. With a hat at ZPosition 1 and a body at 2 the hat is
    // drawn first and lies behind; equal values keep the body first.
    if (Body.Image && HatHair.Image && HatHair.Image->ZPosition < Body.Image->ZPosition)
    {
        Draw(HatHair);
        Draw(Body);
    }
    else
    {
        Draw(Body);
        Draw(HatHair);
    }
    UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(WorldContextObject, Context);
}

void UTessaron_GameInstance::DrawPortraitImage(UCanvas* Canvas, const FPIL_Image& Image, UTexture2D* Texture)
{
    // An image without a positive width and height is skipped. Otherwise the whole texture is
    // stretched to the image's size at its position, without rotation.
    if (!Canvas || Image.Size.X <= 0 || Image.Size.Y <= 0)
    {
        return;
    }
    Canvas->K2_DrawTexture(Texture, FVector2D(static_cast<float>(Image.Position.X), static_cast<float>(Image.Position.Y)),
                           FVector2D(static_cast<float>(Image.Size.X), static_cast<float>(Image.Size.Y)), FVector2D(0.f, 0.f),
                           FVector2D(1.f, 1.f), FLinearColor(1.f, 1.f, 1.f, 1.f), BLEND_Translucent, 0.f, FVector2D(0.5f, 0.5f));
}
