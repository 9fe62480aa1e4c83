#include "walls/WallSheet.h"

#include "platform/LanguagePack.h"
#include "platform/ui/QtPrompter.h"
#include "standards/ComboResource.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>

WallSheet::WallSheet(qint32 standardId, UnitSystem units, const WallSoilList& soils,
                     QComboBox* wallCombo, int captionId, QWidget* parent)
    : WizardSheet(LanguagePack::text(captionId), parent), m_nStandardId(standardId),
      m_nUnitSystem(units), m_Soils(soils), m_pWallCombo(wallCombo)
{
}

bool WallSheet::FailOn(PropertyPage& page)
{
    const int index = pageIndex(&page);
    if (index >= 0 && index != activeIndex())
        activate(index);
    return false;
}

WallPage::WallPage(WallSheet& sheet, int templateId) : PropertyPage(templateId), m_base(sheet) {}

void WallPage::AppendUnit(int labelId)
{
    const QString suffix = LengthSuffix(m_base.m_nUnitSystem);
    if (auto* label = itemAs<QLabel>(labelId))
        label->setText(label->text() + suffix);
    else if (auto* button = itemAs<QAbstractButton>(labelId))
        button->setText(button->text() + suffix);
}

bool WallPage::Refuse(int textId, int captionId, int focusId)
{
    QtPrompter::current().message(textId, captionId, Prompter::Icon::Error, Prompter::Buttons::Ok);
    if (QWidget* w = item(focusId)) {
        w->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->selectAll();
    }
    return false;
}

bool WallPage::TakeNewName(QString& name, int emptyText, int captionId)
{
    constexpr int kNameEdit = 1016;
    constexpr int kNameTaken = 2059;
    if (!m_base.m_bNewWall)
        return true;
    QString typed;
    if (auto* edit = itemAs<QLineEdit>(kNameEdit))
        typed = edit->text().trimmed().toUpper();
    if (typed.isEmpty())
        return Refuse(emptyText, captionId, kNameEdit);
    if (m_base.m_pWallCombo &&
        m_base.m_pWallCombo->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return Refuse(kNameTaken, captionId, kNameEdit);
    name = typed;
    return true;
}

void WallPage::ShowItem(int id, bool on)
{
    if (QWidget* w = item(id))
        w->setVisible(on);
}

void WallPage::EnableItem(int id, bool on)
{
    if (QWidget* w = item(id))
        w->setEnabled(on);
}

void WallPage::SetButtons(int flags)
{
    if (m_base.m_bWizard)
        m_base.setWizardButtons(flags);
}

float WallPage::ToDisplay(double metres) const
{
    return float(ToUserUnits(metres, kQtyLength, m_base.m_nUnitSystem));
}

float WallPage::ToMetres(double shown) const
{
    return float(FromUserUnits(shown, kQtyLength, m_base.m_nUnitSystem));
}

QString LengthSuffix(UnitSystem units)
{
    return units == kUnitsImperial ? QStringLiteral(" [ft]:") : QStringLiteral(" [m]:");
}

void FillSoilCombo(QComboBox* combo, const WallSoilList& soils)
{
    if (!combo)
        return;
    combo->clear();
    for (const auto& soil : soils)
        combo->addItem(soil->Name, QVariant::fromValue(static_cast<void*>(soil.get())));
}

void SelectSoil(QComboBox* combo, const OSoil* soil)
{
    if (!combo || combo->count() == 0)
        return;
    int at = 0;
    if (soil) {
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).startsWith(soil->Name, Qt::CaseInsensitive)) {
                at = i;
                break;
            }
    }
    combo->setCurrentIndex(at);
}

OSoil* ComboSoil(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0)
        return nullptr;
    return static_cast<OSoil*>(combo->currentData().value<void*>());
}

void FillComboFromString(QComboBox* combo, int stringId)
{
    if (!combo)
        return;
    combo->clear();
    if (auto items = FillComboFromResource(stringId, 0, 0))
        combo->addItems(*items);
}
