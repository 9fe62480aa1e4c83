#include "dialogs/DNormativaDlg.h"

#include "platform/LanguagePack.h"
#include "standards/tables/TGruppi.h"
#include "standards/tables/TNormative.h"

#include <QComboBox>

DNormativaDlg::DNormativaDlg(CADODatabase& database, qint32 languageId, qint32 standardId,
                             QWidget* parent)
    : Dialog(kTemplateId, parent), m_db(database), m_nLanguageId(languageId),
      m_nInitialStandardId(standardId), m_Standards(std::make_unique<TNormative>(database))
{
    if (standardId == 0)
        return;
    // The group of the standard the project has: only it is offered.
    if (m_Standards->Open(m_Standards->FormatSelect(languageId, 0, standardId)) &&
        !m_Standards->IsEof())
        m_Standards->GetFieldValue(QStringLiteral("ID Gruppo"), m_nGroupId);
    m_nStandardId = standardId;
    ReadStandardFlags();
    m_Standards->Close();
}

DNormativaDlg::~DNormativaDlg() = default;

bool DNormativaDlg::onInitDialog()
{
    m_GroupCombo = itemAs<QComboBox>(kGroupCombo);
    m_StandardCombo = itemAs<QComboBox>(kStandardCombo);
    if (!m_GroupCombo || !m_StandardCombo)
        return true;
    const qint32 wantedGroup = m_nGroupId;
    m_GroupCombo->clear();
    m_GroupCombo->addItem(LanguagePack::text(kNoGroupString), 0);
    m_GroupCombo->setCurrentIndex(0);
    TGruppi groups(m_db);
    const bool opened = m_nInitialStandardId != 0
                            ? groups.Open(groups.FormatSelect(m_nLanguageId, wantedGroup))
                            : groups.Open(groups.FormatSelect(m_nLanguageId, 0));
    bool groupChosen = false;
    if (opened) {
        for (; !groups.IsEof(); groups.MoveNext()) {
            QString name;
            qint32 id = 0;
            groups.GetFieldValue(QStringLiteral("Descrizione"), name);
            groups.GetFieldValue(QStringLiteral("ID Gruppo"), id);
            m_GroupCombo->addItem(name, id);
            if (id == wantedGroup && wantedGroup != 0) {
                m_GroupCombo->setCurrentIndex(m_GroupCombo->count() - 1);
                groupChosen = true;
            }
        }
        groups.Close();
    }
    if (groupChosen)
        OnSelectGroup();
    else if (m_nInitialStandardId == 0)
        m_nGroupId = 0;
    connect(m_GroupCombo, &QComboBox::activated, this, [this] { OnSelectGroup(); });
    connect(m_StandardCombo, &QComboBox::activated, this, [this] { OnSelectStandard(); });
    return true;
}

void DNormativaDlg::OnSelectGroup()
{
    if (!m_GroupCombo || !m_StandardCombo)
        return;
    m_nGroupId = m_GroupCombo->currentData().toInt();
    m_StandardCombo->clear();
    m_nStandardId = 0;
    if (m_nGroupId == 0) {
        ResetFlags();
        return;
    }
    m_Standards->Close();
    const DbQuery& query = m_nInitialStandardId != 0
                               ? m_Standards->FormatSelect(m_nLanguageId, 0, m_nInitialStandardId)
                               : m_Standards->FormatSelect(m_nLanguageId, m_nGroupId, 0);
    if (m_Standards->Open(query)) {
        for (; !m_Standards->IsEof(); m_Standards->MoveNext()) {
            QString name;
            qint32 id = 0;
            m_Standards->GetFieldValue(QStringLiteral("Descrizione"), name);
            m_Standards->GetFieldValue(QStringLiteral("ID Normativa"), id);
            m_StandardCombo->addItem(name, id);
            if (id == m_nInitialStandardId)
                m_StandardCombo->setCurrentIndex(m_StandardCombo->count() - 1);
        }
    }
    if (m_StandardCombo->currentIndex() < 0 && m_StandardCombo->count() > 0)
        m_StandardCombo->setCurrentIndex(0);
    OnSelectStandard();
}

void DNormativaDlg::OnSelectStandard()
{
    if (!m_StandardCombo)
        return;
    // An empty list leaves no standard and the flags as they were.
    if (m_StandardCombo->currentIndex() < 0) {
        m_nStandardId = 0;
        return;
    }
    m_nStandardId = m_StandardCombo->currentData().toInt();
    if (m_nStandardId != 0)
        ReadStandardFlags();
    else
        ResetFlags();
}

void DNormativaDlg::ReadStandardFlags()
{
    DbValue id;
    id.kind = DbValue::Kind::Integer;
    id.integer = m_nStandardId;
    if (!m_Standards->IsOpen() || !m_Standards->FindFirst(QStringLiteral("ID Normativa"), id))
        return;
    // A null column reads as 0.
    const auto flag = [this](const char* column) {
        qint32 v = 0;
        if (!m_Standards->GetFieldValue(QString::fromUtf8(column), v))
            v = 0;
        return v;
    };
    m_nStability = flag("Stabilità");
    m_nWall = flag("Muro");
    m_nSliding = flag("Scorrimento");
    m_nSettlement = flag("Cedimento");
}

void DNormativaDlg::ResetFlags()
{
    m_nStability = m_nWall = m_nSliding = m_nSettlement = 1;
}
