#pragma once

#include <QByteArray>
#include <QString>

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

} // namespace testfiles
