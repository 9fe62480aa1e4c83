#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// A kind of document the program opens: its document string (seven fields
// split by "\n": window title, document name, new-file name, filter name,
// filter extension, type id, type name), the menu shown while one of its
// windows is active, and how its window is made.
class DocTemplate
{
public:
    // Makes the window of a document: a new one for an empty path, else the one
    // of that file. Null when no document could be made (it has said why).
    using WindowFactory = std::function<QWidget*(const QString& path)>;

    // The document string is string `resourceId` of the language pack; the menu
    // has the same id.
    DocTemplate(int resourceId, WindowFactory makeWindow);

    int resourceId() const { return m_resourceId; }
    QString field(int index) const { return m_fields.value(index); }
    QString documentName() const { return field(1); }
    QString filterName() const { return field(3); }
    QString extension() const { return field(4); }
    // "Gravolux (*.grx)" for a file dialog.
    QString filter() const { return filterName(); }

    // The title of the next new document: the document name and a counter.
    QString nextUntitledTitle();
    // The window of a new document (empty path) or of a file.
    QWidget* createWindow(const QString& path) const { return m_makeWindow(path); }

private:
    int m_resourceId;
    QStringList m_fields;
    WindowFactory m_makeWindow;
    int m_untitled = 0;
};
