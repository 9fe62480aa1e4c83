#include "ostrel/DOstrelStripDlg.h"

#include "dialogs/controls/CCellCtrl.h"
#include "dialogs/controls/CCellEdit.h"
#include "dialogs/controls/CConfigListCtrl.h"
#include "dialogs/controls/GridDialogKeys.h"
#include "dialogs/controls/ReplaceControl.h"
#include "model/OOstrel.h"
#include "platform/CFormat.h"
#include "platform/Prompter.h"
#include "platform/ui/QtPrompter.h"
#include "standards/WordFiles.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// Room a cell leaves around its text, in pixels.
constexpr int kCellPadding = 12;

// A ratio of the grid: "-" where the divisor is 0 or the layer's product is
// not one of the wall's.
QString ratio(bool known, float value, float divisor)
{
    if (!known || !(divisor != 0.0f) || !std::isfinite(value / divisor))
        return QStringLiteral("-");
    return cFormatText("%.3f", double(value / divisor));
}

} // namespace

DOstrelStripDlg::DOstrelStripDlg(OOstrel& wall, QWidget* parent)
    : Dialog(kTemplateId, parent), m_wall(wall)
{
    for (size_t i = 0; i < 3; ++i) {
        m_ValueC[i] = wall.ExchangeValues.G[1 + i];
        m_ValueD[i] = wall.ExchangeValues.G[4 + i];
    }
}

bool DOstrelStripDlg::onInitDialog()
{
    m_Grid = replaceControl<CConfigListCtrl>(item(kGrid));
    if (m_Grid) {
        static const int headers[kColumns] = {1218, 1333, 1334, 1335, 1032, 1336, 1223};
        static const int widths[kColumns] = {60, 60, 85, 85, 85, 85, 85};
        for (int c = 0; c < kColumns; ++c) {
            const auto* label = itemAs<QLabel>(headers[c]);
            m_Grid->InsertColumn(c, label ? label->text() : QString(), widths[c]);
        }
        buildRows();
        // The load cases' names whole: the seismic ones carry the sign of kv.
        int widest = 0;
        for (int r = 0; r < m_nRows; ++r)
            widest = std::max(widest,
                              m_Grid->fontMetrics().horizontalAdvance(m_Grid->GetItemText(r, 2)));
        m_Grid->setColumnWidth(2, std::max(m_Grid->columnWidth(2), widest + kCellPadding));
    }
    qApp->installEventFilter(this);
    return Dialog::onInitDialog();
}

void DOstrelStripDlg::buildRows()
{
    m_nRows = 0;
    const int layers = int(m_wall.Layers.size());
    static const int caseWords[4] = {1, 2, 4, 5};
    for (int n = 0; n < layers; ++n) {
        const OOstrelLayer& layer = *m_wall.Layers[size_t(layers - 1 - n)];
        const int k = layer.ProductNumber;
        const bool known = k >= 1 && k <= 3;
        const float c = known ? m_ValueC[size_t(k - 1)] : 0.0f;
        const float d = known ? m_ValueD[size_t(k - 1)] : 0.0f;
        for (int p = 0; p < 4; ++p) {
            const int r = m_nRows++;
            m_Grid->InsertItem(r, QString());
            m_Grid->SetCellCtrl(r, 0, std::make_unique<CCellStatic>(),
                                p == 0 ? QString::number(n + 1) : QStringLiteral(" "));
            if (p == 0)
                m_Grid->SetCellCtrl(r, 1, std::make_unique<CCellEdit>(),
                                    QString::number(layer.StrengthRatio));
            else
                m_Grid->SetCellCtrl(r, 1, std::make_unique<CCellStatic>(), QString());
            m_Grid->SetCellCtrl(r, 2, std::make_unique<CCellStatic>(),
                                g_OstrelWords.word(caseWords[p]));
            m_Grid->SetCellCtrl(r, 3, std::make_unique<CCellStatic>(), ratio(known, c, layer.M[2][p]));
            m_Grid->SetCellCtrl(r, 4, std::make_unique<CCellStatic>(), ratio(known, d, layer.M[3][p]));
            m_Grid->SetCellCtrl(r, 5, std::make_unique<CCellStatic>(),
                                ratio(true, layer.M[5][p], layer.M[2][p]));
            m_Grid->SetCellCtrl(r, 6, std::make_unique<CCellStatic>(),
                                p == 0 ? layer.Label : QString());
        }
    }
}

void DOstrelStripDlg::onOK()
{
    if (!m_Grid) {
        endDialog(1);
        return;
    }
    m_Grid->ClearActiveCell();
    const int layers = int(m_wall.Layers.size());
    // Every count is checked before any is stored.
    std::vector<int> typed;
    for (int n = 0; n < layers; ++n) {
        const QString text = m_Grid->GetItemText(4 * n, 1).trimmed();
        const std::optional<int> value = cParseInt(text);
        if (!value || *value < 0) {
            QtPrompter::current().messageText(
                QStringLiteral("Layer %1: \"%2\" is not a number of strips. Type a whole number "
                               "of 0 or more (0 takes the computed number).")
                    .arg(n + 1)
                    .arg(text),
                windowTitle(), Prompter::Icon::Error, Prompter::Buttons::Ok);
            m_Grid->SelectCell(4 * n, 1);
            return;
        }
        typed.push_back(*value);
    }
    for (int n = 0; n < layers; ++n) {
        OOstrelLayer& layer = *m_wall.Layers[size_t(layers - 1 - n)];
        const int value = typed[size_t(n)];
        if (layer.L4 != 0)
            layer.L4 = value;
        else
            layer.L4 = value == layer.StrengthRatio ? 0 : value;
    }
    endDialog(1);
}

// Enter and Esc never close the dialog: they reach the grid once, on release.
bool DOstrelStripDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (RouteDialogKeyToGrid(*this, m_Grid, watched, event))
        return true;
    return Dialog::eventFilter(watched, event);
}

void DOstrelStripDlg::moveEvent(QMoveEvent* event)
{
    Dialog::moveEvent(event);
    if (m_Grid)
        m_Grid->OnParentMove();
}
