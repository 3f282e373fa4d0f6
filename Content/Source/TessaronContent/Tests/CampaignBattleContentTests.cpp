/*
 * Checks the conflict content that ships with the game in two ways. The first test mounts the
 * source tree's own Content folder, loads the conflict state's class and reads its default object,
 * so no battle has to be run. The second test needs no content: it makes families and units in
 * memory and calls the morale hooks directly, with null for the context they don't use. Startup
 * and the "/Game/" mount are shared by the whole process, so the first test has to take them down
 * again for the tests that follow.
 */
#include "Characters/MilitaryUnitBase.h"
#include "Conflicts/CampaignMoraleModifiers.h"
#include "Conflicts/CampaignPlaygroundActions.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundActionData.h"
#include "Conflicts/PlaygroundData.h"
#include "Conflicts/PlaygroundMoraleModifier.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "ContentStartup.h"
#include "DataTable.h"
#include "Families/FamilyBase.h"
#include "PackageName.h"
#include "Sound.h"
#include "TessaronTestDirs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
void StartContent(const char* Name)
{
    // A test that stopped at a failed assertion may have left content running and "/Game/"
    // mounted, so both are cleared before starting again.
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
    FContentStartup::FOptions Options;
    Options.ProjectDir = FString(TessaronTest::MakeScratchDir(std::string(Name) + "_Project").string());
    Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
    FString Error;
    // A fatal assertion returns only from this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
}

void StopContent()
{
    FContentStartup::Shutdown();
    FPackageName::UnRegisterMountPoint("/Game/");
}

// The given family is the unit's only one, so two units count as comrades exactly when they were
// made with the same family.
UUnitBase* MakeMember(UFamilyBase* Family)
{
    auto* Unit = NewObject<UMilitaryUnitBase>();
    Unit->Families.Add(Family);
    return Unit;
}
} // namespace

// The bundled conflict state carries what a fought battle reads from it: morale kinds for both
// sorts of conflict, morale levels, the three layers of battle noise, and experience for every
// deed; the bundled actions cover each way an action is set off.
TEST(CampaignBattleContent, TheConflictStateCarriesMoraleLevelsNoiseAndExperience)
{
    ASSERT_NO_FATAL_FAILURE(StartContent("CampaignBattleContent"));
    // The "_C" suffix names the class generated from the blueprint, not the blueprint asset
    // itself.
    UClass* StateClass = Cast<UClass>(FSoftObjectPath("/Game/Classes/BP_ConflictState.BP_ConflictState_C").TryLoad());
    ASSERT_TRUE(StateClass);
    const auto* Defaults = Cast<AConflictResolutionState>(StateClass->GetDefaultObject());
    ASSERT_TRUE(Defaults);

    for (const TArray<TSoftClassPtr<UPlaygroundMoraleModifier>>* Kinds : {&Defaults->MoraleModifiers, &Defaults->SocialMoraleModifiers})
    {
        std::vector<std::string> Names;
        for (const TSoftClassPtr<UPlaygroundMoraleModifier>& Kind : *Kinds)
        {
            UClass* Loaded = Kind.LoadSynchronous();
            ASSERT_TRUE(Loaded && Loaded->IsChildOf(UPlaygroundMoraleModifier::StaticClass()));
            Names.push_back(*Loaded->GetName());
        }
        // The comparison is exact and ordered, so adding, removing or reordering a morale kind in
        // either list means changing this line too.
        EXPECT_EQ(Names, (std::vector<std::string>{"FallenComradeMorale", "OutnumberedMorale", "EmboldenedMorale"}));
    }

    ASSERT_TRUE(Defaults->MoraLevels);
    for (const EPlaygroundType Type : {EPlaygroundType::Military, EPlaygroundType::Social})
    {
        std::vector<int32> Thresholds;
        for (const auto& [Name, Row] : Defaults->MoraLevels->GetRowMap())
        {
            // The row map hands out untyped memory, so this cast relies on the table using
            // FMoraleLevel as its row struct.
            const auto* Level = reinterpret_cast<const FMoraleLevel*>(Row);
            if (Level->ConflictType == Type)
            {
                Thresholds.push_back(Level->Tresshold);
                EXPECT_FALSE(Level->Title.Text.IsEmpty()) << *Name.ToString();
            }
        }
        // Thresholds keep the table's row order. In a walk that stops at the first threshold not
        // above the morale, 20 passes 50 and stops at 0; with -50 first it would stop there
        // instead.
        EXPECT_EQ(Thresholds, (std::vector<int32>{50, 0, -50})) << "highest first, so the walk finds the level reached";
    }

    for (const TArray<USoundCue*>* Sounds : {&Defaults->MilitarySounds, &Defaults->SocialSounds})
    {
        ASSERT_EQ(Sounds->Num(), 3);
        for (const USoundCue* Sound : *Sounds)
        {
            EXPECT_TRUE(Sound && Sound->IsLooping());
        }
    }

    for (const TMap<USkillData*, int32>* Points :
         {&Defaults->KillAnUnit, &Defaults->ExhaustEnemyHPInSocialConflict, &Defaults->VanquishEnemyInSocialConflict,
          &Defaults->WinAPlayfieldInSocialConflict, &Defaults->LeadArmyToWonBattle, &Defaults->LeadArmyToLostBattle,
          &Defaults->ParticipateInSocialConflict})
    {
        // Each deed rewards exactly one skill; an empty map or a second entry fails here before
        // the entries are read.
        ASSERT_EQ(Points->Num(), 1);
        for (const TPair<USkillData*, int32>& Entry : *Points)
        {
            EXPECT_TRUE(Entry.Key);
            EXPECT_GT(Entry.Value, 0);
        }
    }

    auto* Move = NewObject<UMoveSlotAction>();
    auto* From = NewObject<UPlaygroundSlot>();
    auto* To = NewObject<UPlaygroundSlot>();
    EXPECT_EQ(Move->ActionType, EPlaygroundActionType::Active);
    EXPECT_TRUE(Move->DidDoAction(nullptr, From, To, nullptr)) << "a step onto another slot";
    // Ending on the slot it started from is not a move.
    EXPECT_FALSE(Move->DidDoAction(nullptr, From, From, nullptr));
    EXPECT_EQ(GetDefault<UChargeEnemySlotAction>()->ActionType, EPlaygroundActionType::ActiveToEnemySlot);
    const auto* Rally = GetDefault<URallyListAction>();
    EXPECT_EQ(Rally->ActionType, EPlaygroundActionType::ShowInActionList);
    // These are lower bounds, not exact values, so the numbers can be tuned without touching the
    // test.
    EXPECT_GT(Rally->ActionDelay, 0.f);
    EXPECT_GT(Rally->Cooldown, 0.f);
    EXPECT_GT(Rally->MaxUseCount, 0);
    EXPECT_EQ(GetDefault<UHoldGroundPassiveAction>()->ActionType, EPlaygroundActionType::Passive);
    EXPECT_TRUE(FSoftObjectPath("/Game/Data/Objectives/DA_Objective_Banner.DA_Objective_Banner").TryLoad());
    StopContent();
}

// The bundled morale kinds: a fallen comrade is a timed blow that stacks, being outnumbered a
// condition that lifts, being emboldened one that stays once earned.
TEST(CampaignBattleContent, TheMoraleKindsAnswerTheirHooks)
{
    auto* Own = NewObject<UFamilyBase>();
    auto* Other = NewObject<UFamilyBase>();
    UUnitBase* Unit = MakeMember(Own);
    UUnitBase* Comrade = MakeMember(Own);
    UUnitBase* Foe = MakeMember(Other);
    UUnitBase* SecondFoe = MakeMember(Other);

    const auto* Fallen = GetDefault<UFallenComradeMorale>();
    EXPECT_TRUE(Fallen->OnUnitDead(nullptr, Unit, Comrade));
    EXPECT_TRUE(Fallen->OnUnitSocialStaminaDepleted(nullptr, Unit, Comrade));
    EXPECT_FALSE(Fallen->OnUnitDead(nullptr, Unit, Foe)) << "an enemy's fall is no blow";
    // A unit is not its own comrade, although it shares its own family.
    EXPECT_FALSE(Fallen->OnUnitDead(nullptr, Unit, Unit));
    EXPECT_GT(Fallen->Length, 0.f);
    EXPECT_GT(Fallen->MaxStackValue, 1);
    // Reset changes the stack, so it runs on a fresh object and not on the shared default one.
    auto* Stacked = NewObject<UFallenComradeMorale>();
    for (int32 Event = 0; Event < 4; ++Event)
    {
        Stacked->Reset(static_cast<float>(Event), true);
    }
    // Four resets, at times 0 to 3, must end exactly on the cap. A cap raised beyond what four
    // resets reach needs a longer loop above.
    EXPECT_EQ(Stacked->Stack, Fallen->MaxStackValue);

    const auto* Outnumbered = GetDefault<UOutnumberedMorale>();
    EXPECT_TRUE(Outnumbered->IsInfinite());
    EXPECT_TRUE(Outnumbered->ImplementsOnPlaygroundUnitsChanged) << "its no lifts it";
    EXPECT_TRUE(Outnumbered->OnPlaygroundUnitsChanged(nullptr, nullptr, Unit, {Unit}, {Foe, SecondFoe}));
    // Two against two is not outnumbered; the foes must be strictly more, as with one against two
    // above.
    EXPECT_FALSE(Outnumbered->OnPlaygroundUnitsChanged(nullptr, nullptr, Unit, {Unit, Comrade}, {Foe, SecondFoe}));

    const auto* Emboldened = GetDefault<UEmboldenedMorale>();
    EXPECT_TRUE(Emboldened->IsInfinite());
    // This flag is the opposite of the outnumbered kind's: both last without a time limit, but
    // here a later no from the hook does not remove the modifier.
    EXPECT_FALSE(Emboldened->ImplementsOnTotalUnitsHealthChanged) << "its no leaves it in place";
    EXPECT_GT(Emboldened->GetValue(), 0);
    EXPECT_FALSE(Emboldened->OnTotalUnitsHealthChanged(nullptr, nullptr, Unit, {Unit}, {}));
}
