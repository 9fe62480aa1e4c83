#include "platform/ResourceFileCheck.h"

#include "tests/platform/ResourceFileWriter.h"
#include "tests/support/TestFiles.h"

#include <zstd.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Entry = ResourceFileWriter::Entry;

QByteArray zstd(const QByteArray& in, bool statesSize = true)
{
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, statesSize ? 1 : 0);
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(in.size()))), '\0');
    const size_t n =
        ZSTD_compress2(context, out.data(), size_t(out.size()), in.constData(), size_t(in.size()));
    ZSTD_freeCCtx(context);
    out.resize(ZSTD_isError(n) ? 0 : qsizetype(n));
    return out;
}

quint32 get32(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 |
           quint32(quint8(b[at + 2])) << 8 | quint8(b[at + 3]);
}

void set32(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

void set16(QByteArray& b, qsizetype at, quint16 v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v & 0xff);
}

// Where things are in a version 3 file made by the build: every node, and the first
// node of each kind.
struct Layout
{
    explicit Layout(const QByteArray& b)
        : tree(get32(b, 8)), data(get32(b, 12)), names(get32(b, 16))
    {
        for (qsizetype n = 0; tree + (n + 1) * 22 <= b.size(); ++n) {
            const quint16 flags = quint16(quint8(b[node(n) + 4]) << 8 | quint8(b[node(n) + 5]));
            if (n > 0 && flags == 2 && folder < 0)
                folder = n;
            if (flags == 0 && file < 0)
                file = n;
            if (flags == 4 && zstdFile < 0)
                zstdFile = n;
        }
    }
    qsizetype node(qsizetype n) const { return tree + n * 22; }
    qsizetype nameOf(const QByteArray& b, qsizetype n) const { return names + get32(b, node(n)); }
    qsizetype dataOf(const QByteArray& b, qsizetype n) const
    {
        return data + get32(b, node(n) + 10);
    }

    qsizetype tree, data, names;
    qsizetype folder = -1, file = -1, zstdFile = -1;
};

QByteArray englishPack()
{
    return testfiles::readAll(QStringLiteral(ENGLISH_PACK));
}

// A chain of `depth` folders below the root with one file at its end.
QByteArray nestedFolders(int depth)
{
    ResourceFileWriter w;
    const quint32 name = w.name(QStringLiteral("d"));
    w.folder(name, 1, 1);
    for (int i = 1; i <= depth; ++i)
        w.folder(name, 1, i + 1);
    w.file(w.name(QStringLiteral("f")), w.data("text"));
    return w.bytes();
}

} // namespace

TEST(ResourceFileCheck, AcceptsWhatTheBuildAndTheWriterMake)
{
    const QByteArray english = englishPack();
    ASSERT_FALSE(english.isEmpty());
    ASSERT_GE(Layout(english).zstdFile, 0) << "the build's pack is expected to hold zstd files";
    const QByteArray text(3000, 'a');
    const std::pair<const char*, QByteArray> cases[] = {
        {"English", english},
        {"TestKit", testfiles::readAll(QStringLiteral(TEST_KIT_PACK))},
        {"stored", ResourceFileWriter::pack({{"a.json", "{}"}, {"b.json", "[]"}})},
        {"zlib", ResourceFileWriter::pack({{"a.json", qCompress(text), 1}})},
        {"zstd", ResourceFileWriter::pack({{"a.json", zstd(text), 4}})},
        {"empty root", ResourceFileWriter::pack({})},
        {"folders at the deepest", nestedFolders(ResourceFileCheck::kMaxDepth - 1)},
    };
    for (const auto& [name, bytes] : cases) {
        const Result<void> checked = ResourceFileCheck::Check(bytes);
        EXPECT_TRUE(checked.ok()) << name << ": "
                                  << qPrintable(checked.ok() ? QString() : checked.error().message);
    }
}

// Each case damages the pack the build makes at one place.
TEST(ResourceFileCheck, RefusesDamageToEveryPartOfTheFile)
{
    const QByteArray english = englishPack();
    const Layout at(english);
    ASSERT_GE(at.folder, 1);
    ASSERT_GE(at.file, 1);
    ASSERT_GE(at.zstdFile, 1);
    struct Case
    {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
    const Case cases[] = {
        {"cut after the header", [](QByteArray& b) { b.truncate(24); }},
        {"cut inside the tree", [](QByteArray& b) { b.chop(30); }},
        {"other magic", [](QByteArray& b) { b[0] = 'Q'; }},
        {"version 0", [](QByteArray& b) { set32(b, 4, 0); }},
        {"version 4", [](QByteArray& b) { set32(b, 4, 4); }},
        {"unknown file flags", [](QByteArray& b) { set32(b, 20, 0x10); }},
        {"tree offset at the end", [](QByteArray& b) { set32(b, 8, quint32(b.size())); }},
        {"names offset inside the header", [](QByteArray& b) { set32(b, 16, 4); }},
        {"data offset at 0", [](QByteArray& b) { set32(b, 12, 0); }},
        {"root is a file", [&](QByteArray& b) { set16(b, at.node(0) + 4, 0); }},
        {"root has too many children",
         [&](QByteArray& b) { set32(b, at.node(0) + 6, 0x7fffffff); }},
        {"negative child count", [&](QByteArray& b) { set32(b, at.node(0) + 6, 0x80000000); }},
        {"root is its own child", [&](QByteArray& b) { set32(b, at.node(0) + 10, 0); }},
        {"children past the tree", [&](QByteArray& b) { set32(b, at.node(0) + 10, 0x10000); }},
        {"folder loops back to the root's children",
         [&](QByteArray& b) { set32(b, at.node(at.folder) + 10, get32(b, at.node(0) + 10)); }},
        {"unknown node flags", [&](QByteArray& b) { set16(b, at.node(at.file) + 4, 0x08); }},
        {"zlib and zstd at once", [&](QByteArray& b) { set16(b, at.node(at.zstdFile) + 4, 5); }},
        {"name offset past the end",
         [&](QByteArray& b) { set32(b, at.node(at.file), 0x7ffffff0); }},
        {"name length past the end",
         [&](QByteArray& b) { set16(b, at.nameOf(b, at.file), 0xffff); }},
        {"empty name", [&](QByteArray& b) { set16(b, at.nameOf(b, at.file), 0); }},
        {"name hash wrong",
         [&](QByteArray& b) {
             b[at.nameOf(b, at.file) + 5] = char(b[at.nameOf(b, at.file) + 5] ^ 1);
         }},
        {"name changed under its hash",
         [&](QByteArray& b) {
             b[at.nameOf(b, at.file) + 7] = char(b[at.nameOf(b, at.file) + 7] ^ 1);
         }},
        {"data offset past the end",
         [&](QByteArray& b) { set32(b, at.node(at.file) + 10, 0x7ffffff0); }},
        {"data size past the end",
         [&](QByteArray& b) { set32(b, at.dataOf(b, at.file), quint32(b.size())); }},
        {"zstd frame damaged", [&](QByteArray& b) { b[at.dataOf(b, at.zstdFile) + 4] = 0; }},
        {"zstd frame cut short", [&](QByteArray& b) { set32(b, at.dataOf(b, at.zstdFile), 8); }},
    };
    for (const Case& c : cases) {
        QByteArray bytes = english;
        c.damage(bytes);
        EXPECT_FALSE(ResourceFileCheck::Check(bytes).ok()) << c.name;
    }
}

TEST(ResourceFileCheck, RefusesSizesBeyondTheLimits)
{
    // Statements of a size past the limit; nothing of them is inflated.
    const quint32 over = quint32(ResourceFileCheck::kMaxEntrySize + 1);
    QByteArray zlibOver = qCompress("small");
    set32(zlibOver, 0, over);
    // A zstd frame header: single segment, a 4-byte content size (little-endian).
    QByteArray zstdOver = QByteArray::fromHex("28b52ffda0") + QByteArray(4, '\0') + "block";
    for (int i = 0; i < 4; ++i)
        zstdOver[5 + i] = char(over >> (8 * i));
    QByteArray zlibBomb = qCompress(QByteArray(1024 * 1024, '\0'));
    set32(zlibBomb, 0, 1000); // states far less than the stream holds
    QByteArray zlibCut = qCompress(QByteArray(4000, 'x'));
    zlibCut.chop(6);
    const QByteArray fifteen = zstd(QByteArray(15 * 1024 * 1024, '\0'));
    struct Case
    {
        const char* name;
        QByteArray file;
        Error::Code code;
    };
    const Case cases[] = {
        {"file over the limit", QByteArray(ResourceFileCheck::kMaxFileSize + 1, 'q'),
         Error::OutOfRange},
        {"zlib stating over the limit", ResourceFileWriter::pack({{"a", zlibOver, 1}}),
         Error::OutOfRange},
        {"zlib inflating past its statement", ResourceFileWriter::pack({{"a", zlibBomb, 1}}),
         Error::BadFormat},
        {"zlib stream cut short", ResourceFileWriter::pack({{"a", zlibCut, 1}}), Error::BadFormat},
        {"zlib without its statement", ResourceFileWriter::pack({{"a", "\x78", 1}}),
         Error::BadFormat},
        {"zstd stating over the limit", ResourceFileWriter::pack({{"a", zstdOver, 4}}),
         Error::OutOfRange},
        {"zstd without a stated size",
         ResourceFileWriter::pack({{"a", zstd(QByteArray(3000, 'a'), false), 4}}),
         Error::BadFormat},
        {"zstd frames holding more than the first states",
         ResourceFileWriter::pack({{"a", zstd("tiny") + zstd(QByteArray(100000, 'b')), 4}}),
         Error::BadFormat},
        {"files together over the limit",
         ResourceFileWriter::pack({{"a", fifteen, 4},
                                   {"b", fifteen, 4},
                                   {"c", fifteen, 4},
                                   {"d", fifteen, 4},
                                   {"e", fifteen, 4}}),
         Error::OutOfRange},
        {"folders nested too deep", nestedFolders(ResourceFileCheck::kMaxDepth + 1),
         Error::BadFormat},
    };
    for (const Case& c : cases) {
        const Result<void> checked = ResourceFileCheck::Check(c.file);
        ASSERT_FALSE(checked.ok()) << c.name;
        EXPECT_EQ(checked.error().code, c.code)
            << c.name << ": " << qPrintable(checked.error().message);
    }
}
