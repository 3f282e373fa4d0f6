/*
 * Takes a spy from creation through placement, scheduled actions, incidents and child events to
 * saving and restoring. The tests set up families, places and actions on the fixture, call the spy
 * directly and read its fields back. The setup follows the spy's own order: a spy without a family
 * takes no action, so the family comes first, then the place, the action and the incident made
 * from it. Random draws are seeded, and refusals that must be reported are looked up in the
 * analytics events.
 */
#include "SpyTestFixture.h"

#include "Characters/CharacterDataAssets.h"
#include "Characters/OverseerEffectData.h"
#include "Characters/SkillData.h"
#include "EENM_ChildEvent.h"
#include "Events/Tessaron_TargetScript.h"
#include "Families/TraditionData.h"
#include "GameInstance/SavedObjectClasses.h"
#include "Locations/ProfessionData.h"
#include "SaveUtils.h"

namespace
{
using FSpyBaseTest = FSpyTest;

TEST_F(FSpyBaseTest, AFamilyMakesItsSpiesUnderTheGameInstanceNamedAfterItsData)
{
    USpyBase* Spy = MakeSpy(A);
    ASSERT_TRUE(Spy);
    EXPECT_EQ(Spy->GetOuter(), GameInstance);
    EXPECT_TRUE(Spy->GetName().StartsWith("DA_Ashen_Family_Spy_ID")) << *Spy->GetName();
    EXPECT_EQ(A->Spies, TArray<USpyBase*>({Spy}));
    EXPECT_EQ(Spy->Family.Get(), A);
    EXPECT_EQ(Spy->GameInstance.Get(), GameInstance);
    EXPECT_EQ(Spy->PlayerController.Get(), Controller);
    EXPECT_EQ(Spy->GetSpyActivity(), ESpyActivity::NotAssigned);
    EXPECT_EQ(Spy->SpyCaughtDate, -1);

    // Each refused call returns null and must leave Spies alone, which the count of 1 at the end
    // confirms.
    EXPECT_FALSE(A->CreateSpy(TSoftClassPtr<USpyBase>())) << "no class";
    EXPECT_FALSE(A->CreateSpy(TSoftClassPtr<USpyBase>(FSoftObjectPath("/Script/Tessaron.FamilyBase")))) << "not a spy class";
    // Dropped last: without a game instance the two calls above could be refused for that reason
    // and would no longer show that the class is checked.
    A->GameInstance.Reset();
    EXPECT_FALSE(A->CreateSpy(USpyBase::StaticClass())) << "no game instance";
    EXPECT_EQ(A->Spies.Num(), 1);
}

TEST_F(FSpyBaseTest, PlacementInFiefdomsAndBuildings)
{
    // The buildings differ in where CachedLocation leads. Mill stands in a fiefdom, so a placement
    // there sets Fiefdom as well; Hut stands in a hidden location and leaves Fiefdom empty.
    auto* Mill = NewObject<UProfessionData>(Seat, "Mill");
    Mill->CachedLocation = Seat;
    AHiddenLocation* Cave = World->SpawnActor<AHiddenLocation>();
    auto* Hut = NewObject<UProfessionData>(Cave, "Hut");
    Hut->CachedLocation = Cave;
    USpyBase* Spy = MakeSpy(A);

    EXPECT_TRUE(Spy->AssignToFiefdom(Seat));
    EXPECT_EQ(Spy->Fiefdom.Get(), Seat);
    EXPECT_TRUE(Spy->IsAssigned());
    EXPECT_EQ(A->GetIntrigue(F), 1) << "a placed spy counts for the owner's family";
    // The result tells whether the placement changed, not whether the spy ends up there, so
    // repeating a place gives false.
    EXPECT_FALSE(Spy->AssignToFiefdom(Seat)) << "already there, without a building";

    EXPECT_TRUE(Spy->AssignToProfession(Mill));
    EXPECT_EQ(Spy->Building.Get(), Mill);
    EXPECT_EQ(Spy->Fiefdom.Get(), Seat) << "the building's fiefdom";
    EXPECT_FALSE(Spy->AssignToProfession(Mill));
    // Fiefdom stays the same, but Building goes from Mill to null, and that alone counts as a
    // change.
    EXPECT_TRUE(Spy->AssignToFiefdom(Seat)) << "the same fiefdom, leaving the building";
    EXPECT_TRUE(Spy->Building.IsNull());

    EXPECT_TRUE(Spy->AssignToProfession(Hut));
    EXPECT_TRUE(Spy->Fiefdom.IsNull()) << "a building outside a fiefdom";
    EXPECT_TRUE(Spy->IsAssigned());

    // Content's mistake is reported and refused instead of ending the program.
    EXPECT_FALSE(Spy->AssignToProfession(nullptr));
    EXPECT_TRUE(Spy->Building.IsNull());
    EXPECT_TRUE(Project.AnalyticsEvents().Contains("USpyBase::AssignToProfession InProfession was NULL")) << *Project.AnalyticsEvents();

    // The Hut placement cleared Fiefdom and the null one cleared Building, so there is nothing
    // left to change. Once Seat is set again, the same call gives true.
    EXPECT_FALSE(Spy->AssignToFiefdom(nullptr)) << "nowhere already";
    EXPECT_TRUE(Spy->AssignToFiefdom(Seat));
    EXPECT_TRUE(Spy->AssignToFiefdom(nullptr));
    EXPECT_FALSE(Spy->IsAssigned());
}

TEST_F(FSpyBaseTest, APlayerSpyIsToldWhereItWasPlaced)
{
    UFamilyBase* Player = MakeFamily("Player", true);
    Seat->Title.Text = FText::FromString("Fenwick Hold");
    USpyBase* Spy = MakeSpy(Player);
    Spy->AssignedToFiefdomNotification.Text = FText::FromString("Spy placed in {Name}");
    const int32 Before = State->NotificationsSystem->GetPostedNotificationsCount();
    EXPECT_TRUE(Spy->AssignToFiefdom(Seat));
    EXPECT_EQ(State->NotificationsSystem->GetPostedNotificationsCount(), Before + 1);

    USpyBase* Other = MakeSpy(A);
    EXPECT_TRUE(Other->AssignToFiefdom(Seat));
    EXPECT_EQ(State->NotificationsSystem->GetPostedNotificationsCount(), Before + 1) << "only the player's spies";
}

TEST_F(FSpyBaseTest, SuccessAndCaughtModifiersWeighSafetyIntrigueAndTheOpposingSkill)
{
    auto* Safety = NewObject<USkillData>(GameInstance, "Safety");
    // OverseerSafetySkill names the skill that counts as safety, and the guard's Skills entry for
    // it holds the 7 used in the cases.
    auto* Overseer = NewObject<UOverseerEffectData>(GameInstance, "Overseer");
    Overseer->OverseerSafetySkill = Safety;
    UCharacterBase* Guard = F->HeadOfFamily.Get();
    Guard->CharacterData = NewObject<UCharacterData>(GameInstance);
    Guard->CharacterData->OverseerData = Overseer;
    FSkillValue Value;
    Value.Skill = Safety;
    Value.Value = 7;
    Guard->Skills.Add(Value);
    Settings->FiefdomSafetyLevelPenalty = 0.1f;
    Settings->AttackerIntrigueLevelBonus = 0.05f;
    Settings->OpposingCharacterSafetyLevelPenalty = 0.02f;
    Settings->OpposingCharacterNeutralSafetyLevel = 2;
    Settings->Threshold_Suspicion = 0.1f;
    Seat->SafetyTier = 2;
    USpyBase* Spy = MakeSpy(A, Seat);
    // The sums below count one level of intrigue, so the test stops here if the placed spy gives
    // another number.
    ASSERT_EQ(A->GetIntrigue(F), 1);

    // With the opposing character the sums are 0.65 for success and 0.55 for being caught; without
    // one they are 0.75 and 0.45. The skill term moves the two by 0.1 in opposite directions.
    struct FCase
    {
        const char* Name;
        bool bOpposing;
        float Success;
        float Caught;
    };
    // Safety 2 × 0.1, intrigue 1 × 0.05, skill (7 − 2) × 0.02.
    const FCase Cases[] = {
        {"with the opposing character", true, 0.5f + 0.2f - 0.1f + 0.05f, 0.2f + 0.3f - 0.05f + 0.1f},
        {"without one", false, 0.5f + 0.2f + 0.05f, 0.2f + 0.3f - 0.05f},
    };
    for (const FCase& Case : Cases)
    {
        Schedule(Spy, MakeAction("Sabotage", 0.5f, 0.3f), 3);
        // Scheduling fills in OpposingCharacter, so the case without one can clear it only
        // afterwards.
        if (!Case.bOpposing)
        {
            Spy->TimedIntrigueAction.OpposingCharacter.Reset();
        }
        EXPECT_NEAR(Spy->GetSpySuccessModifier(), Case.Success, 1e-5f) << Case.Name;
        EXPECT_NEAR(Spy->GetSpyCaughtModifier(), Case.Caught, 1e-5f) << Case.Name;
        // The chances are percentages. Success is the modifier × 100, so 0.65 shows as 65, while
        // the caught chance first takes off Threshold_Suspicion: (0.55 − 0.1) × 100 = 45.
        EXPECT_NEAR(Spy->GetSpyNotRolledSuccessChance(), Case.Success * 100.f, 1e-3f) << Case.Name;
        EXPECT_NEAR(Spy->GetSpyNotRolledCaughtChance(), (Case.Caught - 0.1f) * 100.f, 1e-3f) << Case.Name;
        // The action's own value, untouched by safety, intrigue and skill.
        EXPECT_FLOAT_EQ(Spy->GetIntrigueActionSuccessLimit(), 0.5f) << Case.Name;
    }

    auto* Shadowed = NewObject<UTraditionData>(GameInstance, "Shadowed");
    Spy->TimedIntrigueAction.IntrigueAction->PreventSpyCaughtTradition = Shadowed;
    A->Traditions.Add(Shadowed);
    // The action names the tradition and the spy's family holds it, so a flat −10 replaces the
    // 0.45 of the last case.
    EXPECT_FLOAT_EQ(Spy->GetSpyCaughtModifier(), -10.f);
    EXPECT_FLOAT_EQ(Spy->GetSpyNotRolledCaughtChance(), 0.f) << "clamped";

    // A spy outside any fiefdom has no chances to show.
    Spy->AssignToFiefdom(nullptr);
    EXPECT_FLOAT_EQ(Spy->GetSpySuccessModifier(), 0.f);
    EXPECT_FLOAT_EQ(Spy->GetSpyNotRolledCaughtChance(), 0.f);
}

TEST_F(FSpyBaseTest, AnActionSucceedsWhenItsModifierIsAboveTheDraw)
{
    USpyBase* Spy = MakeSpy(A, Seat);
    struct FCase
    {
        float Chance;
        bool bAlways;
        bool bNever;
    };
    // A chance of 0 must fail even on a draw of 0, so the comparison has to be strict. Chances
    // outside the range, 1.5 and −0.5, behave like the nearest bound.
    const FCase Cases[] = {{1.f, true, false}, {1.5f, true, false}, {0.f, false, true}, {-0.5f, false, true}};
    for (const FCase& Case : Cases)
    {
        Schedule(Spy, MakeAction("Theft", Case.Chance));
        for (int32 Seed = 1; Seed <= 40; ++Seed)
        {
            FMath::RandInit(Seed);
            // No case has a chance of −1, so the check on Limit also shows that the call wrote it.
            float Limit = -1.f;
            const bool Success = Spy->CheckSpyActionSuccess(Limit);
            EXPECT_FLOAT_EQ(Limit, Case.Chance);
            if (Case.bAlways)
            {
                EXPECT_TRUE(Success) << Case.Chance << " seed " << Seed;
            }
            if (Case.bNever)
            {
                EXPECT_FALSE(Success) << Case.Chance << " seed " << Seed;
            }
        }
    }
}

TEST_F(FSpyBaseTest, SchedulingFilesTheTargetByItsKind)
{
    USpyBase* Spy = MakeSpy(A, Seat);
    UIntrigueAction* Action = MakeAction("Bribe");
    Schedule(Spy, Action, 12, Seat);
    EXPECT_EQ(Spy->GetSpyActivity(), ESpyActivity::OnAssignment);
    // The delay of 12 days is stored as an absolute day, not as a countdown.
    EXPECT_EQ(Spy->TimedIntrigueStartDay, Today() + 12);
    EXPECT_FALSE(Spy->TimedIntrigueAction.Target.IsValid()) << "an actor goes by path";
    EXPECT_EQ(Spy->TimedIntrigueAction.TargetSoftObject.Get(), Seat);

    UCharacterBase* Head = F->HeadOfFamily.Get();
    // TargetSoftObject still holds Seat from the call above, so this also checks that a new target
    // empties the slot it doesn't use. A leftover would give the action two targets.
    Schedule(Spy, Action, 0, Head);
    EXPECT_EQ(Spy->TimedIntrigueAction.Target.Get(), Head);
    EXPECT_TRUE(Spy->TimedIntrigueAction.TargetSoftObject.IsNull());

    Schedule(Spy, Action, 0, nullptr);
    EXPECT_FALSE(Spy->TimedIntrigueAction.GetTarget());

    // Made with NewObject instead of MakeSpy, so no family is set.
    USpyBase* Orphan = NewObject<USpyBase>(GameInstance);
    Schedule(Orphan, Action, 5);
    EXPECT_EQ(Orphan->GetSpyActivity(), ESpyActivity::NotAssigned) << "a spy without family takes no action";
}

TEST_F(FSpyBaseTest, ChildEventsReplaceTheirIDButNotAnEqualOne)
{
    USpyBase* Spy = MakeSpy(A);
    auto* Event = MakeEvent("E_Caught", "Spies", "Caught", 1);
    UEENM_ChildEvent* First = MakeChild(Spy, "AllySpyCaught", Event);
    First->Targets.Add("Spy", Spy);
    EXPECT_TRUE(Spy->AddChildEvent_Implementation(First));

    // Another object with the same content, so the refusal must come from comparing ID, event and
    // targets, not pointers.
    UEENM_ChildEvent* Twin = MakeChild(Spy, "AllySpyCaught", Event);
    Twin->Targets.Add("Spy", Spy);
    EXPECT_FALSE(Spy->AddChildEvent_Implementation(Twin)) << "the same ID, event and targets";

    UEENM_ChildEvent* Other = MakeChild(Spy, "AllySpyCaught", Event);
    // Only the target differs from First. That makes it a new event, but with the same ID it takes
    // First's place, and the list stays at one entry.
    Other->Targets.Add("Spy", F->HeadOfFamily.Get());
    EXPECT_TRUE(Spy->AddChildEvent_Implementation(Other));
    EXPECT_EQ(Spy->ChildEvents, TArray<UEENM_ChildEvent*>({Other})) << "replaces the entry of its ID";

    UEENM_ChildEvent* Investigation = MakeChild(Spy, "SpyInvestigation", Event);
    EXPECT_TRUE(Spy->AddChildEvent_Implementation(Investigation));
    EXPECT_EQ(Spy->ChildEvents.Num(), 2);
    EXPECT_FALSE(Spy->AddChildEvent_Implementation(nullptr));
}

TEST_F(FSpyBaseTest, TitlesNameTheFamilyTheIncidentAndTheAccusable)
{
    USpyBase* Spy = MakeSpy(A, Seat);
    UIntrigueAction* Action = MakeAction("Arson");
    Action->IncidentData->DescriptionSuccess.Text = FText::FromString("The barn burnt");
    Action->IncidentData->DescriptionFailure.Text = FText::FromString("The fire went out");
    Schedule(Spy, Action);
    // The flag picks the description: true gives DescriptionSuccess, and false, further down,
    // gives DescriptionFailure.
    Spy->CreateIncident(true);
    UIncidentBase* Incident = Spy->GetResponsibleIncident();
    ASSERT_TRUE(Incident);
    EXPECT_EQ(F->Incidents, TArray<UIncidentBase*>({Incident}));
    EXPECT_EQ(Incident->InstigatorFamily.Get(), A);
    EXPECT_EQ(Incident->TargetCharacter.Get(), F->HeadOfFamily.Get());
    // Set after the incident was created and still expected below, so the target's title is read
    // when the titles are asked for, not copied into the incident.
    F->HeadOfFamily->Title = FText::FromString("Lord Fenwick");
    UFamilyBase* Third = MakeFamily("Thorne");
    // The position in this list decides the number: Thorne becomes AccusableFamily1, Ashen
    // AccusableFamily2. The unused third title must still exist, as an empty text.
    Incident->SetAccusableFamilies({Third, A});

    TMap<FName, FText> Titles;
    Spy->GetCustomTitles_Implementation(Titles);
    const std::pair<const char*, const char*> Expected[] = {
        {"FamilyTitle", "Ashen"},          {"IncidentTitle", "Arson incident"}, {"IncidentDescription", "The barn burnt"},
        {"IncidentTargetTitle", "Lord Fenwick"}, {"AccusableFamily1", "Thorne"}, {"AccusableFamily2", "Ashen"},
        {"AccusableFamily3", ""},
    };
    for (const auto& [Name, Text] : Expected)
    {
        // The lookup below needs an existing key, so a missing title has to stop the test here.
        ASSERT_TRUE(Titles.Contains(Name)) << Name;
        EXPECT_EQ(Titles[Name].ToString(), Text) << Name;
    }

    // A building target names the building, and a script gets the spy's incident.
    auto* Mill = NewObject<UProfessionData>(Seat, "Mill");
    Mill->Title.Text = FText::FromString("Mill");
    Schedule(Spy, Action, 0, Mill);
    Spy->CreateIncident(false);
    Titles.Reset();
    Spy->GetCustomTitles_Implementation(Titles);
    EXPECT_EQ(Titles["IncidentTargetTitle"].ToString(), "Mill");
    EXPECT_EQ(Titles["IncidentDescription"].ToString(), "The fire went out");
    EXPECT_EQ(UTessaron_TargetScript::GetIncident(Spy), Spy->GetResponsibleIncident());
}

TEST_F(FSpyBaseTest, ASpyComesBackFromItsRecordAndWaitsForItsActionAgain)
{
    EXPECT_TRUE(FSavedObjectClasses::IsRestorableClass(USpyBase::StaticClass()));
    USpyBase* Spy = MakeSpy(A, Seat);
    UIntrigueAction* Action = MakeAction("Poison");
    Schedule(Spy, Action, 4, Seat);
    Spy->CreateIncident(false);
    UIncidentBase* Incident = Spy->GetResponsibleIncident();
    UEENM_ChildEvent* Child = MakeChild(Spy, "SpyNotDetected");
    Spy->ChildEvents.Add(Child);
    Spy->DetectionStatus = ESpyDetectionStatus::Spy_Suspicious;
    Spy->DaysToRollSpyDetection = {430, 460};
    // A new spy holds −1 here, so the 415 expected later can only come from the record.
    Spy->SpyCaughtDate = 415;
    Spy->SpyActionPending = true;

    FSaveData Record;
    // The objects the record may refer to. Saving and loading get the same list, so a reference
    // finds its object again. Seat is not in it, because an actor goes by path.
    TArray<UObject*> Saved = {A, F, Incident, Child, Action, F->HeadOfFamily.Get()};
    USaveUtils::SaveData(Spy, Record, Saved, true, false);
    auto* Restored = NewObject<USpyBase>(GameInstance);
    // OnPreRestore runs before the fields are filled, the other two hooks after it. OnPostRestored
    // comes last because it judges the loaded state, as the broken spy below shows.
    Restored->OnPreRestore(GameInstance, Controller);
    USaveUtils::LoadData(Restored, Record, Saved, false);
    Restored->OnRestored(GameInstance, Controller);
    Restored->OnPostRestored(GameInstance, Controller);

    EXPECT_EQ(Restored->Family.Get(), A);
    EXPECT_EQ(Restored->Fiefdom.Get(), Seat);
    EXPECT_EQ(Restored->GetSpyActivity(), ESpyActivity::OnAssignment);
    EXPECT_EQ(Restored->TimedIntrigueAction.IntrigueAction, Action);
    EXPECT_EQ(Restored->TimedIntrigueAction.TargetSoftObject.Get(), Seat);
    EXPECT_EQ(Restored->TimedIntrigueAction.OpposingCharacter.Get(), F->HeadOfFamily.Get());
    EXPECT_EQ(Restored->TimedIntrigueStartDay, Today() + 4);
    EXPECT_EQ(Restored->GetResponsibleIncident(), Incident);
    EXPECT_EQ(Restored->DetectionStatus, ESpyDetectionStatus::Spy_Suspicious);
    EXPECT_EQ(Restored->DaysToRollSpyDetection, TArray<int32>({430, 460}));
    EXPECT_EQ(Restored->SpyCaughtDate, 415);
    EXPECT_EQ(Restored->ChildEvents, TArray<UEENM_ChildEvent*>({Child}));
    EXPECT_EQ(Restored->GameInstance.Get(), GameInstance);
    // The action was saved as pending, so the new object must be bound to the manager in its own
    // right.
    EXPECT_TRUE(Manager->OnActiveEventRemoved.Contains(Restored, "DoSpyAction"));

    // A saved assignment that names no action is cleared, not carried out.
    auto* Broken = NewObject<USpyBase>(GameInstance);
    // Filled in by hand, since Schedule would supply an action. This gives an assignment with a
    // pending action while IntrigueAction is null; binding DoSpyAction then would leave it nothing
    // to carry out.
    Broken->Family = A;
    Broken->Activity = ESpyActivity::OnAssignment;
    Broken->SpyActionPending = true;
    Broken->OnPostRestored(GameInstance, Controller);
    EXPECT_EQ(Broken->GetSpyActivity(), ESpyActivity::NotAssigned);
    EXPECT_FALSE(Broken->SpyActionPending);
    EXPECT_FALSE(Manager->OnActiveEventRemoved.Contains(Broken, "DoSpyAction"));
    EXPECT_TRUE(Project.AnalyticsEvents().Contains("restored on an assignment without an intrigue action"));
}
} // namespace
