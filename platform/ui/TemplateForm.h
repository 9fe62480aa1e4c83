#pragma once

class DataExchange;
class QWidget;

// What dialogs and property pages built from a template share: the template id,
// access to its controls by id, and the data exchange between controls and members.
class TemplateForm
{
public:
    explicit TemplateForm(int templateId) : m_templateId(templateId) {}
    virtual ~TemplateForm() = default;

    int templateId() const { return m_templateId; }

    // A control of the form by its id; null when the form has none (or is not built yet).
    QWidget* item(int id) const;
    template <class T> T* itemAs(int id) const { return qobject_cast<T*>(item(id)); }

    // Runs doDataExchange: save = true reads the controls into the members and
    // may refuse (the message is shown, the field focused); false fills the controls.
    bool updateData(bool save = true);

protected:
    virtual void doDataExchange(DataExchange& dx);
    virtual QWidget* formRoot() const = 0;

private:
    int m_templateId;
};
