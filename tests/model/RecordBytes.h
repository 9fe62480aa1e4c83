#pragma once

#include "platform/Archive.h"
#include "model/ModelClasses.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>

#include <memory>

// Helpers of the model record tests: annotated hex fixtures, storing an object
// with its class tag and loading it back.
namespace recordbytes {

// Bytes of a fixture under tests/data/model: hex pairs, "#" starts a comment.
inline QByteArray fixture(const char* name)
{
    const QByteArray text =
        testfiles::readAll(testfiles::dataPath(QStringLiteral("model/") + QLatin1String(name)));
    QByteArray hex;
    for (const QByteArray& line : text.split('\n'))
        hex += line.left(line.indexOf('#') < 0 ? line.size() : line.indexOf('#')) + ' ';
    return testfiles::fromHex(hex.simplified().constData());
}

inline const ArchiveClassRegistry& registry()
{
    static const ArchiveClassRegistry classes = [] {
        ArchiveClassRegistry r;
        registerModelClasses(r);
        return r;
    }();
    return classes;
}

inline QByteArray store(const ArchiveObject& object)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    ar.writeObject(&object);
    return bytes;
}

// Loads one object of class T; every byte must be used.
template <class T> std::unique_ptr<T> load(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load, &registry());
    std::unique_ptr<T> object = ar.readOwnedObject<T>();
    if (!buffer.atEnd())
        ar.fail(ArchiveError::BadLength, QStringLiteral("bytes left after the record"));
    return object;
}

} // namespace recordbytes
