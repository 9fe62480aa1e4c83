#include "platform/ResourceFileCheck.h"

#include <zlib.h>
#include <zstd.h>

#include <optional>
#include <vector>

namespace ResourceFileCheck {

namespace {

constexpr quint16 kZlib = 0x01;
constexpr quint16 kDirectory = 0x02;
constexpr quint16 kZstd = 0x04;
constexpr quint32 kZstdMagic = 0x28B52FFD; // FD 2F B5 28 read big-endian

class Checker
{
public:
    explicit Checker(QByteArrayView file) : m_file(file) {}

    Result<void> Run();

private:
    struct Pending
    {
        qint64 node;
        int depth;
    };

    Result<void> ReadHeader();
    Result<void> CheckNode(qint64 node, int depth, std::vector<Pending>& pending);
    Result<void> CheckChildren(qint64 node, int depth, std::vector<Pending>& pending);
    Result<quint32> CheckName(qint64 node, bool root);
    Result<void> CheckData(qint64 node, quint16 flags);
    Result<qint64> InflatedZlib(qint64 at, qint64 size);
    Result<qint64> InflatedZstd(qint64 at, qint64 size);

    qint64 NodeAt(qint64 node) const { return m_tree + node * m_nodeSize; }
    bool Fits(qint64 at, qint64 length) const
    {
        return at >= 0 && length >= 0 && at <= m_file.size() && length <= m_file.size() - at;
    }
    quint16 U16(qint64 at) const
    {
        return quint16(quint8(m_file[at]) << 8 | quint8(m_file[at + 1]));
    }
    quint32 U32(qint64 at) const { return quint32(U16(at)) << 16 | U16(at + 2); }
    static Error Bad(const QString& what, qint64 at)
    {
        return makeError(Error::BadFormat,
                         QStringLiteral("Damaged resource file at byte %1: %2").arg(at).arg(what),
                         at);
    }
    static Error TooBig(const QString& what, qint64 at)
    {
        return makeError(Error::OutOfRange, QStringLiteral("Resource file: %1").arg(what), at);
    }

    QByteArrayView m_file;
    int m_version = 0;
    qint64 m_tree = 0;
    qint64 m_data = 0;
    qint64 m_names = 0;
    qint64 m_nodeSize = 14;
    qint64 m_nodeCount = 0; // nodes that fit between the tree offset and the end
    qint64 m_total = 0;     // inflated size of the files met so far
    std::vector<bool> m_seen;
};

Result<void> Checker::Run()
{
    if (auto header = ReadHeader(); !header)
        return header;
    m_seen.assign(size_t(m_nodeCount), false);
    m_seen[0] = true;
    std::vector<Pending> pending{{0, 0}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        if (auto checked = CheckNode(next.node, next.depth, pending); !checked)
            return checked;
    }
    return {};
}

Result<void> Checker::ReadHeader()
{
    if (m_file.size() > kMaxFileSize)
        return TooBig(QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileSize), 0);
    if (m_file.size() < 20 || !m_file.startsWith(QByteArrayView("qres")))
        return Bad(QStringLiteral("no resource file header"), 0);
    const quint32 version = U32(4);
    if (version < 1 || version > 3)
        return Bad(QStringLiteral("unknown version %1").arg(version), 4);
    m_version = int(version);
    const qint64 headerSize = m_version >= 3 ? 24 : 20;
    if (m_file.size() < headerSize)
        return Bad(QStringLiteral("the header is cut short"), 0);
    m_tree = U32(8);
    m_data = U32(12);
    m_names = U32(16);
    for (const auto& [offset, at] : {std::pair{m_tree, 8}, {m_data, 12}, {m_names, 16}})
        if (offset < headerSize || offset >= m_file.size())
            return Bad(QStringLiteral("a table offset lies outside the file"), at);
    if (m_version >= 3 && (U32(20) & ~quint32(kZlib | kZstd)) != 0)
        return Bad(QStringLiteral("unknown file flags"), 20);
    m_nodeSize = m_version >= 2 ? 22 : 14;
    m_nodeCount = (m_file.size() - m_tree) / m_nodeSize;
    if (m_nodeCount < 1)
        return Bad(QStringLiteral("the tree is cut short"), m_tree);
    return {};
}

Result<void> Checker::CheckNode(qint64 node, int depth, std::vector<Pending>& pending)
{
    const qint64 at = NodeAt(node);
    const quint16 flags = U16(at + 4);
    if (node == 0 && flags != kDirectory)
        return Bad(QStringLiteral("the root is not a folder"), at + 4);
    if (flags == kDirectory)
        return CheckChildren(node, depth, pending);
    if (flags != 0 && flags != kZlib && flags != kZstd)
        return Bad(QStringLiteral("unknown node flags %1").arg(flags), at + 4);
    return CheckData(node, flags);
}

Result<void> Checker::CheckChildren(qint64 node, int depth, std::vector<Pending>& pending)
{
    const qint64 at = NodeAt(node);
    const qint64 count = qint32(U32(at + 6));
    const qint64 first = qint32(U32(at + 10));
    if (count == 0)
        return {};
    if (depth >= kMaxDepth)
        return Bad(QStringLiteral("folders nested deeper than %1").arg(kMaxDepth), at);
    if (count < 0 || first < 1 || first > m_nodeCount || count > m_nodeCount - first)
        return Bad(QStringLiteral("children outside the tree"), at + 6);
    quint32 lastHash = 0;
    for (qint64 child = first; child < first + count; ++child) {
        if (m_seen[size_t(child)])
            return Bad(QStringLiteral("a node is reached twice"), NodeAt(child));
        m_seen[size_t(child)] = true;
        const Result<quint32> hash = CheckName(child, false);
        if (!hash)
            return hash.error();
        if (hash.value() < lastHash)
            return Bad(QStringLiteral("folder entries out of order"), NodeAt(child));
        lastHash = hash.value();
        pending.push_back({child, depth + 1});
    }
    // The root's name is never looked up, but it must still lie inside the file.
    if (node == 0)
        if (const Result<quint32> rootName = CheckName(0, true); !rootName)
            return rootName.error();
    return {};
}

// Checks the name of a node against the file and its stored hash; the hash.
Result<quint32> Checker::CheckName(qint64 node, bool root)
{
    const qint64 offset = U32(NodeAt(node));
    const qint64 at = m_names + offset;
    if (!Fits(at, 6))
        return Bad(QStringLiteral("a name lies outside the file"), NodeAt(node));
    const qint64 length = U16(at);
    if (!Fits(at + 6, 2 * length) || (length == 0 && !root))
        return Bad(QStringLiteral("a name is cut short or empty"), at);
    quint32 hash = 0;
    for (qint64 i = 0; i < length; ++i) {
        hash = (hash << 4) + U16(at + 6 + 2 * i);
        hash ^= (hash & 0xf0000000) >> 23;
        hash &= 0x0fffffff;
    }
    if (!root && hash != U32(at + 2))
        return Bad(QStringLiteral("a name does not match its hash"), at + 2);
    return hash;
}

Result<void> Checker::CheckData(qint64 node, quint16 flags)
{
    const qint64 at = m_data + qint64(U32(NodeAt(node) + 10));
    if (!Fits(at, 4))
        return Bad(QStringLiteral("file data lies outside the file"), NodeAt(node) + 10);
    const qint64 size = U32(at);
    if (!Fits(at + 4, size))
        return Bad(QStringLiteral("file data is cut short"), at);
    Result<qint64> inflated = size;
    if (flags == kZlib)
        inflated = InflatedZlib(at + 4, size);
    else if (flags == kZstd)
        inflated = InflatedZstd(at + 4, size);
    if (!inflated)
        return inflated.error();
    if (inflated.value() > kMaxEntrySize)
        return TooBig(QStringLiteral("a file is larger than %1 bytes").arg(kMaxEntrySize), at);
    m_total += inflated.value();
    if (m_total > kMaxTotalSize)
        return TooBig(
            QStringLiteral("the files together are larger than %1 bytes").arg(kMaxTotalSize), at);
    return {};
}

// A zlib file: its stated size, then the stream. The stream is inflated here in
// pieces, so that it is known to end within the stated size before anything
// allocates that size.
Result<qint64> Checker::InflatedZlib(qint64 at, qint64 size)
{
    if (size < 4)
        return Bad(QStringLiteral("compressed data is cut short"), at);
    const qint64 stated = U32(at);
    if (stated > kMaxEntrySize)
        return TooBig(QStringLiteral("a file is larger than %1 bytes").arg(kMaxEntrySize), at);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return makeError(Error::Failed, QStringLiteral("Cannot inflate resource data."));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_file.data() + at + 4));
    stream.avail_in = uInt(size - 4);
    unsigned char piece[16384];
    int rc = Z_OK;
    qint64 produced = 0;
    while (rc == Z_OK && produced <= stated) {
        stream.next_out = piece;
        stream.avail_out = sizeof piece;
        rc = inflate(&stream, Z_NO_FLUSH);
        produced += qint64(sizeof piece - stream.avail_out);
        if (rc == Z_BUF_ERROR && stream.avail_in == 0)
            break; // the input ends before the stream does
    }
    inflateEnd(&stream);
    if (rc != Z_STREAM_END || produced > stated)
        return Bad(QStringLiteral("compressed data does not inflate to its stated size"), at);
    return stated;
}

// A zstd file: one frame that states its content size; decompressing it into
// exactly that many bytes proves the statement.
Result<qint64> Checker::InflatedZstd(qint64 at, qint64 size)
{
    const char* frame = m_file.data() + at;
    if (size < 5 || U32(at) != kZstdMagic)
        return Bad(QStringLiteral("no zstd frame"), at);
    const unsigned long long stated = ZSTD_getFrameContentSize(frame, size_t(size));
    if (stated == ZSTD_CONTENTSIZE_UNKNOWN || stated == ZSTD_CONTENTSIZE_ERROR)
        return Bad(QStringLiteral("a zstd frame without its content size"), at);
    if (stated > quint64(kMaxEntrySize))
        return TooBig(QStringLiteral("a file is larger than %1 bytes").arg(kMaxEntrySize), at);
    std::vector<char> out(size_t(stated) + 1);
    const size_t done = ZSTD_decompress(out.data(), out.size(), frame, size_t(size));
    if (ZSTD_isError(done) || done != stated)
        return Bad(QStringLiteral("compressed data does not inflate to its stated size"), at);
    return qint64(stated);
}

} // namespace

Result<void> Check(QByteArrayView file)
{
    return Checker(file).Run();
}

} // namespace ResourceFileCheck
