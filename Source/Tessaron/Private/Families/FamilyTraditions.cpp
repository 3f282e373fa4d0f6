/*
 * Tracks which traditions a family owns, which one it is working towards and the points gathered
 * for each. Points arrive for the current choice or for a category, are stored in TraditionPoints,
 * and UpdateTraditions turns a tally that reaches the tradition's cost into a call to
 * AddTradition, which applies the effects on happiness, relations, traits and intrigue. The tech
 * tree in LoadedTraditions decides what is open; its tradition nodes ask the family back through
 * the context object, which therefore has to be the family itself. The data asset's own methods
 * only read its values.
 */
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"

#include "Characters/CharacterBase.h"
#include "Characters/TraitData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameplayStatics.h"
#include "Locations/LocationBase.h"
#include "MaterialInterface.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TechNodeWidget.h"

const FPrimaryAssetType UTraditionData::TraditionAssetType("Tradition");

FPrimaryAssetId UTraditionData::GetPrimaryAssetId() const
{
    // The id is the asset type plus the object's name, so two tradition assets with the same name
    // would share one id.
    return FPrimaryAssetId(TraditionAssetType, GetFName());
}

UMaterialInterface* UTraditionData::GetIconPtr() const
{
    // Loads on the calling thread if the icon isn't in memory yet. An asset that isn't a material
    // interface gives null.
    return Cast<UMaterialInterface>(Icon.LoadSynchronous());
}

bool UTraditionData::HasTag(FGameplayTag InTag) const
{
    // The container also matches parents: a tradition tagged A.B answers true for A, but one
    // tagged A doesn't answer true for A.B.
    return InTag.IsValid() && TraditionTags.HasTag(InTag);
}

bool UTraditionData::GetImplementsMultiplier(ETraitMultiplier InMultiplier) const
{
    const int32* Entry = MultiplierPercentage.Find(InMultiplier);
    // An entry of 0 counts as not implemented.
    return Entry && *Entry != 0;
}

float UTraditionData::GetMultiplier(ETraitMultiplier InMultiplier, float InValue) const
{
    // The same stored number is applied in one of three ways. For an entry of 20 and a value of
    // 50, a multiplying type gives 50 * 1.2 = 60, the two NotPercentage types add a fraction and
    // give 50.2, and the remaining types add it whole and give 70. Without an entry the value
    // comes back unchanged.
    const int32* Entry = MultiplierPercentage.Find(InMultiplier);
    if (!Entry)
    {
        return InValue;
    }
    const float Percentage = static_cast<float>(*Entry);
    if (IsMultiplyingTraitMultiplier(InMultiplier))
    {
        return InValue * (1.f + Percentage * 0.01f);
    }
    if (InMultiplier == ETraitMultiplier::SocialAttackTowardsObjectiveNotPercentage || InMultiplier == ETraitMultiplier::MilitaryAttackTowardsObjectiveNotPercentage)
    {
        return InValue + Percentage * 0.01f;
    }
    return InValue + Percentage;
}

UTraditionData* UTraditionData::LoadTraditionData(TSoftObjectPtr<UTraditionData> TraditionData)
{
    return Cast<UTraditionData>(TraditionData.LoadSynchronous());
}

UFamilyBase* UTraditionTechNode::GetPlayerFamily(UObject* WorldContextObject)
{
    const auto* Strategy = Cast<AStrategyPlayerController>(UGameplayStatics::GetPlayerController(WorldContextObject, 0));
    return Strategy ? Strategy->GetPlayerFamilyBase() : nullptr;
}

bool UTraditionTechNode::CanUnlockInternal(UObject* WorldContextObject, bool Debug)
{
    // The context object must be the family, which is why the family passes itself when it queries
    // the tree. Any other object fails the cast and the node counts as locked.
    const auto* Family = Cast<UFamilyBase>(WorldContextObject);
    return IsValid(Family) && IsValid(Tradition) && Family->Fiefdom.IsValid();
}

bool UTraditionTechNode::UnlockInternal(UObject* WorldContextObject)
{
    // Choosing a node doesn't grant its tradition; it only makes it the target of later points.
    // The grant comes from UpdateTraditions once the cost is reached.
    auto* Family = Cast<UFamilyBase>(WorldContextObject);
    if (!IsValid(Family) || !IsValid(Tradition))
    {
        return false;
    }
    if (Family->LoadedTraditions)
    {
        // Happens before the ownership test, so a node whose tradition is already owned still
        // becomes the selected one, although the call then returns false.
        Family->LoadedTraditions->SelectedNode = this;
    }
    if (Family->HasTradition(Tradition))
    {
        return false;
    }
    Family->UnlockingTradition = Tradition;
    return true;
}

bool UTraditionTechNode::HasUnlockedInternal(UObject* WorldContextObject) const
{
    const auto* Family = Cast<UFamilyBase>(WorldContextObject);
    return IsValid(Family) && Tradition && Family->HasTradition(Tradition);
}

bool UTraditionTechNode::IsUnlockingInternal(UObject* WorldContextObject) const
{
    const auto* Family = Cast<UFamilyBase>(WorldContextObject);
    return IsValid(Family) && IsValid(Tradition) && Family->UnlockingTradition == Tradition;
}

bool UFamilyBase::HasTradition(UTraditionData* InTradition) const
{
    return InTradition && Traditions.Contains(InTradition);
}

bool UFamilyBase::HasAnyTradition(const TArray<UTraditionData*>& InTraditions) const
{
    return InTraditions.ContainsByPredicate([this](UTraditionData* Tradition) { return HasTradition(Tradition); });
}

bool UFamilyBase::HasAnyTraditionOrArrayIsEmpty(const TArray<UTraditionData*>& InTraditions) const
{
    return InTraditions.IsEmpty() || HasAnyTradition(InTraditions);
}

UTraditionData* UFamilyBase::GetLastUnlockedTradition() const
{
    // AddTradition appends to the end, so the last element is the newest one.
    return Traditions.IsEmpty() ? nullptr : Traditions.Last();
}

bool UFamilyBase::StartUnlockingTradition(UTraditionData* InTradition)
{
    // Null is accepted: HasTradition is false for it, so the current choice is cleared and the
    // call returns true. Points gathered for the earlier choice stay in TraditionPoints.
    if (HasTradition(InTradition))
    {
        return false;
    }
    UnlockingTradition = InTradition;
    return true;
}

float UFamilyBase::GetModifierFromTraditions(EModifierEffectType Type) const
{
    // Modifiers of the same type add up, both within one tradition and across several.
    float Sum = 0.f;
    for (const UTraditionData* Tradition : Traditions)
    {
        if (!Tradition)
        {
            continue;
        }
        for (const FTraditionFamilyModifier& Modifier : Tradition->Modifiers)
        {
            Sum += Modifier.Type == Type ? Modifier.Value : 0.f;
        }
    }
    return Sum;
}

int32 UFamilyBase::GetTraditionPoints(UTraditionData* Tradition) const
{
    const int32* Points = TraditionPoints.Find(Tradition);
    return Points ? *Points : 0;
}

bool UFamilyBase::CanUnlockTradition(UTraditionData* InTradition) const
{
    return Fiefdom.IsValid();
}

void UFamilyBase::AddTraditionPoints(UTraditionData* InTradition, int32 InPoints)
{
    if (!InTradition)
    {
        return;
    }
    // InPoints may be negative. A tally that falls below 1 is removed, so the map holds positive
    // tallies only: 5 points with -8 gives -3 and the entry goes, and a later gain of 4 starts
    // from 0 and yields 4. The pointer is invalid once the entry is removed.
    if (int32* Points = TraditionPoints.Find(InTradition))
    {
        *Points += InPoints;
        if (*Points < 1)
        {
            TraditionPoints.Remove(InTradition);
        }
    }
    else if (InPoints >= 1)
    {
        TraditionPoints.Add(InTradition, InPoints);
    }
}

bool UFamilyBase::UpdateTraditions()
{
    // Collected first, because the entries are removed from TraditionPoints below and a map must
    // not lose entries while it is being walked.
    TArray<UTraditionData*> Due;
    for (const TPair<UTraditionData*, int32>& Entry : TraditionPoints)
    {
        if (IsValid(Entry.Key) && Entry.Value >= Entry.Key->Cost)
        {
            Due.Add(Entry.Key);
        }
    }
    // A refused add still spends the points: they never linger at or above the cost.
    for (UTraditionData* Tradition : Due)
    {
        AddTradition(Tradition);
        // The whole tally goes, including any surplus: with a cost of 100 and 130 points, the 30
        // extra points are not carried over.
        TraditionPoints.Remove(Tradition);
    }
    return !Due.IsEmpty();
}

namespace
{
void UpdatePlayerStateWidget(UFamilyBase& Family)
{
    if (Family.bIsPlayer && Family.GameState.IsValid())
    {
        Family.GameState->UpdateStateWidget();
    }
}

// The first tradition node of the tree that stands for the tradition.
const UTraditionTechNode* FindTraditionNode(const UTechTree* Tree, const UTraditionData* Tradition)
{
    // Accepts a null tree or tradition, so callers can pass LoadedTraditions and
    // UnlockingTradition without testing them first.
    if (!Tree || !Tradition)
    {
        return nullptr;
    }
    for (const UTechBaseNode* Entry : Tree->Nodes)
    {
        const auto* Node = Cast<UTraditionTechNode>(Entry);
        if (Node && Node->Tradition == Tradition)
        {
            return Node;
        }
    }
    return nullptr;
}
} // namespace

bool UFamilyBase::AddGenericTraditionUnlockingPoints(int32 InPoints)
{
    // With no current choice the points are dropped, but UpdateTraditions still runs and settles
    // any other tally that has reached its cost.
    if (IsValid(UnlockingTradition))
    {
        AddTraditionPoints(UnlockingTradition, InPoints);
    }
    UpdatePlayerStateWidget(*this);
    return UpdateTraditions();
}

bool UFamilyBase::AddTraditionCategoryPoints(FTechCategorySelector Selector, int32 InPoints)
{
    if (InPoints < 0)
    {
        return false;
    }
    // No category means the points go to the current choice. This path returns true even if
    // nothing was completed, while the category path below returns whether a tradition came due.
    if (Selector.CategoryName.IsNone())
    {
        if (IsValid(UnlockingTradition))
        {
            AddTraditionPoints(UnlockingTradition, InPoints);
        }
        UpdatePlayerStateWidget(*this);
        UpdateTraditions();
        return true;
    }
    FName Target = Selector.CategoryName;
    int32 Points = InPoints;
    // Points for a category that opposes the current choice's category count against that choice.
    // If 10 points arrive for an opposed category, the target becomes the choice's own category
    // and the amount becomes -10.
    if (const UTraditionTechNode* Node = FindTraditionNode(LoadedTraditions, UnlockingTradition))
    {
        const TArray<FTechCategorySelector> Opposed = LoadedTraditions->GetTechCategoryDisabledCategory(Node->Category);
        if (Opposed.ContainsByPredicate([&](const FTechCategorySelector& Entry) { return Entry.CategoryName == Selector.CategoryName; }))
        {
            Target = Node->Category.CategoryName;
            Points = -InPoints;
        }
    }
    // The lookup gives null when the category has no open tradition; AddTraditionPoints ignores
    // null, so such points are lost.
    AddTraditionPoints(GetUnlockingTraditionFromCategory(Target), Points);
    UpdatePlayerStateWidget(*this);
    return UpdateTraditions();
}

UTraditionData* UFamilyBase::GetUnlockingTraditionFromCategory(FName CategoryName)
{
    if (CategoryName.IsNone() || !LoadedTraditions)
    {
        return nullptr;
    }
    // Finds the tradition that should receive a category's points. The current choice wins at once
    // if it is open in that category; otherwise the open, unowned candidates are narrowed down in
    // three rounds.
    TArray<UTechNode*> Open;
    LoadedTraditions->GetNodesCanUnlock(this, Open, false);
    struct FCandidate
    {
        UTraditionData* Tradition;
        int32 Priority;
    };
    TArray<FCandidate> Candidates;
    for (UTechNode* Entry : Open)
    {
        const auto* Node = Cast<UTraditionTechNode>(Entry);
        if (!Node || !IsValid(Node->Tradition) || Node->Category.CategoryName != CategoryName || HasTradition(Node->Tradition))
        {
            continue;
        }
        if (Node->Tradition == UnlockingTradition)
        {
            return UnlockingTradition;
        }
        // A tradition can stand on more than one node. Only its first matching node counts, so
        // that node's priority is the one used.
        if (!Candidates.ContainsByPredicate([&](const FCandidate& Each) { return Each.Tradition == Node->Tradition; }))
        {
            Candidates.Add({Node->Tradition, Node->Priority});
        }
    }
    // Each round keeps the best by one measure, in node order.
    auto KeepBest = [&Candidates](auto Score) {
        // Starts from the lowest int32 so that the first candidate's score can replace it.
        // Candidates with equal scores all survive to the next round, and an empty list simply
        // stays empty.
        int32 Best = MIN_int32;
        for (const FCandidate& Each : Candidates)
        {
            Best = FMath::Max(Best, Score(Each));
        }
        Candidates.RemoveAll([&](const FCandidate& Each) { return Score(Each) != Best; });
    };
    // The scores are negated where smaller is better: lowest priority number first, then most
    // points gathered, then lowest cost, then tree order. With A (priority 1, 0 points), B
    // (priority 1, 30 points) and C (priority 2, 50 points), C falls in the first round and B
    // beats A in the second.
    KeepBest([](const FCandidate& Each) { return -Each.Priority; });
    KeepBest([this](const FCandidate& Each) { return GetTraditionPoints(Each.Tradition); });
    KeepBest([](const FCandidate& Each) { return -Each.Tradition->Cost; });
    return Candidates.IsEmpty() ? nullptr : Candidates[0].Tradition;
}

FName UFamilyBase::GetUnlockingTraditionOpposite() const
{
    if (!LoadedTraditions || !UnlockingTradition)
    {
        return NAME_None;
    }
    const TArray<FTechCategorySelector> Opposed = LoadedTraditions->GetTechCategoryDisabledCategory(UnlockingTradition->Category);
    // Gives a name only when exactly one category is opposed; with two or more there is no single
    // opposite, so the answer is none, as it is without a tree or a choice.
    return Opposed.Num() == 1 ? Opposed[0].CategoryName : NAME_None;
}

bool UFamilyBase::GetTraditionsCanStartToUnlock(TArray<UTraditionData*>& OutTraditions)
{
    OutTraditions.Reset();
    TArray<UTechNode*> Open;
    if (LoadedTraditions)
    {
        LoadedTraditions->GetNodesCanUnlock(this, Open, false);
    }
    for (UTechNode* Entry : Open)
    {
        const auto* Node = Cast<UTraditionTechNode>(Entry);
        if (Node && IsValid(Node->Tradition))
        {
            // Several open nodes can carry the same tradition, which must appear only once in the
            // list.
            OutTraditions.AddUnique(Node->Tradition);
        }
    }
    return !OutTraditions.IsEmpty();
}

bool UFamilyBase::GetTraditionsWithTag(FGameplayTag InTag, TArray<UTraditionData*>& OutTraditions) const
{
    OutTraditions.Reset();
    for (UTraditionData* Tradition : Traditions)
    {
        if (Tradition && Tradition->HasTag(InTag))
        {
            OutTraditions.Add(Tradition);
        }
    }
    return !OutTraditions.IsEmpty();
}

int32 UFamilyBase::GetTraditionsPercentage()
{
    TArray<UTechNode*> Active;
    if (!LoadedTraditions)
    {
        return 0;
    }
    LoadedTraditions->GetActiveNodes(this, Active);
    // Counts nodes, not traditions, so a tradition on two active nodes weighs twice. The result is
    // cut off, not rounded: 3 owned of 7 is 42.86 and returns 42.
    int32 TraditionNodes = 0;
    int32 Owned = 0;
    for (UTechNode* Entry : Active)
    {
        if (const auto* Node = Cast<UTraditionTechNode>(Entry))
        {
            ++TraditionNodes;
            Owned += HasTradition(Node->Tradition) ? 1 : 0;
        }
    }
    // A tree with no active tradition node has nothing to own.
    return TraditionNodes == 0 ? 0 : static_cast<int32>(static_cast<float>(Owned) / static_cast<float>(TraditionNodes) * 100.f);
}

bool UFamilyBase::AddTradition(UTraditionData* InTradition)
{
    // The ownership test keeps each tradition in the list once and its effects from being applied
    // twice. The fiefdom is required because its happiness is recalculated below.
    if (!InTradition || HasTradition(InTradition) || !Fiefdom.IsValid())
    {
        return false;
    }
    // Added before any effect runs, so everything called from here on already sees the tradition
    // as owned.
    Traditions.Add(InTradition);
    if (UnlockingTradition == InTradition)
    {
        // An owned tradition can't stay the current choice; until a new one is picked, points
        // without a category have no target.
        UnlockingTradition = nullptr;
    }
    Fiefdom->RecalculateLocationHappiness();

    UTessaron_GameInstance* Instance = GameInstance.Get();
    // Used by both branches below that can change relations beyond this family's members. Without
    // a game instance it does nothing.
    auto ClearEveryCharactersRelations = [Instance]() {
        if (!Instance)
        {
            return;
        }
        for (UCharacterBase* Character : Instance->Characters)
        {
            if (IsValid(Character))
            {
                Character->ClearCachedRelations();
            }
        }
    };
    if (InTradition->OtherRelationsTowardsMeModifier != 0 || InTradition->FamilyRelationsModifier != 0)
    {
        // Relations cached so far were worked out without the new modifiers, so they are dropped
        // for each valid character and not just for this family's members.
        ClearEveryCharactersRelations();
    }
    // The type of the trait decides who gets it: a character trait goes to each living member, a
    // family trait goes once to the family itself.
    if (auto* CharacterTrait = Cast<UCharacterTraitData>(InTradition->TraitToGive); IsValid(CharacterTrait))
    {
        for (const TWeakObjectPtr<UCharacterBase>& Member : Members)
        {
            if (UCharacterBase* Character = Member.Get())
            {
                Character->ClearCachedRelations();
                Character->GiveTrait(CharacterTrait, true);
            }
        }
    }
    else if (auto* FamilyTrait = Cast<UFamilyTraitData>(InTradition->TraitToGive); IsValid(FamilyTrait))
    {
        GiveTrait(FamilyTrait, true);
        // GiveTrait refreshes at most this family's members, so the relations cached by other
        // characters are cleared here.
        ClearEveryCharactersRelations();
    }
    if (Instance)
    {
        for (UFamilyBase* Other : Instance->Families)
        {
            if (IsValid(Other))
            {
                // Updated in both directions, since this family's view of the other and the
                // other's view of this one are separate calls.
                UpdateIntrigue(Other);
                Other->UpdateIntrigue(this);
            }
        }
    }
    if (bIsPlayer)
    {
        UTechNodeWidget::RefreshNodeWidgets(GetWorld());
    }
    return true;
}
