#include "platform/ui/FindReplaceDialog.h"

#include "platform/ui/KeysBeside.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindReplaceDialog::FindReplaceDialog(Mode mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    const bool replace = mode == Mode::Replace;
    setObjectName(replace ? QStringLiteral("replaceDialog") : QStringLiteral("findDialog"));
    setWindowTitle(replace ? tr("Replace") : tr("Find"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* fields = new QFormLayout;
    m_find = new QLineEdit;
    m_find->setObjectName(QStringLiteral("findWhat"));
    fields->addRow(tr("Fi&nd what:"), m_find);
    if (replace) {
        m_replace = new QLineEdit;
        m_replace->setObjectName(QStringLiteral("replaceWith"));
        fields->addRow(tr("Re&place with:"), m_replace);
    }

    m_wholeWord = new QCheckBox(tr("Match &whole word only"));
    m_wholeWord->setObjectName(QStringLiteral("wholeWord"));
    m_matchCase = new QCheckBox(tr("Match &case"));
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    auto* options = new QVBoxLayout;
    options->addWidget(m_wholeWord);
    options->addWidget(m_matchCase);
    m_down = new QRadioButton(tr("&Down"));
    m_down->setObjectName(QStringLiteral("down"));
    m_down->setChecked(true);
    if (!replace) {
        auto* direction = new QGroupBox(tr("Direction"));
        auto* up = new QRadioButton(tr("&Up"));
        up->setObjectName(QStringLiteral("up"));
        auto* directionLayout = new QHBoxLayout(direction);
        directionLayout->addWidget(up);
        directionLayout->addWidget(m_down);
        options->addWidget(direction);
    }

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);
    left->addWidget(m_status);
    left->addStretch();

    auto* buttons = new QVBoxLayout;
    m_findNext = new QPushButton(tr("&Find Next"));
    m_findNext->setObjectName(QStringLiteral("findNext"));
    m_findNext->setDefault(true);
    buttons->addWidget(m_findNext);
    connect(m_findNext, &QPushButton::clicked, this, [this] {
        setNotFound(QString());
        emit findNext();
    });
    if (replace) {
        m_replaceButton = new QPushButton(tr("&Replace"));
        m_replaceButton->setObjectName(QStringLiteral("replace"));
        m_replaceAllButton = new QPushButton(tr("Replace &All"));
        m_replaceAllButton->setObjectName(QStringLiteral("replaceAll"));
        buttons->addWidget(m_replaceButton);
        buttons->addWidget(m_replaceAllButton);
        connect(m_replaceButton, &QPushButton::clicked, this, [this] {
            setNotFound(QString());
            emit replaceCurrent();
        });
        connect(m_replaceAllButton, &QPushButton::clicked, this, [this] {
            setNotFound(QString());
            emit replaceAll();
        });
    }
    auto* cancel = new QPushButton(tr("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(m_find, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    updateButtons();
}

QString FindReplaceDialog::findText() const
{
    return m_find->text();
}

QString FindReplaceDialog::replaceText() const
{
    return m_replace ? m_replace->text() : QString();
}

bool FindReplaceDialog::matchCase() const
{
    return m_matchCase->isChecked();
}

bool FindReplaceDialog::wholeWord() const
{
    return m_wholeWord->isChecked();
}

bool FindReplaceDialog::searchDown() const
{
    return m_down->isChecked();
}

void FindReplaceDialog::setFindText(const QString& text)
{
    m_find->setText(text);
    m_find->selectAll();
}

void FindReplaceDialog::setNotFound(const QString& text)
{
    m_status->setText(text.isEmpty() ? QString() : tr("Cannot find \"%1\".").arg(text));
}

void FindReplaceDialog::updateButtons()
{
    // Nothing to look for, nothing to press.
    const bool any = !m_find->text().isEmpty();
    m_findNext->setEnabled(any);
    if (m_replaceButton)
        m_replaceButton->setEnabled(any);
    if (m_replaceAllButton)
        m_replaceAllButton->setEnabled(any);
}

void FindReplaceDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    takeKeysOnShow(*this);
}

void FindReplaceDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    handKeysBack(*this, parentWidget());
}
