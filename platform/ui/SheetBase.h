#pragma once

#include <QDialog>
#include <QSize>

#include <map>
#include <vector>

class PropertyPage;
class QStackedWidget;
class QVBoxLayout;

// What property sheets and wizards share: an ordered list of pages, of which one
// is shown at a time, that may grow and shrink while the sheet runs. Pages are
// not owned: the caller keeps them (members of the sheet, usually). A page that
// is destroyed leaves its sheet; a sheet that is destroyed hands its pages back.
class SheetBase : public QDialog
{
    Q_OBJECT
public:
    explicit SheetBase(const QString& caption, QWidget* parent = nullptr);
    ~SheetBase() override;

    void addPage(PropertyPage* page);
    void removePage(PropertyPage* page);

    int pageCount() const { return int(m_pages.size()); }
    PropertyPage* page(int index) const;
    int pageIndex(const PropertyPage* page) const;
    // Index of the page built from a template; -1 when none.
    int pageIndexOfTemplate(int templateId) const;

    PropertyPage* activePage() const { return page(m_active); }
    int activeIndex() const { return m_active; }

    // Moves to another page after the active one accepted leaving.
    bool setActivePage(int index);
    // The page shown first by doModal.
    void setStartPage(int index) { m_start = index; }

    // Shows the start page (first building it); doModal does this before its run.
    bool activateStartPage();
    // Runs the sheet modally; -1 when it has no page that can be shown.
    int doModal();
    void endDialog(int code) { done(code); }

    // Called by a page whose modified state changed.
    virtual void pageModified() {}

protected:
    // A sheet shown beside another window (not run modally) takes the keys when
    // it shows and hands them back to that window when it hides, so that Esc
    // and the other keys act on the window the user sees in front.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // Shows a page without asking the active one (first show, removal).
    bool activate(int index);
    // Hooks for the derived sheets: the page list changed; a page became active
    // (called before its onSetActive, so that the page may change the buttons).
    virtual void pagesChanged() {}
    virtual void pageActivated(int /*index*/) {}

    // Resets the pages built so far (Cancel).
    void resetPages();
    QVBoxLayout* mainLayout() const { return m_layout; }

private:
    friend class PropertyPage;
    // The page area takes the size of the largest page template of the sheet,
    // built or not yet, so that the sheet keeps its size, and its buttons
    // their place, from page to page. It never shrinks while the sheet runs.
    void fitToPages();

    // Takes a page out of the list and the stack without showing another.
    void detach(PropertyPage* page);

    std::vector<PropertyPage*> m_pages;
    QStackedWidget* m_stack;
    QVBoxLayout* m_layout;
    int m_active = -1;
    int m_start = 0;
    // Sizes of the page templates measured so far.
    std::map<int, QSize> m_measured;
};
