#pragma once

#include "platform/ui/Dialog.h"

#include <array>

class DColorButton;
class OSearch;

// The nine safety-factor colour classes of a view's analysis: a colour each and
// the upper limits of the first eight (the last class has no upper bound; its
// lower bound, the eighth limit, is shown beside it). Default puts the classes
// of a new analysis back. Limits are stored as typed.
class CPaletDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 250;
    static constexpr int kFirstButton = 1228;
    static constexpr int kLastLowerBound = 1167;
    static constexpr int kDefault = 3;
    static constexpr int kLimitIds[8] = {1337, 1159, 1338, 1339, 1340, 1341, 1342, 1343};

    explicit CPaletDlg(OSearch& search, QWidget* parent = nullptr);

    void OnColorButton(int index);
    void OnKillFocusLastLimit();
    void OnDefault();

protected:
    bool onInitDialog() override;
    void doDataExchange(DataExchange& dx) override;
    void onOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OSearch& m_search;
    std::array<quint32, 9> m_colours{};
    std::array<double, 8> m_limits{};
    double m_lastLowerBound = 0.0;
    std::array<DColorButton*, 9> m_buttons{};
};
