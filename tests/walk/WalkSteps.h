#pragma once
// Steps that several walks take: whether LibreOffice is here, the control of
// an id on the page in view, working from another folder for a while. (A run
// of the calculation program needs no step: Execute returns once it has
// ended, and the walk leaves its wait window alone.)

#include "ProgramWalk.h"

#include "app/ResourceIds.h"
#include "dialogs/DStabilitySht.h"
#include "platform/FrameworkIds.h"
#include "platform/office/LibreOfficeSuite.h"
#include "tests/support/NeededTool.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <functional>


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
// UTF-16 little-endian; false when the file cannot be opened.
inline bool writeProjectText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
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
    Modal::settle();
    EXPECT_EQ(combo->currentText().toStdString(), text) << "combo " << id;
}

// The block-wall wizard from the start choice, the design standard offered
// first taken: a wall `height` metres high (typed on the geometry page), no
// water table, the reinforcement system as it is offered, the embankment, cage
// fill, foundation and retained soils named, the wall "b1" 2 m wide faced with
// the segmental block SB 203 x 305 (courses 0.2032 m high). `last` runs on the
// wall page after that; the steps of the dialogs it opens are queued after this.
inline void walkBlockWizard(ProgramWalk& walk, const char* height,
                            std::vector<ProgramWalk::Action> last)
{
    const ProgramWalk::Action next = [](Modal& w) { w.click(w.child(QStringLiteral("next"))); };
    const auto press = [](int id) { return [id](Modal& w) { w.click(shown(w, id)); }; };
    walk.answer([](Modal& start) { start.click(ControlId::StartBlock); });
    walk.answer([](Modal& standard) { standard.key(Qt::Key_Return); });
    std::vector<ProgramWalk::Action> steps{
        next,
        [height](Modal& w) { w.fill(shown(w, 1069), QString::fromLatin1(height)); },
        next, next, next, // no water table, no upper layers
        press(1253), press(1254), press(1299), press(1257), next,
        // The window system gives the wizard back the activation its soil
        // dialogs took; the offscreen platform leaves that to us.
        [](Modal& w) {
            w.window()->activateWindow();
            Modal::settle();
            w.fill(shown(w, 1016), QStringLiteral("b1"));
            w.fill(shown(w, 1068), QStringLiteral("2"));
        },
        [](Modal& w) { choose(w, 1063, "Generic Segmental Blocks"); },
        [](Modal& w) { choose(w, 1051, "Segmental block unit SB"); },
        [](Modal& w) { choose(w, 1052, "SB 203 x 305"); }};
    steps.insert(steps.end(), last.begin(), last.end());
    walk.answer(steps);
    walk.answer(nameSoil("fill"));
    walk.answer(nameSoil("stone"));
    walk.answer(nameSoil("clay"));
    walk.answer(nameSoil("sand"));
}

// File > Save As under `path` (the name typed into the file dialog), File >
// Close, and File > Open of that file.
inline void saveCloseAndOpen(ProgramWalk& walk, const QString& path)
{
    const ProgramWalk::Action typePath = [path](Modal& files) {
        files.type(path);
        files.key(Qt::Key_Return);
    };
    walk.answer(typePath);
    ASSERT_TRUE(walk.command(FrameworkCommand::FileSaveAs));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.command(FrameworkCommand::FileClose));
    ASSERT_TRUE(walk.allAnswered());
    walk.answer(typePath);
    ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    ASSERT_TRUE(walk.allAnswered());
}
