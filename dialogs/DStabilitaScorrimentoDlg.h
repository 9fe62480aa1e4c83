#pragma once

#include "dialogs/DStabilityPage.h"

class OBlock;
class OSearch;

// Sliding of a block wall (kind 2).
class DStabilitaScorrimentoDlg : public DStabilityPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 154;
    static constexpr int kBlock = 1106, kAdhesion = 1020, kAdhesionLabel = 1026, kAngle = 1021;
    static constexpr int kClass = 1136, kClassLabel = 1052, kMethod = 1099;
    static constexpr int kFrictionType = 8;
    // "%1 is %2 and %3 is %4: ..." (the adhesion's and the angle's names and
    // values as typed), under the caption of the analysis.
    static constexpr int kBaseValuesText = 2641, kBaseValuesCaption = 2642;

    explicit DStabilitaScorrimentoDlg(DStabilitySht& sheet);
    void ApplyToSearch(OSearch& search) override;
    double m_fAdhesion, m_fAngle;
    OBlock* m_pBlock = nullptr;
    qint32 m_nClass = 0;
    // The base values of the block chosen in the combo into the fields, for a
    // new sliding analysis (one whose values belong to another kind or to none).
    void OnSelectBlock();

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    void doDataExchange(DataExchange& dx) override;

private:
    bool RefuseBaseValues();
    bool m_bNewAnalysis;
};
