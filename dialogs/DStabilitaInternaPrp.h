#pragma once

#include "dialogs/DSurfaceSearchPage.h"

class OBlock;
class OSearch;

class DStabilitaInternaPrp : public DSurfaceSearchPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 151;
    static constexpr int kBlock = 1106;
    static constexpr int kExitStart = 1103, kExitEnd = 1104;
    static constexpr int kAllLevels = 1163;

    explicit DStabilitaInternaPrp(DStabilitySht& sheet);
    void ApplyToSearch(OSearch& search) override;
    double m_fExitStart, m_fExitEnd;
    int m_bAllLevels;
    OBlock* m_pBlock = nullptr;
    // The exit range of the block chosen in the combo into the fields, for a
    // new internal analysis (one whose values belong to another kind or to none).
    void OnSelectBlock();

protected:
    bool onInitDialog() override;
    bool onKillActive() override;
    void doDataExchange(DataExchange& dx) override;

private:
    bool m_bNewAnalysis;
};
