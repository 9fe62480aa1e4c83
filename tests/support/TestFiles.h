#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Paths of test data and of a test's own output folder.
namespace testfiles {

// A file under tests/data.
QString dataPath(const QString& relative);

// The folder of this run of the test program, under TEST_OUTPUT_DIR, named
// after the program, its process and the time it began: two runs at once (two
// suites, or the shards of one) never write in the same place. A run in which
// a test failed leaves it in place so that its output can be read; one in
// which every test passed removes it as it ends.
QString runOutputDir();

// A fresh, empty folder for the running test: <run folder>/<suite>.<test>.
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
