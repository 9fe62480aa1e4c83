#include "document/factors/StandardClasses.h"

#include "standards/CADODatabase.h"
#include "standards/tables/TClassiMoltiplicatori.h"
#include "document/CTolvenhartDoc.h"
#include "document/DocumentMessages.h"
#include "document/DocumentView.h"
#include "document/ProjectWizards.h"
#include "model/OSearch.h"
#include "platform/Prompter.h"

namespace StandardClasses {

namespace {

// The order the classes are read in.
constexpr int kReadOrder[12] = {5, 6, 7, 9, 11, 12, 2, 8, 10, 13, 14, 15};

qint32 ClassOrZero(CADODatabase& db, qint32 language, qint32 standard, int type)
{
    if (standard == 0)
        return 0;
    return ReadClass(db, language, standard, type).value_or(0);
}

void ClearObjectClasses(CTolvenhartDoc& doc)
{
    for (auto& force : doc.m_Forces)
        force->Class = 0;
    for (auto& pressure : doc.m_Pressures)
        pressure->Class = 0;
}

// The strengths take the new standard's classes; the unit weights lose theirs:
// whether a weight is favourable or not is the user's choice under the new
// standard, made in Section > Soils (whose combo then shows no class), and the
// run names every soil still without one.
void SetSoilClasses(CTolvenhartDoc& doc, CADODatabase& db, qint32 language)
{
    const qint32 cohesion = ClassOrZero(db, language, doc.m_nStandardId, 2);
    const qint32 friction = ClassOrZero(db, language, doc.m_nStandardId, 8);
    const qint32 undrained = ClassOrZero(db, language, doc.m_nStandardId, 10);
    for (auto& soil : doc.m_Soils) {
        soil->CohesionClass = cohesion;
        soil->FrictionClass = friction;
        soil->UndrainedClass = undrained;
        soil->UnitWeightClass = 0;
    }
}

bool HasSeismicValues(const CTolvenhartDoc& doc)
{
    return doc.m_fSeismicKh != 0.0f || doc.m_fSeismicKv != 0.0f || doc.m_fSeismicThird != 0.0f;
}

void SetAnalysisClasses(const CTolvenhartDoc& doc, OSearch& search)
{
    search.OverturningFsClass = TypeClass(doc, 6);
    search.SlidingFsClass = TypeClass(doc, 5);
    search.BearingFsClass = TypeClass(doc, 7);
    search.StabilityFsClass = TypeClass(doc, 9);
    search.ExtraClass2 = TypeClass(doc, 11);
    search.ExtraClass3 = TypeClass(doc, 12);
    search.ShearFsClass = TypeClass(doc, 13);
    search.PressureFsClass = TypeClass(doc, 14);
    search.ExtraClass4 = TypeClass(doc, 15);
    search.CombinationId = 0;
    if (search.HasResults)
        search.ResetResults();
}

} // namespace

int SlotOf(int type)
{
    for (int i = 0; i < 12; ++i) {
        if (kSlotTypes[i] == type)
            return i;
    }
    return -1;
}

qint32 TypeClass(const CTolvenhartDoc& doc, int type)
{
    const int slot = SlotOf(type);
    return slot < 0 ? 0 : doc.m_TypeClass[static_cast<size_t>(slot)];
}

std::optional<qint32> ReadClass(CADODatabase& db, qint32 language, qint32 standard, int type)
{
    TClassiMoltiplicatori classes(db);
    if (!classes.Open(classes.FormatSelect(language, standard, type)) || classes.IsEof())
        return std::nullopt;
    qint32 id = 0;
    if (!classes.GetFieldValue(QStringLiteral("ID Classe"), id))
        return std::nullopt;
    return id;
}

void LoadStandardClasses(CTolvenhartDoc& doc, CADODatabase& db, qint32 language)
{
    if (doc.m_nStandardId == 0)
        return;
    for (const int type : kReadOrder) {
        if (const auto id = ReadClass(db, language, doc.m_nStandardId, type))
            doc.m_TypeClass[static_cast<size_t>(SlotOf(type))] = *id;
    }
}

void ApplyStandard(CTolvenhartDoc& doc, const StandardChoice& choice,
                   const std::vector<OSearch*>& analyses, CADODatabase& db, qint32 language)
{
    doc.m_nStandardId = choice.StandardId;
    doc.m_bCheckStability = choice.CheckStability;
    doc.m_bCheckWall = choice.CheckWall;
    doc.m_bCheckSliding = choice.CheckSliding;
    doc.m_bCheckSettlement = choice.CheckSettlement;
    ClearObjectClasses(doc);
    doc.m_nSeismicClass =
        HasSeismicValues(doc) ? ClassOrZero(db, language, doc.m_nStandardId, kSeismicType) : 0;
    SetSoilClasses(doc, db, language);
    doc.m_TypeClass.fill(0);
    LoadStandardClasses(doc, db, language);
    for (auto& wall : doc.m_GabionWalls)
        wall->MeshClass = TypeClass(doc, 15);
    for (OSearch* search : analyses) {
        if (search)
            SetAnalysisClasses(doc, *search);
    }
    doc.m_nViewsWithResults = 0;
}

bool ChangeStandard(CTolvenhartDoc& doc, Prompter* prompter, const std::vector<OSearch*>& analyses,
                    CADODatabase& db, qint32 language)
{
    ProjectWizards* wizards = doc.Services().wizards;
    if (!wizards)
        return false;
    const std::optional<StandardChoice> choice = wizards->ChooseStandard(doc);
    if (!choice)
        return false;
    // The standard the project has: its classes stand, and only the checks it
    // offers can change; nothing is asked.
    if (choice->StandardId != 0 && choice->StandardId == doc.m_nStandardId) {
        const bool same = choice->CheckStability == doc.m_bCheckStability &&
                          choice->CheckWall == doc.m_bCheckWall &&
                          choice->CheckSliding == doc.m_bCheckSliding &&
                          choice->CheckSettlement == doc.m_bCheckSettlement;
        doc.m_bCheckStability = choice->CheckStability;
        doc.m_bCheckWall = choice->CheckWall;
        doc.m_bCheckSliding = choice->CheckSliding;
        doc.m_bCheckSettlement = choice->CheckSettlement;
        return !same;
    }
    // Without a prompter the question cannot be answered: nothing changes.
    if (choice->StandardId != 0 &&
        (!prompter ||
         prompter->message(DocumentString::StandardChangeQuestion, DocumentString::StandardCaption,
                           Prompter::Icon::Question, Prompter::Buttons::YesNo) != Prompter::Yes))
        return false;
    ApplyStandard(doc, *choice, analyses, db, language);
    return true;
}

void ApplyEarthquake(CTolvenhartDoc& doc, const QuakeValues& values, CADODatabase& db,
                     qint32 language)
{
    doc.m_fSeismicKh = values.Kh;
    doc.m_fSeismicKv = values.Kv;
    doc.m_fSeismicThird = values.Third;
    doc.m_bCriticalAcceleration = values.CriticalAcceleration;
    doc.UpdateAllViews(kHintRepaint);
    doc.SetModifiedFlag();
    doc.m_nSeismicClass = 0;
    if (HasSeismicValues(doc) && doc.m_nStandardId != 0 && doc.m_bCriticalAcceleration == 0)
        doc.m_nSeismicClass = ReadClass(db, language, doc.m_nStandardId, kSeismicType).value_or(0);
}

} // namespace StandardClasses
