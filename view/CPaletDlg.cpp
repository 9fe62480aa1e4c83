/*
 * Edits the nine safety-factor colour classes of an OSearch. The constructor copies the colours
 * and eight limits into local arrays. onInitDialog swaps in colour buttons, and data exchange
 * moves the limits and the shown last lower bound between fields and members. OK writes the
 * colours and limits back with SetFsClasses, while Default resets the search's classes directly.
 */
#include "view/CPaletDlg.h"

#include "dialogs/controls/DColorButton.h"
#include "dialogs/controls/ReplaceControl.h"
#include "model/OSearch.h"
#include "platform/ui/DataExchange.h"

#include <QAbstractButton>
#include <QEvent>

CPaletDlg::CPaletDlg(OSearch& search, QWidget* parent)
    : Dialog(kTemplateId, parent), m_search(search)
{
    const auto& colours = search.FsClassColours();
    const auto& limits = search.FsClassLimits();
    // Copying stops at the shorter side, so entries the search lacks stay zero.
    for (size_t i = 0; i < m_colours.size() && i < colours.size(); ++i)
        m_colours[i] = quint32(colours[i]);
    for (size_t i = 0; i < m_limits.size() && i < limits.size(); ++i)
        m_limits[i] = limits[i];
    // The last class starts at the eighth limit, and the extra field mirrors it.
    m_lastLowerBound = m_limits[7];
}

bool CPaletDlg::onInitDialog()
{
    for (int i = 0; i < 9; ++i) {
        m_buttons[size_t(i)] = replaceControl<DColorButton>(item(kFirstButton + i));
        if (DColorButton* button = m_buttons[size_t(i)]) {
            button->SetColor(m_colours[size_t(i)]);
            button->EnableEdge();
            connect(button, &QAbstractButton::clicked, this, [this, i] { OnColorButton(i); });
        }
    }
    if (auto* def = itemAs<QAbstractButton>(kDefault))
        connect(def, &QAbstractButton::clicked, this, [this] { OnDefault(); });
    // Leaving the eighth limit field copies its value into the last lower bound field, so the two
    // stay equal as the user edits.
    if (QWidget* last = item(kLimitIds[7]))
        last->installEventFilter(this);
    return Dialog::onInitDialog();
}

bool CPaletDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && watched == item(kLimitIds[7]))
        OnKillFocusLastLimit();
    return Dialog::eventFilter(watched, event);
}

void CPaletDlg::doDataExchange(DataExchange& dx)
{
    // Factors of safety: none below 0, and up to the limit of the last class.
    constexpr FieldRange kLimit{0.0, OSearch::LastFsClassLimit};
    for (int i = 0; i < 8; ++i) {
        dx.number(kLimitIds[i], m_limits[size_t(i)]);
        dx.range(kLimitIds[i], m_limits[size_t(i)], kLimit);
    }
    dx.number(kLastLowerBound, m_lastLowerBound);
    dx.range(kLastLowerBound, m_lastLowerBound, kLimit);
}

void CPaletDlg::OnColorButton(int index)
{
    if (index >= 0 && index < 9 && m_buttons[size_t(index)])
        m_buttons[size_t(index)]->ChooseColor();
}

void CPaletDlg::OnKillFocusLastLimit()
{
    // A field out of range stops here and leaves the lower bound as it was.
    if (!updateData(true))
        return;
    m_lastLowerBound = m_limits[7];
    updateData(false);
}

void CPaletDlg::OnDefault()
{
    // The fields are bypassed and the search's own classes are reset. The dialog ends with 1, the
    // same result as OK, so the caller redraws either way.
    m_search.ResetFsClasses();
    endDialog(1);
}

void CPaletDlg::onOK()
{
    if (!updateData(true))
        return;
    std::vector<qint32> colours(9);
    std::vector<double> limits(9);
    for (size_t i = 0; i < 9; ++i)
        colours[i] = qint32(m_buttons[i] ? m_buttons[i]->GetColor() : m_colours[i]);
    for (size_t i = 0; i < 8; ++i)
        limits[i] = m_limits[i];
    limits[8] = 1e9; // the last class has no upper bound
    (void)m_search.SetFsClasses(colours, limits);
    endDialog(1);
}
