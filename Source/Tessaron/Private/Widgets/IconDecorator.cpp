/*
 * Puts material icons into rich text. CreateIconDecoratorText writes a markup run from a
 * material's path, the decorator handed out by CreateDecorator claims "img" runs with a "src", and
 * FindMaterial turns that source back into a material. The material then becomes an inline image,
 * sized by the run or else by the text line.
 */
#include "Widgets/IconDecorator.h"

#include "AssetRegistry.h"
#include "InputController.h"
#include "MaterialInterface.h"
#include "Widgets/InlineImages.h"
#include "Widgets/MarkupText.h"
#include "Widgets/RichTextRuns.h"
#include "World.h"

FText UIconDecorator::CreateIconDecoratorText(TSoftObjectPtr<UMaterialInterface> Icon)
{
    // The text is markup around an asset path, so it must stay the same in every language.
    return FText::AsCultureInvariant(TessaronMarkup::ImageRun(Icon.ToString()));
}

namespace
{
class FRichInlineIcon : public FRichTextDecorator
{
public:
    FRichInlineIcon(URichTextBlock* InOwner, UIconDecorator* InDecorator) : FRichTextDecorator(InOwner), Decorator(InDecorator) {}

    bool Supports(const FTextRunParseResults& Run, const FString& Text) const override
    {
        return TessaronRuns::Supports(Run, Text, "img", "src");
    }

protected:
    TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& DefaultTextStyle) const override
    {
        // The text layout shares ownership of this decorator and may outlast the UObject behind
        // it, hence the weak pointer and the check.
        UIconDecorator* Object = Decorator.Get();
        if (!Object)
        {
            return nullptr;
        }
        // One field serves all runs of this decorator: each run overwrites it, with null too when
        // nothing is found.
        Object->LoadedMaterial = Object->FindMaterial(TessaronRuns::Attribute(RunInfo, "src"));
        UMaterialInterface* Material = Object->LoadedMaterial;
        if (!IsValid(Material))
        {
            return nullptr;
        }
        // Kept with the controller, so a text shown again does not load it again.
        const UWorld* World = TessaronRuns::WorldOf(Owner);
        if (AInputController* Controller = World ? Cast<AInputController>(World->GetFirstPlayerController()) : nullptr)
        {
            Controller->KeepObjectsInMemory.AddUnique(Material);
        }
        TSharedRef<SCastrelInlineImage> Image = SNew(SCastrelInlineImage);
        Image->Construct(TessaronInlineImages::MakeBrush(Material), DefaultTextStyle, TessaronRuns::ReadSize(RunInfo, "width"),
                         TessaronRuns::ReadSize(RunInfo, "height"), TessaronRuns::ReadStretch(RunInfo));
        return Image;
    }

private:
    TWeakObjectPtr<UIconDecorator> Decorator;
};
} // namespace

TSharedPtr<ITextDecorator> UIconDecorator::CreateDecorator(URichTextBlock* InOwner)
{
    return MakeShared<FRichInlineIcon>(InOwner, this);
}

UMaterialInterface* UIconDecorator::FindMaterial(const FString& Src)
{
    const FSoftObjectPath Path(Src);
    if (Path.IsNull())
    {
        return nullptr;
    }
    // A material the game made at run time, such as a portrait, is taken from memory: it has no
    // asset to list and is never loaded.
    if (auto* Made = Cast<UMaterialInstanceDynamic>(Path.ResolveObject()); IsValid(Made))
    {
        return Made;
    }
    // What is left has to be a listed asset. A path with a subobject part, such as /Game/A.A:B,
    // names something inside an asset and can only be served by the memory lookup above.
    if (!Path.GetSubPathString().IsEmpty())
    {
        return nullptr;
    }
    const FAssetData Asset = IAssetRegistry::Get().GetAssetByObjectPath(FName(Path.GetAssetPathString()));
    // The class is compared by name from the registry data, so a source naming a sound or a
    // texture is refused without being loaded.
    if (!Asset.IsValid() || !IAssetRegistry::Get().GetDerivedClassNames(UMaterialInterface::StaticClass()->GetFName()).Contains(Asset.AssetClass))
    {
        return nullptr;
    }
    return Cast<UMaterialInterface>(Path.TryLoad());
}
