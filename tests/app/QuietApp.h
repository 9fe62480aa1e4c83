#pragma once

#include "app/CTolvenhartApp.h"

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
