#pragma once

#include "platform/ui/Dialog.h"

#include <memory>

class CADODatabase;
class QComboBox;
class TNormative;

// The choice of a project's design standard: first the group, then a standard of
// the group, in the user-interface language. Opened on a standard, it lists only
// that standard and its group. After OK the caller reads the standard (0 = none)
// and its four check flags (1 each when no standard is chosen).
class DNormativaDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 174;
    static constexpr int kGroupCombo = 1168;
    static constexpr int kStandardCombo = 1167;
    static constexpr int kNoGroupString = 1059;

    DNormativaDlg(CADODatabase& database, qint32 languageId, qint32 standardId = 0,
                  QWidget* parent = nullptr);
    ~DNormativaDlg() override;

    qint32 m_nStandardId = 0;
    qint32 m_nGroupId = 0;
    qint32 m_nStability = 1;
    qint32 m_nWall = 1;
    qint32 m_nSliding = 1;
    qint32 m_nSettlement = 1;

    void OnSelectGroup();
    void OnSelectStandard();

protected:
    bool onInitDialog() override;

private:
    void ReadStandardFlags();
    void ResetFlags();

    CADODatabase& m_db;
    qint32 m_nLanguageId;
    qint32 m_nInitialStandardId;
    std::unique_ptr<TNormative> m_Standards;
    QComboBox* m_GroupCombo = nullptr;
    QComboBox* m_StandardCombo = nullptr;
};
