#pragma once

#include "app/ProgressState.h"
#include "platform/PackResources.h"
#include "platform/ui/MenuBuilder.h"

#include <QFont>
#include <QStringList>
#include <QToolBar>

#include <vector>

class QComboBox;
class QProgressBar;

// The main frame's toolbar (toolbar 128 of the pack): its command buttons, the
// zoom combo in place of button 17 and the program's single progress bar in
// place of button 18, hidden until a long operation shows it.
class CZoomBar : public QToolBar
{
    Q_OBJECT
public:
    explicit CZoomBar(QWidget* parent = nullptr);

    // Builds the bar; false when the toolbar has fewer than 19 buttons.
    bool create(const std::vector<ToolbarButtonResource>& buttons, const MenuBuilder::Hooks& hooks);

    // The texts of the zoom combo, largest first.
    static QStringList zoomTexts();

    QComboBox* zoomCombo() const { return m_wndZoomCombo; }
    QProgressBar* progressBar() const { return m_wndProgress; }

    // The progress operations of the application act here.
    void showProgress(bool on);
    bool isProgressShown() const;
    ProgressState& progress() { return m_progress; }
    // Shows the state on the bar after a change.
    void syncProgress();

private:
    QAction* addCommand(const ToolbarButtonResource& button, const MenuBuilder::Hooks& hooks);
    void createZoomCombo();
    void createProgress();

    QComboBox* m_wndZoomCombo = nullptr;
    QFont m_fontZoom;
    QProgressBar* m_wndProgress = nullptr;
    QAction* m_progressAction = nullptr;
    ProgressState m_progress;
};
