#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The platform's modeless find and replace dialog. It searches nothing itself:
// its buttons ask the window that opened it to find, replace or replace all,
// and that window tells it when the text was not found.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode
    {
        Find,
        Replace
    };

    FindReplaceDialog(Mode mode, QWidget* parent);

    Mode mode() const { return m_mode; }
    QString findText() const;
    QString replaceText() const;
    bool matchCase() const;
    bool wholeWord() const;
    // The find mode may search up; the replace mode always searches down.
    bool searchDown() const;

    void setFindText(const QString& text);
    // Says under the fields that the last search found nothing (empty clears it).
    void setNotFound(const QString& text);

signals:
    void findNext();
    void replaceCurrent();
    void replaceAll();

protected:
    // Takes the keys when shown, hands them back to the window it searches when hidden.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateButtons();

    Mode m_mode;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QRadioButton* m_down = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_replaceButton = nullptr;
    QPushButton* m_replaceAllButton = nullptr;
    QLabel* m_status = nullptr;
};
