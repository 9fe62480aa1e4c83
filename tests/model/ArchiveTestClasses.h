#pragma once

// Small archive classes for the archive tests, shaped like the model records:
// a version word first, later fields only from the version that added them,
// owned object lists, a non-owning reference written as a tagged object, and an
// object written in place.

#include "platform/Archive.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace archivetest {

// A point: version 0, x, y.
class TPoint : public ArchiveObject
{
public:
    TPoint() = default;
    TPoint(qint32 x, qint32 y) : X(x), Y(y) {}
    const char* className() const override { return "TPoint"; }
    void serialize(Archive& ar) override
    {
        ar.serializeVersion(0);
        ar.serialize(X);
        ar.serialize(Y);
    }
    qint32 X = 0;
    qint32 Y = 0;
};

// A soil of version 2: name, friction; from version 1 a date; from version 2 a colour.
class TSoil : public ArchiveObject
{
public:
    static constexpr quint16 kVersion = 2;
    const char* className() const override { return "TSoil"; }
    void serialize(Archive& ar) override
    {
        const quint16 version = ar.serializeVersion(kVersion);
        ar.serialize(Name);
        ar.serialize(Friction);
        if (version >= 1)
            ar.serialize(Date);
        if (version >= 2)
            ar.serialize(Colour);
    }
    QString Name;
    float Friction = 0.0f;
    ArchiveDate Date;
    qint32 Colour = 0x008080;
};

// A line: version 0, name, its points (owned list), the soil below it (a reference
// to a soil written earlier), its centre written in place.
class TLine : public ArchiveObject
{
public:
    const char* className() const override { return "TLine"; }
    void serialize(Archive& ar) override
    {
        ar.serializeVersion(0);
        ar.serialize(Name);
        ar.serializeObjectList(Points);
        if (ar.isStoring()) {
            ar.writeObject(Soil);
        } else {
            // References must name an object read before; anything else is damage.
            Archive::LoadedObject soil = ar.readObject();
            if (soil.owned || (soil.existing && !dynamic_cast<TSoil*>(soil.existing)))
                ar.fail(ArchiveError::BadClass, QStringLiteral("The soil of a line is not a soil"));
            Soil = static_cast<TSoil*>(soil.existing);
        }
        Centre.serialize(ar);
    }
    QString Name;
    std::vector<std::unique_ptr<TPoint>> Points;
    TSoil* Soil = nullptr;
    TPoint Centre;
};

// Objects with empty records, for long lists.
class TTiny : public ArchiveObject
{
public:
    const char* className() const override { return "TTiny"; }
    void serialize(Archive&) override {}
};

class TOther : public ArchiveObject
{
public:
    const char* className() const override { return "TOther"; }
    void serialize(Archive&) override {}
};

// A class of schema 2, to meet a schema the registry does not expect.
class TSchema2 : public ArchiveObject
{
public:
    const char* className() const override { return "TSoil"; }
    quint16 schema() const override { return 2; }
    void serialize(Archive&) override {}
};

// An object holding one optional child of its own class: nesting without end.
class TNest : public ArchiveObject
{
public:
    const char* className() const override { return "TNest"; }
    void serialize(Archive& ar) override
    {
        if (ar.isStoring()) {
            ar.writeObject(Child.get());
        } else {
            Archive::LoadedObject child = ar.readObject();
            if (child.existing || (child.owned && !dynamic_cast<TNest*>(child.owned.get())))
                ar.fail(ArchiveError::BadClass, QStringLiteral("Not a nest"));
            Child.reset(static_cast<TNest*>(child.owned.release()));
        }
    }
    std::unique_ptr<TNest> Child;
};

inline ArchiveClassRegistry testRegistry()
{
    ArchiveClassRegistry registry;
    registry.add<TPoint>();
    registry.add<TSoil>();
    registry.add<TLine>();
    registry.add<TTiny>();
    registry.add<TOther>();
    registry.add<TNest>();
    return registry;
}

// A device without positions, as a pipe is: it hands out its bytes in order and
// never says how many are left.
class SequentialDevice : public QIODevice
{
public:
    explicit SequentialDevice(QByteArray bytes = {}) : m_bytes(std::move(bytes)) {}
    bool isSequential() const override { return true; }
    const QByteArray& written() const { return m_written; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_bytes.size() - m_offset);
        std::memcpy(data, m_bytes.constData() + m_offset, size_t(n));
        m_offset += n;
        return n;
    }
    qint64 writeData(const char* data, qint64 size) override
    {
        m_written.append(data, size);
        return size;
    }

private:
    QByteArray m_bytes;
    qint64 m_offset = 0;
    QByteArray m_written;
};

// A device that takes `capacity` bytes and then refuses, as a full disk does.
class FullDevice : public QIODevice
{
public:
    explicit FullDevice(qint64 capacity) : m_capacity(capacity) {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        if (m_capacity <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = std::min(size, m_capacity);
        m_capacity -= n;
        return n;
    }

private:
    qint64 m_capacity;
};

} // namespace archivetest
