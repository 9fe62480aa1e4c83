#pragma once

#include "platform/ui/TemplateForm.h"

#include <QDialog>

// A dialog built from a template of the language pack. Buttons named id1 (OK),
// id2 (Cancel) and id1028 (Help) are wired to onOK, onCancel and onHelp; Escape
// and closing the window count as Cancel.
//
// Typical use: derive, override onInitDialog and doDataExchange, call doModal().
class Dialog : public QDialog, public TemplateForm
{
    Q_OBJECT
public:
    explicit Dialog(int templateId, QWidget* parent = nullptr);

    // Builds the form (once). False when the template cannot be loaded.
    bool create();
    bool isCreated() const { return m_created; }

    // Builds, initialises and runs the dialog modally. Returns the code given to
    // endDialog: 1 for OK, 2 for Cancel; -1 when the template cannot be loaded.
    int doModal();

    // Ends a modal run with the given code.
    void endDialog(int code) { done(code); }

    void accept() override { onOK(); }
    void reject() override { onCancel(); }

protected:
    // After the form is built: fills the controls from the members. Return false
    // when the focus was set by the dialog itself.
    virtual bool onInitDialog();
    // OK reads the controls back and ends with 1; a refused value keeps the dialog.
    virtual void onOK();
    virtual void onCancel();
    // Help opens the help at 0x20000 plus the template id.
    virtual void onHelp();

    QWidget* formRoot() const override { return const_cast<Dialog*>(this); }

private:
    void wireButtons();

    bool m_created = false;
};
