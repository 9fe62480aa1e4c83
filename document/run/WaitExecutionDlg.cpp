#include "document/run/WaitExecutionDlg.h"

#include <QDialogButtonBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>

WaitExecutionDlg::WaitExecutionDlg(SolverRunInfo& run, RunMessages messages,
                                   const QString& titleSuffix, const QString& templateTitle,
                                   QWidget* parent)
    : QDialog(parent), m_logic(run, std::move(messages), titleSuffix),
      m_templateTitle(templateTitle)
{
    setModal(true);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("id%1").arg(ProgressControlId));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &WaitExecutionDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progress);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void WaitExecutionDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_timer.isActive() && !m_ended)
        OnInitDialog();
}

void WaitExecutionDlg::OnInitDialog()
{
    setWindowTitle(m_logic.Title(m_templateTitle));
    m_progress->setRange(0, m_logic.Range());
    m_progress->setValue(0);
    m_timer.start(TimerPeriodMs, this);
}

void WaitExecutionDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    OnTimer();
}

void WaitExecutionDlg::OnTimer()
{
    const WaitLogic::State state = m_logic.OnTimer();
    m_progress->setValue(std::min(m_logic.Position(), m_logic.Range()));
    if (state == WaitLogic::State::Running || m_ended)
        return;
    m_timer.stop();
    m_ended = true;
    if (state == WaitLogic::State::Accepted)
        accept();
    else
        QDialog::reject();
}

void WaitExecutionDlg::reject()
{
    m_timer.stop();
    if (!m_ended) {
        m_ended = true;
        m_logic.OnCancel();
    }
    QDialog::reject();
}
