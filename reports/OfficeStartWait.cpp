#include "reports/OfficeStartWait.h"

#include "platform/LanguagePack.h"
#include "platform/office/OfficeProgram.h"
#include "platform/office/OfficeSuite.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTickMs = 100;

} // namespace

OfficeStartWait::OfficeStartWait(QWidget* parent, int limitTextId) : QDialog(parent)
{
    setWindowTitle(LanguagePack::text(kTitleText));
    setWindowModality(Qt::ApplicationModal);
    // Nothing to close: the window goes when the start answers.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    const qint64 limitSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(OfficeProgram::kStartLimit).count();
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(LanguagePack::text(limitTextId)
                            .replace(QStringLiteral("%s"), QString::number(limitSeconds)),
                        this);
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, int(OfficeProgram::kStartLimit.count() / kTickMs));
    m_progress->setValue(0);
    // The seconds gone, out of the office's, since a bar of 90 s barely moves at first.
    m_progress->setFormat(QStringLiteral("0 / %1 s").arg(limitSeconds));
    layout->addWidget(m_progress);
    setMinimumWidth(360);
}

Result<std::unique_ptr<OfficeSuite>> OfficeStartWait::run(const Start& start, QWidget* parent,
                                                          int limitTextId)
{
    Result<std::unique_ptr<OfficeSuite>> started = Error{Error::Failed, QString()};
    if (!start)
        return started;
    OfficeStartWait window(parent ? parent : QApplication::activeWindow(), limitTextId);
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&started, &start] { started = start(); }));
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &window, [&window, &clock] {
        QProgressBar& bar = *window.m_progress;
        bar.setValue(int(std::min<qint64>(bar.maximum(), clock.elapsed() / kTickMs)));
        bar.setFormat(QStringLiteral("%1 / %2 s")
                          .arg(clock.elapsed() / 1000)
                          .arg(bar.maximum() * kTickMs / 1000));
    });
    tick.start(kTickMs);
    worker->start();
    window.show();
    // The loop may have missed a start that answered before it ran.
    if (!worker->isFinished())
        loop.exec();
    worker->wait();
    tick.stop();
    window.hide();
    return started;
}
