#pragma once

#include "model/Units.h"
#include "platform/ui/Dialog.h"

#include <optional>

class OOstrel;

// The option of a given depth for the first reinforcement level, shown by
// Execute of an Ostrel check that already has results. The levels are the
// wall's layers as the last check read them back (the highest first, the one
// below it when the wall has an extra layer). With the box set OK refuses a
// depth that does not lie above the second level or is not above 0; a wall
// with fewer than two levels cannot take a given depth, and says so.
class DOstrelExecuteDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 237;
    static constexpr int kFirstLevel = 1305;
    static constexpr int kUnitLabel = 1306;
    static constexpr int kDepth = 1309;
    static constexpr int kCaption = 2153;
    static constexpr int kTextNotAbove = 2157;
    static constexpr int kTextNotPositive = 2158;
    static constexpr int kFewerThanTwoLevels = 2166;

    DOstrelExecuteDlg(UnitSystem units, const OOstrel& wall, QWidget* parent = nullptr);

    // The switch and the depth (in the shown unit) after OK.
    int m_bFirstLevel = 0;
    double m_dDepth = 0.0;

protected:
    bool onInitDialog() override;
    void onOK() override;

private:
    void OnCheckFirstLevel();
    // Depth of a level below the top (m); none when the wall lacks it.
    std::optional<double> LevelDepth(int level) const;

    UnitSystem m_nUnits;
    const OOstrel& m_wall;
};
