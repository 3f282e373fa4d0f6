/*
 * Resolves a soft reference to a portrait piece with a blocking load and picks the image of a
 * piece that fits a key.
 */
#include "PIL_PortraitPiece.h"

UPIL_PortraitPiece* UPIL_PortraitPiece::LoadPortrait(const TSoftObjectPtr<UPIL_PortraitPiece>& PortraitPiece)
{
    return PortraitPiece.IsNull() ? nullptr : PortraitPiece.LoadSynchronous();
}

const FPIL_Image* UPIL_PortraitPiece::FindImageByKey(FName InKey) const
{
    if (Images.Num() == 1)
    {
        return &Images[0];
    }
    return Images.FindByPredicate([InKey](const FPIL_Image& Image) { return Image.Key == InKey; });
}
