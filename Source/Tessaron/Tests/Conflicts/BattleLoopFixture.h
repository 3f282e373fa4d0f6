#pragma once

#include "BoardFixture.h"
#include "ConflictTestTypes.h"
#include "CountedPlaygrounds.h"

#include "Characters/CharacterBase.h"
#include "Characters/TraitBase.h"
#include "Families/WarBase.h"
#include "Map/MapManager.h"
#include "PlayerInput.h"
#include "Strategy/StrategyPlayerController.h"
#include "TessaronTestDirs.h"

#include <fstream>
#include <functional>
#include <string>

// The mouse buttons' actions as the bundled Input ini maps them: what a player's clicks reach.
inline TArray<FInputActionKeyMapping> BundledMouseMappings()
{
    TArray<FInputActionKeyMapping> Mappings;
    std::ifstream In(TessaronTest::SourceDir() + "/Content/Config/DefaultInput.ini");
    for (std::string Line; std::getline(In, Line);)
    {
        const size_t Name = Line.find("ActionName=\"");
        const size_t Key = Line.find(",Key=");
        if (Line.rfind("+ActionMappings=(", 0) != 0 || Name == std::string::npos || Key == std::string::npos)
        {
            continue;
        }
        const size_t NameStart = Name + 12;
        const std::string Action = Line.substr(NameStart, Line.find('"', NameStart) - NameStart);
        const std::string KeyName = Line.substr(Key + 5, Line.find(')', Key) - Key - 5);
        if (Action == "MouseLeft" || Action == "MouseRight")
        {
            Mappings.Add(FInputActionKeyMapping(FName(Action.c_str()), FKey(FName(KeyName.c_str()))));
        }
    }
    return Mappings;
}

// The controller as a player's clicks find it: set up, its mouse actions mapped as the bundled
// Input ini maps them.
inline void UseBoundMouse(UWorld* World, AStrategyPlayerController* Controller, ATessaron_GameState* State)
{
    Controller->WasInitialized = true;
    Controller->GameState = State;
    Controller->MapManager = World->SpawnActor<AMapManager>();
    ASSERT_TRUE(Controller->IsFullyInitialized() && Controller->MapManager.IsValid());
    const TArray<FInputActionKeyMapping> Mappings = BundledMouseMappings();
    ASSERT_EQ(Mappings.Num(), 2) << "the shipped ini maps both buttons";
    for (const FInputActionKeyMapping& Mapping : Mappings)
    {
        Controller->PlayerInput->AddActionMapping(Mapping);
    }
}

// Whole battles on the frame loop between the player's Red and Blue: the board comes with its
// actors, a fallen character can be wounded, a war pays by a known table, and a caller hears the
// end once the stack lets the state go.
class FBattleLoopFixture : public FRedAgainstBlueBoardTest
{
protected:
    void SetUp() override
    {
        FRedAgainstBlueBoardTest::SetUp();
        Conflict->BackgroundBlueprint = AConflictTestBackground::StaticClass();
        Conflict->PlaygroundBlueprint = APlaygroundBaseActor::StaticClass();
        Conflict->SlotBlueprint = AConflictTestSlotActor::StaticClass();
        Callback = NewObject<UConflictTestCallback>(GameInstance);
        State->Wounded = NewObject<UCharacterTraitData>(GameInstance, FName("Wounded"));
        State->Wounded->GameplayClass = UTraitBase::StaticClass();
    }

    // A skill the battle teaches through one of its experience maps.
    USkillData* Teach(TMap<USkillData*, int32>& Lessons, const char* Name, int32 Experience)
    {
        auto* Skill = NewObject<USkillData>(GameInstance, FName(Name));
        Lessons.Add(Skill, Experience);
        return Skill;
    }

    static void MakeStrong(UCharacterBase* Character)
    {
        Character->CharacterData->PlaygroundHealth = 600;
        Character->CharacterData->PlaygroundSocialStamina = 600;
        Character->CharacterData->PlaygroundAttack = 200.f;
        Character->CharacterData->PlaygroundDefense = 40.f;
    }

    // Frames until the fight is over or the limit is reached; the frames it took. The effect
    // the board was given is kept for the checks.
    int32 FightToTheEnd(const std::function<void()>& Frame, int32 Limit)
    {
        Effect = Conflict->Playgrounds.IsEmpty() || Conflict->Playgrounds[0]->WinningEffects.IsEmpty()
                     ? nullptr
                     : Cast<UCountingWinningEffect>(Conflict->Playgrounds[0]->WinningEffects[0]);
        int32 Frames = 0;
        for (; Conflict->IsInConflictState() && Frames < Limit; ++Frames)
        {
            Frame();
        }
        return Frames;
    }

    // The caller waits for the stack, and hears once that it let the ended state go.
    void ExpectTheCallerHearsWhenLetGo()
    {
        EXPECT_EQ(Callback->Completed, 0) << "the caller waits for the stack";
        Conflict->IsActive = true;
        Conflict->Deactivate();
        EXPECT_EQ(Callback->Completed, 1);
    }

    // The two sides of a fight in a war the weak side declared, the strong side's head made strong.
    struct FFight
    {
        UFamilyBase* StrongSide = nullptr;
        UFamilyBase* WeakSide = nullptr;
        UWarBase* Feud = nullptr;
        UCharacterBase* Strong = nullptr;
        UCharacterBase* Weak = nullptr;
    };
    // A battle: leading the won and the lost one teach; the weak side brings a levy along.
    struct FMilitaryFight : FFight
    {
        USkillData* Command = nullptr;
        USkillData* Defeat = nullptr;
        UMilitaryUnitBase* Levy = nullptr;
    };
    // A debate: taking part and winning a playfield teach; the conquering is quick.
    struct FSocialFight : FFight
    {
        USkillData* Presence = nullptr;
        USkillData* Floor = nullptr;
    };

    FMilitaryFight MilitaryFight(const std::string& Prefix, UFamilyBase* StrongSide, UFamilyBase* WeakSide)
    {
        FMilitaryFight Fight;
        Arrange(Fight, StrongSide, WeakSide);
        Fight.Command = Teach(Conflict->LeadArmyToWonBattle, (Prefix + "Command").c_str(), 4);
        Fight.Defeat = Teach(Conflict->LeadArmyToLostBattle, (Prefix + "Defeat").c_str(), 4);
        Fight.Levy = MakeUnit(MakeUnitKind((Prefix + "Levy").c_str(), 20, 5.f, 1.f, 2.f), WeakSide);
        return Fight;
    }

    FSocialFight SocialFight(const std::string& Prefix, UFamilyBase* StrongSide, UFamilyBase* WeakSide)
    {
        FSocialFight Fight;
        Arrange(Fight, StrongSide, WeakSide);
        Fight.Presence = Teach(Conflict->ParticipateInSocialConflict, (Prefix + "Presence").c_str(), 3);
        Fight.Floor = Teach(Conflict->WinAPlayfieldInSocialConflict, (Prefix + "Floor").c_str(), 5);
        Conflict->ConquerSpeed = 1.f;
        return Fight;
    }

    // The strong side won the battle: its head unhurt and taught to command, the weak side's head
    // wounded and taught by defeat, its levy dead, its war paid nothing.
    void ExpectTheStrongSideWon(const FMilitaryFight& Fight)
    {
        EXPECT_EQ(Fight.Feud->GetWarscore(Fight.WeakSide), 0);
        EXPECT_TRUE(Gained(Fight.Strong, Fight.Command));
        EXPECT_FALSE(Gained(Fight.Strong, Fight.Defeat));
        EXPECT_TRUE(Gained(Fight.Weak, Fight.Defeat));
        EXPECT_FALSE(Gained(Fight.Weak, Fight.Command));
        EXPECT_TRUE(Fight.Weak->HasTrait(State->Wounded)) << "a fallen character is wounded";
        EXPECT_FALSE(Fight.Weak->Dead);
        EXPECT_FALSE(GameInstance->MilitaryUnits.Contains(Fight.Levy)) << "a fallen soldier dies";
        EXPECT_FALSE(Fight.Strong->HasTrait(State->Wounded));
        ExpectTheEffectNamesTheWinner(Fight.StrongSide);
    }

    // The strong side took the floor: only its head taught by it, the weak side's head hurt by
    // nobody for good, its war paid nothing.
    void ExpectTheStrongSideWon(const FSocialFight& Fight)
    {
        EXPECT_EQ(Fight.Feud->GetWarscore(Fight.WeakSide), 0);
        EXPECT_TRUE(Gained(Fight.Strong, Fight.Floor));
        EXPECT_FALSE(Gained(Fight.Weak, Fight.Floor));
        EXPECT_FALSE(Fight.Weak->HasTrait(State->Wounded));
        EXPECT_FALSE(Fight.Weak->Dead);
        ExpectTheEffectNamesTheWinner(Fight.StrongSide);
    }

    void ExpectTheEffectNamesTheWinner(UFamilyBase* Winner)
    {
        ASSERT_NE(Effect, nullptr);
        EXPECT_EQ(Effect->GetWinnerFamilies(), TArray<UFamilyBase*>{Winner});
    }

private:
    void Arrange(FFight& Fight, UFamilyBase* StrongSide, UFamilyBase* WeakSide)
    {
        Fight.StrongSide = StrongSide;
        Fight.WeakSide = WeakSide;
        Fight.Feud = War({WeakSide}, {StrongSide});
        Fight.Strong = StrongSide->HeadOfFamily.Get();
        Fight.Weak = WeakSide->HeadOfFamily.Get();
        MakeStrong(Fight.Strong);
    }

protected:
    UConflictTestCallback* Callback = nullptr;
    UCountingWinningEffect* Effect = nullptr;
};
