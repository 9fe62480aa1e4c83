#include "ProgramWalk.h"

#include "app/CMainFrame.h"
#include "app/CTolvenhartApp.h"
#include "app/ProgramStart.h"
#include "app/ProgramStartupServices.h"
#include "app/SettingsAppServices.h"
#include "document/CTolvenhartDoc.h"
#include "document/run/WaitExecutionDlg.h"
#include "platform/LanguagePack.h"
#include "platform/ui/ActionCommandUI.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/UiTemplate.h"
#include "platform/ui/WizardSheet.h"
#include "reports/OfficeStartWait.h"
#include "standards/CADODatabase.h"
#include "standards/QSettingsStore.h"
#include "view/CTolvenhartView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The program with its splash's three seconds already gone; all else is its own.
class WalkApp : public CTolvenhartApp
{
public:
    using CTolvenhartApp::CTolvenhartApp;

protected:
    qint64 splashElapsedMs() const override { return 1000000; }
};

QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace

// --- Modal ---------------------------------------------------------------

QString Modal::title() const
{
    return m_window ? m_window->windowTitle() : QString();
}

QString Modal::text() const
{
    auto* box = qobject_cast<QMessageBox*>(m_window.data());
    return box ? box->text() : QString();
}

bool Modal::isOpen() const
{
    return m_window && m_window->isVisible();
}

QWidget* Modal::control(int id) const
{
    return m_window ? UiTemplate::control(m_window, id) : nullptr;
}

QWidget* Modal::child(const QString& objectName) const
{
    return m_window ? m_window->findChild<QWidget*>(objectName) : nullptr;
}

QAbstractButton* Modal::button(const QString& text) const
{
    if (!m_window)
        return nullptr;
    for (QAbstractButton* b : m_window->findChildren<QAbstractButton*>())
        if (b->isVisible() && plain(b->text()) == plain(text))
            return b;
    return nullptr;
}

QWidget* Modal::focus() const
{
    return QApplication::focusWidget();
}

QWindow* Modal::handle() const
{
    return m_window ? m_window->window()->windowHandle() : nullptr;
}

void Modal::click(int id)
{
    QWidget* w = control(id);
    EXPECT_NE(w, nullptr) << "no control " << id << " in \"" << title().toStdString() << '"';
    if (w)
        click(w);
}

void Modal::click(QWidget* widget)
{
    if (!widget)
        return;
    // A box or round button is clicked on its mark, as a user does: the middle
    // of a wide one may lie beyond its text.
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget))
        clickAt(widget, QPoint(std::min(8, widget->width() / 2), widget->height() / 2));
    else
        clickAt(widget, widget->rect().center());
}

void Modal::clickButton(const QString& text)
{
    QAbstractButton* b = button(text);
    QStringList there;
    if (!b && m_window)
        for (QAbstractButton* other : m_window->findChildren<QAbstractButton*>())
            there << plain(other->text());
    EXPECT_NE(b, nullptr) << "no button \"" << text.toStdString() << "\" in \""
                          << title().toStdString() << "\" (its buttons: "
                          << there.join(QStringLiteral(", ")).toStdString() << ')';
    if (b)
        click(b);
}

void Modal::clickAt(QWidget* widget, const QPoint& at)
{
    EXPECT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
    EXPECT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    if (!window)
        return;
    const QPoint inWindow = widget->mapTo(top, at);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, inWindow);
    settle();
}

void Modal::doubleClick(QWidget* widget)
{
    QWidget* top = widget->window();
    if (QWindow* window = top->windowHandle()) {
        const QPoint at = widget->mapTo(top, widget->rect().center());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
    }
    settle();
}

void Modal::key(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys go to the window that has the focus, as the keyboard's do.
    QWidget* focus = QApplication::focusWidget();
    QWindow* window = focus ? focus->window()->windowHandle() : handle();
    if (!window)
        return;
    QTest::keyClick(window, Qt::Key(key), modifiers);
    settle();
}

void Modal::type(const QString& text)
{
    for (const QChar ch : text) {
        QWidget* focus = QApplication::focusWidget();
        QWindow* window = focus ? focus->window()->windowHandle() : handle();
        if (!window)
            return;
        const char c = ch.toLatin1();
        QTest::keyClick(window, c);
    }
    settle();
}

void Modal::fill(int id, const QString& text)
{
    QWidget* w = control(id);
    EXPECT_NE(w, nullptr) << "no field " << id << " in \"" << title().toStdString() << '"';
    if (w)
        fill(w, text);
}

void Modal::fill(QWidget* field, const QString& text)
{
    click(field);
    EXPECT_EQ(QApplication::focusWidget(), field) << field->objectName().toStdString();
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
    type(text);
}

void Modal::pick(int id, int downs)
{
    click(id);
    const bool listOpen = QApplication::activePopupWidget() != nullptr;
    for (int i = 0; i < downs; ++i)
        key(Qt::Key_Down);
    if (listOpen)
        key(Qt::Key_Return);
}

void Modal::nextToFinish()
{
    for (int page = 0; page < 40 && isOpen(); ++page) {
        QWidget* finish = child(QStringLiteral("finish"));
        if (finish && finish->isVisible() && finish->isEnabled()) {
            click(finish);
            return;
        }
        QWidget* next = child(QStringLiteral("next"));
        if (!next || !next->isVisible() || !next->isEnabled()) {
            ADD_FAILURE() << "neither Next nor Finish in \"" << title().toStdString() << '"';
            return;
        }
        // A page that refuses to be left ends the walk through the wizard.
        auto* sheet = qobject_cast<WizardSheet*>(m_window.data());
        const PropertyPage* before = sheet ? sheet->activePage() : nullptr;
        click(next);
        if (sheet && isOpen() && sheet->activePage() == before) {
            ADD_FAILURE() << "Next did not leave a page of \"" << title().toStdString() << '"';
            return;
        }
    }
}

void Modal::settle(int ms)
{
    // Between rounds the walk sleeps a millisecond rather than asking again at
    // once: a spinning wait took a processor from the tests beside it.
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (clock.elapsed() >= ms)
            break;
        QThread::msleep(1);
    }
}

// --- ProgramWalk ---------------------------------------------------------

ProgramWalk::ProgramWalk()
{
    // As main() starts it, with the walk's own (here empty) settings files.
    m_program = std::make_unique<ProgramStart>(
        m_dir.filePath(QStringLiteral("Gravolux.ini")), m_dir.filePath(QStringLiteral("all-users.ini")),
        [](SettingsAppServices& services) { return std::make_unique<WalkApp>(services); });
    m_app = &m_program->app();

    auto* poller = new QTimer(m_app);
    QObject::connect(poller, &QTimer::timeout, [this] { poll(); });
    poller->start(10);
}

ProgramWalk::~ProgramWalk()
{
    allAnswered();
    // Windows a failed walk left open go before the program does.
    for (int turn = 0; turn < 20; ++turn) {
        QWidget* top = QApplication::activeModalWidget();
        if (!top)
            break;
        closeLeftOver(top);
    }
    m_app = nullptr;
    m_program.reset();
    LanguagePack::uninstall();
    g_StandardsDb.Close();
}

bool ProgramWalk::start(const QStringList& arguments)
{
    const bool started = m_program->start(arguments);
    Modal::settle(50);
    if (CMainFrame* main = m_app->mainFrame()) {
        main->activateWindow();
        (void)QTest::qWaitForWindowActive(main, 1000);
    }
    return started;
}

void ProgramWalk::answer(Action action)
{
    m_steps.push_back({std::move(action)});
}

void ProgramWalk::answer(std::vector<Action> actions)
{
    m_steps.push_back(std::move(actions));
}

bool ProgramWalk::allAnswered()
{
    QElapsedTimer clock;
    clock.start();
    while ((!m_steps.empty() && clock.elapsed() < kPostedWindowMs) ||
           (m_pendingActions > 0 && clock.elapsed() < kPostedWindowMs + 5000))
        Modal::settle(10);
    Modal::settle(20);
    const bool all = m_steps.empty() && m_pendingActions == 0;
    EXPECT_TRUE(m_steps.empty()) << m_steps.size()
                                 << " window(s) expected by the walk never opened";
    EXPECT_EQ(m_pendingActions, 0u) << "actions of the walk never ran";
    m_steps.clear();
    return all;
}

void ProgramWalk::poll()
{
    QWidget* top = QApplication::activeModalWidget();
    if (!top || !top->isVisible()) {
        m_stray = nullptr;
        return;
    }
    // The wait of a calculation run ends by itself, the moment the run does:
    // a walk gives it no answer (a short run's window may close before the
    // walk could see it).
    if (qobject_cast<WaitExecutionDlg*>(top))
        return;
    // So does the wait of an office's start, the moment the office answers.
    if (qobject_cast<OfficeStartWait*>(top))
        return;
    for (const auto& served : m_serving)
        if (served == top)
            return;
    if (!m_steps.empty()) {
        // The step may open windows of its own: it runs outside this timer, so
        // that the timer goes on answering them.
        m_serving.emplace_back(top);
        auto actions =
            std::make_shared<std::deque<Action>>(m_steps.front().begin(), m_steps.front().end());
        m_steps.pop_front();
        m_pendingActions += actions->size();
        QPointer<QWidget> window(top);
        QTimer::singleShot(0, m_app, [this, window, actions] { serve(window, actions); });
        return;
    }
    if (m_stray != top) {
        m_stray = top;
        m_strayTurns = 0;
    }
    if (++m_strayTurns == 100) {
        ADD_FAILURE() << "a window the walk did not expect: \"" << top->windowTitle().toStdString()
                      << "\" " << Modal(top).text().toStdString();
        closeLeftOver(top);
    }
}

void ProgramWalk::serve(QPointer<QWidget> window, Actions actions)
{
    if (actions->empty())
        return stopServing(window);
    Modal modal(window);
    if (!modal.isOpen()) {
        ADD_FAILURE() << "a window of the walk closed before " << actions->size()
                      << " more action(s) of the user";
        m_pendingActions -= actions->size();
        actions->clear();
        return stopServing(window);
    }
    Action action = std::move(actions->front());
    actions->pop_front();
    --m_pendingActions;
    Modal::settle(10);
    action(modal);
    if (!actions->empty()) {
        // The next action comes after the program's event loop has turned.
        QTimer::singleShot(0, m_app, [this, window, actions] { serve(window, actions); });
        return;
    }
    Modal::settle(10);
    if (modal.isOpen()) {
        ADD_FAILURE() << "the walk left \"" << modal.title().toStdString() << "\" open";
        closeLeftOver(window);
    }
    stopServing(window);
}

void ProgramWalk::stopServing(QWidget* window)
{
    std::erase_if(m_serving, [window](const QPointer<QWidget>& w) { return !w || w == window; });
}

void ProgramWalk::closeLeftOver(QWidget* window)
{
    if (!window)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
    Modal::settle(10);
}

CMainFrame& ProgramWalk::frame() const
{
    return *m_app->mainFrame();
}

CTolvenhartView* ProgramWalk::view() const
{
    return m_app->mainFrame() ? m_app->mainFrame()->activeProjectView() : nullptr;
}

CTolvenhartDoc* ProgramWalk::document() const
{
    CTolvenhartView* v = view();
    return v ? &v->document() : nullptr;
}

QString ProgramWalk::copyOfTestFile(const QString& relative) const
{
    const QString from = QStringLiteral(TEST_DATA_DIR "/") + relative;
    const QString to = m_dir.filePath(QFileInfo(relative).fileName());
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(from, to)) << from.toStdString();
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

namespace {

QAction* findInMenu(const QList<QAction*>& actions, int id)
{
    for (QAction* a : actions) {
        if (QMenu* sub = a->menu()) {
            if (QAction* found = findInMenu(sub->actions(), id))
                return found;
        } else if (!a->isSeparator() && ActionCommandUI::commandId(a) == id) {
            return a;
        }
    }
    return nullptr;
}

} // namespace

QAction* ProgramWalk::action(int id) const
{
    CMainFrame* main = m_app->mainFrame();
    return main && main->menuBar() ? findInMenu(main->menuBar()->actions(), id) : nullptr;
}

bool ProgramWalk::isEnabled(int id) const
{
    m_app->mainFrame()->updateCommandUI();
    QAction* a = action(id);
    return a && a->isEnabled();
}

bool ProgramWalk::command(int id)
{
    Modal::settle(10);
    CMainFrame& main = frame();
    main.updateCommandUI();
    QAction* a = action(id);
    EXPECT_NE(a, nullptr) << "no menu item for command " << id;
    if (!a)
        return false;
    EXPECT_TRUE(a->isEnabled()) << "command " << id << " (" << plain(a->text()).toStdString()
                                << ") is greyed";
    if (!a->isEnabled())
        return false;
    a->trigger();
    // A window the command posted rather than opened comes when the program
    // gets to it, later on a slow or busy machine: a queued step waits for its
    // window, and actions still to come run before the command counts as done.
    QElapsedTimer clock;
    clock.start();
    while ((!m_steps.empty() && clock.elapsed() < kPostedWindowMs) ||
           (m_pendingActions > 0 && clock.elapsed() < kPostedWindowMs + 5000))
        Modal::settle(10);
    Modal::settle(20);
    return true;
}

bool ProgramWalk::mouseReachesMainWindow()
{
    Modal::settle(20);
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        QWidget::mouseGrabber())
        return false;
    CMainFrame& main = frame();
    QMenuBar* bar = main.menuBar();
    if (!bar || bar->actions().isEmpty() || !main.windowHandle())
        return false;
    QAction* first = bar->actions().front();
    const QPoint at = bar->mapTo(&main, bar->actionGeometry(first).center());
    QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    return closeOpenedMenu();
}

bool ProgramWalk::keysReachMainWindow()
{
    Modal::settle(20);
    CMainFrame& main = frame();
    if (QApplication::activeModalWidget() || !main.windowHandle())
        return false;
    main.activateWindow();
    (void)QTest::qWaitForWindowActive(&main, 1000);
    QTest::keyClick(main.windowHandle(), Qt::Key_F, Qt::AltModifier);
    return closeOpenedMenu();
}

bool ProgramWalk::closeOpenedMenu()
{
    Modal::settle(30);
    QWidget* popup = QApplication::activePopupWidget();
    const bool opened = popup != nullptr;
    if (popup)
        popup->close();
    Modal::settle(20);
    return opened;
}
