#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QIODevice;
class Archive;

// The error of a damaged or foreign archive. Thrown by the reading side only and
// caught by the layer that opened the archive (the document turns it into a message).
class ArchiveError : public std::runtime_error
{
public:
    enum Kind
    {
        EndOfFile,     // the record ends before its data
        BadLength,     // a text length or count larger than what is left
        BadClass,      // an unknown class name, a wrong schema or an unexpected class
        BadReference,  // a class or object tag that refers to nothing
        WriteFailed,   // the device refused bytes
    };

    ArchiveError(Kind kind, const QString& message, qint64 position);

    Kind kind() const { return m_kind; }
    // Byte offset in the device where the fault was found (-1 when unknown).
    qint64 position() const { return m_position; }
    // The message with the byte position, as what() gives it in UTF-8.
    QString message() const;

private:
    Kind m_kind;
    qint64 m_position;
};

// A class whose objects are written into archives with a class tag. Each model
// class names itself, gives its schema (1 for every model class) and reads or
// writes its own record in serialize().
class ArchiveObject
{
public:
    virtual ~ArchiveObject() = default;
    virtual const char* className() const = 0;
    virtual quint16 schema() const { return 1; }
    virtual void serialize(Archive& ar) = 0;
};

// Maps class names to factories, so that a loading archive can create the object
// a class tag introduces. Built explicitly by each file format (no static
// registration), so the set of classes a file may contain is known.
class ArchiveClassRegistry
{
public:
    using Factory = std::function<std::unique_ptr<ArchiveObject>()>;

    void add(const char* className, quint16 schema, Factory factory);
    template <class T>
    void add()
    {
        T probe;
        add(probe.className(), probe.schema(), [] { return std::make_unique<T>(); });
    }

    struct Entry
    {
        quint16 schema = 1;
        Factory factory;
    };
    const Entry* find(const QByteArray& className) const;

private:
    std::map<QByteArray, Entry> m_entries;
};

// Date with status as the archive stores it: days since 30 December 1899.
struct ArchiveDate
{
    enum Status : qint32 { Valid = 0, Invalid = 1, Null = 2 };
    qint32 status = Null;
    double days = 0.0;
    bool operator==(const ArchiveDate&) const = default;
};

// The binary archive of project files, model records, view records and catalogue
// files. Numbers are little-endian; texts are UTF-16 with a length prefix; objects
// carry class tags and back-references in the classic object-archive numbering:
// index 0 is the null object, each class and each object met for the first time
// takes the next index.
//
// The reader never trusts the file: every length and count is checked against the
// bytes left before anything is allocated, and every fault throws ArchiveError.
// The writer throws ArchiveError(WriteFailed) when the device refuses bytes.
class Archive
{
public:
    enum class Mode { Store, Load };

    // The device must be open in the matching direction and outlive the archive.
    // A loading archive needs the registry of the classes the file may hold; the
    // registry must outlive the archive.
    Archive(QIODevice* device, Mode mode, const ArchiveClassRegistry* registry = nullptr);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool isStoring() const { return m_mode == Mode::Store; }
    bool isLoading() const { return m_mode == Mode::Load; }
    QIODevice* device() const { return m_device; }

    // Bytes still unread in the device (loading), for sanity checks of counts.
    // -1 when that is unknown: a storing archive, or a sequential device (a pipe),
    // whose reads then go in pieces of at most 64 KiB and fail at the end of data.
    qint64 bytesLeft() const;

    // Plain values.
    void writeByte(quint8 v);
    void writeWord(quint16 v);
    void writeInt32(qint32 v);
    void writeDWord(quint32 v);
    void writeFloat(float v);
    void writeDouble(double v);
    quint8 readByte();
    quint16 readWord();
    qint32 readInt32();
    quint32 readDWord();
    float readFloat();
    double readDouble();
    void writeBytes(const char* data, qint64 size);
    QByteArray readBytes(qint64 size);

    // Texts: written UTF-16 with the 0xFFFE marker; read in that form or in the
    // narrow 8-bit form (Windows-1252).
    void writeString(const QString& text);
    QString readString();

    // A status other than 0, 1 or 2 (the framework also knows -1, error) is read
    // as stored; callers treat it as not valid.
    void writeDate(const ArchiveDate& date);
    ArchiveDate readDate();

    // Counts of object lists: a WORD, or 0xFFFF and a DWORD from 0xFFFF on.
    void writeCount(quint32 count);
    // Reads a count; a count that cannot fit in the bytes left (at least
    // minBytesPerItem each, taken as 1 when smaller) throws BadLength.
    quint32 readCount(qint64 minBytesPerItem = 2);

    // An object with its class tag, or a back-reference to one already written.
    // nullptr is written as the null tag.
    void writeObject(const ArchiveObject* object);

    // Reads a tagged object. A new object is created through the registry and
    // returned as owned; a back-reference returns nullptr in owned and the
    // earlier object in `existing`. The null tag gives both empty. Later
    // back-references return the same pointer, so an owned object that the
    // caller drops must be a reason to fail().
    struct LoadedObject
    {
        std::unique_ptr<ArchiveObject> owned;
        ArchiveObject* existing = nullptr;
        ArchiveObject* get() const { return owned ? owned.get() : existing; }
    };
    LoadedObject readObject();
    // No later back-reference may name this loaded object any more.
    void forgetLoaded(const ArchiveObject* object);

    // Reads a new object that must be of class T (or derived), owned by the caller.
    // A back-reference, a null tag or another class throws BadClass.
    template <class T>
    std::unique_ptr<T> readOwnedObject()
    {
        LoadedObject loaded = readObject();
        T* typed = dynamic_cast<T*>(loaded.owned.get());
        if (!typed)
            throwUnexpectedClass(loaded);
        loaded.owned.release();
        return std::unique_ptr<T>(typed);
    }

    // An object copied out of a compact store only to be written: numbered and
    // tagged as writeObject does, but not remembered, so the copy may go once
    // written (nothing later may refer to it).
    void writeObjectValue(const ArchiveObject& object);
    // readOwnedObject of an object read only to be copied into a compact store:
    // a later back-reference to it fails instead of naming an object that is gone.
    template <class T>
    std::unique_ptr<T> readObjectValue()
    {
        std::unique_ptr<T> object = readOwnedObject<T>();
        forgetLoaded(object.get());
        return object;
    }

    // An owning list of objects: count, then each object with its class tag.
    template <class T>
    void writeObjectList(const std::vector<std::unique_ptr<T>>& list)
    {
        writeCount(static_cast<quint32>(list.size()));
        for (const auto& object : list)
            writeObject(object.get());
    }
    template <class T>
    std::vector<std::unique_ptr<T>> readObjectList()
    {
        const quint32 count = readCount(2);
        std::vector<std::unique_ptr<T>> list;
        list.reserve(reserveHint(count));
        for (quint32 i = 0; i < count; ++i)
            list.push_back(readOwnedObject<T>());
        return list;
    }
    // Either direction, for serialize() bodies.
    template <class T>
    void serializeObjectList(std::vector<std::unique_ptr<T>>& list)
    {
        if (isStoring())
            writeObjectList(list);
        else
            list = readObjectList<T>();
    }

    // Version word at the start of a record: written as `current`, read as stored.
    quint16 serializeVersion(quint16 current);

    // Either-direction helpers for serialize() bodies.
    void serialize(qint32& v) { isStoring() ? writeInt32(v) : void(v = readInt32()); }
    void serialize(float& v) { isStoring() ? writeFloat(v) : void(v = readFloat()); }
    void serialize(double& v) { isStoring() ? writeDouble(v) : void(v = readDouble()); }
    void serialize(quint16& v) { isStoring() ? writeWord(v) : void(v = readWord()); }
    void serialize(QString& v) { isStoring() ? writeString(v) : void(v = readString()); }
    void serialize(ArchiveDate& v) { isStoring() ? writeDate(v) : void(v = readDate()); }

    // Position in the device, for error messages. On a sequential device, the bytes
    // read or written by this archive.
    qint64 position() const;

    // Throws ArchiveError at the current position. After any error the archive is
    // spent: every later read or write throws again (objects it handed out may be gone).
    [[noreturn]] void fail(ArchiveError::Kind kind, const QString& message) const;

private:
    [[noreturn]] void throwUnexpectedClass(const LoadedObject& loaded) const;
    void writeTaggedObject(const ArchiveObject& object, bool remember);
    // How many items of a count just read may be reserved: all of them when the
    // count was checked against the bytes left, a bounded number otherwise.
    std::size_t reserveHint(quint32 count) const;

    struct Impl;
    std::unique_ptr<Impl> d;
    QIODevice* m_device;
    Mode m_mode;
};
