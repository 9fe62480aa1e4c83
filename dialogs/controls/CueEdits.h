#pragma once

#include <QObject>
#include <QString>

#include <functional>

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
    // Whether an untouched edit offers "0." on focus; without it every one does.
    // One that does not keeps its text, selected.
    void setOfferZero(std::function<bool(const QLineEdit*)> offer) { m_offerZero = std::move(offer); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_strSaved;
    std::function<bool(const QLineEdit*)> m_offerZero;
};
