#pragma once

#include "model/Units.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct ReportPicture;

// The report text engine: the operations through which every report writer turns
// a template into a report. A section named N runs from "#NStart#" through
// "#NEnd#"; a tag is a name between two "#". Cut sections are kept here as
// blocks of rich text owned by the engine, never on the desktop's clipboard.
// OStack itself writes nothing; ORichStack and OWordStack write into a target.
class OStack
{
public:
    // Kinds of engine, for writers that need different text per target.
    static constexpr int kKindEngine = 0;
    static constexpr int kKindRich = 1;
    static constexpr int kKindWord = 2;

    explicit OStack(UnitSystem units);
    virtual ~OStack();
    OStack(const OStack&) = delete;
    OStack& operator=(const OStack&) = delete;

    // Index of the new block, -1 when the section is not found.
    virtual int CutSection(const QString& name);
    // Frees the last block; false when there is none.
    virtual bool PopSection();
    // Pastes a copy of block `index` at the caret, caret at its start.
    virtual bool PasteSection(int index);
    // Removes "#name#" found from the caret on; the caret stays where it stood.
    virtual bool RemoveTag(const QString& name);
    virtual void ReplaceTagInt(const QString& tag, int value, bool isLength);
    virtual void ReplaceTagFloat(const QString& tag, float value, QuantityKind kind,
                                 const char* format);
    virtual void ReplaceTagText(const QString& tag, const QString& text);
    // Replaces `text` found from the caret, inside the copy pasted last, by
    // `replacement` as ReplaceTagText does; false, nothing changed, when it is
    // not there.
    virtual bool ReplaceFound(const QString& text, const QString& replacement);
    virtual void InsertLength(qint32 length);
    virtual void InsertFloat(float value, QuantityKind kind, const char* format);
    virtual void InsertText(const QString& text);
    virtual void NewLines(int count);
    virtual void PageBreak();
    virtual void ReplaceAll(const QString& text, const QString& replacement);
    virtual bool CanInsertPicture();
    // A null picture inserts nothing, not even the line break before it.
    virtual bool InsertPicture(const ReportPicture* picture);
    virtual bool InsertPictureFile(const QString& path);

    int kind() const { return m_kind; }
    UnitSystem unitSystem() const { return m_units; }
    int blockCount() const { return int(m_blocks.size()); }

    // Value texts shared by the back ends (C locale).
    // "%8.2f" of the length in metres or feet, or "%d".
    QString tagIntText(int value, bool isLength) const;
    // The caller's format of the value in user units, exponents shortened to at
    // least two digits ("1.50e+03").
    QString tagFloatText(float value, QuantityKind kind, const char* format) const;
    // "\t%8.2f" of the length.
    QString insertLengthText(qint32 length) const;
    // The caller's format with three-digit exponents ("1.50e+003").
    QString insertFloatText(float value, QuantityKind kind, const char* format) const;

protected:
    // One cut section: its rich text and the end marker it ends with.
    struct Block
    {
        QByteArray data;
        QString endMarker;
    };

    int m_kind = kKindEngine;

    // Writes `text` at the caret, "\r\n" starting a new paragraph: the one
    // writing step of the back end under the value and line inserts above.
    virtual void insert(const QString& text);

    int storeBlock(QByteArray data, const QString& endMarker);
    const Block* block(int index) const;
    bool popBlock();

    // Searches for tags stay inside the copy pasted last: the end marker of every
    // pasted copy is stacked here until RemoveTag takes it away, so a tag that a
    // copy lacks is never filled in a later section.
    void enterCopy(const QString& endMarker) { m_copies.push_back(endMarker); }
    QString copyLimit() const { return m_copies.empty() ? QString() : m_copies.back(); }
    void leaveCopyIfEnd(const QString& removedTag);

    static QString startMarker(const QString& name) { return u'#' + name + QStringLiteral("Start#"); }
    static QString endMarker(const QString& name) { return u'#' + name + QStringLiteral("End#"); }

private:
    UnitSystem m_units;
    std::vector<Block> m_blocks;
    std::vector<QString> m_copies;
};
