#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// Edits that show a cue (their unit) until a value is typed: on focus an
// untouched edit offers "0." selected to type over, and gets its cue back when
// it is left untouched. Whether a value was typed is the edit's modified flag.
class CueEdits : public QObject
{
    Q_OBJECT
public:
    explicit CueEdits(QObject* parent = nullptr) : QObject(parent) {}

    void watch(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_strSaved;
};
