/*
 * Tests whether and how one family may declare war on another. The fixture gives a count as
 * attacker and a baron as target, a pair for which the plain "Humiliate" war is allowed until a
 * test changes something. GetCanDeclareWarWith only answers with a reason, while DeclareWar starts
 * the war without asking it, so the two are tested apart. The remaining tests cover the relation
 * limit, the civil war state, cooldowns, war events and the texts that turn a reason into a
 * sentence.
 */
#include "WarFixture.h"
#include "WarTestTypes.h"

#include "Families/EnumsToText.h"

#include <functional>

class FDeclarationTest : public FWarTest
{
protected:
    UFamilyBase* Attacker = nullptr;
    UFamilyBase* Target = nullptr;

    // The attacker ranks above the target because some war types depend on the levels: a count may
    // vassalize a baron but not another count.
    void SetUp() override
    {
        FWarTest::SetUp();
        Attacker = MakeHeadedFamily("Attacker");
        Target = MakeHeadedFamily("Target");
        Attacker->FeudalLevel = EFeudalLevel::Count;
        Target->FeudalLevel = EFeudalLevel::Baron;
        SetToday(100);
    }

    // Asks from the attacker's side. A row name that does not exist is passed on as it is, and the
    // check itself answers NoData for it.
    ECanDeclareWar Check(UFamilyBase* InTarget, const char* Type) { return Attacker->GetCanDeclareWarWith(InTarget, Handle(Type)); }
};

// Each reason of the check, in the order the check reaches it; each case breaks one thing.
TEST_F(FDeclarationTest, EachReasonOfTheCheck)
{
    UTraditionData* Peaceful = MakeTradition("Peaceful");
    Peaceful->CantStartWars = true;
    // Given to nobody in this test, which is why "NeedsWarrior" is refused.
    UTraditionData* Warrior = MakeTradition("Warrior");
    UFamilyBase* Bandits = MakeHeadedFamily("Bandits", EFamilyType::Bandits);
    UFamilyBase* Emperor = MakeHeadedFamily("Emperor", EFamilyType::Emperor);
    UFamilyBase* Gods = MakeHeadedFamily("Gods", EFamilyType::Gods);
    UFamilyBase* Duke = MakeHeadedFamily("Duke");
    Duke->FeudalLevel = EFeudalLevel::Duke;
    UFamilyBase* Viceroy = MakeHeadedFamily("Viceroy");
    Viceroy->FeudalLevel = EFeudalLevel::Viceroy;

    FWarScore Row;
    Row.RequiredTradition = Warrior;
    AddWarType("NeedsWarrior", Row);
    // Row is set back to its defaults before each new type, so that no requirement of one type
    // leaks into the next.
    Row = FWarScore();
    Row.RequiredFeudalLevel = EFeudalLevel::Duke;
    AddWarType("DukesOnly", Row);
    Row = FWarScore();
    Row.RequireCanMakeVassal = true;
    AddWarType("Vassalize", Row);
    Row = FWarScore();
    Row.Type = EWarType::CivilWar;
    AddWarType("CivilWar", Row);
    Row = FWarScore();
    Row.Type = EWarType::Independence;
    AddWarType("Independence", Row);
    Row = FWarScore();
    Row.RequireCanClaimTitle = true;
    Row.Type = EWarType::ClaimForTitle;
    AddWarType("Claim", Row);
    Row = FWarScore();
    Row.RequiredFeudalStatus = EAllowedFeudalStatus::AllowSendingToOverlordOnly;
    AddWarType("OnOverlord", Row);
    Row = FWarScore();
    Row.RequiredTaxRefusalStatus = ETaxRefusalStatus::TargetMustRefuseToPayTaxes;
    AddWarType("OnRefuser", Row);
    Row = FWarScore();
    Row.RequiredTaxRefusalStatus = ETaxRefusalStatus::MustBePayingTaxes;
    AddWarType("WhilePaying", Row);

    struct FCase
    {
        const char* Name;
        // Runs inside the loop, not when the table is built, so it changes the families only after
        // they have been reset for its case.
        std::function<void()> Arrange;
        // Null stands for the attacker itself, which the loop fills in. That is how "self" is
        // expressed.
        UFamilyBase* Victim;
        const char* Type;
        ECanDeclareWar Expected;
    };
    // Where several reasons could apply, the earlier check wins, so some cases must satisfy one
    // rule to reach the next. "vassal already" also grants the right to vassalize, since without
    // it the answer would be NoRightToVassalize. "same level" grants it for the same reason. In
    // the claim cases the attacker's level sets the level it may claim: a count needs a duke, a
    // baron needs a count, and a duke has no valid target even when it holds a claim.
    const TArray<FCase> Cases = {
        {"self", [] {}, nullptr, "Humiliate", ECanDeclareWar::NoTarget},
        {"bandits", [] {}, Bandits, "Humiliate", ECanDeclareWar::NoTarget},
        {"emperor", [] {}, Emperor, "Humiliate", ECanDeclareWar::NoTarget},
        {"gods", [] {}, Gods, "Humiliate", ECanDeclareWar::NoTarget},
        {"alliance", [&] { Attacker->Alliances.Add(Target); }, Target, "Humiliate", ECanDeclareWar::HasAlliance},
        {"peaceful tradition", [&] { Attacker->Traditions.Add(Peaceful); }, Target, "Humiliate", ECanDeclareWar::TraditionBlocksDeclaration},
        {"cooldown", [&] { Attacker->AddWarCooldown(Target, 1); }, Target, "Humiliate", ECanDeclareWar::WarCooldown},
        // A missing row is only found after the cooldown.
        {"no row", [] {}, Target, "Missing", ECanDeclareWar::NoData},
        {"tradition required", [] {}, Target, "NeedsWarrior", ECanDeclareWar::TraditionRequired},
        {"level too low", [] {}, Target, "DukesOnly", ECanDeclareWar::FeudalLevelTooLow},
        {"no right", [] {}, Target, "Vassalize", ECanDeclareWar::NoRightToVassalize},
        {"vassal already", [&] { Attacker->RightToVassalize.Add(Target); Attacker->Vassals.Add(Target); }, Target, "Vassalize",
         ECanDeclareWar::AlreadyVassal},
        {"same level", [&] { Target->FeudalLevel = EFeudalLevel::Count; Attacker->RightToVassalize.Add(Target); }, Target, "Vassalize",
         ECanDeclareWar::FeudalLevelTooLow},
        {"humiliating a vassal", [&] { Attacker->Vassals.Add(Target); }, Target, "Humiliate", ECanDeclareWar::AlreadyVassal},
        {"civil war not yet", [] {}, Target, "CivilWar", ECanDeclareWar::NotCivilWarTimeYet},
        {"independence of a duke", [] {}, Duke, "Independence", ECanDeclareWar::CanOnlyBeDeclaredOnViceroy},
        {"no claim", [] {}, Duke, "Claim", ECanDeclareWar::NoClaimToTitle},
        {"count claims a count", [&] { Target->FeudalLevel = EFeudalLevel::Count; Attacker->AddClaimToTitle(Target, 10); }, Target, "Claim",
         ECanDeclareWar::TargetMustBeDuke},
        {"baron claims a duke", [&] { Attacker->FeudalLevel = EFeudalLevel::Baron; Attacker->AddClaimToTitle(Duke, 10); }, Duke, "Claim",
         ECanDeclareWar::TargetMustBeCount},
        {"duke claims", [&] { Attacker->FeudalLevel = EFeudalLevel::Duke; Attacker->AddClaimToTitle(Viceroy, 10); }, Viceroy, "Claim",
         ECanDeclareWar::NoTarget},
        {"not the overlord", [] {}, Target, "OnOverlord", ECanDeclareWar::IncorrectFeudalStatus},
        {"target pays", [] {}, Target, "OnRefuser", ECanDeclareWar::TargetMustRefuseToPayTaxes},
        {"attacker refuses", [&] { Attacker->IsRefusingToPayTaxes = true; }, Target, "WhilePaying", ECanDeclareWar::MustBePayingTaxes},
        {"allowed", [] {}, Target, "Humiliate", ECanDeclareWar::CanDeclare},
        {"independence on the viceroy", [] {}, Viceroy, "Independence", ECanDeclareWar::CanDeclare},
        // The claim counts whatever its end date.
        {"expired claim", [&] { Target->FeudalLevel = EFeudalLevel::Duke; Attacker->AddClaimToTitle(Target, 10); SetToday(200); }, Target, "Claim",
         ECanDeclareWar::CanDeclare},
        {"the target refuses", [&] { Target->IsRefusingToPayTaxes = true; }, Target, "OnRefuser", ECanDeclareWar::CanDeclare},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // All cases share the same two families, so everything an Arrange may touch is put back
        // first, including the day, which "expired claim" moves to 200. A new case that changes
        // another field needs a reset for it here. Duke, Viceroy and the special families are not
        // reset because no case changes them.
        Attacker->Alliances.Reset();
        Attacker->Traditions.Reset();
        Attacker->WarCooldowns.Reset();
        Attacker->RightToVassalize.Reset();
        Attacker->Vassals.Reset();
        Attacker->ClaimToTitle.Reset();
        Attacker->FeudalLevel = EFeudalLevel::Count;
        Attacker->IsRefusingToPayTaxes = false;
        Target->FeudalLevel = EFeudalLevel::Baron;
        Target->IsRefusingToPayTaxes = false;
        SetToday(100);
        // Must come after the resets, which would otherwise wipe out what it sets up.
        Case.Arrange();
        EXPECT_EQ(Check(Case.Victim ? Case.Victim : Attacker, Case.Type), Case.Expected);
    }
    // Kept out of the table, where a null victim already means the attacker.
    EXPECT_EQ(Check(nullptr, "Humiliate"), ECanDeclareWar::NoTarget);
}

TEST_F(FDeclarationTest, ARelationAboveTheRowsLimitBlocks)
{
    URelationData* Friendship = MakeRelationKind("Friendship", ERelationType::MyFriend, true);
    ASSERT_TRUE(GameInstance->CreateRelation(Friendship, {Attacker->HeadOfFamily.Get(), Target->HeadOfFamily.Get()}, 0, 5, nullptr));
    // The limits below only mean something if the total is exactly 5, so this stops the test when
    // the relation gives another value.
    ASSERT_EQ(Attacker->HeadOfFamily->GetRelationTotalValue(Target->HeadOfFamily.Get(), false), 5);
    FWarScore Tolerant;
    // Equal to the relation's value. 5 is not above 5, so this type is allowed, while the default
    // limit of 0 refuses the same pair.
    Tolerant.RequiredRelationLimit = 5;
    AddWarType("Tolerant", Tolerant);

    // With the row's default limit of 0 any liking at all blocks.
    EXPECT_EQ(Check(Target, "Humiliate"), ECanDeclareWar::RelationTooHigh);
    EXPECT_EQ(Check(Target, "Tolerant"), ECanDeclareWar::CanDeclare);
}

TEST_F(FDeclarationTest, TheCivilWarNeedsTheCivilWarState)
{
    FWarScore Row;
    Row.Type = EWarType::CivilWar;
    AddWarType("CivilWar", Row);
    EXPECT_EQ(Check(Target, "CivilWar"), ECanDeclareWar::NotCivilWarTimeYet);
    // The declaration is the same before and after this line. Only the global state changes, so
    // the type depends on it and not on the two families.
    State->CivilWarYears.Add(ECivilWarState::CivilWar, 0);
    ASSERT_EQ(State->GetCivilWarState(), ECivilWarState::CivilWar);
    EXPECT_EQ(Check(Target, "CivilWar"), ECanDeclareWar::CanDeclare);
}

TEST_F(FDeclarationTest, CooldownsKeepTheLaterDateAndEndOnTheirLastDay)
{
    EXPECT_EQ(Attacker->GetWarCooldown(Target), 0) << "no entry";
    EXPECT_TRUE(Attacker->AddWarCooldown(Target, 30));
    // The result tells whether the end date moved. From day 100, 30 days end on 130, and a further
    // 10 would end on 110, so nothing changes. The 40 below ends on 140, which is later and
    // replaces the date.
    EXPECT_FALSE(Attacker->AddWarCooldown(Target, 10)) << "a shorter one keeps the later date";
    EXPECT_EQ(Attacker->GetWarCooldown(Target), 30);
    EXPECT_TRUE(Attacker->AddWarCooldown(Target, 40));
    // The later cooldown updates the existing entry, so each target has one entry and not a list
    // of old ones.
    ASSERT_EQ(Attacker->WarCooldowns.Num(), 1);
    EXPECT_EQ(Attacker->WarCooldowns[0].EndDate.DateInDays, 140);

    SetToday(139);
    EXPECT_TRUE(Attacker->HasWarCooldown(Target));
    EXPECT_EQ(Check(Target, "Humiliate"), ECanDeclareWar::WarCooldown);
    SetToday(140);
    EXPECT_FALSE(Attacker->HasWarCooldown(Target)) << "a cooldown ending today no longer blocks";
    EXPECT_EQ(Check(Target, "Humiliate"), ECanDeclareWar::CanDeclare);
    SetToday(150);
    // The entry is kept after it has run out and counts on below zero: 140 - 150 = -10. Since 0
    // also means that there is no entry, only a value above 0 means that a cooldown still blocks.
    EXPECT_EQ(Attacker->GetWarCooldown(Target), -10);
}

TEST_F(FDeclarationTest, DeclaringStartsTheWarAndTheDefendersBonus)
{
    UTraditionData* Stubborn = MakeTradition("Stubborn");
    Stubborn->WarBonusIfDidntDeclareWar = 5;
    UTraditionData* Proud = MakeTradition("Proud");
    Proud->WarBonusIfDidntDeclareWar = 10;
    // Each tradition adds its own bonus, 5 + 10 = 15, which shows up below as the defender's
    // starting score. The attacker has no such start.
    Target->Traditions = {Stubborn, Proud};
    Attacker->CreateAlliance(Target, false);
    State->NotificationsSystem->WarDeclared.Text = FText::FromString("{Name1} declared war on {Name2}");
    // The listener hears only of wars of the player, so one side has to be marked before the
    // declaration.
    Target->bIsPlayer = true;
    auto* Listener = NewObject<UWarTestListener>(GameInstance);
    State->OnPlayerWarChanged.AddDynamic(Listener, &UWarTestListener::OnPlayerWarChanged);
    // A reference into the listener, so the entry that arrives during DeclareWar is visible
    // through it.
    const TArray<TPair<UFamilyBase*, UFamilyBase*>>& Told = Listener->Told;
    // Only links a delegation to its sender and its destination. The test delegation notes in
    // Stops each status it is stopped with, so an empty Stops means that it was left alone.
    auto Send = [this](UFamilyBase* From, UFamilyBase* To)
    {
        auto* Delegation = NewObject<UWarTestDelegation>(GameInstance);
        Delegation->OtherFamilyBase = To;
        From->Delegations.Add(Delegation);
        return Delegation;
    };
    UWarTestDelegation* ToTarget = Send(Attacker, Target);
    UWarTestDelegation* ToAttacker = Send(Target, Attacker);
    // Comes from the attacker as well, but goes to a family outside the war. It must survive,
    // which shows that delegations are matched by both ends and not by sender alone.
    UWarTestDelegation* Elsewhere = Send(Attacker, MakeHeadedFamily("Bystander"));

    // No check runs: a declaration on an ally goes through and ends the alliance.
    ASSERT_TRUE(Attacker->DeclareWar(Target, Handle("Humiliate"), 0.f));
    ASSERT_EQ(GameInstance->Wars.Num(), 1);
    UWarBase* War = GameInstance->Wars[0];
    EXPECT_TRUE(War->IsActive);
    EXPECT_EQ(War->StartDay, 100);
    EXPECT_EQ(War->GetTeam1(), TArray<UFamilyBase*>({Attacker}));
    EXPECT_EQ(War->GetTeam2(), TArray<UFamilyBase*>({Target}));
    EXPECT_FLOAT_EQ(War->Team1[0].WarScoreInput, 0.f);
    EXPECT_FLOAT_EQ(War->Team2[0].WarScoreInput, 15.f);
    EXPECT_FALSE(Attacker->HasAlliance(Target));
    EXPECT_EQ(Attacker->GetWars(), TArray<UWarBase*>({War}));
    // The declaring side is counted as offensive and the other as defensive, once each.
    EXPECT_EQ(Attacker->RankOffensiveWarsParticipated, 1);
    EXPECT_EQ(Target->RankDefensiveWarsParticipated, 1);
    ASSERT_EQ(Told.Num(), 1);
    // The key is the player's family and the value its opponent, whichever side declared.
    EXPECT_EQ(Told[0].Key, Target);
    EXPECT_EQ(Told[0].Value, Attacker);
    EXPECT_TRUE(LogTexts().Contains("Attacker declared war on Target"));
    EXPECT_EQ(ToTarget->Stops, TArray<EDelegationStatus>{EDelegationStatus::Failed}) << "delegations both ways end";
    EXPECT_EQ(ToAttacker->Stops, TArray<EDelegationStatus>{EDelegationStatus::Failed});
    EXPECT_TRUE(Elsewhere->Stops.IsEmpty());

    EXPECT_FALSE(Attacker->DeclareWar(Target, Handle("Humiliate"), 0.f)) << "already at war";
    EXPECT_FALSE(Attacker->DeclareWar(Attacker, Handle("Humiliate"), 0.f));
    EXPECT_FALSE(Attacker->DeclareWar(nullptr, Handle("Humiliate"), 0.f));
    // Stays cleared for the rest of the test, so nothing after this line can start a war. The
    // target is a new family, which rules out an existing war as the cause of the refusal.
    GameInstance->WarClass = nullptr;
    EXPECT_FALSE(Attacker->DeclareWar(MakeHeadedFamily("Other"), Handle("Humiliate"), 0.f)) << "no war class";
    // None of the four refused declarations left a war behind.
    EXPECT_EQ(GameInstance->Wars.Num(), 1);
}

TEST_F(FDeclarationTest, AWarStartsOnceAndTheEmperorsEnemiesAreKnown)
{
    UFamilyBase* Emperor = MakeHeadedFamily("Emperor", EFamilyType::Emperor);
    // The attacker's link to its emperor is set before the war starts, because starting it is what
    // changes the attitude checked below.
    Attacker->Emperor = Emperor;
    UWarBase* War = StartWar(Attacker, Emperor);
    ASSERT_TRUE(War);
    EXPECT_EQ(Attacker->AttitudeTowardsEmperor, EAttitudeTowardsEmperor::KnownAgainstEmperor);
    // Called with other families than the first time. Had the war started again, Target would have
    // joined or replaced Attacker in the first team.
    War->InitializeWar(GameInstance, Target, Attacker, Handle("Humiliate"));
    EXPECT_EQ(War->Team1.Num(), 1) << "a started war does not start again";
    // A class that is not a war class gives null instead of an object of the wrong type.
    EXPECT_EQ(UWarBase::CreateWar(UObject::StaticClass(), GameInstance, Attacker, Target, Handle("Humiliate")), nullptr);
}

TEST_F(FDeclarationTest, WarEventsOnlyForThePlayersWars)
{
    // The selector names a collection, so the first refusal comes from the families, neither of
    // which is the player, and not from an empty selector.
    FEENM_CollectionSelector Collection;
    Collection.EventCollection = TSoftObjectPtr<UEENM_EventCollection>(FSoftObjectPath("/Game/Events/EC_War.EC_War"));
    EXPECT_FALSE(Attacker->TriggerWarEvent(Target, Collection)) << "two AI families";
    EXPECT_FALSE(Attacker->TriggerWarEvent(Target, FEENM_CollectionSelector())) << "no collection";
    EXPECT_FALSE(Attacker->TriggerWarEvent(nullptr, Collection));
}

TEST_F(FDeclarationTest, ReasonTexts)
{
    // Asked before EnumsToText is set on the game state, so the result is an empty text and not an
    // error.
    EXPECT_TRUE(State->GetCantDeclareWarText(ECanDeclareWar::NoTarget, Attacker, Target, Handle("Humiliate")).IsEmpty()) << "no text asset";
    auto* Texts = NewObject<UEnumsToText>(GameInstance);
    State->EnumsToText = Texts;
    Texts->CantDeclareWarReasons.Add(ECanDeclareWar::NoTarget, {FText::FromString("No target")});
    Texts->CantDeclareWarReasons.Add(ECanDeclareWar::WarCooldown, {FText::FromString("{Cooldown} days left")});
    Texts->CantDeclareWarReasons.Add(ECanDeclareWar::TraditionBlocksDeclaration, {FText::FromString("{Tradition} forbids it")});
    Texts->CantDeclareWarReasons.Add(ECanDeclareWar::TraditionRequired, {FText::FromString("{Tradition} is needed")});
    UTraditionData* Peaceful = MakeTradition("Peaceful");
    Peaceful->CantStartWars = true;
    Attacker->Traditions.Add(Peaceful);
    // Supplies the number for {Cooldown}: 12 days set today read back as "12 days left".
    Attacker->AddWarCooldown(Target, 12);
    FWarScore Row;
    // The name in the TraditionRequired text comes from the row's VisibilityTradition. No
    // RequiredTradition is set here.
    Row.VisibilityTradition = MakeTradition("Banner");
    AddWarType("Banner", Row);

    struct FCase
    {
        ECanDeclareWar Reason;
        const char* Type;
        const char* Expected;
    };
    // The function words the reason it is given and does not test whether it applies: HasAlliance
    // is asked for with no alliance in place. That reason has no entry in the map, so the fallback
    // prints its enum number, 3, and would change if the values of ECanDeclareWar were reordered.
    // A missing row gives "No data!" even for NoTarget, which has a text of its own.
    for (const FCase& Case : {FCase{ECanDeclareWar::NoTarget, "Humiliate", "No target"}, FCase{ECanDeclareWar::WarCooldown, "Humiliate", "12 days left"},
                              FCase{ECanDeclareWar::TraditionBlocksDeclaration, "Humiliate", "Peaceful forbids it"},
                              FCase{ECanDeclareWar::TraditionRequired, "Banner", "Banner is needed"},
                              FCase{ECanDeclareWar::HasAlliance, "Humiliate", "Unlocalized text in CantDeclareWarReason: 3!"},
                              FCase{ECanDeclareWar::NoTarget, "Missing", "No data!"}})
    {
        SCOPED_TRACE(Case.Expected);
        EXPECT_EQ(State->GetCantDeclareWarText(Case.Reason, Attacker, Target, Handle(Case.Type)).ToString(), Case.Expected);
    }
}
