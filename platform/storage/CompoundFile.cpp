#include "platform/storage/CompoundFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <mutex>
#include <utility>

namespace {

void EnsureGsf()
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

// Owns one GObject reference.
template <class T> struct GRef
{
    T* p = nullptr;
    explicit GRef(T* object = nullptr) : p(object) {}
    ~GRef()
    {
        if (p)
            g_object_unref(p);
    }
    GRef(const GRef&) = delete;
    GRef& operator=(const GRef&) = delete;
};

QString TakeMessage(GError* error, const char* fallback)
{
    QString text = QString::fromUtf8(error && error->message ? error->message : fallback);
    if (error)
        g_error_free(error);
    return text;
}

struct ReadState
{
    int entries = 0;
};

Result<void> ReadStream(GsfInput* input, StorageEntry& entry)
{
    const gsf_off_t size = gsf_input_size(input);
    if (size < 0 || size > CompoundFile::kMaxStreamBytes)
        return makeError(
            Error::OutOfRange,
            QStringLiteral("The stream \"%1\" has an impossible size").arg(entry.Name));
    entry.Data.resize(static_cast<qsizetype>(size));
    if (size > 0 && !gsf_input_read(input, static_cast<size_t>(size),
                                    reinterpret_cast<guint8*>(entry.Data.data())))
        return makeError(Error::BadFormat,
                         QStringLiteral("The stream \"%1\" cannot be read whole").arg(entry.Name));
    return {};
}

Result<void> ReadStorage(GsfInfile* storage, StorageEntry& entry, int depth, ReadState& state)
{
    if (depth > CompoundFile::kMaxDepth)
        return makeError(Error::OutOfRange, QStringLiteral("Storages nest too deep"));
    const int count = gsf_infile_num_children(storage);
    for (int i = 0; i < count; ++i) {
        if (++state.entries > CompoundFile::kMaxEntries)
            return makeError(Error::OutOfRange, QStringLiteral("Too many entries"));
        GRef<GsfInput> child(gsf_infile_child_by_index(storage, i));
        if (!child.p)
            return makeError(Error::BadFormat,
                             QStringLiteral("Entry %1 of a storage cannot be opened").arg(i));
        StorageEntry item;
        const char* name = gsf_infile_name_by_index(storage, i);
        item.Name = QString::fromUtf8(name ? name : "");
        // A storage answers its number of entries; a stream answers -1.
        if (GSF_IS_INFILE(child.p) && gsf_infile_num_children(GSF_INFILE(child.p)) >= 0) {
            item.IsStorage = true;
            if (Result<void> r = ReadStorage(GSF_INFILE(child.p), item, depth + 1, state); !r)
                return r;
        } else if (Result<void> r = ReadStream(child.p, item); !r) {
            return r;
        }
        entry.Children.push_back(std::move(item));
    }
    return {};
}

bool WriteStorage(GsfOutfile* storage, const StorageEntry& entry)
{
    for (const StorageEntry& item : entry.Children) {
        const QByteArray name = item.Name.toUtf8();
        GRef<GsfOutput> child(gsf_outfile_new_child(storage, name.constData(), item.IsStorage));
        if (!child.p)
            return false;
        bool ok = item.IsStorage
                      ? WriteStorage(GSF_OUTFILE(child.p), item)
                      : (item.Data.isEmpty() ||
                         gsf_output_write(child.p, static_cast<size_t>(item.Data.size()),
                                          reinterpret_cast<const guint8*>(item.Data.constData())));
        ok = gsf_output_close(child.p) && ok;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

const StorageEntry* StorageEntry::Child(const QString& name) const
{
    for (const StorageEntry& item : Children)
        if (item.Name == name)
            return &item;
    return nullptr;
}

StorageEntry* StorageEntry::Child(const QString& name)
{
    return const_cast<StorageEntry*>(std::as_const(*this).Child(name));
}

namespace CompoundFile {

Result<StorageEntry> Read(const QByteArray& bytes)
{
    EnsureGsf();
    GRef<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.constData()),
                                              bytes.size(), FALSE));
    if (!input.p)
        return makeError(Error::Failed, QStringLiteral("The file cannot be held in memory"));
    GError* error = nullptr;
    GRef<GsfInfile> root(gsf_infile_msole_new(input.p, &error));
    if (!root.p)
        return makeError(
            Error::BadFormat,
            QStringLiteral("Not a compound file (%1)").arg(TakeMessage(error, "no valid header")));
    if (error)
        g_error_free(error);
    StorageEntry entry;
    entry.IsStorage = true;
    ReadState state;
    if (Result<void> r = ReadStorage(root.p, entry, 0, state); !r)
        return r.error();
    return entry;
}

Result<QByteArray> Write(const StorageEntry& root)
{
    EnsureGsf();
    GRef<GsfOutput> sink(gsf_output_memory_new());
    if (!sink.p)
        return makeError(Error::Failed, QStringLiteral("No memory for the compound file"));
    bool ok = false;
    {
        GRef<GsfOutfile> file(gsf_outfile_msole_new(sink.p));
        if (!file.p)
            return makeError(Error::Failed, QStringLiteral("The compound file cannot be made"));
        ok = WriteStorage(file.p, root);
        ok = gsf_output_close(GSF_OUTPUT(file.p)) && ok;
    }
    if (!gsf_output_is_closed(sink.p))
        ok = gsf_output_close(sink.p) && ok;
    if (!ok)
        return makeError(Error::Failed, QStringLiteral("The compound file could not be written"));
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.p));
    const gsf_off_t size = gsf_output_size(sink.p);
    if (!data || size <= 0)
        return makeError(Error::Failed, QStringLiteral("The compound file came out empty"));
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace CompoundFile
