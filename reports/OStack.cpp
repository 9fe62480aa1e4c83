#include "reports/OStack.h"

#include "platform/CFormat.h"

OStack::OStack(UnitSystem units) : m_units(units) {}

OStack::~OStack() = default;

int OStack::CutSection(const QString&)
{
    return 0;
}

bool OStack::PopSection()
{
    return false;
}

bool OStack::PasteSection(int)
{
    return false;
}

bool OStack::RemoveTag(const QString&)
{
    return false;
}

void OStack::ReplaceTagInt(const QString& tag, int value, bool isLength)
{
    ReplaceTagText(tag, tagIntText(value, isLength));
}

void OStack::ReplaceTagFloat(const QString& tag, float value, QuantityKind kind, const char* format)
{
    ReplaceTagText(tag, tagFloatText(value, kind, format));
}

void OStack::ReplaceTagText(const QString&, const QString&) {}

bool OStack::ReplaceFound(const QString&, const QString&)
{
    return false;
}

void OStack::InsertLength(qint32 length)
{
    insert(insertLengthText(length));
}

void OStack::InsertFloat(float value, QuantityKind kind, const char* format)
{
    insert(insertFloatText(value, kind, format));
}

void OStack::InsertText(const QString& text)
{
    insert(u'\t' + text);
}

void OStack::NewLines(int count)
{
    for (int i = 0; i < count; ++i)
        insert(QStringLiteral("\r\n"));
}

void OStack::insert(const QString&) {}
void OStack::PageBreak() {}
void OStack::ReplaceAll(const QString&, const QString&) {}

bool OStack::CanInsertPicture()
{
    return false;
}

bool OStack::InsertPicture(const ReportPicture*)
{
    return false;
}

bool OStack::InsertPictureFile(const QString&)
{
    return false;
}

QString OStack::tagIntText(int value, bool isLength) const
{
    if (isLength)
        return cFormatText("%8.2f", FixedToLength(value, m_units));
    return cFormatText("%d", value);
}

QString OStack::tagFloatText(float value, QuantityKind kind, const char* format) const
{
    QString text = insertFloatText(value, kind, format);
    text.replace(QStringLiteral("e+0"), QStringLiteral("e+"));
    text.replace(QStringLiteral("e-0"), QStringLiteral("e-"));
    return text;
}

QString OStack::insertLengthText(qint32 length) const
{
    return cFormatText("\t%8.2f", FixedToLength(length, m_units));
}

QString OStack::insertFloatText(float value, QuantityKind kind, const char* format) const
{
    CFormatOptions options;
    options.threeDigitExponent = true;
    const double shown = ToUserUnits(double(value), kind, m_units);
    return QString::fromUtf8(cFormatEx(options, format ? format : "", shown));
}

int OStack::storeBlock(QByteArray data, const QString& marker)
{
    m_blocks.push_back(Block{std::move(data), marker});
    return int(m_blocks.size()) - 1;
}

const OStack::Block* OStack::block(int index) const
{
    if (index < 0 || index >= int(m_blocks.size()))
        return nullptr;
    return &m_blocks[size_t(index)];
}

bool OStack::popBlock()
{
    if (m_blocks.empty())
        return false;
    m_blocks.pop_back();
    return true;
}

void OStack::leaveCopyIfEnd(const QString& removedTag)
{
    if (!m_copies.empty() && m_copies.back().compare(removedTag, Qt::CaseInsensitive) == 0)
        m_copies.pop_back();
}
