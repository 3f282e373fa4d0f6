/*
 * Builds and tears down the on-screen action prompts as nested widgets: a list holds categories, a
 * category holds prompts, and a prompt holds one row per target object. Widgets come from the
 * input controller and go back to its pool when dropped. The manager keeps weak references to
 * lists and categories, while each prompt object points to its current widget and the widget
 * points back. Setup links the list to its manager before CreateCategories can work, and a
 * category must release its old prompt widgets before it can build new ones.
 */
#include "Widgets/ActionPromptWidgets.h"

#include "Components/PanelWidget.h"
#include "Components/WidgetSwitcher.h"
#include "World.h"
#include "InputController.h"
#include "Prompts/ActionPrompt.h"
#include "Prompts/ActionPromptManager.h"

namespace
{
const char* const MissingCategoryTitle = "Category Title Missing!";
// Relies on Messages being the last enumerator and on values running from 0 without gaps. A type
// added after Messages would get no category widget.
constexpr int32 CategoryCount = static_cast<int32>(EActionPromptType::Messages) + 1;

// Only hands the widget over and ignores a null controller or widget. Detaching it from its panel
// stays with the caller.
void ReturnToPool(AInputController* Controller, UUserWidget* Widget)
{
    if (Controller && Widget)
    {
        Controller->AddWidgetToPool(Widget);
    }
}

// The widget and every ancestor are drawn: none collapsed or hidden, none fully transparent,
// and each the active child of a switcher above it.
bool IsShownWithAncestors(const UWidget* Widget)
{
    // GetParent ends at the root of the current widget tree, so a user widget that encloses this
    // tree is not examined.
    for (const UWidget* Each = Widget; Each; Each = Each->GetParent())
    {
        if (!Each->IsVisible() || Each->GetRenderOpacity() <= 0.f)
        {
            return false;
        }
        if (const UWidgetSwitcher* Switcher = Cast<UWidgetSwitcher>(Each->GetParent()); Switcher && Switcher->GetActiveWidget() != Each)
        {
            return false;
        }
    }
    return true;
}
} // namespace

// Looks only at the first player controller of the world. The result is null without a world or
// when that controller is of another class, so callers must check it.
AInputController* ActionPromptWidgets::FindInputController(const UObject* WorldContext)
{
    const UWorld* World = WorldContext ? WorldContext->GetWorld() : nullptr;
    return World ? Cast<AInputController>(World->GetFirstPlayerController()) : nullptr;
}

// --- List -----------------------------------------------------------------------------------

void UActionPromptListWidget::Setup(UActionPromptManager* InManager)
{
    // Existing categories mean the list is already built, so a repeated call does nothing. A
    // manager without prompts also ends here, before anything is registered, so Setup can be
    // called again once prompts exist.
    if (!Categories.IsEmpty() || !IsValid(InManager) || InManager->ActionPrompts.IsEmpty())
    {
        return;
    }
    InManager->ListWidgets.AddUnique(this);
    // Has to be set before OnSetup, since CreateCategories takes the widget class and the prompts'
    // owner from it and returns false without it.
    Manager = InManager;
    OnSetup();
    OnUpdate();
}

// Rebuilds the categories from scratch, one per prompt type in enum order. When the class or the
// parent is missing it returns false before touching the existing ones. LoadSynchronous may block
// while the class is loaded.
bool UActionPromptListWidget::CreateCategories(UPanelWidget* InParent)
{
    UActionPromptManager* Owner = Manager.Get();
    UClass* CategoryClass = Owner ? Owner->CategoryWidget.LoadSynchronous() : nullptr;
    if (!CategoryClass || !IsValid(InParent))
    {
        return false;
    }
    AInputController* Controller = ActionPromptWidgets::FindInputController(this);
    for (UActionPromptCategoryWidget* Category : Categories)
    {
        ReturnToPool(Controller, Category);
    }
    Categories.Reset();
    InParent->ClearChildren();
    for (int32 Value = 0; Value < CategoryCount && Controller; ++Value)
    {
        auto* Category = Cast<UActionPromptCategoryWidget>(Controller->CreateWidget(CategoryClass));
        if (!Category)
        {
            // A failed creation ends the loop but keeps the categories made so far, and the method
            // still returns true if there is at least one.
            break;
        }
        const EActionPromptType Type = static_cast<EActionPromptType>(Value);
        const FAutoText* Title = CategoryTitles.Find(Type);
        InParent->AddChild(Category);
        Categories.Add(Category);
        // Manager, type and title are filled in before OnSetup, so the category's hook can already
        // call CreateActionPromptList, which needs the first two.
        Category->Manager = Owner;
        Category->Type = Type;
        Category->Title = Title && !Title->Text.IsEmpty() ? Title->Text : FText::FromString(MissingCategoryTitle);
        Owner->CategoryWidgets.Add(Category);
        Category->OnSetup();
    }
    // Runs after the loop so that the forced update finds the complete set of categories
    // registered with the manager.
    Owner->Update(true);
    return !Categories.IsEmpty();
}

UActionPromptCategoryWidget* UActionPromptListWidget::GetCategoryWidget(EActionPromptType InType) const
{
    UActionPromptCategoryWidget* const* Found =
        Categories.FindByPredicate([InType](const UActionPromptCategoryWidget* Category) { return Category && Category->Type == InType; });
    return Found ? *Found : nullptr;
}

void UActionPromptListWidget::NativeDestruct()
{
    Super::NativeDestruct();
    if (UActionPromptManager* Owner = Manager.Get())
    {
        // Get(true) also returns an object already marked for destruction. A plain Get could yield
        // null for this widget during teardown, and its entry would stay in the manager's list.
        Owner->ListWidgets.RemoveAll([this](const TWeakObjectPtr<UActionPromptListWidget>& Each) { return Each.Get(true) == this; });
    }
    AInputController* Controller = ActionPromptWidgets::FindInputController(this);
    for (UActionPromptCategoryWidget* Category : Categories)
    {
        if (Category)
        {
            ReturnToPool(Controller, Category);
            Category->RemoveFromParent();
        }
    }
    Categories.Empty();
}

// --- Category -------------------------------------------------------------------------------

bool UActionPromptCategoryWidget::CreateActionPromptList(UPanelWidget* InParent)
{
    // The widget class depends on the category's type, and only prompts of that type are shown, in
    // the manager's order. Without a class or a valid parent the current prompts stay as they are.
    UActionPromptManager* Owner = Manager.Get();
    const TSubclassOf<UActionPromptWidget> PromptClass = Owner ? Owner->GetPromptWidgetClass(Type) : nullptr;
    if (!PromptClass.Get() || !IsValid(InParent))
    {
        return false;
    }
    // Clearing resets each released prompt's Widget pointer. Without that, CreateWidget would
    // refuse the prompt because it still has a valid widget, and the loop below would stop there.
    ClearActionPromptWidgets();
    InParent->ClearChildren();
    for (UActionPrompt* Prompt : Owner->ActionPrompts)
    {
        if (!IsValid(Prompt) || Prompt->Type != Type)
        {
            continue;
        }
        UActionPromptWidget* Shown = Prompt->CreateWidget(InParent, this, PromptClass);
        if (!Shown)
        {
            break;
        }
        ActionPrompts.Add(Shown);
    }
    return !ActionPrompts.IsEmpty();
}

TArray<UActionPromptWidget*> UActionPromptCategoryWidget::GetActionPromptWidgets() const
{
    TArray<UActionPromptWidget*> Result;
    for (const TWeakObjectPtr<UActionPromptWidget>& Each : ActionPrompts)
    {
        // Dead entries are returned as null instead of being skipped, so positions match
        // ActionPrompts and callers must check each element.
        Result.Add(Each.Get());
    }
    return Result;
}

void UActionPromptCategoryWidget::ClearActionPromptWidgets()
{
    AInputController* Controller = ActionPromptWidgets::FindInputController(this);
    for (const TWeakObjectPtr<UActionPromptWidget>& Each : ActionPrompts)
    {
        UActionPromptWidget* Shown = Each.Get();
        UActionPrompt* Prompt = Shown ? Shown->ActionPrompt.Get() : nullptr;
        if (!Prompt)
        {
            continue;
        }
        // Works through the prompt's own pointer, then resets it so that the prompt can be given a
        // new widget later. Target rows are released before the prompt widget is detached.
        if (UActionPromptWidget* Current = Prompt->Widget; IsValid(Current))
        {
            ReturnToPool(Controller, Current);
            Current->ClearTargetWidgets();
            Current->RemoveFromParent();
        }
        Prompt->Widget = nullptr;
    }
    ActionPrompts.Reset();
}

void UActionPromptCategoryWidget::UpdateVisibility(bool Force)
{
    const UActionPromptManager* Owner = Manager.Get();
    // A category shows only if the manager allows its type and at least one of its prompts is
    // visible, so prompt visibility has to be settled before this is called.
    const bool Shown = Owner && Owner->ShouldShowCategory(Type) &&
                       ActionPrompts.ContainsByPredicate([](const TWeakObjectPtr<UActionPromptWidget>& Each) {
                           const UActionPromptWidget* Prompt = Each.Get();
                           return Prompt && Prompt->IsVisible();
                       });
    // A forced hide collapses the widget at once and bypasses the OnBecameVisible hook.
    if (!Shown && Force)
    {
        SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    if (Shown == WasVisible)
    {
        return;
    }
    // Only a change gets this far. Going from false to true stores true, calls the hook and
    // refreshes the live prompts; a second call with the same result returns above.
    WasVisible = Shown;
    OnBecameVisible(Shown);
    if (Shown)
    {
        for (const TWeakObjectPtr<UActionPromptWidget>& Each : ActionPrompts)
        {
            if (UActionPromptWidget* Prompt = Each.Get())
            {
                Prompt->OnUpdate();
            }
        }
    }
}

void UActionPromptCategoryWidget::NativeDestruct()
{
    Super::NativeDestruct();
    if (UActionPromptManager* Owner = Manager.Get())
    {
        // As in the list, Get(true) lets the entry be found even while this widget is being
        // destroyed.
        Owner->CategoryWidgets.RemoveAll([this](const TWeakObjectPtr<UActionPromptCategoryWidget>& Each) { return Each.Get(true) == this; });
    }
    ClearActionPromptWidgets();
}

// --- Prompt ---------------------------------------------------------------------------------

bool UActionPromptWidget::CreateTargetWidgets(UPanelWidget* InParent)
{
    // Brings the rows in line with the prompt's active objects without rebuilding those that still
    // apply. If the prompt is gone, existing rows stay and the result only tells whether there are
    // any.
    AInputController* Controller = ActionPromptWidgets::FindInputController(this);
    if (!TargetWidgetClass.Get() || !Controller)
    {
        return false;
    }
    if (UActionPrompt* Prompt = ActionPrompt.Get())
    {
        // Running backwards makes RemoveAtSwap valid here. With four rows, removing index 1 moves
        // row 3 into its place, and row 3 has already been checked.
        for (int32 Index = Targets.Num() - 1; Index >= 0; --Index)
        {
            UActionPromptTargetWidget* Row = Targets[Index];
            const UObject* Shown = Row ? Row->Object.Get() : nullptr;
            const bool Kept = Shown && Prompt->ActiveObjects.ContainsByPredicate([Shown](const TWeakObjectPtr<UObject>& Each) { return Each.Get() == Shown; });
            if (!Kept)
            {
                ReturnToPool(Controller, Row);
                if (Row)
                {
                    Row->RemoveFromParent();
                }
                Targets.RemoveAtSwap(Index);
            }
        }
        for (const TWeakObjectPtr<UObject>& Each : Prompt->ActiveObjects)
        {
            UObject* Target = Each.Get();
            // Rows added during this loop are searched too, so an object listed twice gets one row
            // and the second hit merely updates it.
            UActionPromptTargetWidget* const* Existing =
                Targets.FindByPredicate([Target](const UActionPromptTargetWidget* Row) { return Row && Row->Object.Get() == Target; });
            if (Existing)
            {
                (*Existing)->OnUpdate();
                continue;
            }
            auto* Row = Cast<UActionPromptTargetWidget>(Controller->CreateWidget(TargetWidgetClass.Get()));
            if (!Row)
            {
                continue;
            }
            if (IsValid(InParent))
            {
                InParent->AddChild(Row);
            }
            Targets.Add(Row);
            // Object and prompt are assigned before the hooks so that OnSetup and OnUpdate can
            // read them.
            Row->Object = Target;
            Row->ActionPrompt = Prompt;
            Row->OnSetup();
            Row->OnUpdate();
        }
    }
    return !Targets.IsEmpty();
}

void UActionPromptWidget::ClearTargetWidgets()
{
    AInputController* Controller = ActionPromptWidgets::FindInputController(this);
    for (UActionPromptTargetWidget* Row : Targets)
    {
        if (IsValid(Row))
        {
            ReturnToPool(Controller, Row);
            Row->RemoveFromParent();
        }
    }
    Targets.Empty();
}

void UActionPromptWidget::NativeDestruct()
{
    // Rows are released before the base class tears this widget down, while Targets and the world
    // lookup are still usable.
    ClearTargetWidgets();
    Super::NativeDestruct();
}

void UActionPromptTargetWidget::NativeDestruct()
{
    Super::NativeDestruct();
}

// --- The prompt's side ----------------------------------------------------------------------

UActionPromptWidget* UActionPrompt::CreateWidget(UPanelWidget* InParent, UActionPromptCategoryWidget* InCategory,
                                                 TSubclassOf<UActionPromptWidget> WidgetClass)
{
    // A prompt has at most one widget: while the current one is valid this returns null rather
    // than the existing widget. An invalid parent does not stop creation; the widget is then
    // simply left unattached.
    AInputController* Controller = ActionPromptWidgets::FindInputController(Manager.Get());
    if (IsValid(Widget) || !Controller || !WidgetClass.Get())
    {
        return nullptr;
    }
    auto* Shown = Cast<UActionPromptWidget>(Controller->CreateWidget(WidgetClass.Get()));
    if (!Shown)
    {
        return nullptr;
    }
    Widget = Shown;
    if (IsValid(InParent))
    {
        InParent->AddChild(Shown);
    }
    Shown->ActionPrompt = this;
    Shown->Category = InCategory;
    Shown->OnSetup();
    Shown->OnUpdate();
    return Shown;
}

void UActionPrompt::DestroyWidget()
{
    if (IsValid(Widget))
    {
        ReturnToPool(ActionPromptWidgets::FindInputController(Manager.Get()), Widget);
        Widget->ClearTargetWidgets();
        Widget->RemoveFromParent();
    }
    // Resetting the pointer is what allows CreateWidget to succeed again for this prompt.
    Widget = nullptr;
}

void UActionPrompt::UpdateWidgetVisibility(bool Show, bool Force)
{
    UActionPromptWidget* Shown = Widget;
    if (!IsValid(Shown))
    {
        return;
    }
    if (!Show && Force)
    {
        Shown->SetVisibility(ESlateVisibility::Collapsed);
        return;
    }
    UPanelWidget* Parent = Shown->GetParent();
    // A parent on its way out: the layout decides, when everything above is drawn.
    if (Parent && !IsValid(Parent) && IsShownWithAncestors(Parent))
    {
        Shown->OnBecameVisible(Show);
        return;
    }
    // SelfHitTestInvisible draws the prompt without letting it catch the mouse itself, while its
    // children still can. The value set here is also what the category's UpdateVisibility counts.
    Shown->SetVisibility(Show ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
}

void UActionPrompt::UpdateWidget()
{
    if (IsValid(Widget))
    {
        Widget->OnUpdate();
    }
}
