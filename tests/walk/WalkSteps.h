#pragma once
// Steps that several walks take: whether LibreOffice is here, the control of
// an id on the page in view, working from another folder for a while, the
// wizards and checks several walks begin with, an office slow to start. (A run
// of the calculation program needs no step: Execute returns once it has
// ended, and the walk leaves its wait window alone.)

#include "ProgramWalk.h"

#include "aashto/AashtoDialogs.h"
#include "app/CMainFrame.h"
#include "app/ResourceIds.h"
#include "dialogs/DNormativaDlg.h"
#include "dialogs/DStabilitySht.h"
#include "dialogs/controls/CFlexGrid.h"
#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"
#include "platform/office/LibreOfficeSuite.h"
#include "platform/office/OfficeProgram.h"
#include "platform/office/OfficeSuite.h"
#include "platform/ui/WizardSheet.h"
#include "reports/OfficeStartWait.h"
#include "tests/support/NeededTool.h"
#include "view/CTolvenhartView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <atomic>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <thread>
#include <utility>
#include <vector>


// Lets the program run until `happened` holds (a window shown, a layout made,
// a file written), at most `ms`; whether it came.
inline bool waitFor(const std::function<bool()>& happened, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!happened()) {
        if (clock.elapsed() >= ms)
            return false;
        Modal::settle(5);
    }
    return true;
}

// Makes the window of `w` the active one, as the window system does when a
// dialog over it closes (the offscreen platform does so only when told), and
// lets the program run until that window has the keys, at most `ms`; whether
// it came.
inline bool activate(Modal& w, int ms = 5000)
{
    w.window()->activateWindow();
    const QPointer<QWidget> window = w.window();
    return waitFor(
        [window] {
            return window && window->windowHandle() &&
                   QGuiApplication::focusWindow() == window->windowHandle();
        },
        ms);
}

// Lets the program run until its main window's own rounds (the timers by which
// it updates its commands and views, repeating within a second) have each come
// `rounds` times: what the program has posted to itself by then has run. No
// fixed pause: a busy machine only makes the wait longer, up to `ms`.
inline bool programRoundsPass(CMainFrame& frame, int rounds = 2, int ms = 10000)
{
    std::vector<std::shared_ptr<int>> counts;
    std::vector<QMetaObject::Connection> counting;
    for (QTimer* timer : frame.findChildren<QTimer*>()) {
        if (!timer->isActive() || timer->isSingleShot() || timer->interval() > 1000)
            continue;
        auto count = std::make_shared<int>(0);
        counting.push_back(QObject::connect(timer, &QTimer::timeout, [count] { ++*count; }));
        counts.push_back(count);
    }
    if (counts.empty())
        return false;
    const bool passed = waitFor(
        [&] {
            return std::all_of(counts.begin(), counts.end(),
                               [rounds](const auto& c) { return *c >= rounds; });
        },
        ms);
    // The program's timers outlive the count.
    for (const QMetaObject::Connection& c : counting)
        QObject::disconnect(c);
    return passed;
}

// The text of the one message a command shows, answered with Enter; empty
// when the command shows none or does not run.
inline QString messageOfCommand(ProgramWalk& walk, int command)
{
    QString message;
    walk.answer([&](Modal& box) {
        message = box.text();
        box.key(Qt::Key_Return);
    });
    EXPECT_TRUE(walk.command(command));
    EXPECT_TRUE(walk.allAnswered());
    return message;
}

// The control of that id on the wizard page in view (pages built before keep
// theirs, hidden, and several pages share ids).
inline QWidget* shown(Modal& window, int id)
{
    for (QWidget* w : window.window()->findChildren<QWidget*>(QStringLiteral("id%1").arg(id)))
        if (w->isVisible())
            return w;
    ADD_FAILURE() << "no control " << id << " in view";
    return nullptr;
}

// The current folder, changed for the life of the object.
class CurrentFolder
{
public:
    explicit CurrentFolder(const QString& folder) : m_before(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(m_before); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString m_before;
};


// The Edit and Close buttons of the list of a section's objects.
constexpr int kEdit = 1080, kClose = 2;

// The load-combination page comes first when the standard has combinations:
// the first combination is taken.
inline void chooseCombination(Modal& sheet)
{
    if (!sheet.control(DCombinationPrp::kCombo))
        return;
    sheet.click(DCombinationPrp::kCombo);
    sheet.key(Qt::Key_Return);
    sheet.click(sheet.child(QStringLiteral("next")));
}

// A message box read into `text` and answered with Enter.
inline ProgramWalk::Action readMessage(QString& text)
{
    return [&text](Modal& message) {
        text = message.text();
        message.key(Qt::Key_Return);
    };
}

// A file dialog given `path`, typed, and Enter.
inline ProgramWalk::Action typeFileName(const QString& path)
{
    return [path](Modal& files) {
        files.type(path);
        files.key(Qt::Key_Return);
    };
}

// The bytes answerReplaceQuestion writes into the file that exists.
inline const QByteArray kKeptBytes("kept");

// A save dialog given the name of a file that exists (`existing`, written
// first with kKeptBytes), and the one question about replacing it:
// `chooseName` names the file and ends with Enter, the question is read into
// `question` and answered Yes when `replace`, else No, after which the dialog,
// still open, is cancelled. A further question would open a window that no
// step answers.
inline void answerReplaceQuestion(ProgramWalk& walk, const QString& existing, bool replace,
                                  ProgramWalk::Action chooseName, QString& question)
{
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    ASSERT_EQ(old.write(kKeptBytes), kKeptBytes.size());
    old.close();
    walk.answer([replace, chooseName](Modal& files) {
        chooseName(files);
        // The question has been answered by now: after No the dialog stays.
        EXPECT_EQ(files.isOpen(), !replace);
        if (files.isOpen())
            files.key(Qt::Key_Escape);
    });
    walk.answer([replace, &question](Modal& box) {
        question = box.text();
        box.clickButton(replace ? QStringLiteral("Yes") : QStringLiteral("No"));
    });
}

// The text of a sample project of the test data (`relative` below its folder),
// read as the UTF-16 it is stored in; false when it cannot be opened.
inline bool readSampleText(const char* relative, QString& text)
{
    QFile sample(QStringLiteral(TEST_DATA_DIR "/") + QString::fromLatin1(relative));
    if (!sample.open(QIODevice::ReadOnly))
        return false;
    text = QStringDecoder(QStringDecoder::Utf16)(sample.readAll());
    return true;
}

// A project text written as the program writes one: a byte-order mark, then
// UTF-16 little-endian (without `mark`, as another program may write one, the
// characters alone); false when the file cannot be opened.
inline bool writeProjectText(const QString& path, const QString& text, bool mark = true)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (mark)
        file.write("\xff\xfe", 2);
    file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return true;
}

// A soil dialog of a wizard answered with a name and OK.
inline ProgramWalk::Action nameSoil(const char* name)
{
    return [name](Modal& soil) {
        soil.fill(1016, QString::fromLatin1(name));
        soil.click(FrameworkControl::Ok);
    };
}

// A soil dialog of a wizard answered as an engineer does: the name, the
// friction angle and the unit weights; the class combos as they come.
inline ProgramWalk::Action describeSoil(const char* name, const char* friction)
{
    return [name, friction](Modal& soil) {
        soil.fill(1016, QString::fromLatin1(name));
        soil.fill(1021, QString::fromLatin1(friction));
        soil.fill(1022, QStringLiteral("18"));
        soil.fill(1023, QStringLiteral("19"));
        soil.click(FrameworkControl::Ok);
    };
}

// Chooses the entry of a combo that holds `text`, with the mouse and the arrow keys.
inline void choose(Modal& window, int id, const char* text)
{
    auto* combo = qobject_cast<QComboBox*>(shown(window, id));
    ASSERT_NE(combo, nullptr) << id;
    const int wanted = combo->findText(QString::fromUtf8(text));
    ASSERT_GE(wanted, 0) << "no \"" << text << "\" in combo " << id;
    window.click(combo);
    const bool listOpen = QApplication::activePopupWidget() != nullptr;
    const int from = std::max(0, combo->currentIndex());
    for (int i = from; i < wanted; ++i)
        window.key(Qt::Key_Down);
    if (combo->currentIndex() < 0 || listOpen)
        window.key(listOpen ? Qt::Key_Return : Qt::Key_Down);
    (void)waitFor([&] { return combo->currentText() == QString::fromUtf8(text); }, 5000);
    EXPECT_EQ(combo->currentText().toStdString(), text) << "combo " << id;
}

// A wizard's design-standard dialog answered with Eurocode 7 (EN 1997-1,
// Design Approach 1): its group two entries down, OK.
inline void chooseEurocode7(Modal& standard)
{
    standard.pick(DNormativaDlg::kGroupCombo, 2);
    standard.click(FrameworkControl::Ok);
}

// The block-wall wizard from the start choice, the design standard offered
// first taken (or `standard` answering its dialog): a wall `height` metres
// high (typed on the geometry page), no water table, the reinforcement system
// as it is offered, the embankment, cage fill, foundation and retained soils
// named (or answered by the four `soils`), the wall "b1" 2 m wide faced with
// the segmental block SB 203 x 305 (courses 0.2032 m high). `last` runs on the
// wall page after that; the steps of the dialogs it opens are queued after this.
// `leaveSoils`, when given, leaves the soil page in place of a click on Next,
// once the last soil dialog has closed.
inline void walkBlockWizard(ProgramWalk& walk, const char* height,
                            std::vector<ProgramWalk::Action> last,
                            ProgramWalk::Action standard = nullptr,
                            std::vector<ProgramWalk::Action> soils = {},
                            ProgramWalk::Action leaveSoils = nullptr)
{
    const ProgramWalk::Action next = [](Modal& w) { w.click(w.child(QStringLiteral("next"))); };
    const auto press = [](int id) { return [id](Modal& w) { w.click(shown(w, id)); }; };
    walk.answer([](Modal& start) { start.click(ControlId::StartBlock); });
    if (standard)
        walk.answer(std::move(standard));
    else
        walk.answer([](Modal& standard) { standard.key(Qt::Key_Return); });
    std::vector<ProgramWalk::Action> steps{
        next, [height](Modal& w) { w.fill(shown(w, 1069), QString::fromLatin1(height)); }, next,
        next, next, // no water table, no upper layers
        press(1253), press(1254), press(1299), press(1257), leaveSoils ? leaveSoils : next,
        // The window system gives the wizard back the activation its soil
        // dialogs took; the offscreen platform leaves that to us.
        [](Modal& w) {
            EXPECT_TRUE(activate(w)) << "the wizard does not take the keys";
            w.fill(shown(w, 1016), QStringLiteral("b1"));
            w.fill(shown(w, 1068), QStringLiteral("2"));
        },
        [](Modal& w) { choose(w, 1063, "Generic Segmental Blocks"); },
        [](Modal& w) { choose(w, 1051, "Segmental block unit SB"); },
        [](Modal& w) { choose(w, 1052, "SB 203 x 305"); }};
    steps.insert(steps.end(), last.begin(), last.end());
    walk.answer(steps);
    if (soils.empty())
        soils = {nameSoil("fill"), nameSoil("stone"), nameSoil("clay"), nameSoil("sand")};
    for (ProgramWalk::Action& soil : soils)
        walk.answer(std::move(soil));
}

// The gabion wall's page of the wizard: the wall named g1, the width, height
// and backing of each course typed row after row from the base up, Finish.
inline void gabionCourses(Modal& w, std::initializer_list<const char*> rows)
{
    // On a desktop the wizard is active again once the last soil dialog has
    // closed; the offscreen platform needs telling.
    EXPECT_TRUE(activate(w)) << "the wizard does not take the keys";
    w.fill(shown(w, 1016), QStringLiteral("g1"));
    auto* grid = qobject_cast<CFlexGrid*>(shown(w, 1011));
    ASSERT_NE(grid, nullptr);
    w.clickAt(grid->viewport(), grid->visualRect(grid->model()->index(1, 1)).center());
    for (const char* row : rows) {
        const QStringList cells = QString::fromLatin1(row).split(QLatin1Char(' '));
        for (qsizetype i = 0; i < cells.size(); ++i) {
            w.type(cells[i]);
            w.key(i + 1 < cells.size() ? Qt::Key_Tab : Qt::Key_Return);
        }
    }
    w.click(w.child(QStringLiteral("finish")));
}

// The gabion-wall wizard from the start choice under Eurocode 7 (see
// chooseEurocode7): a wall 3 m high (typed on the geometry page), no water table,
// the soil layers as they come, the foundation (28 degrees), fill (40) and
// retained (30) soils described (see describeSoil), the wall "g1" of three courses 1 m high, 2, 1.5
// and 1 m wide, the upper two set back 0.5 m.
inline void walkGabionWizard(ProgramWalk& walk)
{
    const ProgramWalk::Action next = [](Modal& w) { w.click(w.child(QStringLiteral("next"))); };
    const auto press = [](int id) { return [id](Modal& w) { w.click(shown(w, id)); }; };
    walk.answer([](Modal& start) { start.click(ControlId::StartGabion); });
    walk.answer(chooseEurocode7);
    walk.answer({next, [](Modal& w) { w.fill(shown(w, 1069), QStringLiteral("3")); }, next,
                 next, // no water table
                 next, // soil layers as they come
                 press(1254), press(1299), press(1257), next,
                 [](Modal& w) {
                     gabionCourses(w, {"2 1 0", "1.5 1 0.5", "1 1 0.5"});
                 }});
    walk.answer(describeSoil("foundation", "28"));
    walk.answer(describeSoil("fill", "40"));
    walk.answer(describeSoil("retained", "30"));
}

// File > Save As under `path` (the name typed into the file dialog), File >
// Close, and File > Open of that file.
inline void saveCloseAndOpen(ProgramWalk& walk, const QString& path)
{
    const ProgramWalk::Action typePath = typeFileName(path);
    walk.answer(typePath);
    ASSERT_TRUE(walk.command(FrameworkCommand::FileSaveAs));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.command(FrameworkCommand::FileClose));
    ASSERT_TRUE(walk.allAnswered());
    walk.answer(typePath);
    ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    ASSERT_TRUE(walk.allAnswered());
}

// `command` writing over `existing` (its name chosen in the command's dialog by
// `chooseName`, see answerReplaceQuestion), the one question answered Yes when
// `replace`, else No: the question names the file; `now` is what the file
// holds after.
inline void writeOverExisting(ProgramWalk& walk, int command, const QString& existing,
                              bool replace, ProgramWalk::Action chooseName, QByteArray& now)
{
    QString question;
    answerReplaceQuestion(walk, existing, replace, std::move(chooseName), question);
    ASSERT_TRUE(walk.command(command));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(question.contains(QFileInfo(existing).fileName())) << question.toStdString();
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    now = file.readAll();
}

// The options of an analysis as they come: a wizard's pages Next up to
// Finish, a dialog's OK.
inline void takeOptionsAsTheyCome(Modal& options)
{
    if (qobject_cast<WizardSheet*>(options.window()))
        options.nextToFinish();
    else
        options.clickButton(QStringLiteral("OK"));
}

// An analysis's wizard page by page (at most ten): `onPage` on each, Next
// until Finish shows, then Finish.
inline void throughPagesToFinish(Modal& options, const std::function<void()>& onPage)
{
    for (int page = 0; page < 10; ++page) {
        onPage();
        QWidget* finish = options.child(QStringLiteral("finish"));
        if (finish && finish->isVisible())
            break;
        options.click(options.child(QStringLiteral("next")));
    }
    options.click(options.child(QStringLiteral("finish")));
}

// Analysis > Ostrel Wall (its one wall, OK) and Execute; the strip dialog
// that shows the layers' ratios is closed with Cancel.
inline void checkTheOstrelWall(ProgramWalk& walk)
{
    walk.answer([](Modal& choice) { choice.clickButton(QStringLiteral("OK")); });
    ASSERT_TRUE(walk.command(CommandId::OstrelWallCheck));
    ASSERT_TRUE(walk.allAnswered());
    walk.answer([](Modal& strips) { strips.clickButton(QStringLiteral("Cancel")); });
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.view()->HoldsResults());
}

// The Ostrel sample opened and its wall checked (see checkTheOstrelWall).
inline void checkTheOstrelSample(ProgramWalk& walk)
{
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/ostrel.txt"))}));
    ASSERT_NO_FATAL_FAILURE(checkTheOstrelWall(walk));
}

// A dialog's fields (id, text) filled, then OK.
inline ProgramWalk::Action fillAndOk(std::vector<std::pair<int, const char*>> fields)
{
    return [fields](Modal& dialog) {
        for (const auto& [id, text] : fields)
            dialog.fill(id, QString::fromUtf8(text));
        dialog.click(FrameworkControl::Ok);
    };
}

// The steps of the AASHTO wizard's lower wall page that lay the geogrid GX 35
// behind the facing (the box ticked, then its manufacturer, family and model).
inline std::vector<ProgramWalk::Action> aashtoGeogridSteps()
{
    return {[](Modal& w) { w.click(shown(w, 1301)); },
            [](Modal& w) { choose(w, 1064, "Generic Geogrids"); },
            [](Modal& w) { choose(w, 1053, "PET geogrid GX"); },
            [](Modal& w) { choose(w, 1054, "GX 35"); }};
}

// The AASHTO wizard from the start choice: a wall "Quay" of ten 203 mm blocks,
// 0.5 m embedded, a backslope of 15 degrees 1 m high, a surcharge of 10 kPa
// live and 5 kPa dead 5 m wide, a peak ground acceleration of 0.2 (or the one
// given); the block unit SB 203 x 305 with the geogrid GX 35 behind it,
// 2.5 m long (or, when given, `reinforcement` on the wall page once the block
// unit is chosen); the soils reinforced (34 degrees), unit fill (40), retained
// (30) and foundation (30, 5 kPa), all 19 kN/m3; Finish.
inline void walkAashtoWizard(ProgramWalk& walk, const char* acceleration = "0.2",
                             std::vector<ProgramWalk::Action> reinforcement = aashtoGeogridSteps())
{
    const auto next = [](Modal& w) { w.click(w.child(QStringLiteral("next"))); };
    const auto type = [](int id, const char* text) {
        return [id, text](Modal& w) { w.fill(shown(w, id), QString::fromUtf8(text)); };
    };
    const auto press = [](int id) { return [id](Modal& w) { w.click(shown(w, id)); }; };
    const auto soil = [](const char* name, const char* friction, const char* cohesion = "0") {
        return fillAndOk({{DAashtoSoilDLg::kName, name},
                          {DAashtoSoilDLg::kCohesion, cohesion},
                          {DAashtoSoilDLg::kFriction, friction},
                          {DAashtoSoilDLg::kDryWeight, "19"},
                          {DAashtoSoilDLg::kWetWeight, "19"}});
    };
    walk.answer([](Modal& start) { start.click(ControlId::StartLindgrove); });
    std::vector<ProgramWalk::Action> steps{
        type(1116, "Quay"), next, type(1069, "2.032"), type(1070, "0.5"), type(1071, "1"),
        type(1073, "15"), type(1078, "5"), press(1079), press(1228), next, press(1253), press(1254),
        press(1255), press(1299), next,
        // The window system gives the wizard back the activation its
        // soil dialogs took; the offscreen platform leaves that to us.
        [](Modal& w) { EXPECT_TRUE(activate(w)) << "the wizard does not take the keys"; },
        type(1016, "w1"), type(1068, "2.5"), type(1074, "2"),
        [](Modal& w) { choose(w, 1063, "Generic Segmental Blocks"); },
        [](Modal& w) { choose(w, 1051, "Segmental block unit SB"); },
        [](Modal& w) { choose(w, 1052, "SB 203 x 305"); }};
    steps.insert(steps.end(), reinforcement.begin(), reinforcement.end());
    steps.push_back([](Modal& w) { w.click(w.child(QStringLiteral("finish"))); });
    walk.answer(steps);
    walk.answer(fillAndOk({{DAashtoLoadDLg::kName, "traffic"},
                           {DAashtoLoadDLg::kLive, "10"},
                           {DAashtoLoadDLg::kDead, "5"}}));
    walk.answer(fillAndOk({{DAashtoQuakeDlg::kValues[0], acceleration}}));
    walk.answer(soil("reinforced", "34"));
    walk.answer(soil("unit fill", "40"));
    walk.answer(soil("retained", "30"));
    walk.answer(soil("foundation", "30", "5"));
}

// The office's start wait window in view; null when none is.
inline OfficeStartWait* officeStartWaitInSight()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<OfficeStartWait*>(w); wait && wait->isVisible())
            return wait;
    return nullptr;
}

// What the user sees while an office starts, from the making of the watch to
// stop(): the main window asked to repaint every 50 ms, the time of each of
// its paints on the watch's clock, and the wait window with its bar.
class OfficeStartWatch : public QObject
{
public:
    explicit OfficeStartWatch(ProgramWalk& walk)
    {
        clock.start();
        walk.frame().installEventFilter(this);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this, &walk] {
            walk.frame().update();
            if (OfficeStartWait* wait = officeStartWaitInSight()) {
                ++waitSeen;
                barMaximum = wait->progress()->maximum();
                barValue = std::max(barValue, wait->progress()->value());
                barText = wait->progress()->text();
                if (const auto* label = wait->findChild<QLabel*>())
                    waitText = label->text();
            }
        });
        m_timer.start(50);
    }

    // A start of an office that answers after `ms` that it does not answer, as
    // a hung LibreOffice does when its time is out; `began` and `ended` are
    // its times on the clock.
    std::function<Result<std::unique_ptr<OfficeSuite>>()> slowStart(int ms)
    {
        return [this, ms]() -> Result<std::unique_ptr<OfficeSuite>> {
            began = clock.elapsed();
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            ended = clock.elapsed();
            return Error{Error::Failed, QStringLiteral("The office program does not answer.")};
        };
    }

    void stop() { m_timer.stop(); }

    // The slow start of `ms` seen as the user sees it: a paint at least every
    // 250 ms in the middle of the start (they are asked for every 50 ms), the
    // wait window, its bar moving and counting to the office's limit, and no
    // wait window left.
    void expectTheWaitShown(int ms) const
    {
        const qint64 middle = ended - began - 400;
        EXPECT_GE(paintsBetween(began + 200, ended - 200), int(middle / 250))
            << "the window stopped repainting while the office started";
        EXPECT_GE(waitSeen, 3) << "no wait window while the office started";
        EXPECT_GE(barValue, (ms - 300) / 100) << "the bar does not move";
        const qint64 limitSeconds =
            std::chrono::duration_cast<std::chrono::seconds>(OfficeProgram::kStartLimit).count();
        EXPECT_TRUE(barText.endsWith(QStringLiteral(" / %1 s").arg(limitSeconds)))
            << barText.toStdString();
        EXPECT_EQ(officeStartWaitInSight(), nullptr) << "the wait window is left open";
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_paints.push_back(clock.elapsed());
        return false;
    }

    QElapsedTimer clock;
    std::atomic<qint64> began{-1}, ended{-1};
    int waitSeen = 0, barMaximum = 0, barValue = 0;
    QString barText;
    // What the wait window says waits for the office.
    QString waitText;

private:
    int paintsBetween(qint64 from, qint64 to) const
    {
        return int(std::count_if(m_paints.begin(), m_paints.end(),
                                 [&](qint64 t) { return t > from && t < to; }));
    }

    std::vector<qint64> m_paints;
    QTimer m_timer;
};
