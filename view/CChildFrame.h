#pragma once

#include <QMdiSubWindow>
#include <QString>

class CTolvenhartView;

// The frame of a project view in the main frame's document area. Its title
// names the document, the kind of the view's analysis and the view's name, so
// that several views of one project can be told apart.
class CChildFrame : public QMdiSubWindow
{
    Q_OBJECT
public:
    // The longest title a frame shows.
    static constexpr int MaxTitle = 515;

    explicit CChildFrame(CTolvenhartView* view, QWidget* parent = nullptr);

    CTolvenhartView* view() const;

    // The document's title, the kind text of the analysis (none for kinds
    // outside 1 to 9), then " - " and the view's name when it has one.
    static QString FrameTitle(const QString& documentTitle, int kind, const QString& viewName);
    // Sets the window title from the view; only when it changed.
    void OnUpdateFrameTitle();
};
