#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace testfiles {

// The paragraphs of a flat OpenDocument text as plain text, "\n" between
// paragraphs and tabs as "\t".
inline QString FodtText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QStringList paragraphs;
    QString current;
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        const bool paragraph = xml.name() == u"p" || xml.name() == u"h";
        if (xml.isStartElement() && paragraph) {
            ++depth;
            current.clear();
        } else if (xml.isEndElement() && paragraph) {
            --depth;
            paragraphs << current;
        } else if (xml.isStartElement() && xml.name() == u"tab" && depth > 0) {
            current += u'\t';
        } else if (xml.isCharacters() && depth > 0) {
            current += xml.text();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return paragraphs.join(u'\n');
}

} // namespace testfiles
