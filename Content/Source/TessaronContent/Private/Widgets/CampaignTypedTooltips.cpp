/*
 * Fills the campaign's tooltips for locations, units, trades, wars, skills and the like. Each
 * setup calls its update, which reads the subject's present state, builds the lines and hands
 * title and body to the shared Fill without an image. Titles land in a plain text block and need
 * no escaping. The body is rich text, so names joined into it are either escaped or written as a
 * decorator's run. Where a subject is no longer valid the texts are overwritten, so nothing stale
 * stays on show.
 */
#include "Widgets/CampaignTypedTooltips.h"

#include "CampaignTooltipLayout.h"
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationData.h"
#include "Characters/SkillData.h"
#include "Characters/UnitBase.h"
#include "Characters/UnitData.h"
#include "Conflicts/ConflictResolutionState.h"
#include "EENM_Event.h"
#include "EENM_KeyWordAsset.h"
#include "Families/FamilyBase.h"
#include "Families/RankBase.h"
#include "Families/WarBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Slate/RichTextMarkupParser.h"
#include "Strategy/StrategyPlayerController.h"
#include "Widgets/CampaignMapWidgets.h"
#include "Widgets/CharacterDecorator.h"
#include "Widgets/FamilyDecorator.h"

#include <limits>

using CampaignTooltipLayout::Fill;
using CampaignTooltipLayout::Markup;
using CampaignTooltipLayout::Plain;
using CampaignTooltipLayout::ResourceLines;

namespace
{
FString CharacterRun(const UCharacterBase* Character)
{
    // An invalid character gives an empty run, so a caller can join the result into a line without
    // a check of its own.
    return IsValid(Character) ? UCharacterDecorator::CreateCharacterDecoratorText(Character, ECharacterNameType::Default).ToString() : FString();
}

FString FamilyRun(const UFamilyBase* Family)
{
    return IsValid(Family) ? UFamilyDecorator::CreateFamilyDecoratorText(Family).ToString() : FString();
}

FString Multiplier(float Value)
{
    // Rounded to two decimals: 1.5 reads "x1.50" and 0.333 reads "x0.33".
    return FString::Printf("x%.2f", Value);
}

// "<what> of <family>: <power>" for a rank the family holds or contests.
FString RankLine(const char* What, UFamilyRank* Rank, UFamilyBase* Family)
{
    return FString(What) + FString(" ") + Plain(Rank->GetTitle()) + FString(": ") + FString::FromInt(Rank->GetPowerForFamily(Family));
}
} // namespace

void UCampaignLocationTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignLocationTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const ALocationBase* Shown = Location.Get();
    // The description goes into the rich text unescaped, so markup written in it takes effect.
    Fill(*this, IsValid(Shown) ? Shown->GetTitle() : FText(), IsValid(Shown) ? Shown->Description.Text : FText(), nullptr);
}

void UCampaignBuildingTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignBuildingTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const UProfessionData* Shown = Building.Get();
    Fill(*this, IsValid(Shown) ? Shown->GetTitle() : FText(), IsValid(Shown) ? Shown->Description.Text : FText(), nullptr);
}

void UCampaignCaravanTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignCaravanTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const UCaravanBase* Shown = Caravan.Get();
    // Titled as its map widget is: an untitled caravan by whose it is.
    Fill(*this, IsValid(Shown) ? UCampaignCaravanWidget::GetShownTitle(*Shown) : FText(), FText(), nullptr);
}

void UCampaignUnitTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignUnitTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const UUnitBase* Shown = Unit.Get();
    // With no valid unit the tooltip falls back to the kind of unit, showing its title and
    // mechanical description, or nothing if that is invalid too.
    if (!IsValid(Shown))
    {
        const UUnitData* Kind = UnitData.Get();
        Fill(*this, IsValid(Kind) ? Kind->GetUnitTitle() : FText(), IsValid(Kind) ? Kind->MechanicalDescription.Text : FText(), nullptr);
        return;
    }
    // A unit in a conflict: what it has left of what it started with.
    const float Left = UseSocialStamina ? Shown->SocialStamina : Shown->Health;
    // The same flag picks the current and the starting value, so the two numbers always belong to
    // the same pool.
    const float Start = UseSocialStamina ? Shown->GetPlaygroundStartingSocialStamina() : Shown->GetPlaygroundStartingHealth();
    // The casts drop the fraction: 37.9 left of 50 reads "Health 37 of 50", and less than one left
    // reads 0. Morale is shown in both cases, whichever pool is picked.
    Fill(*this, Shown->GetTitle(),
         Markup({FString(UseSocialStamina ? "Stamina " : "Health ") + FString::FromInt(static_cast<int32>(Left)) + FString(" of ") +
                     FString::FromInt(static_cast<int32>(Start)),
                 FString("Morale ") + FString::FromInt(Shown->Morale) + FString(" of ") + FString::FromInt(Shown->GetPlaygroundStartingMorale())}),
         nullptr);
}

void UCampaignDelegationTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignDelegationTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    // A reason may name characters of a save: it is shown as text, never read as markup.
    FString Lines;
    for (const FDelegationCantSend& Entry : Reasons)
    {
        Lines += (Lines.IsEmpty() ? FString() : FString("\n")) + FRichTextMarkupParser::EscapeText(Entry.Reason.ToString());
    }
    // The reasons do not depend on the delegation: if it is invalid they still appear, under an
    // empty title.
    Fill(*this, IsValid(Delegation) ? Delegation->GetTitle() : FText(), FText::AsCultureInvariant(Lines), nullptr);
}

void UCampaignHappinessTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignHappinessTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const UProfessionData* Shown = Profession.Get();
    // Empty texts are written rather than just returning, or the tooltip would go on showing the
    // profession it had before.
    if (!IsValid(Shown))
    {
        Fill(*this, FText(), FText(), nullptr);
        return;
    }
    TArray<FString> Growth;
    // The numbers keep the array's order, so 1, 2 and 4 read "Growth by happiness level: 1, 2, 4".
    for (const int32 PerLevel : PopulationGrowthArray)
    {
        Growth.Add(FString::FromInt(PerLevel));
    }
    Fill(*this, Shown->GetTitle(),
         Markup({FString("Happiness ") + FString::FromInt(Shown->Happiness), FString("Growth by happiness level: ") + FString::Join(Growth, ", ")}),
         nullptr);
}

void UCampaignResourceTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignResourceTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    if (!IsValid(Resource))
    {
        Fill(*this, FText(), FText(), nullptr);
        return;
    }
    // The amount is cut to a whole number but not divided by 100 as in ResourceLines: 250.7 reads
    // "Amount 250".
    TArray<FString> Lines{FString("Amount ") + FString::FromInt(static_cast<int32>(Value))};
    // The location is optional; without a valid one the tooltip has the amount line alone.
    if (const APopulationCenter* Seat = Location.Get(); IsValid(Seat))
    {
        // The seat's title becomes part of the rich text here, so it is escaped, while the
        // resource's title below goes to the plain title block as it is.
        Lines.Add(FString("At ") + Plain(Seat->GetTitle()));
    }
    Fill(*this, Resource->GetTitle(), Markup(Lines), nullptr);
}

void UCampaignRelationTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignRelationTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    UCharacterBase* Own = OwnCharacter.Get();
    const UCharacterBase* Other = OtherCharacter.Get();
    // The title is settled before the characters are checked, so it still shows when one of them
    // is gone.
    const FText Title = IsValid(SpecificRelation) ? SpecificRelation->GetTitle() : FText::FromString("Relation");
    if (!IsValid(Own) || !IsValid(Other))
    {
        Fill(*this, Title, FText(), nullptr);
        return;
    }
    // The value is asked of the own character about the other, the same direction as the "towards"
    // line states. With a specific relation both title and value come from it; without one the
    // total goes under "Relation".
    const int32 Value = IsValid(SpecificRelation) ? Own->GetRelationValue(Other, SpecificRelation) : Own->GetRelationTotalValue(Other, false);
    Fill(*this, Title, Markup({CharacterRun(Own) + FString(" towards ") + CharacterRun(Other) + FString(": ") + FString::FromInt(Value)}), nullptr);
}

void UCampaignRankPowerTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignRankPowerTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    UFamilyBase* Shown = Family.Get();
    if (!IsValid(Shown))
    {
        Fill(*this, FText(), FText(), nullptr);
        return;
    }
    TArray<FString> Lines;
    // Holding and contesting are tested apart, so either line, both or neither may appear. With
    // neither, the surname stands over an empty body.
    if (UFamilyRank* Held = Shown->CurrentRank.Get(); IsValid(Held))
    {
        // For a rank titled Duke with a power of 40 the line reads "Holds Duke: 40".
        Lines.Add(RankLine("Holds", Held, Shown));
    }
    if (UFamilyRank* Contested = Shown->ContestingRank.Get(); IsValid(Contested))
    {
        Lines.Add(RankLine("Contests", Contested, Shown));
    }
    Fill(*this, Shown->Surname, Markup(Lines), nullptr);
}

void UCampaignTradeMeterTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignTradeMeterTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    TArray<FString> Lines;
    // Each call appends to the same list, so the order of the calls is the order on screen. A
    // side's heading reads "family, overseen by character, gives:", and the overseer part drops
    // out when there is no valid one.
    const auto AddSide = [&Lines](const UFamilyBase* Side, const UCharacterBase* Overseer, const char* Gives, const TArray<FResourceValue>& Resources) {
        Lines.Add(FamilyRun(Side) + (IsValid(Overseer) ? FString(", overseen by ") + CharacterRun(Overseer) : FString()) + FString(", ") + FString(Gives) +
                  FString(":"));
        // ResourceLines gives an empty string for no resources, which as an entry of its own would
        // leave a blank line.
        if (!Resources.IsEmpty())
        {
            Lines.Add(ResourceLines(Resources));
        }
    };
    // Both sides read "gives": what the player sells leaves the player's family, and what the
    // player buys leaves the other one.
    AddSide(PlayerFamily.Get(), PlayerOverseer.Get(), "gives", SellResources);
    AddSide(OtherFamily.Get(), OtherOverseer.Get(), "gives", BuyResources);
    // A multiplier of 3 reads "Duration x3".
    Lines.Add(FString("Duration ") + FString("x") + FString::FromInt(DurationMultiplier));
    Fill(*this, FText::FromString("Trade"), Markup(Lines), nullptr);
}

void UCampaignEventChoiceTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignEventChoiceTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    // The event is checked before its choices are touched, and the index before it is used below;
    // a choice outside the list clears the tooltip.
    if (!IsValid(Event) || !Event->Choices.IsValidIndex(Choice))
    {
        Fill(*this, FText(), FText(), nullptr);
        return;
    }
    // The event's texts wait for its targets, which only the event window knows: the tooltip
    // shows the choice's key words alone.
    TArray<FString> Lines;
    for (const UEENM_KeyWordAsset* KeyWord : Event->Choices[Choice].KeyWords)
    {
        // Invalid key words are skipped without a line, so a choice with no valid one shows the
        // title over an empty body.
        if (IsValid(KeyWord))
        {
            Lines.Add(Plain(KeyWord->Text.Word));
        }
    }
    Fill(*this, FText::FromString("Key words"), Markup(Lines), nullptr);
}

void UCampaignWorkEffortTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignWorkEffortTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const UProfessionData* Shown = Profession.Get();
    // The multipliers belong to the tooltip itself, not to the profession, so they are shown even
    // when the profession is invalid and only the title is empty.
    Fill(*this, IsValid(Shown) ? Shown->GetTitle() : FText(),
         Markup({FString("Work ") + Multiplier(WorkEffort.WorkMultiplier), FString("Happiness ") + Multiplier(WorkEffort.HappinessMultiplier)}), nullptr);
}

void UCampaignWarScoreTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignWarScoreTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const UWarBase* Shown = War.Get();
    if (!IsValid(Shown))
    {
        Fill(*this, FText(), FText(), nullptr);
        return;
    }
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    // Score and balance are both asked for the player's family, so they show the war from one
    // side. Without a valid controller the family passed on is null.
    UFamilyBase* Player = IsValid(Controller) ? Controller->GetPlayerFamilyBase() : nullptr;
    Fill(*this, Shown->GetTitle(),
         Markup({FString("Score ") + FString::FromInt(Shown->GetWarscore(Player)), FString("Balance ") + FString::FromInt(Shown->GetBalanceFor(Player))}),
         nullptr);
}

void UCampaignUnitListTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignUnitListTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    TArray<UUnitBase*> Shown;
    // Titles, average health and upkeep are all drawn from this one list, so they describe the
    // same units.
    GetUnits(Shown);
    TArray<FString> Lines;
    for (const UUnitBase* Unit : Shown)
    {
        Lines.Add(Plain(Unit->GetTitle()));
    }
    // This line is added even when no unit is listed, so the body is never empty.
    Lines.Add(FString("Average health ") + FString::FromInt(GetAvarageHealth(Shown)) + FString("%"));
    const TArray<FResourceValue> Upkeep = GetUnitsUpkeep(Shown);
    // The heading is added only along with its lines, so "Upkeep:" never stands over nothing.
    if (!Upkeep.IsEmpty())
    {
        Lines.Add(FString("Upkeep:"));
        Lines.Add(ResourceLines(Upkeep));
    }
    Fill(*this, FText::FromString("Units"), Markup(Lines), nullptr);
}

void UCampaignMoraleTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignMoraleTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    const UUnitBase* Shown = Unit.Get();
    if (!IsValid(Shown))
    {
        Fill(*this, FText(), FText(), nullptr);
        return;
    }
    // Each type other than Military reads as a debate.
    const char* Conflict = ConflictResolutionType == EPlaygroundType::Military ? "In battle" : "In debate";
    Fill(*this, Shown->GetTitle(),
         Markup({FString("Morale ") + FString::FromInt(Shown->Morale) + FString(" of ") + FString::FromInt(Shown->GetPlaygroundStartingMorale()),
                 FString(Conflict)}),
         nullptr);
}

void UCampaignSkillTooltip::OnSetup_Implementation()
{
    OnUpdate_Implementation(true);
}

void UCampaignSkillTooltip::OnUpdate_Implementation(bool BecameVisible)
{
    USkillData* Shown = Skill.Get();
    const UCharacterBase* Holder = Character.Get();
    if (!IsValid(Shown))
    {
        Fill(*this, FText(), FText(), nullptr);
        return;
    }
    // Level and experience are the holder's, so without a valid one only the skill's title can be
    // shown.
    if (!IsValid(Holder))
    {
        Fill(*this, Shown->GetTitle(), FText(), nullptr);
        return;
    }
    // Without skill settings experience has no limit to show.
    const int32 Limit = Holder->GetXPLimit(Shown);
    // The largest int32 means no limit here and drops the second half: 30 with a limit of 100
    // reads "Experience 30 of 100", without a limit just "Experience 30".
    const FString OfLimit = Limit < std::numeric_limits<int32>::max() ? FString(" of ") + FString::FromInt(Limit) : FString();
    Fill(*this, Shown->GetTitle(),
         Markup({CharacterRun(Holder) + FString(": level ") + FString::FromInt(Holder->GetSkill(Shown)),
                 FString("Experience ") + FString::FromInt(Holder->GetXP(Shown)) + OfLimit}),
         nullptr);
}
