#pragma once

#include "FakeAppServices.h"
#include "app/CTolvenhartApp.h"
#include "platform/ui/QtPrompter.h"

#include <memory>

// An application whose start-up skips the splash wait and the start dialog.
class QuietApp : public CTolvenhartApp
{
public:
    using CTolvenhartApp::CTolvenhartApp;

protected:
    int runStartProjectDialog() override { return -1; }
    qint64 splashElapsedMs() const override { return 3000; }
    void splashWait(int) override {}
};

// A quiet application started on the English pack with the start dialog
// switched off in its settings, talking through `prompter`; null when the
// start-up failed.
inline std::unique_ptr<QuietApp> StartQuietApp(FakeAppServices& services, Prompter& prompter)
{
    services.packPath = QStringLiteral(ENGLISH_PACK);
    services.values[QStringLiteral("Wizard")] = 1;
    services.group = true;
    QtPrompter::setCurrent(&prompter);
    auto app = std::make_unique<QuietApp>(services);
    if (!app->InitInstance({}))
        return nullptr;
    return app;
}
