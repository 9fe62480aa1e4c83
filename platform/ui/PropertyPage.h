#pragma once

#include "platform/ui/TemplateForm.h"

#include <QString>
#include <QWidget>

class SheetBase;

// One page of a property sheet or wizard, built from a template when it is first
// shown (a sheet with many pages opens fast). The sheet calls the hooks below;
// pages override the ones they need.
class PropertyPage : public QWidget, public TemplateForm
{
    Q_OBJECT
public:
    // The caption is the tab text; empty takes the template's title.
    explicit PropertyPage(int templateId, const QString& caption = QString());
    // Leaves its sheet.
    ~PropertyPage() override;

    QString caption() const;
    SheetBase* sheet() const { return m_sheet; }

    bool isCreated() const { return m_created; }
    // Builds the form and runs onInitDialog, once. False when the template is missing.
    bool ensureCreated();

    // Marks the page as changed (enables Apply in a property sheet).
    void setModified(bool on = true);
    bool isModified() const { return m_modified; }

    // The page becomes active; false refuses.
    virtual bool onSetActive() { return true; }
    // The page is being left (another tab, Next, Back, OK); false keeps it.
    // The default reads the controls back.
    virtual bool onKillActive() { return updateData(true); }
    // OK or Apply: commit the page; false reactivates it and keeps the sheet open.
    virtual bool onApply() { return true; }
    // Cancel: drop pending changes.
    virtual void onReset() {}
    // Wizard buttons: 0 goes to the next (previous) page, -1 stays, any other
    // value is the template id of the page to go to.
    virtual int onWizardNext() { return 0; }
    virtual int onWizardBack() { return 0; }
    // Finish: true ends the wizard. The default checks the page like leaving it.
    virtual bool onWizardFinish() { return onKillActive(); }

protected:
    virtual bool onInitDialog();
    QWidget* formRoot() const override { return const_cast<PropertyPage*>(this); }

private:
    friend class SheetBase;
    SheetBase* m_sheet = nullptr;
    QString m_caption;
    bool m_created = false;
    bool m_modified = false;
};
