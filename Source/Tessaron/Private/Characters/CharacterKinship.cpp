/*
 * Answers questions about who is kin to a character by scanning its Relations array, and about its
 * family's head, regent and size by reading the family object. Parents and spouse come from one
 * lookup that takes the first relation of a type; children come from a scan of the MyChild
 * relations. Siblings, in-laws and the relation classifier are built by calling those lookups on
 * other characters. Only SelectNewHeadOfFamily changes anything; the rest are const queries. Array
 * outputs are emptied before filling, and the bool result tells whether a usable answer was found.
 */
#include "Characters/CharacterBase.h"

#include "Characters/CharacterDataAssets.h"
#include "Characters/RelationBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Strategy/DaySettings.h"

namespace
{
// Tests only that the pointer is non-null and the object is not being destroyed. A character with
// Dead set still passes, so callers that need a living one must check Dead themselves.
bool IsLive(const UCharacterBase* Character)
{
    return IsValid(Character);
}

// Skips null and entries already present, keeping first-seen order. GetSiblings relies on this
// because a full sibling turns up under both parents.
void AddOnce(TArray<UCharacterBase*>& Out, UCharacterBase* Character)
{
    if (Character && !Out.Contains(Character))
    {
        Out.Add(Character);
    }
}

// Keeps the spouses of the given gender, moving the last entry into each gap.
void KeepGender(TArray<UCharacterBase*>& InOut, ETextGender Gender)
{
    for (int32 Index = 0; Index < InOut.Num();)
    {
        if (InOut[Index] && InOut[Index]->Gender == Gender)
        {
            ++Index;
            continue;
        }
        // Index stays put because the entry moved here has not been tested yet. Keeping masculine
        // in [F1, M1, F2] gives [F2, M1], then [M1], so the order of the input is not preserved.
        // When the gap is itself the last entry, it is copied onto itself and popped.
        InOut[Index] = InOut.Last();
        InOut.Pop();
    }
}
} // namespace

// The first valid relation of the type decides the answer, even if it yields null; later ones are
// not consulted. Null therefore means either no such relation or one that is held with a family.
UCharacterBase* UCharacterBase::GetFirstOtherOfType(ERelationType Type) const
{
    for (const URelationBase* Relation : Relations)
    {
        if (IsValid(Relation) && Relation->GetType() == Type)
        {
            // A family relation of the type hides every later one.
            return Relation->IsFamilyRelation() ? nullptr : Relation->GetOtherCallable(this);
        }
    }
    return nullptr;
}

UCharacterBase* UCharacterBase::GetFather() const
{
    return GetFirstOtherOfType(ERelationType::MyFather);
}

UCharacterBase* UCharacterBase::GetMother() const
{
    return GetFirstOtherOfType(ERelationType::MyMother);
}

UCharacterBase* UCharacterBase::GetSpouse() const
{
    return GetFirstOtherOfType(ERelationType::Married);
}

// Goes through the spouse's own father relation, so it fails when there is no spouse or when the
// spouse has no recorded father. The output is overwritten in both cases and the bool mirrors
// whether it is non-null.
bool UCharacterBase::GetFatherInLaw(UCharacterBase*& OutFatherInLaw) const
{
    const UCharacterBase* Spouse = GetSpouse();
    OutFatherInLaw = IsLive(Spouse) ? Spouse->GetFather() : nullptr;
    return OutFatherInLaw != nullptr;
}

bool UCharacterBase::GetMotherInLaw(UCharacterBase*& OutMotherInLaw) const
{
    const UCharacterBase* Spouse = GetSpouse();
    OutMotherInLaw = IsLive(Spouse) ? Spouse->GetMother() : nullptr;
    return OutMotherInLaw != nullptr;
}

// Walks the relations in stored order, so the result is not sorted by age. Unlike the parent
// lookup, a family relation is skipped here rather than ending the search. With AliveOnly false,
// dead children are included.
bool UCharacterBase::GetChildren(TArray<UCharacterBase*>& OutChildren, bool AliveOnly) const
{
    OutChildren.Reset();
    for (const URelationBase* Relation : Relations)
    {
        if (!IsValid(Relation) || Relation->IsFamilyRelation() || Relation->GetType() != ERelationType::MyChild)
        {
            continue;
        }
        UCharacterBase* Child = Relation->GetOtherCallable(this);
        if (Child && !(AliveOnly && Child->Dead))
        {
            OutChildren.Add(Child);
        }
    }
    return !OutChildren.IsEmpty();
}

bool UCharacterBase::GetChildrenFromOldest(TArray<UCharacterBase*>& OutChildren, bool AliveOnly) const
{
    GetChildren(OutChildren, AliveOnly);
    // GetChildren filters out null but not objects being destroyed, so these are dropped before
    // the sort has to read them. The return value is taken afterwards because this step can empty
    // the list.
    OutChildren.RemoveAll([](const UCharacterBase* Child) { return !IsLive(Child); });
    SortFromOldest(OutChildren);
    return !OutChildren.IsEmpty();
}

UCharacterBase* UCharacterBase::GetOldestChild() const
{
    TArray<UCharacterBase*> Children;
    // Index 0 is read only after the bool has confirmed that the array has an entry. Dead children
    // are left out, so the result can change when a child dies.
    return GetChildrenFromOldest(Children, true) ? Children[0] : nullptr;
}

UCharacterBase* UCharacterBase::GetYoungestChild() const
{
    TArray<UCharacterBase*> Children;
    return GetChildrenFromOldest(Children, true) ? Children.Last() : nullptr;
}

// Collects the children of the mother, then those of the father, leaving out the character itself.
// Sharing one parent is enough, so half-siblings count. If the mother has A and B and the father
// has B and C, the result is A, B, C. A missing parent is skipped, and without either the list is
// empty.
bool UCharacterBase::GetSiblings(TArray<UCharacterBase*>& OutSiblings, bool AliveOnly) const
{
    OutSiblings.Reset();
    TArray<UCharacterBase*> Children;
    for (const UCharacterBase* Parent : {GetMother(), GetFather()})
    {
        if (!Parent)
        {
            continue;
        }
        // GetChildren resets its output, so reusing one array does not carry the mother's children
        // over into the father's pass.
        Parent->GetChildren(Children, AliveOnly);
        for (UCharacterBase* Child : Children)
        {
            if (Child != this)
            {
                AddOnce(OutSiblings, Child);
            }
        }
    }
    return !OutSiblings.IsEmpty();
}

bool UCharacterBase::HasSiblings() const
{
    TArray<UCharacterBase*> Siblings;
    return GetSiblings(Siblings, true);
}

bool UCharacterBase::GetSiblingsFromOldest(TArray<UCharacterBase*>& OutSiblings, bool AliveOnly) const
{
    GetSiblings(OutSiblings, AliveOnly);
    // The result of the sort is passed on as the method's own, and GetOldestSibling and
    // GetYoungestSibling index the array on the strength of it. True must therefore mean that
    // there is at least one entry.
    return SortFromOldest(OutSiblings);
}

UCharacterBase* UCharacterBase::GetOldestSibling() const
{
    TArray<UCharacterBase*> Siblings;
    return GetSiblingsFromOldest(Siblings, true) ? Siblings[0] : nullptr;
}

UCharacterBase* UCharacterBase::GetYoungestSibling() const
{
    TArray<UCharacterBase*> Siblings;
    return GetSiblingsFromOldest(Siblings, true) ? Siblings.Last() : nullptr;
}

// Starts from the living siblings and keeps their spouses by the gender of the spouse; the gender
// of the sibling is not looked at. Siblings without a valid spouse add nothing.
bool UCharacterBase::GetSiblingsHusbands(TArray<UCharacterBase*>& OutCharacters, bool AliveOnly) const
{
    OutCharacters.Reset();
    TArray<UCharacterBase*> Siblings;
    GetSiblings(Siblings, true);
    for (const UCharacterBase* Sibling : Siblings)
    {
        UCharacterBase* Spouse = Sibling->GetSpouse();
        if (IsLive(Spouse) && Spouse->Gender == ETextGender::Masculine)
        {
            OutCharacters.Add(Spouse);
        }
    }
    return !OutCharacters.IsEmpty();
}

bool UCharacterBase::GetSiblingsWifes(TArray<UCharacterBase*>& OutCharacters, bool AliveOnly) const
{
    OutCharacters.Reset();
    TArray<UCharacterBase*> Siblings;
    GetSiblings(Siblings, true);
    for (const UCharacterBase* Sibling : Siblings)
    {
        UCharacterBase* Spouse = Sibling->GetSpouse();
        if (IsLive(Spouse) && Spouse->Gender == ETextGender::Feminine)
        {
            OutCharacters.Add(Spouse);
        }
    }
    return !OutCharacters.IsEmpty();
}

// Takes the spouse's siblings and filters them in place by gender. KeepGender can reorder the
// list, so callers must not read an age order into it.
bool UCharacterBase::GetSpousesBrothers(TArray<UCharacterBase*>& OutCharacters, bool AliveOnly) const
{
    OutCharacters.Reset();
    const UCharacterBase* Spouse = GetSpouse();
    if (!IsLive(Spouse))
    {
        return false;
    }
    Spouse->GetSiblings(OutCharacters, AliveOnly);
    KeepGender(OutCharacters, ETextGender::Masculine);
    return !OutCharacters.IsEmpty();
}

bool UCharacterBase::GetSpousesSisters(TArray<UCharacterBase*>& OutCharacters, bool AliveOnly) const
{
    OutCharacters.Reset();
    const UCharacterBase* Spouse = GetSpouse();
    if (!IsLive(Spouse))
    {
        return false;
    }
    Spouse->GetSiblings(OutCharacters, AliveOnly);
    KeepGender(OutCharacters, ETextGender::Feminine);
    return !OutCharacters.IsEmpty();
}

// Reads this character's own MyFather and MyMother relations and checks every one, whereas
// GetFather and GetMother stop at the first of the type. A null argument gives false.
bool UCharacterBase::IsChildOf(const UCharacterBase* InCharacter) const
{
    return InCharacter && Relations.ContainsByPredicate([InCharacter](const URelationBase* Relation)
                                                        {
                                                            return IsValid(Relation) &&
                                                                   (Relation->GetType() == ERelationType::MyFather ||
                                                                    Relation->GetType() == ERelationType::MyMother) &&
                                                                   Relation->IsCharacter(InCharacter);
                                                        });
}

// Looks for a MyChild relation on this character, not for a parent relation on the other. It
// agrees with IsChildOf called the other way round only while both sides hold their half of the
// link.
bool UCharacterBase::IsParentOf(const UCharacterBase* InCharacter) const
{
    return InCharacter && Relations.ContainsByPredicate([InCharacter](const URelationBase* Relation)
                                                        { return IsValid(Relation) && Relation->GetType() == ERelationType::MyChild && Relation->IsCharacter(InCharacter); });
}

// Searches the other character's relations for a MyFather entry that names this one, so it does
// not depend on this character having a MyChild relation.
bool UCharacterBase::IsFatherOf(const UCharacterBase* InCharacter) const
{
    return InCharacter && InCharacter->Relations.ContainsByPredicate([this](const URelationBase* Relation)
                                                                     { return IsValid(Relation) && Relation->GetType() == ERelationType::MyFather && Relation->IsCharacter(this); });
}

bool UCharacterBase::IsMotherOf(const UCharacterBase* InCharacter) const
{
    return InCharacter && InCharacter->Relations.ContainsByPredicate([this](const URelationBase* Relation)
                                                                     { return IsValid(Relation) && Relation->GetType() == ERelationType::MyMother && Relation->IsCharacter(this); });
}

// True when the other character has this one's mother or father as a parent; one shared parent is
// enough. Missing parents are skipped, so two characters without recorded parents are not
// siblings.
bool UCharacterBase::IsSibling(const UCharacterBase* InCharacter) const
{
    if (!InCharacter)
    {
        return false;
    }
    const UCharacterBase* Mother = GetMother();
    const UCharacterBase* Father = GetFather();
    return (Mother && InCharacter->IsChildOf(Mother)) || (Father && InCharacter->IsChildOf(Father));
}

// Tries the shared original family first, then a direct parent or child link, then a shared
// parent. More distant kin, such as cousins, are recognised only through the original family.
bool UCharacterBase::IsBloodRelated(const UCharacterBase* InCharacter) const
{
    if (!InCharacter)
    {
        return false;
    }
    const UFamilyBase* Original = GetOriginalFamily();
    // The null check matters: without it, two characters who both lack an original family would
    // compare equal and count as blood relatives.
    if (Original && Original == InCharacter->GetOriginalFamily())
    {
        return true;
    }
    if (IsChildOf(InCharacter) || IsParentOf(InCharacter))
    {
        return true;
    }
    const UCharacterBase* Mother = GetMother();
    const UCharacterBase* Father = GetFather();
    return (Mother && InCharacter->IsChildOf(Mother)) || (Father && InCharacter->IsChildOf(Father));
}

// Only the first valid Married relation is compared, in line with GetSpouse, so a second one
// further down the array has no effect.
bool UCharacterBase::IsMarriedTo(const UCharacterBase* InCharacter) const
{
    for (const URelationBase* Relation : Relations)
    {
        if (IsValid(Relation) && Relation->GetType() == ERelationType::Married)
        {
            return Relation->IsCharacter(InCharacter);
        }
    }
    return false;
}

bool UCharacterBase::HasRelationsOfType(ERelationType Type) const
{
    return Relations.ContainsByPredicate([Type](const URelationBase* Relation) { return IsValid(Relation) && Relation->GetType() == Type; });
}

// Splits on feminine or not feminine, so two characters that are both something other than
// feminine are not opposite. An invalid argument gives false.
bool UCharacterBase::IsOppositeGender(const UCharacterBase* InCharacter) const
{
    return IsLive(InCharacter) && ((Gender == ETextGender::Feminine) != (InCharacter->Gender == ETextGender::Feminine));
}

UCharacterBase* UCharacterBase::GetHeadOfFamily() const
{
    const UFamilyBase* Family = GetFamily();
    return Family ? Family->HeadOfFamily.Get() : nullptr;
}

bool UCharacterBase::IsHeadOfTheFamily() const
{
    const UFamilyBase* Family = GetFamily();
    return IsValid(Family) && Family->HeadOfFamily.Get() == this;
}

// Looks at the other character's family, not this one's, so it needs no family of its own to be
// compared against that family's head.
bool UCharacterBase::IsHeadOfFamilyOf(const UCharacterBase* InCharacter) const
{
    const UFamilyBase* Family = IsLive(InCharacter) ? InCharacter->GetFamily() : nullptr;
    return Family && Family->HeadOfFamily.Get() == this;
}

UCharacterBase* UCharacterBase::GetRegent() const
{
    const UFamilyBase* Family = GetFamily();
    return Family ? Family->Regent.Get() : nullptr;
}

bool UCharacterBase::IsRegent() const
{
    const UFamilyBase* Family = GetFamily();
    return IsValid(Family) && Family->Regent.Get() == this;
}

bool UCharacterBase::IsEmperor() const
{
    const UFamilyBase* Family = GetFamily();
    return IsValid(Family) && Family->IsEmperor();
}

// Counts the entries of Members as they stand, including weak pointers whose character is gone.
// The adult count below resolves each pointer and can therefore be lower for that reason too.
float UCharacterBase::GetNumFamilyMembers() const
{
    const UFamilyBase* Family = GetFamily();
    return Family ? static_cast<float>(Family->Members.Num()) : 0.f;
}

float UCharacterBase::GetNumAdultFamilyMembers() const
{
    const UFamilyBase* Family = GetFamily();
    if (!Family)
    {
        return 0.f;
    }
    int32 Count = 0;
    for (const TWeakObjectPtr<UCharacterBase>& Member : Family->Members)
    {
        if (const UCharacterBase* Character = Member.Get(); IsLive(Character) && Character->IsAdultOrOlder())
        {
            ++Count;
        }
    }
    return static_cast<float>(Count);
}

// Picks a successor in order: the spouse, this character's children, then other members. Each must
// be valid, not dead and still in this same family. The return value is read back from the family,
// so it reports who actually holds the position after the call.
UCharacterBase* UCharacterBase::SelectNewHeadOfFamily()
{
    UFamilyBase* Family = GetFamily();
    if (!Family)
    {
        return nullptr;
    }
    auto InFamily = [Family](const UCharacterBase* Character) { return IsLive(Character) && !Character->Dead && Character->GetFamily() == Family; };
    // The spouse is preferred over all children, with no check of age. One who belongs to another
    // family fails InFamily and the search moves on.
    if (UCharacterBase* Spouse = GetSpouse(); InFamily(Spouse))
    {
        Family->SetHeadOfFamily(Spouse);
        return Family->HeadOfFamily.Get();
    }
    // The living children in the family, oldest first; without any, every member.
    TArray<UCharacterBase*> Candidates;
    GetChildrenFromOldest(Candidates, true);
    // Removing entries with RemoveAll keeps the oldest-first order, which the final choice of
    // entry 0 depends on.
    Candidates.RemoveAll([&InFamily](const UCharacterBase* Child) { return !InFamily(Child); });
    if (Candidates.IsEmpty())
    {
        for (const TWeakObjectPtr<UCharacterBase>& Member : Family->Members)
        {
            if (UCharacterBase* Candidate = Member.Get(); InFamily(Candidate))
            {
                Candidates.Add(Candidate);
            }
        }
    }
    // The current head may still be recorded at this point and must not succeed itself. When it
    // was the only candidate, the list becomes empty and the family ends up without a head.
    Candidates.Remove(Family->HeadOfFamily.Get());
    // Minors are dropped only if an adult is present. With members [minor, adult] the adult is
    // chosen; with two minors both stay and the first one is chosen.
    if (Candidates.ContainsByPredicate([](const UCharacterBase* Candidate) { return Candidate->IsAdult(); }))
    {
        Candidates.RemoveAll([](const UCharacterBase* Candidate) { return !Candidate->IsAdult(); });
    }
    // Without a candidate the family has no head: offering the spouse again, dead or of another
    // family, would be refused and leave the head who died or left in place.
    Family->SetHeadOfFamily(Candidates.IsEmpty() ? nullptr : Candidates[0]);
    return Family->HeadOfFamily.Get();
}

// Tells what this character is to InOther, not the reverse: Child means that this is a child of
// InOther. Checks run from descendants to siblings, in-laws, parents and parents' siblings, and
// the first match is returned, so their order decides when two characters are related in several
// ways.
EFamilyRelationToCharacter UCharacterBase::GetFamilyRelationToOtherCharacter(const UCharacterBase* InOther) const
{
    if (InOther == this || !IsLive(InOther))
    {
        return EFamilyRelationToCharacter::None;
    }
    // Any gender other than masculine gets the female term in the paired results, such as Sister,
    // Niece and Aunt.
    const bool Male = Gender == ETextGender::Masculine;
    // Children here are alive or dead, read from the MyChild relations.
    auto ChildrenOf = [](const UCharacterBase* Character)
    {
        TArray<UCharacterBase*> Children;
        if (Character)
        {
            Character->GetChildren(Children, false);
        }
        return Children;
    };
    // Goes down up to three generations, finishing one child's whole branch before the next child.
    // The cast in the Contains calls is needed only because the arrays hold non-const pointers;
    // nothing is modified.
    for (const UCharacterBase* Child : ChildrenOf(InOther))
    {
        if (Child == this)
        {
            return EFamilyRelationToCharacter::Child;
        }
        for (const UCharacterBase* Grandchild : ChildrenOf(Child))
        {
            if (Grandchild == this)
            {
                return EFamilyRelationToCharacter::Grandchild;
            }
            if (ChildrenOf(Grandchild).Contains(const_cast<UCharacterBase*>(this)))
            {
                return EFamilyRelationToCharacter::GreatGrandchild;
            }
        }
    }
    TArray<UCharacterBase*> Siblings;
    InOther->GetSiblings(Siblings, false);
    for (const UCharacterBase* Sibling : Siblings)
    {
        if (Sibling == this)
        {
            return Male ? EFamilyRelationToCharacter::Brother : EFamilyRelationToCharacter::Sister;
        }
        if (ChildrenOf(Sibling).Contains(const_cast<UCharacterBase*>(this)))
        {
            return Male ? EFamilyRelationToCharacter::Nephew : EFamilyRelationToCharacter::Niece;
        }
    }
    // In-laws by a sibling's marriage are sought among living siblings only, although the blood
    // checks above included dead ones. The widow of a dead brother is thus not reported as
    // SiblingsWife.
    TArray<UCharacterBase*> LivingSiblings;
    InOther->GetSiblings(LivingSiblings, true);
    for (const ETextGender SpouseGender : {ETextGender::Feminine, ETextGender::Masculine})
    {
        for (const UCharacterBase* Sibling : LivingSiblings)
        {
            if (Sibling->GetSpouse() == this && Gender == SpouseGender)
            {
                return SpouseGender == ETextGender::Feminine ? EFamilyRelationToCharacter::SiblingsWife : EFamilyRelationToCharacter::SiblingsHusband;
            }
        }
    }
    if (const UCharacterBase* Spouse = InOther->GetSpouse(); IsLive(Spouse))
    {
        TArray<UCharacterBase*> InLaws;
        InOther->GetSpousesSisters(InLaws, true);
        if (InLaws.Contains(const_cast<UCharacterBase*>(this)))
        {
            return EFamilyRelationToCharacter::SpousesSister;
        }
        // The same array can be reused because each in-law query resets it before filling it.
        InOther->GetSpousesBrothers(InLaws, true);
        if (InLaws.Contains(const_cast<UCharacterBase*>(this)))
        {
            return EFamilyRelationToCharacter::SpousesBrother;
        }
        if (Spouse->GetMother() == this)
        {
            return EFamilyRelationToCharacter::MotherInLaw;
        }
        if (Spouse->GetFather() == this)
        {
            return EFamilyRelationToCharacter::FatherInLaw;
        }
    }
    // Pairs each parent with the result to return if this is that parent. The father's side is
    // searched in full, including his siblings and their children, before the mother is looked at.
    const struct
    {
        const UCharacterBase* Parent;
        EFamilyRelationToCharacter Self;
    } Parents[] = {{InOther->GetFather(), EFamilyRelationToCharacter::Father}, {InOther->GetMother(), EFamilyRelationToCharacter::Mother}};
    for (const auto& Entry : Parents)
    {
        if (!IsLive(Entry.Parent))
        {
            continue;
        }
        if (Entry.Parent == this)
        {
            return Entry.Self;
        }
        TArray<UCharacterBase*> ParentSiblings;
        Entry.Parent->GetSiblings(ParentSiblings, false);
        for (const UCharacterBase* Sibling : ParentSiblings)
        {
            if (Sibling == this)
            {
                return Male ? EFamilyRelationToCharacter::Uncle : EFamilyRelationToCharacter::Aunt;
            }
            if (ChildrenOf(Sibling).Contains(const_cast<UCharacterBase*>(this)))
            {
                return EFamilyRelationToCharacter::Cousin;
            }
        }
    }
    return EFamilyRelationToCharacter::None;
}
