#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Paths of test data and of a test's own output folder.
namespace testfiles {

// A file under tests/data.
QString dataPath(const QString& relative);

// A fresh, empty folder for the running test: TEST_OUTPUT_DIR/<suite>.<test>.
// It is left in place after the run so a failing test's output can be read.
QString outputDir();

QByteArray readAll(const QString& path);
bool writeAll(const QString& path, const QByteArray& bytes);

// "0a 1b ff" <-> bytes, for golden-byte assertions that read well on failure.
QByteArray fromHex(const char* spacedHex);
QString toHex(const QByteArray& bytes);

// Checks a script fixture "<folder>/<name>.txt" under tests/data: the text before
// the line "== expected" goes to `run`, whose report must equal the text after it.
// A failing case leaves its actual report in the test's output folder.
void expectScriptFixture(const QString& folder, const QString& name,
                         const std::function<QString(const QString&)>& run);

} // namespace testfiles
