#include "dialogs/DAashtoResultPrp.h"

#include "dialogs/AashtoResultStrings.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/OSearch.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"

#include <QLabel>

#include <cmath>

namespace {

float User(double value, QuantityKind kind, UnitSystem units)
{
    return std::isfinite(value) ? float(ToUserUnits(value, kind, units)) : 0.0f;
}

} // namespace

DAashtoResultPrp::DAashtoResultPrp(DResultSht& sheet, int column)
    : DResultPage(sheet, kTemplateId,
                  LanguagePack::text(column == OAashto::kSeismicCase
                                         ? AashtoResultString::SeismicTab
                                         : AashtoResultString::StaticTab)),
      m_nCase(column)
{
    const OSearch& s = Search();
    const OAashto* a = s.Aashto.get();
    if (!a)
        return;
    const UnitSystem u = Units();
    // Rows of the workbook's external stability, as the report prints them.
    const auto R = [&](int row) { return double(a->Pairs[size_t(row - 2)][size_t(column)]); };
    const double width = s.AashtoWall ? double(s.AashtoWall->Width) : 0.0;
    m_fForce = User(R(7), kQtyLineLoad, u);
    m_fSlidingFs = a->SlidingFs(column);
    m_fBearingFs = a->BearingFs(column);
    m_fVertical = User(R(3), kQtyLineLoad, u);
    // The eccentricity is the eccentricity check's; B' and the pressure on it
    // are the bearing check's.
    const OAashto::Eccentricities e = a->EccentricitiesOf(column, width);
    m_bEccentricityCheck = e.checkKnown;
    m_bEccentricityShown = e.checkKnown && e.resultant;
    m_bEccentricityExceeds = e.exceeds();
    if (e.checkKnown)
        m_fEccentricityLimit = User(e.limit, kQtyLength, u);
    if (e.resultant) {
        m_fEccentricity = User(e.check, kQtyLength, u);
        m_fWidth = User(e.effectiveWidth, kQtyLength, u);
        if (e.effectiveWidth > 0.0)
            m_fPressure = User(R(5) / e.effectiveWidth, kQtyStress, u);
    }
}

bool DAashtoResultPrp::onInitDialog()
{
    const UnitSystem u = Units();
    const QString length = u == kUnitsImperial ? QStringLiteral(" [ft]") : QStringLiteral(" [m]");
    AppendToLabel(1157, u == kUnitsImperial ? QStringLiteral(" [lb/ft]:")
                        : u == kUnitsTonne  ? QStringLiteral(" [t/m]:")
                                            : QStringLiteral(" [kN/m]:"));
    AppendToLabel(1159, u == kUnitsImperial ? QStringLiteral(" [lb/ft\u00B2]:")
                        : u == kUnitsTonne  ? QStringLiteral(" [t/m\u00B2]")
                                            : QStringLiteral(" [kN/m\u00B2]:"));
    AppendToLabel(1195, length);
    AppendToLabel(1200, length);
    AppendToLabel(1202, u == kUnitsImperial ? QStringLiteral(" [lb/ft]")
                        : u == kUnitsTonne  ? QStringLiteral(" [t/m]:")
                                            : QStringLiteral(" [kN/m]"));
    for (int id : {1155, 1156, 1158})
        if (QWidget* w = item(id))
            w->hide();
    if (auto* overturning = findChild<QLabel*>(QStringLiteral("label8")))
        overturning->hide();
    // The lever arm's row holds the largest eccentricity allowed. A project
    // saved before the eccentricity check was kept shows the bearing check's
    // eccentricity instead, and says so.
    if (auto* limit = itemAs<QLabel>(1196))
        limit->setText(LanguagePack::text(AashtoResultString::EccentricityLimit) + length);
    if (!m_bEccentricityCheck)
        for (int id : {1196, 1199})
            if (QWidget* w = item(id))
                w->hide();
    if (auto* label = itemAs<QLabel>(1223)) {
        QString text = LanguagePack::text(AashtoResultString::BearingMethod);
        if (!m_bEccentricityCheck)
            text += u'\n' + LanguagePack::text(AashtoResultString::EccentricityOfOldResults);
        label->setText(text);
    }
    ShadeFs(1154, m_fSlidingFs);
    ShadeFs(1161, m_fBearingFs);
    // The eccentricity against its limit, marked as the factors are.
    if (m_bEccentricityShown)
        ShadeCheck(1198, !m_bEccentricityExceeds);
    updateData(false);
    return true;
}

void DAashtoResultPrp::doDataExchange(DataExchange& dx)
{
    dx.number(1153, m_fForce);
    dx.number(1154, m_fSlidingFs);
    dx.number(1160, m_fPressure);
    dx.number(1161, m_fBearingFs);
    dx.number(1197, m_fWidth);
    dx.number(1198, m_fEccentricity);
    dx.number(1199, m_fEccentricityLimit);
    dx.number(1201, m_fVertical);
}
