#include "app/CZoomBar.h"

#include "app/ResourceIds.h"
#include "platform/LanguagePack.h"
#include "platform/ui/UiTemplate.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {
constexpr int kZoomButton = 17;
constexpr int kProgressButton = 18;
} // namespace

CZoomBar::CZoomBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("zoomBar"));
    setWindowTitle(LanguagePack::text(FrameworkCommand::ViewToolbar).section('\n', 1));
}

QStringList CZoomBar::zoomTexts()
{
    // Two blanks before the two-digit values keep the percent signs aligned.
    return {QStringLiteral("200%"),  QStringLiteral("175%"), QStringLiteral("150%"),
            QStringLiteral("125%"),  QStringLiteral("100%"), QStringLiteral("  75%"),
            QStringLiteral("  50%"), QStringLiteral("  25%")};
}

bool CZoomBar::create(const std::vector<ToolbarButtonResource>& buttons,
                      const MenuBuilder::Hooks& hooks)
{
    if (buttons.size() <= size_t(kProgressButton))
        return false;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (int(i) == kZoomButton)
            createZoomCombo();
        else if (int(i) == kProgressButton)
            createProgress();
        else if (buttons[i].separator || buttons[i].placeholder)
            addSeparator();
        else
            addCommand(buttons[i], hooks);
    }
    return true;
}

QAction* CZoomBar::addCommand(const ToolbarButtonResource& button, const MenuBuilder::Hooks& hooks)
{
    const QString tip = LanguagePack::text(button.id).section('\n', 1);
    QAction* action = MenuBuilder::commandAction(button.id, tip, this, hooks);
    if (const LanguagePack* pack = LanguagePack::current(); pack && pack->hasImage(button.image))
        action->setIcon(QIcon(pack->imagePath(button.image)));
    addAction(action);
    return action;
}

void CZoomBar::createZoomCombo()
{
    m_wndZoomCombo = new QComboBox(this);
    m_wndZoomCombo->setObjectName(UiTemplate::controlName(ControlId::ZoomCombo));
    m_wndZoomCombo->setEditable(true);
    m_wndZoomCombo->addItems(zoomTexts());
    m_wndZoomCombo->setCurrentIndex(-1);
    m_wndZoomCombo->setToolTip(LanguagePack::text(ControlId::ZoomCombo).section('\n', 1));
    m_wndZoomCombo->setStatusTip(LanguagePack::text(ControlId::ZoomCombo).section('\n', 0, 0));
    const QString face = LanguagePack::text(StringId::ZoomFont);
    m_fontZoom = m_wndZoomCombo->font();
    if (!face.isEmpty())
        m_fontZoom.setFamily(face);
    m_fontZoom.setPixelSize(14);
    m_wndZoomCombo->setFont(m_fontZoom);
    m_wndZoomCombo->setMinimumContentsLength(5);
    addWidget(m_wndZoomCombo);
}

void CZoomBar::createProgress()
{
    // The bar is thinner than the buttons and centred on them.
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(6, 5, 6, 5);
    m_wndProgress = new QProgressBar(holder);
    m_wndProgress->setObjectName(UiTemplate::controlName(ControlId::Progress));
    m_wndProgress->setTextVisible(false);
    m_wndProgress->setFixedSize(200, 12);
    layout->addWidget(m_wndProgress);
    m_progressAction = addWidget(holder);
    m_progressAction->setVisible(false);
    syncProgress();
}

void CZoomBar::showProgress(bool on)
{
    if (m_progressAction)
        m_progressAction->setVisible(on);
}

bool CZoomBar::isProgressShown() const
{
    return m_progressAction && m_progressAction->isVisible();
}

void CZoomBar::syncProgress()
{
    if (!m_wndProgress)
        return;
    // A range of 0 to 0 would turn the bar into a busy indicator.
    m_wndProgress->setRange(0, std::max(1, m_progress.maximum()));
    m_wndProgress->setValue(m_progress.pos());
}
