#include "dialogs/CDxfDlg.h"

#include "dialogs/controls/CCellCtrl.h"
#include "dialogs/controls/CCellEdit.h"
#include "dialogs/controls/CConfigListCtrl.h"
#include "dialogs/controls/ReplaceControl.h"
#include "document/exchange/DXF.h"
#include "platform/LanguagePack.h"
#include "platform/ui/QtPrompter.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

constexpr int kColumnWidths[CDxfDlg::ColumnCount] = {200, 60, 85, 85, 110};

bool IsDialogKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

CDxfDlg::CDxfDlg(DXF& reader, QWidget* parent) : Dialog(kTemplateId, parent), m_Reader(reader) {}

bool CDxfDlg::onInitDialog()
{
    m_Grid = replaceControl<CConfigListCtrl>(item(kGrid));
    if (!m_Grid)
        return Dialog::onInitDialog();
    for (int column = 0; column < ColumnCount; ++column) {
        QString caption;
        if (auto* label = itemAs<QLabel>(kFirstCaption + column)) {
            caption = label->text();
            label->hide();
        }
        m_Grid->InsertColumn(column, caption, kColumnWidths[column]);
    }
    m_nRows = 0;
    for (const auto& [name, layer] : m_Reader.m_Layers) {
        const int row = m_Grid->InsertItem(m_nRows, name);
        m_Grid->SetCellCtrl(row, ColImport, std::make_unique<CCellCheckBox>(), QStringLiteral("0"));
        m_Grid->SetCellCtrl(row, ColObjectName, std::make_unique<CCellEdit>(), QString());
        m_Grid->SetCellCtrl(row, ColSoilName, std::make_unique<CCellEdit>(), QString());
        m_Grid->SetCellCtrl(row, ColWater, std::make_unique<CCellCheckBox>(), QStringLiteral("0"));
        ++m_nRows;
    }
    // Every control of the dialog hands Enter and Esc to the grid.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    return Dialog::onInitDialog();
}

void CDxfDlg::onOK()
{
    if (!m_Grid)
        return endDialog(2);
    const auto checked = [this](int row, int column) {
        return m_Grid->GetItemText(row, column).startsWith(u'1');
    };
    for (int row = 0; row < m_nRows; ++row) {
        if (!checked(row, ColImport))
            continue;
        const auto found = m_Reader.m_Layers.find(m_Grid->GetItemText(row, ColLayer));
        if (found == m_Reader.m_Layers.end())
            continue;
        DxfLayer& layer = *found->second;
        layer.m_ObjectName = m_Grid->GetItemText(row, ColObjectName);
        layer.m_SoilName = m_Grid->GetItemText(row, ColSoilName);
        if (layer.m_ObjectName.isEmpty())
            return ReportMissingText(row, ColObjectName);
        if (checked(row, ColWater)) {
            layer.m_bWater = 1;
            continue;
        }
        if (layer.m_SoilName.isEmpty())
            return ReportMissingText(row, ColSoilName);
        layer.m_bStratum = 1;
    }
    std::erase_if(m_Reader.m_Layers, [](const auto& entry) {
        return !entry.second->m_bWater && !entry.second->m_bStratum;
    });
    endDialog(1);
}

void CDxfDlg::ReportMissingText(int row, int column)
{
    QtPrompter::current().messageText(LanguagePack::text(kMsgMissingText), windowTitle(),
                                      Prompter::Icon::Error, Prompter::Buttons::Ok);
    if (m_Grid) {
        m_Grid->setFocus(Qt::OtherFocusReason);
        m_Grid->SelectCell(row, column);
    }
    ClearMarks();
}

void CDxfDlg::ClearMarks()
{
    for (auto& [name, layer] : m_Reader.m_Layers) {
        layer->m_bWater = 0;
        layer->m_bStratum = 0;
    }
}

bool CDxfDlg::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return Dialog::eventFilter(watched, event);
    // A key event reaches the filter of the focus widget only.
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress) {
        m_bKeyUp = false;
        return IsDialogKey(key->key());
    }
    m_bKeyUp = true;
    if (!IsDialogKey(key->key()) || key->isAutoRepeat())
        return false;
    if (m_bKeyUp && m_Grid) {
        m_bKeyUp = false;
        m_Grid->OnDialogKey(key->key());
    }
    return true;
}
