#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CTolvenhartApp;
class CTolvenhartDoc;
class CTolvenhartView;
class CMainFrame;
class ProgramStart;
class QAbstractButton;
class QAction;
class QSettingsStore;
class QWindow;
class SettingsAppServices;

// A modal window of the running program, answered as a user answers it: clicks
// and keys go through the window system to the window (so a window that is
// blocked by another stays blocked), keys reach whatever has the focus.
class Modal
{
public:
    explicit Modal(QWidget* window) : m_window(window) {}

    QWidget* window() const { return m_window; }
    QString title() const;
    // The text of a message box (empty for other windows).
    QString text() const;
    bool isOpen() const;

    // A control of a dialog template by its id; null when the window has none.
    QWidget* control(int id) const;
    // A widget of the window by its object name (the wizard's "back", "next", "finish").
    QWidget* child(const QString& objectName) const;
    // A button by its text, without the mnemonic ("&Yes" is "Yes"); null when none.
    QAbstractButton* button(const QString& text) const;
    QWidget* focus() const;

    // A left click in the middle of a control, or of a button found by its text.
    void click(int id);
    void click(QWidget* widget);
    void clickButton(const QString& text);
    // A click at a point of a widget, in its own coordinates.
    void clickAt(QWidget* widget, const QPoint& at);
    void doubleClick(QWidget* widget);
    // A key to the focus, with modifiers.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Typed text, one key a character, to the focus.
    void type(const QString& text);
    // Clicks into a field, selects its whole text and types over it.
    void fill(int id, const QString& text);
    void fill(QWidget* field, const QString& text);
    // Clicks a combo and moves its choice `downs` entries down with the arrow
    // key (in its list when the click opened it, then Enter).
    void pick(int id, int downs);
    // Next until Finish shows on a wizard, then Finish.
    void nextToFinish();
    // Lets the program handle what the last step posted.
    static void settle(int ms = 20);

private:
    QWindow* handle() const;

    QPointer<QWidget> m_window;
};

// The program, started by main()'s own start (ProgramStart): the real settings
// store (in a throw-away folder), the real start-up services, the installed
// language pack, standards database and calculation program, the real
// application object, the office plug-in. Only the splash's three seconds are
// skipped.
//
// Modal windows are answered by steps queued with answer(): each step gets the
// next modal window that opens, in the order they open, and must leave it
// closed. A step is one action or several; between two actions the program's
// event loop runs, as it does between two things a user does (so a window that
// ends its run behind the user's back is caught). A window that opens with no
// step queued, or a step whose window never opens or closes before its last
// action, fails the test and is closed so that the walk ends.
class ProgramWalk
{
public:
    ProgramWalk();
    ~ProgramWalk();
    ProgramWalk(const ProgramWalk&) = delete;
    ProgramWalk& operator=(const ProgramWalk&) = delete;

    // InitInstance with a command line; false when the program ended at once.
    bool start(const QStringList& arguments = {});

    using Action = std::function<void(Modal&)>;
    void answer(Action action);
    void answer(std::vector<Action> actions);
    // True when every queued step ran; fails the test for each one that did not.
    // A step whose window has not opened yet is waited for (kPostedWindowMs).
    bool allAnswered();
    // How long a queued step waits for its window to open.
    static constexpr int kPostedWindowMs = 10000;

    // Runs a menu command of the main window as a user picks it: the menus are
    // brought up to date, the item must be there and enabled, then it is
    // triggered (modal windows it opens are answered by the queued steps).
    // False, with a test failure, when the item is missing or greyed.
    bool command(int id);
    // Whether the main window's menus hold the command, and whether it is enabled.
    QAction* action(int id) const;
    bool isEnabled(int id) const;

    // True when the mouse reaches the main window: a click on its menu bar
    // through the window system opens the menu (which is then closed), and no
    // modal window or grab is left.
    bool mouseReachesMainWindow();
    // True when keys reach the main window: Alt+F opens the File menu.
    bool keysReachMainWindow();

    CTolvenhartApp& app() const { return *m_app; }
    CMainFrame& frame() const;
    CTolvenhartView* view() const;
    CTolvenhartDoc* document() const;
    QString folder() const { return m_dir.path(); }
    // A copy of a file of tests/data in the walk's folder (the original stays untouched).
    QString copyOfTestFile(const QString& relative) const;

private:
    void poll();
    using Actions = std::shared_ptr<std::deque<Action>>;
    void serve(QPointer<QWidget> window, Actions actions);
    void stopServing(QWidget* window);
    static void closeLeftOver(QWidget* window);
    // Whether a menu opened (it is closed again).
    static bool closeOpenedMenu();

    QTemporaryDir m_dir;
    std::unique_ptr<ProgramStart> m_program;
    CTolvenhartApp* m_app = nullptr;
    std::deque<std::vector<Action>> m_steps;
    // Actions of steps under way that have not run yet.
    size_t m_pendingActions = 0;
    std::vector<QPointer<QWidget>> m_serving;
    QPointer<QWidget> m_stray;
    int m_strayTurns = 0;
    bool m_polling = false;
};
