#pragma once

#include "BoardFixture.h"
#include "ConflictTestTypes.h"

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
class FBattleLoopFixture : public FBoardTest
{
protected:
    void SetUp() override
    {
        FBoardTest::SetUp();
        Conflict->IsCurrent = true;
        Conflict->BackgroundBlueprint = AConflictTestBackground::StaticClass();
        Conflict->PlaygroundBlueprint = APlaygroundBaseActor::StaticClass();
        Conflict->SlotBlueprint = AConflictTestSlotActor::StaticClass();
        Red = MakeSide("Red");
        MakePlayer(Red);
        Blue = MakeSide("Blue");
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

    static bool Gained(const UCharacterBase* Character, USkillData* InSkill)
    {
        return Character->SkillXP.FindRef(InSkill) > 0 || Character->GetSkillBase(InSkill) > 0;
    }

    static void MakeStrong(UCharacterBase* Character)
    {
        Character->CharacterData->PlaygroundHealth = 600;
        Character->CharacterData->PlaygroundSocialStamina = 600;
        Character->CharacterData->PlaygroundAttack = 200.f;
        Character->CharacterData->PlaygroundDefense = 40.f;
    }

    // A war whose type pays 7 a conflict, 3 a playground, 2 a soldier and 5 a family member.
    UWarBase* War(UFamilyBase* Attacker, UFamilyBase* Defender)
    {
        auto* Scores = NewObject<UDataTable>(GameInstance, "LoopWarTypes");
        Scores->RowStruct = FWarScore::StaticStruct();
        FWarScore Row;
        Row.ConflictsWon = 7;
        Row.PlaygroundsWon = 3;
        Row.EnemyKilled = 2;
        Row.FamilyMemberKilled = 5;
        Scores->AddRow("Loop", Row);
        UWarBase* Made = MakeWar({Attacker}, {Defender});
        Made->WarType.DataTable = Scores;
        Made->WarType.RowName = "Loop";
        return Made;
    }

    // The playground's winning effect counts whom it was raised for.
    static UPlaygroundData* WithCountingEffect(UPlaygroundData* Data)
    {
        FWinningEffectSelector Selector;
        Selector.Instance = NewObject<UCountingWinningEffect>(Data, FName(Data->GetName() + "_Effect"));
        Data->WinningEffects.Add(Selector);
        return Data;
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

    // The stack lets the ended state go; the caller hears of it.
    void Pop()
    {
        Conflict->IsActive = true;
        Conflict->Deactivate();
    }

    UFamilyBase* Red = nullptr;
    UFamilyBase* Blue = nullptr;
    UConflictTestCallback* Callback = nullptr;
    UCountingWinningEffect* Effect = nullptr;
};
