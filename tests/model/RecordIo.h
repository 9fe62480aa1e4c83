#pragma once

#include "platform/Archive.h"
#include "model/ModelClasses.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

// A record written without class tag, as objects written in place are.
inline QByteArray storeRecord(ArchiveObject& object)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Mode::Store);
    object.serialize(ar);
    return bytes;
}

// Reads a record (without class tag) into `object`; every byte must be used.
inline void loadRecord(ArchiveObject& object, const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ArchiveClassRegistry registry;
    registerModelClasses(registry);
    Archive ar(&buffer, Archive::Mode::Load, &registry);
    object.serialize(ar);
    EXPECT_EQ(ar.bytesLeft(), 0) << "record not read to its end";
}
