/*
 * Shows characters as cards, singly or in a list that keeps its cards in step with an array of
 * characters. A card is created inside a parent panel, set up once, and then refreshed through
 * OnUpdate whenever its character or the campaign state broadcasts a change. The list reuses cards
 * for characters that stay, drops and creates the others, and lays the panel out again if the
 * order differs. Bindings are tied to construct and destruct, so a card that leaves a panel and
 * returns has to bind again.
 */
#include "Widgets/CharacterDetailsWidget.h"

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/DetailWidgetFactory.h"
#include "Widgets/TooltipWidget.h"

namespace
{
// Looks just at the last active state: if that is not a campaign state the result is null, even
// when one lies beneath it.
ATessaron_StateBase* CurrentCampaignState(const ATessaron_GameState* State)
{
    if (!IsValid(State) || State->ActiveStates.IsEmpty())
    {
        return nullptr;
    }
    ATessaron_StateBase* Current = Cast<ATessaron_StateBase>(State->ActiveStates.Last().Get());
    return IsValid(Current) ? Current : nullptr;
}
} // namespace

UCharacterDetailsWidget* UCharacterDetailsWidget::CreateCharacterDetailsWidget(UPanelWidget* Parent,
                                                                               TSoftClassPtr<UCharacterDetailsWidget> WidgetClass,
                                                                               UCharacterBase* InCharacter, ECharacterIconOrientation InOrientation,
                                                                               bool InDragAndDroppable)
{
    if (!IsValid(Parent) || WidgetClass.IsNull() || !IsValid(InCharacter) || !IsValid(InCharacter->CharacterData))
    {
        return nullptr;
    }
    AStrategyPlayerController* Controller = DetailWidgets::FirstStrategyController(Parent);
    // Each step runs only if the one before it succeeded, so a missing controller or an unusable
    // class ends in a null Card and the single check below.
    UClass* Class = Controller ? DetailWidgets::ResolveClass(WidgetClass, StaticClass()) : nullptr;
    auto* Card = Class ? Cast<UCharacterDetailsWidget>(DetailWidgets::MakeKept(Controller, Class, StaticClass())) : nullptr;
    if (!Card)
    {
        return nullptr;
    }
    // Adding to a panel already on screen can run NativeConstruct at once, before the card has a
    // character. BindToSources skips what is missing, and Setup calls it again with the sources
    // filled in.
    Parent->AddChild(Card);
    Card->Setup(InCharacter, Controller, InOrientation, InDragAndDroppable);
    // Flipping the card a second time cancels a mirrored parent: with an inherited scale of -1 the
    // card gets -1, and -1 * -1 = 1, so its text and portrait read the right way round.
    const bool Mirrored = DetailWidgets::HorizontalScaleUpwards(Parent) < 0.f;
    Card->SetRenderScale(FVector2D(Mirrored ? -1.f : 1.f, 1.f));
    return Card;
}

void UCharacterDetailsWidget::Setup(UCharacterBase* InCharacter, AStrategyPlayerController* InController, ECharacterIconOrientation InOrientation,
                                    bool InDragAndDroppable)
{
    Character = InCharacter;
    DragAndDroppable = InDragAndDroppable;
    if (IsValid(InCharacter))
    {
        CharacterData = InCharacter->CharacterData;
    }
    StrategyController = InController;
    GameState = DetailWidgets::CampaignStateOf(InController);
    IconOrientation = InOrientation;
    // Binding needs Character and GameState, and the two events need all the fields, so this
    // follows the assignments.
    BindToSources();
    OnSetup();
    OnUpdate();
}

void UCharacterDetailsWidget::BindToSources()
{
    if (UCharacterBase* Live = Character.Get(); IsValid(Live))
    {
        // Unique binding matters here because Setup and NativeConstruct can both reach this for
        // the same sources; plain adds would run Update several times for one change.
        Live->ValuesChanged.AddUniqueDynamic(this, &UCharacterDetailsWidget::Update);
    }
    if (ATessaron_GameState* State = GameState.Get(); IsValid(State))
    {
        State->OnStateChanged.AddUniqueDynamic(this, &UCharacterDetailsWidget::Update);
        State->OnDelegationChanged.AddUniqueDynamic(this, &UCharacterDetailsWidget::Update);
    }
}

void UCharacterDetailsWidget::SetCharacter(UCharacterBase* InCharacter, bool ForceUpdate)
{
    // The old character is unbound before the pointer is replaced, since afterwards nothing here
    // could reach it and its changes would still refresh this card. Clearing to null updates once
    // and returns. Passing the current character again does nothing unless ForceUpdate is set.
    if (InCharacter != Character.Get())
    {
        if (UCharacterBase* Previous = Character.Get(); IsValid(Previous))
        {
            Previous->ClearAllEvents(this);
        }
        Character = InCharacter;
        if (!IsValid(InCharacter))
        {
            CharacterData = nullptr;
            OnUpdate();
            return;
        }
        CharacterData = InCharacter->CharacterData;
        InCharacter->ValuesChanged.AddUniqueDynamic(this, &UCharacterDetailsWidget::Update);
        OnUpdate();
    }
    if (ForceUpdate)
    {
        OnUpdate();
    }
}

UDelegationBase* UCharacterDetailsWidget::GetStateDelegationBase() const
{
    const ATessaron_StateBase* Current = CurrentCampaignState(GameState.Get());
    return Current ? Current->DelegationBase.Get() : nullptr;
}

UDelegationData* UCharacterDetailsWidget::GetStateDelegationData() const
{
    const ATessaron_StateBase* Current = CurrentCampaignState(GameState.Get());
    return Current ? Current->Delegation : nullptr;
}

void UCharacterDetailsWidget::Update()
{
    // The delegates bind to this plain method, which passes the call on to the overridable event.
    OnUpdate();
}

void UCharacterDetailsWidget::OnSetup_Implementation() {}
void UCharacterDetailsWidget::OnUpdate_Implementation() {}
void UCharacterDetailsWidget::OnReparented_Implementation() {}

void UCharacterDetailsWidget::NativeConstruct()
{
    UWidgetWithTooltipBase::NativeConstruct();
    // A card taken out of its panel (a list re-laying out) lost its bindings in its destruct.
    BindToSources();
}

void UCharacterDetailsWidget::NativeDestruct()
{
    UWidgetWithTooltipBase::NativeDestruct();
    UTooltipWidget::ClearWidgetTooltip(this, NAME_None);
    // Removes this card's bindings but keeps Character and GameState, which is what lets
    // NativeConstruct bind again if the card is put back into a panel.
    if (UCharacterBase* Live = Character.Get(); IsValid(Live))
    {
        Live->ClearAllEvents(this);
    }
    if (ATessaron_GameState* State = GameState.Get(); IsValid(State))
    {
        State->ClearAllEvents(this);
    }
}

// Orders live characters before dead pointers, then heads of the family, then the earlier
// birthday. A head born on day 9000 comes before relatives born on days 4000 and 6000, who follow
// in that order. Two dead pointers compare false both ways, as a sort predicate must for equal
// elements.
bool UCharacterDetailsList::ComesBefore(const UCharacterBase* A, const UCharacterBase* B)
{
    const bool ALive = IsValid(A);
    if (ALive != IsValid(B))
    {
        return ALive;
    }
    if (!ALive)
    {
        return false;
    }
    const bool AHead = A->IsHeadOfTheFamily();
    if (AHead != B->IsHeadOfTheFamily())
    {
        return AHead;
    }
    return A->Birthday.DateInDays < B->Birthday.DateInDays;
}

// The array is taken by value, so the caller's own order is left alone; equal entries keep their
// relative order.
TArray<UCharacterBase*> UCharacterDetailsList::SortCharacters(TArray<UCharacterBase*> InCharacters)
{
    InCharacters.StableSort([](const UCharacterBase* A, const UCharacterBase* B) { return ComesBefore(A, B); });
    return InCharacters;
}

void UCharacterDetailsList::AddToParent(UPanelWidget* Parent, UCharacterDetailsWidget* Card)
{
    if (UPanelSlot* Slot = Parent->AddChild(Card))
    {
        SetupChildSlot(Slot);
        Card->OnReparented();
    }
}

bool UCharacterDetailsList::CreateList(UPanelWidget* Parent, TSoftClassPtr<UCharacterDetailsWidget> WidgetClass, TArray<UCharacterBase*> InCharacters,
                                       bool InDisableIfInDelegation, bool InDisableIfNotHome, bool InDragAndDroppable)
{
    if (!IsValid(Parent) || WidgetClass.IsNull())
    {
        return false;
    }
    DisableIfInDelegation = InDisableIfInDelegation;
    DisableIfNotHome = InDisableIfNotHome;
    // Walks backwards because RemoveAt shifts the later elements down; going forwards would skip
    // the card after each removed one.
    for (int32 Index = CharacterWidgets.Num() - 1; Index >= 0; --Index)
    {
        UCharacterDetailsWidget* Card = CharacterWidgets[Index];
        UCharacterBase* Shown = IsValid(Card) ? Card->Character.Get() : nullptr;
        // A card whose character is still wanted is refreshed and kept, which spares creating it
        // again. Shown is null for a dead card or a dead character, and those fall through to
        // removal.
        if (Shown && InCharacters.Contains(Shown))
        {
            Card->OnUpdate();
            continue;
        }
        if (IsValid(Shown))
        {
            // Removes the list's own binding; the card drops its own when it is destructed.
            Shown->ValuesChanged.RemoveAll(this);
            Shown->ValuesChanged.RemoveDeadBindings();
        }
        if (IsValid(Card))
        {
            Card->RemoveFromParent();
        }
        CharacterWidgets.RemoveAt(Index);
    }
    for (UCharacterBase* Character : InCharacters)
    {
        // Covers both cards kept from the last call and characters listed twice, so each character
        // has at most one card.
        const bool Shown = CharacterWidgets.ContainsByPredicate(
            [Character](const UCharacterDetailsWidget* Card) { return IsValid(Card) && Card->Character.Get() == Character; });
        if (Shown)
        {
            continue;
        }
        UCharacterDetailsWidget* Card =
            UCharacterDetailsWidget::CreateCharacterDetailsWidget(Parent, WidgetClass, Character, IconOrientation, InDragAndDroppable);
        // A null or invalid character also ends here, because card creation refuses it, so the
        // binding below can rely on a live character.
        if (!Card)
        {
            continue;
        }
        // The list listens separately from the card: the card redraws itself, while this binding
        // feeds OnCharacterChanged for the list's own listeners.
        Character->ValuesChanged.AddUniqueDynamic(this, &UCharacterDetailsList::CharacterChanged);
        CharacterWidgets.Add(Card);
        if (UPanelSlot* Slot = Card->Slot; Slot && Card->GetParent() == Parent)
        {
            SetupChildSlot(Slot);
            Card->OnReparented();
        }
    }
    // New cards are appended, so the order can be wrong even when the set is right. With cards A
    // and C kept and B requested between them, the array is A, C, B against A, B, C, and the check
    // fails at index 1.
    bool InOrder = true;
    for (int32 Index = 0; Index < CharacterWidgets.Num() && InOrder; ++Index)
    {
        const UCharacterDetailsWidget* Card = CharacterWidgets[Index];
        InOrder = InCharacters.IsValidIndex(Index) && IsValid(Card) && Card->Character.Get() == InCharacters[Index];
    }
    if (!InOrder)
    {
        // All cards come out before any goes back, because AddChild appends; the panel's order
        // then follows the order of InCharacters.
        for (UCharacterDetailsWidget* Card : CharacterWidgets)
        {
            if (IsValid(Card))
            {
                Card->RemoveFromParent();
            }
        }
        for (UCharacterBase* Character : InCharacters)
        {
            for (UCharacterDetailsWidget* Card : CharacterWidgets)
            {
                // A character listed twice still has its one card added once.
                if (IsValid(Card) && Card->Character.Get() == Character && Card->GetParent() != Parent)
                {
                    AddToParent(Parent, Card);
                }
            }
        }
        CharacterWidgets.StableSort([](const UCharacterDetailsWidget* A, const UCharacterDetailsWidget* B) {
            return ComesBefore(IsValid(A) ? A->Character.Get() : nullptr, IsValid(B) ? B->Character.Get() : nullptr);
        });
    }
    UpdateEnabledStates();
    return !CharacterWidgets.IsEmpty();
}

void UCharacterDetailsList::UpdateEnabledStates()
{
    for (UCharacterDetailsWidget* Card : CharacterWidgets)
    {
        if (!IsValid(Card))
        {
            continue;
        }
        const UCharacterBase* Character = Card->Character.Get();
        // Starts from whether the character is alive, and each active filter can only turn the
        // card off. With both filters on, a card is enabled for a character who is at home and not
        // in a delegation.
        bool Enabled = IsValid(Character);
        if (Enabled && DisableIfInDelegation)
        {
            Enabled = !Character->Delegation.IsValid();
        }
        if (Enabled && DisableIfNotHome)
        {
            Enabled = Character->IsAtHome();
        }
        Card->SetIsEnabled(Enabled);
    }
}

void UCharacterDetailsList::DestroyList()
{
    for (UCharacterDetailsWidget* Card : CharacterWidgets)
    {
        if (!IsValid(Card))
        {
            continue;
        }
        if (UCharacterBase* Character = Card->Character.Get(); IsValid(Character))
        {
            // Unbinding comes while the card still leads to its character; once the array is
            // emptied the list has no other way to reach it.
            Character->ClearAllEvents(this);
        }
        Card->RemoveFromParent();
    }
    CharacterWidgets.Empty();
}

void UCharacterDetailsList::UpdateList()
{
    // Redraws the existing cards without adding, removing or reordering any; a changed set of
    // characters needs CreateList.
    for (UCharacterDetailsWidget* Card : CharacterWidgets)
    {
        if (IsValid(Card))
        {
            Card->OnUpdate();
        }
    }
    UpdateEnabledStates();
}

void UCharacterDetailsList::CharacterChanged()
{
    OnCharacterChanged.Broadcast();
}

void UCharacterDetailsList::OnCharacterDrop(UCharacterBase* InCharacter)
{
    if (IsValid(InCharacter))
    {
        OnCharacterDropped.Broadcast(InCharacter);
    }
}

void UCharacterDetailsList::SetupChildSlot_Implementation(UPanelSlot* InSlot) {}

void UCharacterDetailsList::NativeDestruct()
{
    // The list is emptied before the base class tears down, so no character keeps calling a
    // destructed list.
    DestroyList();
    UUserWidget::NativeDestruct();
}
