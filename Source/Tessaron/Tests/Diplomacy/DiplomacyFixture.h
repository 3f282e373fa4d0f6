#pragma once

#include "../Families/FamilyWorldFixture.h"
#include "Engine.h"
#include "Families/WarBase.h"
#include "Strategy/DaySettings.h"

// The family world with wars whose teams the test fills.
class FDiplomacyTest : public FFamilyWorldTest
{
protected:
    void SetUp() override
    {
        FFamilyWorldTest::SetUp();
        // A calendar of 360 days, as the bundled campaign has.
        UDaySettings::GetInstance(GameInstance)->Months.Init(30, 12);
        // Relations are made through the world's game state and its player controller.
        World->SetGameState(State);
        if (!GEngine)
        {
            UEngine::CreateEngine();
            bOwnsEngine = true;
        }
        GEngine->GameInstance = GameInstance;
        GEngine->World = World;
    }

    void TearDown() override
    {
        GEngine->GameInstance = nullptr;
        GEngine->World = nullptr;
        FFamilyWorldTest::TearDown();
        if (bOwnsEngine)
        {
            UEngine::DestroyEngine();
        }
    }

    bool bOwnsEngine = false;

    UWarBase* MakeWar(std::initializer_list<UFamilyBase*> Attackers, std::initializer_list<UFamilyBase*> Defenders, int32 StartDay = 0)
    {
        auto* War = NewObject<UWarBase>(GameInstance);
        War->GameInstance = GameInstance;
        War->StartDay = StartDay;
        War->IsActive = true;
        for (UFamilyBase* Family : Attackers)
        {
            War->Team1.Add({Family, 0.f});
            Family->AddWar(War);
        }
        for (UFamilyBase* Family : Defenders)
        {
            War->Team2.Add({Family, 0.f});
            Family->AddWar(War);
        }
        GameInstance->Wars.Add(War);
        return War;
    }

    // A normal family with a head, as most diplomacy needs one.
    UFamilyBase* MakeHeadedFamily(const char* Name, EFamilyType Type = EFamilyType::Normal)
    {
        UFamilyBase* Family = MakeFamily(Name, Type);
        Family->Surname = FText::FromString(Name);
        Family->HeadOfFamily = MakeMember((std::string(Name) + "_Head").c_str(), Family);
        return Family;
    }
};
