#pragma once

#include "platform/Archive.h"

#include "RecordBytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// Builds archive bytes by hand in the file form (little-endian items, UTF-16
// texts, class introductions), independently of the Archive writer, so that
// records of every version can be laid out exactly as the file form has them.
//
// Numbered items: next() gives 1, 2, 3, ... so that each 4-byte item of a record
// holds its own position (as int32 or as float) and a test can tell from a value
// which item it was read from.
class RecordBuilder
{
public:
    RecordBuilder& word(quint16 v) { return little(v); }
    RecordBuilder& i32(qint32 v) { return little(v); }
    RecordBuilder& f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return little(bits);
    }
    // Short texts only (below 255 characters).
    RecordBuilder& text(const QString& s)
    {
        m_data.append(char(0xFF));
        word(0xFFFE);
        m_data.append(char(s.size()));
        for (QChar c : s)
            word(c.unicode());
        return *this;
    }
    // The introduction of a class met for the first time: 0xFFFF, schema 1, name.
    RecordBuilder& newClass(const char* name)
    {
        word(0xFFFF).word(1).word(quint16(std::strlen(name)));
        m_data.append(name);
        return *this;
    }
    // A reference to the class at index `index` of the archive's table.
    RecordBuilder& oldClass(quint16 index) { return word(0x8000 | index); }
    RecordBuilder& append(const QByteArray& bytes)
    {
        m_data.append(bytes);
        return *this;
    }

    // The next numbered item, as int32 or as float.
    RecordBuilder& nextInt(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            i32(++m_item);
        return *this;
    }
    RecordBuilder& nextFloat(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            f32(float(++m_item));
        return *this;
    }
    // Leaves a number unused, so that records of several versions number alike.
    RecordBuilder& skip()
    {
        ++m_item;
        return *this;
    }

    const QByteArray& data() const { return m_data; }

private:
    template <class T> RecordBuilder& little(T v)
    {
        char bytes[sizeof(T)];
        qToLittleEndian(v, bytes);
        m_data.append(bytes, sizeof(T));
        return *this;
    }

    QByteArray m_data;
    int m_item = 0;
};

// Reads `object`'s own record (without class tag) from `bytes` with the model
// classes; every byte must be used.
template <class T> void LoadRecord(T& object, const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Mode::Load, &recordbytes::registry());
    object.serialize(ar);
    EXPECT_EQ(ar.bytesLeft(), 0) << "record not read to its end";
}

// Writes `object`'s own record (without class tag).
template <class T> QByteArray StoreRecord(T& object)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        Archive ar(&buffer, Archive::Mode::Store);
        object.serialize(ar);
    }
    return bytes;
}
