#include "dialogs/DStrataDlg.h"

#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "model/OSoil.h"
#include "platform/ui/DataExchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

DStrataDlg::DStrataDlg(UnitSystem units, std::vector<std::unique_ptr<OStrata>>& strata,
                       const std::vector<std::unique_ptr<OSoil>>& soils, QWidget* parent)
    : ObjectListOf<OStrata>(kTemplateId, units, 0, parent), m_strata(strata), m_soils(soils)
{
}

bool DStrataDlg::onInitDialog()
{
    if (auto* combo = itemAs<QComboBox>(kSoil)) {
        combo->clear();
        for (const auto& soil : m_soils)
            combo->addItem(soil->Name, QVariant::fromValue(reinterpret_cast<quintptr>(soil.get())));
        connect(combo, &QComboBox::activated, this, [this] { OnSoilChange(); });
    }
    if (auto* box = itemAs<QCheckBox>(kBedrock))
        connect(box, &QCheckBox::clicked, this, [this] { OnBedrock(); });
    if (CFlexGridEditor* grid = attachPointGrid({lengthHeading(QStringLiteral("X"), units()),
                                                 lengthHeading(QStringLiteral("Y"), units())}))
        grid->SetLengthColumns({1, 2}, units());
    for (auto& stratum : m_strata)
        addCopy(std::make_unique<OStrata>(*stratum));
    const bool result = ObjectListDlg::onInitDialog();
    if (pointGrid())
        pointGrid()->OnEnterCellGrid();
    return result;
}

void DStrataDlg::doDataExchange(DataExchange& dx)
{
    ObjectListDlg::doDataExchange(dx);
    dx.check(kBedrock, m_bBedrock);
    dx.text(kSoilLegend, m_strSoilLegend);
}

OSoil* DStrataDlg::selectedSoil() const
{
    const auto* combo = itemAs<QComboBox>(kSoil);
    if (!combo || combo->currentIndex() < 0)
        return nullptr;
    auto* wanted = reinterpret_cast<OSoil*>(combo->currentData().value<quintptr>());
    // The soil list cannot change while the dialog runs; still, hand out only
    // what is in it.
    for (const auto& soil : m_soils)
        if (soil.get() == wanted)
            return wanted;
    return nullptr;
}

void DStrataDlg::selectSoil(int index)
{
    if (auto* combo = itemAs<QComboBox>(kSoil)) {
        combo->setEnabled(index >= 0 || m_bBedrock == 0);
        combo->setCurrentIndex(index < combo->count() ? index : -1);
    }
    const OSoil* soil = selectedSoil();
    m_strSoilLegend = soil ? soil->Legend : QString();
}

void DStrataDlg::OnBedrock()
{
    m_bEditPending = 1;
    const auto* box = itemAs<QCheckBox>(kBedrock);
    const bool bedrock = box && box->isChecked();
    if (auto* combo = itemAs<QComboBox>(kSoil)) {
        combo->setCurrentIndex(bedrock ? -1 : (combo->count() ? 0 : -1));
        combo->setEnabled(!bedrock);
    }
    const OSoil* soil = bedrock ? nullptr : selectedSoil();
    m_strSoilLegend = soil ? soil->Legend : QString();
    if (auto* legend = itemAs<QLineEdit>(kSoilLegend))
        legend->setText(m_strSoilLegend);
}

void DStrataDlg::OnSoilChange()
{
    if (!updateData(true))
        return;
    const OSoil* soil = selectedSoil();
    m_strSoilLegend = soil ? soil->Legend : QString();
    updateData(false);
    m_bEditPending = 1;
}

void DStrataDlg::showObject(ArchiveObject& object)
{
    const auto& stratum = static_cast<OStrata&>(object);
    auto* combo = itemAs<QComboBox>(kSoil);
    if (stratum.BedRock) {
        m_bBedrock = 1;
        if (combo) {
            combo->setEnabled(false);
            combo->setCurrentIndex(-1);
        }
        m_strSoilLegend.clear();
    } else {
        m_bBedrock = 0;
        // A stratum whose soil is not among the project's soils shows no soil;
        // storing it keeps the soil it has.
        const int at = combo && stratum.Soil ? combo->findText(stratum.Soil->Name,
                                                               Qt::MatchExactly | Qt::MatchCaseSensitive)
                                             : -1;
        if (combo) {
            combo->setEnabled(true);
            combo->setCurrentIndex(at);
        }
        const OSoil* soil = selectedSoil();
        m_strSoilLegend = soil ? soil->Legend : QString();
    }
    m_strLegend = stratum.Legend;
    if (CFlexGridEditor* grid = pointGrid()) {
        std::vector<std::pair<qint32, qint32>> points;
        for (const auto& p : stratum.Points)
            points.emplace_back(p->X, p->Y);
        grid->LoadPoints(points, units());
    }
    updateData(false);
}

void DStrataDlg::setNewDefaults()
{
    m_bBedrock = 0;
    selectSoil(0);
    if (CFlexGridEditor* grid = pointGrid())
        grid->Load({});
}

bool DStrataDlg::checkFields(Store store)
{
    if (CFlexGridEditor* grid = pointGrid(); grid && !grid->CheckNumbers())
        return false;
    if (!checkPoints(store))
        return false;
    if (CFlexGridEditor* grid = pointGrid(); grid && !grid->IsColumnAscending(1)) {
        refuse(kXNotIncreasing);
        grid->FocusCell(grid->grid()->Row(), grid->grid()->Col());
        return false;
    }
    return true;
}

bool DStrataDlg::checkOnSelectionChange()
{
    return checkPoints(Store::Selection);
}

bool DStrataDlg::checkPoints(Store store)
{
    const CFlexGridEditor* grid = pointGrid();
    if (!grid)
        return true;
    const OStrata* shown = store == Store::Create ? nullptr : current();
    return hasTwoPoints(grid->ReadPoints(units()).size(), shown ? shown->Points.size() : 0);
}

void DStrataDlg::storeFields(ArchiveObject& object, Store)
{
    auto& stratum = static_cast<OStrata&>(object);
    stratum.Legend = m_strLegend;
    stratum.BedRock = m_bBedrock ? 1 : 0;
    if (m_bBedrock)
        stratum.Soil = nullptr;
    else if (OSoil* soil = selectedSoil())
        stratum.Soil = soil;
    if (CFlexGridEditor* grid = pointGrid()) {
        const auto points = grid->ReadPoints(units());
        if (!points.empty()) {
            stratum.Points.clear();
            for (const auto& [x, y] : points)
                stratum.Points.push_back(std::make_unique<OPoint>(x, y));
        }
    }
}

void DStrataDlg::commitList()
{
    m_strata.clear();
    for (auto& copy : takeTypedCopies())
        m_strata.push_back(std::move(copy));
}
