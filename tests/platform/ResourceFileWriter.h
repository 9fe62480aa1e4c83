#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <vector>

// Writes binary resource files of version 3 node by node, so that tests can make
// sound ones and damage them exactly where they want. Offsets returned by name()
// and data() go into the nodes; node 0 must be the root folder.
class ResourceFileWriter
{
public:
    static quint32 hash(const QString& name)
    {
        quint32 h = 0;
        for (const QChar c : name) {
            h = (h << 4) + c.unicode();
            h ^= (h & 0xf0000000) >> 23;
            h &= 0x0fffffff;
        }
        return h;
    }

    quint32 name(const QString& text)
    {
        const quint32 at = quint32(m_names.size());
        put16(m_names, quint16(text.size()));
        put32(m_names, hash(text));
        for (const QChar c : text)
            put16(m_names, c.unicode());
        return at;
    }

    quint32 data(const QByteArray& bytes)
    {
        const quint32 at = quint32(m_data.size());
        put32(m_data, quint32(bytes.size()));
        m_data += bytes;
        return at;
    }

    void folder(quint32 nameAt, qint32 count, qint32 first)
    {
        put32(m_tree, nameAt);
        put16(m_tree, 2);
        put32(m_tree, quint32(count));
        put32(m_tree, quint32(first));
        put32(m_tree, 0);
        put32(m_tree, 0);
    }

    // flags 0 stored, 1 zlib (qCompress form), 4 zstd.
    void file(quint32 nameAt, quint32 dataAt, quint16 flags = 0)
    {
        put32(m_tree, nameAt);
        put16(m_tree, flags);
        put16(m_tree, 0); // any territory
        put16(m_tree, 1); // the C language
        put32(m_tree, dataAt);
        put32(m_tree, 0);
        put32(m_tree, 0);
    }

    // Header, data, names, tree.
    QByteArray bytes(quint32 fileFlags = 0) const
    {
        QByteArray out("qres");
        const quint32 data = 24;
        const quint32 names = data + quint32(m_data.size());
        const quint32 tree = names + quint32(m_names.size());
        for (quint32 v : {3u, tree, data, names, fileFlags})
            put32(out, v);
        return out + m_data + m_names + m_tree;
    }

    struct Entry
    {
        QString name;
        QByteArray bytes;
        quint16 flags = 0;
    };

    // A whole file: the entries as files below the root, in the tree's hash order.
    static QByteArray pack(std::vector<Entry> entries)
    {
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return hash(a.name) < hash(b.name);
        });
        ResourceFileWriter w;
        w.folder(w.name(QString()), qint32(entries.size()), 1);
        for (const Entry& e : entries)
            w.file(w.name(e.name), w.data(e.bytes), e.flags);
        return w.bytes(1);
    }

private:
    static void put16(QByteArray& out, quint16 v)
    {
        out.append(char(v >> 8)).append(char(v & 0xff));
    }
    static void put32(QByteArray& out, quint32 v)
    {
        put16(out, quint16(v >> 16));
        put16(out, quint16(v & 0xffff));
    }

    QByteArray m_tree;
    QByteArray m_names;
    QByteArray m_data;
};
